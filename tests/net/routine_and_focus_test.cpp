// Network operations awaited by routines, and permission answers and focus seen by components.
#include "platform/download.h"
#include "platform/frame.h"
#include "platform/http.h"
#include "platform/permissions.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/testing/scripted_permissions.h"

#include "local_server.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace std::chrono_literals;

namespace {

// Both routines and the completion write to one trace. A full run leaves three entries, which is
// what the test waits for.
struct Fetcher : Component {
    std::vector<std::string> trace;

    // The URL is taken by value because a routine outlives the call that creates it. A reference
    // would point to the caller's temporary string, gone by the time the routine resumes. The
    // download is a local of the routine for a similar reason: it must stay alive across the
    // await, since dropping the handle stops the transfer.
    Routine fetchPack(std::string url) {
        Download pack = download(url);
        co_await pack;
        trace.push_back("pack " + std::to_string(pack.statusCode()) + " " + std::to_string(pack.bytes().size()) +
                        (frame::currentPhase() == Phase::Routines ? " in routines" : ""));
    }

    Routine postScore(std::string url) {
        // The completion notes the frame it ran in and the routine notes the frame it resumed in,
        // so the test can compare the two.
        http::RequestRef sent = http::Request::post(url).setBody(Bytes{'7'}).send(
            [this](const http::Request&, const http::Response* res) {
                trace.push_back("completion " + (res ? res->text() : std::string("none")) + " in frame " +
                                std::to_string(clock::frameCount()));
            });
        co_await sent;
        trace.push_back("resumed in frame " + std::to_string(clock::frameCount()));
    }
};

TEST(NetworkRoutines, ResumeInTheRoutinePhaseOnceTheOperationIsDone) {
    plat::testing::Harness harness;
    nettest::LocalServer server;
    server.server.Get("/pack", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(3000, 'k'), "application/octet-stream");
    });
    server.server.Post("/score", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("got " + req.body, "text/plain");
    });
    server.start();

    Ref<Node> node = Node::create("Fetcher");
    Fetcher& fetcher = node->attach<Fetcher>();
    fetcher.startRoutine(fetcher.fetchPack(server.url("/pack")));
    fetcher.startRoutine(fetcher.postScore(server.url("/score")));
    ASSERT_TRUE(nettest::framesUntil(harness, [&] { return fetcher.trace.size() == 3; }));
    // The two requests may finish in either order, so positions in the trace are not fixed. Sorted
    // by first letter, the entries are "completion", "pack" and "resumed", which gives the indexes
    // below.
    std::sort(fetcher.trace.begin(), fetcher.trace.end());
    const std::string& completion = fetcher.trace[0];
    const std::string& pack = fetcher.trace[1];
    const std::string& resumed = fetcher.trace[2];
    EXPECT_EQ(pack, "pack 200 3000 in routines");
    // The completion runs in the event phase, the routine awaiting the request later in that frame.
    ASSERT_EQ(completion.rfind("completion got 7 in frame ", 0), 0u) << completion;
    // Only the part from "frame" onwards is compared. "completion got 7 in frame 12" and "resumed
    // in frame 12" both leave "frame 12", so a resume one frame later would fail.
    EXPECT_EQ(completion.substr(completion.find("frame")), resumed.substr(resumed.find("frame")));
}

// Asks for the permission inside the focus callback, so each entry shows what a component would
// learn at that very moment.
struct PermissionWatcher : Component {
    std::vector<std::string> seen;
    void onFocus(bool focused) override {
        seen.push_back(std::string(focused ? "focus " : "blur ") +
                       (permissions::isGranted("android.permission.READ_EXTERNAL_STORAGE") ? "granted" : "refused"));
    }
};

TEST(ScriptedPermissionsTest, RefusalThenReturnFromSettingsWithAFocusEvent) {
    plat::testing::Harness harness;
    const std::string read = "android.permission.READ_EXTERNAL_STORAGE";
    auto owned = std::make_unique<plat::testing::ScriptedPermissions>();
    // The service takes ownership below. This reference stays usable for scripting only until
    // another service replaces it.
    plat::testing::ScriptedPermissions& scripted = *owned;
    permissions::setService(std::move(owned));
    scripted.setAnswer(read, false);

    Ref<Node> node = Node::create("Watcher");
    PermissionWatcher& watcher = node->attach<PermissionWatcher>();
    harness.frame();

    std::vector<std::string> answers;
    permissions::request(read, [&](std::string name, bool granted) {
        answers.push_back(name + (granted ? " granted" : " refused"));
        EXPECT_EQ(frame::currentPhase(), Phase::Events);
    });
    // The answer is not given inside request(); it needs the next frame's event phase.
    EXPECT_TRUE(answers.empty());
    harness.frame();
    EXPECT_EQ(answers, std::vector<std::string>{read + " refused"});
    EXPECT_FALSE(permissions::isGranted(read));

    permissions::openAppSettings();
    harness.frame();
    // The permission changes here, but the focus event waits for the next frame, so the watcher
    // has still seen only the blur. When the focus arrives the new answer must already be in
    // place, hence "focus granted".
    scripted.returnFromSettings(read, true);
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"blur refused"});
    harness.frame();
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"blur refused", "focus granted"}));
    EXPECT_EQ(scripted.settingsOpened(), 1);
    // Null brings back the default service, which grants this permission. From here on the
    // scripted reference must not be used.
    permissions::setService(nullptr);
    EXPECT_TRUE(permissions::isGranted(read));
}

}  // namespace
