/*
 * Drives the download popup against a real bundle manager, with a recording view in place of the
 * UI and a folder reached through a file URL in place of a web server. A test binds the popup to
 * the manager and the view, calls InitDLCDownloadPopup to ask, then answers with OnClickYes,
 * OnClickNo or Escape. Progress and the outcome reach the popup through flags on the manager,
 * which it reads only in update(), so a test has to run harness frames and call update() itself.
 */
#include "online/content_packs.h"
#include "online/dlc_download_popup.h"

#include "pack_fixture.h"

#include "../net/local_server.h"

#include <filesystem>

using namespace packtest;
using plat::input::Key;

namespace {

// Records what the popup shows; texts are "#id", with placeholders where the popup fills them.
struct FakePopup {
    bool shown = false;
    std::string title, desc, yes, no;
    bool barShown = false;
    // Starts at a value that no test expects, so a check for 0.0 passes only after the popup has
    // called setProgress.
    float bar = -1.0f;
    int reservedActions = 0;

    // The callbacks capture this, so the view writes into this very object, which must stay in
    // place and outlive the popup that holds the view.
    DLCDownloadPopupView view() {
        return {.text = [](int id) -> std::string {
                    // The name is argument 1 and the size argument 0, in the opposite order to the
                    // text, so swapped arguments would give "100 (horsepack MB)?" and fail.
                    if (id == 394) return "{1} ({0} MB)?";
                    // Filled with 99, 100 and "horsepack", this gives "horsepack 99/100".
                    if (id == 396) return "{2} {0}/{1}";
                    return "#" + std::to_string(id);
                },
                .setShown = [this](bool s) { shown = s; },
                .setTitle = [this](const std::string& t) { title = t; },
                .setDesc = [this](const std::string& t) { desc = t; },
                .setYes = [this](const std::string& t) { yes = t; },
                .setNo = [this](const std::string& t) { no = t; },
                .setProgress = [this](bool s, float p) { barShown = s, bar = p; },
                .onSucceeded = [this] { ++reservedActions; }};
    }
};

class DownloadPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string server = harness.dataFolder() + "/server";
        plat::files::createDirectories(server);
        const plat::Bytes horse = writeBundle(server + "/horsepack", {"assets/horsepack/prefab_horse_01.prefab"});
        plat::files::writeAllBytes(server + "/horsepack.manifest", {'m'});
        // Both packs are configured from the same bytes, and only the digest overwritten below
        // sets the dragon pack apart.
        PackConfig config = makeConfig(fileUrlOf(server), {{eHorsePack, horse}, {eDragonPack, horse}});
        // The dragon pack's published digest is not the one of the file the server holds.
        config.packs[eDragonPack].sha256.assign(64, '0');
        plat::files::writeAllBytes(server + "/dragonpack", horse);
        plat::files::writeAllBytes(server + "/dragonpack.manifest", {'m'});
        abm = &makeManager(config);
        // Fixes the megabytes that the texts show, whatever the real size of the small bundle.
        abm->assetFileSize[eHorsePack] = 100;
    }

    // Updates the popup once per check, and yields false if it is still showing when framesUntil
    // gives up.
    bool stepUntilHidden() {
        return nettest::framesUntil(harness, [&] {
            popup.update();
            return !fake.shown;
        });
    }

    plat::testing::Harness harness;
    AssetBundleManager* abm = nullptr;
    // Declared before popup, so it is destroyed after the popup whose callbacks point into it.
    FakePopup fake;
    // Starts without a manager because that exists only after SetUp; the tests assign a bound
    // popup first.
    DLCDownloadPopup popup{plat::Ref<AssetBundleManager>(), {}};
};

