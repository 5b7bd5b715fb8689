// The desktop and scripted implementations of dialogs, sign-in and permissions.
#include "platform/native.h"
#include "platform/permissions.h"
#include "platform/signin.h"
#include "platform/testing/scripted_dialogs.h"
#include "platform/testing/scripted_signin.h"

#include "local_server.h"

#include <gtest/gtest.h>

using namespace plat;


namespace {

// Calls nine services in a row and expects the nine answers in one frame, in the order of the
// calls.
TEST(DesktopServices, AnswerInTheNextEventPhaseNeverInsideTheCall) {
    plat::testing::Harness harness;
    std::vector<std::string> answers;
    // The suffix is added just when an answer comes outside the event phase. The plain strings
    // expected below therefore check the phase as well as the text.
    auto note = [&](std::string what) {
        answers.push_back(what + (nettest::inEventPhase() ? "" : " (outside the event phase)"));
    };
    native::alert("Title", "Text", "OK", [&](std::string button) { note("alert " + button); });
    permissions::request("android.permission.CAMERA",
                         [&](std::string name, bool granted) { note(name + (granted ? " granted" : " refused")); });
    signin::gameServices().authenticate([&](bool ok, std::string error) { note("game " + std::to_string(ok) + " " + error); });
    // The init callback runs even though Facebook does not become initialized, so a caller waiting
    // for it is not left hanging. It has to ask isInitialized() to learn the result.
    signin::facebook().init([&] { note(std::string("facebook init ") + (signin::facebook().isInitialized() ? "1" : "0")); }, {});
    signin::facebook().logIn({"public_profile", "email"}, [&](signin::Facebook::Result r) {
        note("facebook " + std::to_string(r.loggedIn) + " " + r.error);
    });
    // A failed graph request has no separate error path: the failure arrives as JSON, with its
    // text under error and message.
    signin::facebook().graphGet("me?fields=email", [&](json::Value v) { note("graph " + v["error"]["message"].get<std::string>()); });
    signin::google().signIn([&](signin::Google::Outcome o) {
        // The kind is logged as a number, so the expected 2 depends on the values of the enum.
        // Reordering its members would break this line, and the same holds for the Apple state
        // below.
        note("google " + std::to_string(int(o.kind)) + " " + (o.errors.empty() ? "" : o.errors.front()));
    });
    // Error and user are joined without a gap. The expected text ends after the error, which shows
    // that the user is empty.
    signin::apple().logIn([&](std::string error, std::string user) { note("apple " + error + user); });
    signin::apple().credentialState("someone", [&](signin::Apple::State s, std::string error) {
        note("apple state " + std::to_string(int(s)) + " " + error);
    });
    EXPECT_TRUE(answers.empty());
    // Asking whether a permission is granted is answered straight away and needs no frame, unlike
    // requesting one.
    EXPECT_TRUE(permissions::isGranted("android.permission.WRITE_EXTERNAL_STORAGE"));
    harness.frame();
    const std::string na = signin::kNotAvailable;
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "alert OK",
                           "android.permission.CAMERA granted",
                           "game 0 " + na,
                           "facebook init 0",
                           "facebook 0 " + na,
                           "graph " + na,
                           "google 2 " + na,
                           "apple " + na,
                           "apple state 2 " + na,
                       }));
    harness.frame();
    EXPECT_EQ(answers.size(), 9u) << "each answers once";
}

TEST(ScriptedServices, AlertWaitsForItsButton) {
    plat::testing::Harness harness;
    auto owned = std::make_unique<plat::testing::ScriptedDialogs>();
    // Ownership moves to the native layer on the next line, so the test keeps a reference to press
    // buttons and look at open dialogs.
    plat::testing::ScriptedDialogs& dialogs = *owned;
    native::setDialogs(std::move(owned));
    std::vector<std::string> pressed;
    native::alert("Sign-in", "failed", "OK", [&](std::string b) { pressed.push_back(b); });
    native::alert("Second", "text", "Close", [&](std::string b) { pressed.push_back(b); });
    // This frame would have answered a desktop alert. The scripted one stays open until its button
    // is pressed.
    harness.frame();
    EXPECT_TRUE(pressed.empty());
    ASSERT_EQ(dialogs.open().size(), 2u);
    EXPECT_EQ(dialogs.open().front().title, "Sign-in");
    // With two alerts open, the press goes to the one opened first: "OK" is reported and the
    // second alert remains.
    EXPECT_TRUE(dialogs.pressButton());
    EXPECT_TRUE(pressed.empty()) << "answered in the event phase";
    harness.frame();
    EXPECT_EQ(pressed, std::vector<std::string>{"OK"});
    EXPECT_EQ(dialogs.open().size(), 1u);
    // The second alert is never answered and its callback refers to the local list, so the
    // scripted dialogs are removed while that list still exists.
    native::setDialogs(nullptr);
}

