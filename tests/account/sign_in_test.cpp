// Sign-in through the program's road against the reference server: the desktop OAuth flow in the
// system browser, the server's info / regist / info sequence, the stored sign-in of a later run,
// cancel and late replies, failures and bad replies.
#include "account_fixture.h"

#include "online/base64_tool.h"
#include "platform/prefs.h"

using namespace plat;

namespace {

// The user's key is the e-mail address followed by a suffix for the provider. The server registers
// users under it, and the program stores it as certi_token.
const std::string kGoogleKey = "artist@example.com.gplus.android";

// The user is not registered here, so the first user/info finds nobody, user/regist creates the
// account and a second user/info fetches its id. That is why the app server is called three times.
TEST_F(AccountTest, AnUnknownUserRegistersThenSignsInAndNothingSecretIsLogged) {
    gestoMainManager& m = openAtStartMenu();
    ASSERT_TRUE(shown(loginPopup(m))) << "no sign-in stored and one is offered: the login popup opens";
    ASSERT_TRUE(clickIn(loginPopup(m), "ButtonLater"));
    ASSERT_TRUE(shown(m.startMenu.get()));
    EXPECT_FALSE(shown(widgetIn(m.selectAccountPopup.get(), "AccountGameServices"))) << "no game services here";
    EXPECT_FALSE(shown(widgetIn(m.selectAccountPopup.get(), "AccountApple")));

    ::testing::internal::CaptureStderr();
    signInWithGoogle(m);
    const std::string log = ::testing::internal::GetCapturedStderr();

    const std::vector<std::string> expected{"/oauth/authorize", "/oauth/token", "/user/info", "/user/regist", "/user/info"};
    EXPECT_EQ(server->calls(), expected);
    const std::string page = harness.openedLinks().back();
    // S256 is the PKCE method in which the page address carries only a hash of the verifier, not
    // the verifier itself.
    EXPECT_NE(page.find("code_challenge_method=S256"), std::string::npos);
    EXPECT_NE(page.find("redirect_uri=http%3A%2F%2F127.0.0.1%3A"), std::string::npos);

    // Each body is the Base64 text of the record's JSON, keys in field order, the token beside them.
    ASSERT_EQ(server->rawBodies().size(), 3u);
    const std::optional<std::string> first = Base64Tool::Decoding(server->rawBodies()[0]);
    ASSERT_TRUE(first);
    // rfind with position 0 tests only for a prefix. The comparison ends where the token's value
    // begins, as that value is not known to the test.
    EXPECT_EQ(first->rfind("{\"userkey\":\"" + kGoogleKey + "\",\"platformid\":1,\"idtoken\":\"", 0), 0u) << *first;

    EXPECT_TRUE(server->knows(kGoogleKey));
    const std::string id = server->userIdOf(kGoogleKey);
    EXPECT_FALSE(shown(loginPopup(m)));
    EXPECT_TRUE(shown(m.startMenu.get())) << "the popup's close opens the start menu again";
    EXPECT_TRUE(m.myOfflineCertification.isSuccessCertification);
    EXPECT_EQ(m.myOfflineCertification.userID, id);
    // Google is stored as login type 2, while the platformid sent in the body is 1; the two
    // numbers are separate.
    EXPECT_EQ(m.myOfflineCertification.loginType, 2);
    // What is kept for later runs is the user's key, not the token the provider issued.
    EXPECT_EQ(prefs().readString("certi_token", ""), kGoogleKey);
    EXPECT_EQ(m.startMenu->tokenLabel->text(), "ID: " + id);
    EXPECT_EQ(m.startMenu->loginLabel->text(), m.GetXmlString(299) + "\n(ID: " + id + ")");
    EXPECT_TRUE(m.startMenu->loginButton->activityThis->activeInTree()) << "the provider mark shows";
    EXPECT_EQ(GestoUserAccountManager::userKey, id);
    EXPECT_TRUE(dialogs->open().empty());

    EXPECT_EQ(log.find("artist@example.com"), std::string::npos) << log;
    // The Base64 body is searched for as well, since an address logged in that form would escape
    // the plain search above.
    EXPECT_EQ(log.find(server->rawBodies()[0]), std::string::npos);
    EXPECT_EQ(log.find("idtoken"), std::string::npos);
    EXPECT_EQ(log.find(".t"), std::string::npos) << "no token in the log";
}

// Two runs in one test: the first signs in through the browser, the second has only the stored
// preferences to go by.
TEST_F(AccountTest, AStoredSignInSkipsThePopupOnTheNextRun) {
    server->registerUser(kGoogleKey);
    gestoMainManager& first = openAtStartMenu();
    ASSERT_TRUE(clickIn(loginPopup(first), "ButtonSignIn")) << "the popup's own sign-in button";
    ASSERT_TRUE(clickIn(first.selectAccountPopup.get(), "AccountGoogle"));
    followBrowser();
    nettest::framesUntil(harness, [&] { return first.myOfflineCertification.isSuccessCertification; });
    // The id and the number of calls are copied out now, because the first manager must not be
    // used once the scene is destroyed.
    const std::string id = server->userIdOf(kGoogleKey);
    ASSERT_EQ(first.myOfflineCertification.userID, id);
    const std::size_t calls = server->calls().size();

    // The scene goes first and the preferences after it, so the objects of the first run are gone
    // before the store they use is closed.
    scene::destroyAll();
    closePrefs();
    gestoMainManager& m = openAtStartMenu();
    EXPECT_FALSE(shown(loginPopup(m)));
    EXPECT_TRUE(shown(m.startMenu.get()));
    EXPECT_EQ(m.startMenu->tokenLabel->text(), "ID: " + id);
    EXPECT_TRUE(prefs().readBool("isForcedRegistDone", false));
    // The stored sign-in fills the labels, but the session's key is set only by a sign-in made in
    // this run.
    EXPECT_EQ(GestoUserAccountManager::userKey, "") << "nobody signed in during this run";
    EXPECT_EQ(server->calls().size(), calls) << "the stored sign-in asks the server nothing";
}

// The server holds back its user/info reply, which keeps the request open long enough to cancel it
// and then lets the reply arrive after the end.
TEST_F(AccountTest, CancelDuringARequestEndsItAndItsLateReplyIsDropped) {
    server->registerUser(kGoogleKey);
    server->holdInfo = true;
    gestoMainManager& m = openAtStartMenu();
    ASSERT_TRUE(clickIn(loginPopup(m), "ButtonLater"));
    ASSERT_TRUE(chooseInAccountPopup(m, "AccountGoogle"));
    EXPECT_TRUE(loginPopup(m)->isConnecting());
    EXPECT_FALSE(shown(m.startMenu.get())) << "the start menu steps aside while connecting";
    EXPECT_FALSE(shown(widgetIn(loginPopup(m), "ButtonCancel")));
    followBrowser();
    // The third call is user/info, after authorize and token. Waiting for it makes sure the cancel
    // meets a request that is really under way.
    ASSERT_TRUE(nettest::framesUntil(harness, [&] { return server->calls().size() == 3; }));

    harness.frames(200);  // more than three seconds: the cancel button shows
    ASSERT_TRUE(clickIn(loginPopup(m), "ButtonCancel"));
    EXPECT_FALSE(shown(loginPopup(m)));
    EXPECT_TRUE(shown(m.startMenu.get()));
    EXPECT_EQ(m.startMenu->tokenLabel->text(), "ID: Guest");

    server->release();  // the held user/info answers now, for a sign-in that ended
    // Nothing is expected to happen, so there is no condition to wait for. The frames run for a
    // fixed time to give a late reply the chance to do harm.
    nettest::framesFor(harness, std::chrono::milliseconds(400));
    EXPECT_FALSE(m.myOfflineCertification.isSuccessCertification) << "the late reply is dropped";
    EXPECT_EQ(GestoUserAccountManager::userKey, "");
    EXPECT_EQ(server->calls().size(), 3u) << "a cancel is not retried";
    EXPECT_TRUE(dialogs->open().empty()) << "a cancel is no failure";
}

// Two failures use up both the first request and its single retry, so the error appears after
// exactly two user/info calls.
TEST_F(AccountTest, AFailedReplyIsRetriedOnceThenShowsAnErrorAndLeavesTheConnectingView) {
    server->registerUser(kGoogleKey);
    server->failNext = 2;
    gestoMainManager& m = openAtStartMenu();
    ASSERT_TRUE(clickIn(loginPopup(m), "ButtonLater"));
    signInWithGoogle(m);
    // No user/regist is in the list: a failed reply is not taken to mean that the user is unknown.
    const std::vector<std::string> expected{"/oauth/authorize", "/oauth/token", "/user/info", "/user/info"};
    EXPECT_EQ(server->calls(), expected);
    EXPECT_EQ(server->rawBodies()[0], server->rawBodies()[1]) << "the same body once more";
    EXPECT_FALSE(shown(loginPopup(m)));
    ASSERT_EQ(dialogs->open().size(), 1u);
    EXPECT_EQ(dialogs->open().front().title, m.GetXmlString(302));
    EXPECT_FALSE(m.myOfflineCertification.isSuccessCertification);
    EXPECT_EQ(m.startMenu->tokenLabel->text(), "ID: Guest");

    // One failure only: the retry signs in.
    dialogs->pressButton();
    // With one failure the first user/info fails and the retry gets the real answer, so the same
    // steps now end signed in.
    server->failNext = 1;
    signInWithGoogle(m);
    EXPECT_TRUE(m.myOfflineCertification.isSuccessCertification);
}

// The user is registered, so a normal reply would sign in and each failure comes from the body put
// in its place.
TEST_F(AccountTest, BadRepliesFailCleanly) {
    server->registerUser(kGoogleKey);
    gestoMainManager& m = openAtStartMenu();
    ASSERT_TRUE(clickIn(loginPopup(m), "ButtonLater"));
    // Each body breaks a different stage: decoding, parsing, field types, the missing user id, and
    // size. The last is 200 * 1024 = 204800 characters before encoding and 273068 in Base64.
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"not Base64", "this is {not} base64!"},
        {"not JSON", refserver::base64("status: ok")},
        {"wrong types", refserver::base64(R"({"status":1,"data":{"userid":7,"session":[]}})")},
        {"no user", refserver::base64(R"({"status":"ok","data":{}})")},
        {"huge", refserver::base64(std::string(200 * 1024, 'x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->infoBody = c.body;
        signInWithGoogle(m);
        EXPECT_FALSE(shown(loginPopup(m)));
        EXPECT_FALSE(m.myOfflineCertification.isSuccessCertification);
        EXPECT_EQ(GestoUserAccountManager::userKey, "");
        ASSERT_EQ(dialogs->open().size(), 1u) << "an error shows";
        // The first ten characters of the body are enough to show whether the server's text was
        // copied into the message.
        EXPECT_EQ(dialogs->open().front().text.find(c.body.substr(0, 10)), std::string::npos) << "never the body";
        // The dialog is closed before the next case, which again expects exactly one open dialog.
        dialogs->pressButton();
        harness.frame();
    }
}

TEST_F(AccountTest, ADeniedBrowserSignInEndsQuietlyAndAnotherAccountWorks) {
    server->denyNext = true;
    gestoMainManager& m = openAtStartMenu();
    ASSERT_TRUE(clickIn(loginPopup(m), "ButtonLater"));
    signInWithGoogle(m);
    EXPECT_FALSE(shown(loginPopup(m)));
    EXPECT_TRUE(dialogs->open().empty()) << "a cancel in the browser is no error";
    // The single call is /oauth/authorize. Without a code from the provider there is no token
    // request and no user/info.
    EXPECT_EQ(server->calls().size(), 1u) << "nothing reached the app server";

    // Facebook: the Graph profile gives the e-mail, the access token goes beside the key.
    server->registerUser("artist@example.com.fb.android");
    ASSERT_TRUE(chooseInAccountPopup(m, "AccountFacebook"));
    followBrowser();
    // denyNext covers one authorization only, so this attempt goes through without resetting it.
    // The wait is for the success flag, as the checks below read the record that goes with it.
    nettest::framesUntil(harness, [&] { return m.myOfflineCertification.isSuccessCertification; });
    EXPECT_EQ(m.myOfflineCertification.loginType, 1);
    EXPECT_EQ(m.myOfflineCertification.token, "artist@example.com.fb.android");
}

}  // namespace