TEST_F(DownloadPopupTest, AsksThenDownloadsAndResumesTheReservedAction) {
    popup = DLCDownloadPopup(plat::refOf(*abm), fake.view());
    popup.InitDLCDownloadPopup(eHorsePack);
    EXPECT_TRUE(fake.shown);
    EXPECT_EQ(fake.title, "#395");
    EXPECT_EQ(fake.desc, "horsepack (100 MB)?");
    EXPECT_EQ(fake.yes, "#395");
    EXPECT_EQ(fake.no, "#101");
    EXPECT_FALSE(fake.barShown) << "no bar while asking";
    harness.pressKey(Key::Return);
    harness.frame();
    popup.update();
    EXPECT_TRUE(fake.shown) << "Return is not an answer here";
    EXPECT_EQ(popup.downloadDepth, 0);

    popup.OnClickYes();
    // A second click while the download runs must not start another, so the depth stays at 1.
    popup.OnClickYes();
    EXPECT_EQ(popup.downloadDepth, 1);
    EXPECT_TRUE(fake.barShown);
    EXPECT_EQ(fake.bar, 0.0f);
    ASSERT_TRUE(stepUntilHidden());
    EXPECT_FALSE(fake.barShown);
    EXPECT_EQ(fake.reservedActions, 1);
    // The text of the last progress update is still there after hiding: progress 1.0 of 100 MB.
    EXPECT_EQ(fake.desc, "horsepack 100/100");
    EXPECT_FALSE(abm->isSuccessDownload) << "workDone was called";
    ContentPacks packs(plat::refOf(*abm));
    EXPECT_TRUE(packs.CheckDLCState(eHorsePack, false));
}

TEST_F(DownloadPopupTest, ProgressTextTruncatesTheAmountDownloaded) {
    popup = DLCDownloadPopup(plat::refOf(*abm), fake.view());
    popup.InitDLCDownloadPopup(eHorsePack);
    // Set by hand, so update() acts as if a download were running while the test alone controls
    // the progress.
    popup.downloadDepth = 1;
    // 0.999 of 100 MB is 99.9, which must show as 99: the text may not claim 100 early, while the
    // bar gets the unrounded value.
    abm->curDownloadProgress = 0.999f;
    popup.update();
    EXPECT_EQ(fake.desc, "horsepack 99/100");
    EXPECT_TRUE(fake.shown);
    EXPECT_TRUE(fake.barShown);
    EXPECT_EQ(fake.bar, 0.999f);
}

TEST_F(DownloadPopupTest, EscapeAndNoCloseWithoutTheReservedAction) {
    popup = DLCDownloadPopup(plat::refOf(*abm), fake.view());
    struct Case {
        const char* name;
        bool startDownload;
        bool useEscape;
    };
    // One popup goes through the four cases in turn, so closing must also leave it fit to be
    // opened again. The two asking cases come first, before a cancelled download has set
    // isCancelMessage.
    for (const Case& c : {Case{"Escape while asking", false, true}, Case{"No while asking", false, false},
                          Case{"Escape while downloading", true, true}, Case{"No while downloading", true, false}}) {
        SCOPED_TRACE(c.name);
        popup.InitDLCDownloadPopup(eHorsePack);
        if (c.startDownload) popup.OnClickYes();
        if (c.useEscape) {
            harness.pressKey(Key::Escape);
            harness.frame();
            popup.update();
            // After the popup has handled the key, other readers in the same frame no longer see
            // it.
            EXPECT_FALSE(plat::input::keyReleased(Key::Escape)) << "consumed";
        } else {
            popup.OnClickNo();
        }
        EXPECT_FALSE(fake.shown);
        EXPECT_EQ(abm->isCancelMessage, c.startDownload);
        // Gives a download that was not really stopped some frames in which to report success or
        // write its file.
        harness.frames(5);
        EXPECT_FALSE(abm->isSuccessDownload);
        EXPECT_EQ(fake.reservedActions, 0);
        EXPECT_FALSE(std::filesystem::exists(abm->fullPath + "/horsepack.ovb"));
    }
}

TEST_F(DownloadPopupTest, AFailedDownloadSaysSoAndWaitsForNo) {
    popup = DLCDownloadPopup(plat::refOf(*abm), fake.view());
    popup.InitDLCDownloadPopup(eDragonPack);
    popup.OnClickYes();
    // Waits for the failure flag and not for hiding, because the popup stays open after a failure.
    ASSERT_TRUE(nettest::framesUntil(harness, [&] {
        popup.update();
        return abm->isFailedDownload;
    }));
    // One more update with the flag known to be set, so the popup has had its chance to react.
    popup.update();
    EXPECT_EQ(fake.desc, "#493");
    EXPECT_FALSE(fake.barShown);
    harness.frames(3);
    popup.update();
    EXPECT_TRUE(fake.shown);
    popup.OnClickNo();
    EXPECT_FALSE(fake.shown);
    EXPECT_EQ(fake.reservedActions, 0);
    EXPECT_FALSE(std::filesystem::exists(abm->fullPath + "/dragonpack.ovb"));
}

}  // namespace