TEST(ScriptedServices, SignInAnswersAsScripted) {
    plat::testing::Harness harness;
    auto fb = std::make_unique<plat::testing::ScriptedFacebook>();
    auto& facebook = *fb;
    // The scripted answer is stored under the request path, so the graphGet call below has to use
    // exactly the same string.
    facebook.graph["me?fields=email"] = {{"email", "artist@example.com"}};
    signin::setFacebook(std::move(fb));
    auto g = std::make_unique<plat::testing::ScriptedGoogle>();
    auto& google = *g;
    google.outcome = {signin::Google::Outcome::Kind::Cancelled, "", {}};
    signin::setGoogle(std::move(g));

    std::vector<std::string> log;
    signin::facebook().init([&] { log.push_back(signin::facebook().isInitialized() ? "init" : "no init"); }, {});
    // Initialization is not complete when init() returns. The callback in the next frame is the
    // first to see it as true.
    EXPECT_FALSE(signin::facebook().isInitialized());
    harness.frame();
    signin::facebook().logIn({"public_profile", "email"}, [&](signin::Facebook::Result r) {
        log.push_back(r.loggedIn ? "in" : "out");
        // This request is made from inside the login answer, when the Google sign-in is already
        // waiting. Its result therefore comes after "cancelled" in the log, and the second frame
        // below leaves time for it.
        signin::facebook().graphGet("me?fields=email", [&](json::Value v) { log.push_back(v.value("email", "")); });
    });
    // The two flags differ, so the checks below would notice if they were swapped on the way to
    // the scripted service.
    signin::google().configure("client", true, false);
    signin::google().signIn([&](signin::Google::Outcome o) {
        log.push_back(o.kind == signin::Google::Outcome::Kind::Cancelled ? "cancelled" : "other");
    });
    harness.frame();
    harness.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"init", "in", "cancelled", "artist@example.com"}));
    // What the scripted services recorded must be read before the null calls below replace them,
    // because the references are no longer valid afterwards.
    EXPECT_EQ(facebook.requestedPermissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(google.webClientId, "client");
    EXPECT_TRUE(google.requestEmail);
    EXPECT_FALSE(google.gameSignIn);
    signin::setFacebook(nullptr);
    signin::setGoogle(nullptr);
    EXPECT_FALSE(signin::facebook().isInitialized());
}

TEST(ScriptedServices, GameServicesAndAppleAnswerAsScripted) {
    plat::testing::Harness harness;
    auto gs = std::make_unique<plat::testing::ScriptedGameServices>();
    auto& game = *gs;
    signin::setGameServices(std::move(gs));
    auto ap = std::make_unique<plat::testing::ScriptedApple>();
    // No reference to the Apple service is kept, so its answers have to be set before ownership
    // moves.
    ap->loginError = "user cancelled";
    ap->state = signin::Apple::State::Revoked;
    signin::setApple(std::move(ap));

    std::vector<std::string> log;
    signin::gameServices().authenticate([&](bool ok, std::string) {
        // The user id is read before signing out, because signOut() clears it: the log has
        // "player-1", while the check after the frame finds an empty string.
        log.push_back((ok ? "game " : "no game ") + signin::gameServices().localUserId());
        signin::gameServices().signOut();
    });
    // The brackets make an empty value visible. A cancelled login gives the error and no user,
    // hence "[user cancelled] []".
    signin::apple().logIn([&](std::string error, std::string user) { log.push_back("apple [" + error + "] [" + user + "]"); });
    signin::apple().credentialState("apple-user", [&](signin::Apple::State s, std::string) {
        log.push_back(s == signin::Apple::State::Revoked ? "revoked" : "other");
    });
    harness.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"game player-1", "apple [user cancelled] []", "revoked"}));
    EXPECT_EQ(game.signOuts, 1);
    EXPECT_EQ(signin::gameServices().localUserId(), "");
    signin::setGameServices(nullptr);
    signin::setApple(nullptr);
}

}  // namespace
