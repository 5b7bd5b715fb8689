/*
 * Runs the manager's download routine against a local HTTP server and, in the last test, against a
 * shipped folder. A start requests the manifest and then the bundle; the manager reports through
 * its progress, success and failure flags while the test runs frames. Files may appear in the pack
 * folder only after the whole reply has passed its checks, so the failure and cancel tests look
 * for an empty folder. The server answers on its own threads, and the request log and the served
 * body are therefore reached through a mutex.
 */
#include "online/content_packs.h"

#include "pack_fixture.h"

#include "../net/local_server.h"

#include "platform/http.h"
#include "platform/json.h"

#include <filesystem>
#include <mutex>

using namespace packtest;
using namespace std::chrono_literals;
using nettest::framesUntil;

namespace {

class PackDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The timeouts are global to the process, so the old ones are kept here and put back in
        // TearDown.
        saved = plat::http::timeouts();
        plat::http::setTimeouts({2000ms, 3000ms});
        std::vector<std::string> assets;
        // Many long names make the bundle big enough to be worth cutting into slices.
        for (int i = 0; i < 400; ++i) assets.push_back("assets/horsepack/prefabs/prefab_horse_" + std::to_string(i) + ".prefab");
        horse = writeBundle(harness.dataFolder() + "/horse.ovb", assets);
        served = horse;
        // The bundle arrives in eight slices 30 ms apart, so progress can be watched and cancelled.
        server.server.Get("/horsepack", [this](const httplib::Request& req, httplib::Response& res) {
            record(req.path);
            // A copy that the content provider then owns, so a test can swap served without
            // changing a reply under way.
            const plat::Bytes body = servedBody();
            res.status = bundleStatus;
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(30ms);
                                         // For 800 bytes a slice is 101: seven full slices make
                                         // 707 and the eighth carries the last 93. Without the +
                                         // 1, a size not divisible by eight would need a ninth
                                         // slice.
                                         const std::size_t n = std::min(body.size() - offset, body.size() / 8 + 1);
                                         sink.write(reinterpret_cast<const char*>(body.data() + offset), n);
                                         return true;
                                     });
        });
        server.server.Get("/horsepack.manifest", [this](const httplib::Request& req, httplib::Response& res) {
            record(req.path);
            res.status = manifestStatus;
            res.set_content("horsepack manifest", "text/plain");
        });
        server.start();
        // The URL is taken after start(), once the server is running.
        config = makeConfig(server.url("/"), {{eHorsePack, horse}});
    }
    void TearDown() override { plat::http::setTimeouts(saved); }

    void record(const std::string& path) {
        std::lock_guard lock(mutex);
        paths.push_back(path);
    }
    // Returns a copy, so the lock is not held while the reply is sent.
    plat::Bytes servedBody() {
        std::lock_guard lock(mutex);
        return served;
    }
    std::vector<std::string> requestedPaths() {
        std::lock_guard lock(mutex);
        return paths;
    }
    // Lists the files that the manager has stored. The error code turns a folder that does not
    // exist yet into an empty list instead of an exception.
    std::vector<std::string> packFolder() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(harness.dataFolder() + "/VantloDLC", ec)) {
            names.push_back(e.path().filename().string());
        }
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // True once the download has ended either way, so a wait on it stops at a failure too instead
    // of running out its time.
    bool finished(const AssetBundleManager& abm) { return abm.isSuccessDownload || abm.isFailedDownload; }

    plat::testing::Harness harness;
    nettest::LocalServer server;
    plat::net::Timeouts saved;
    std::mutex mutex;
    std::vector<std::string> paths;
    plat::Bytes horse;
    plat::Bytes served;
    int bundleStatus = 200;
    int manifestStatus = 200;
    PackConfig config;
};

TEST_F(PackDownloadTest, ManifestThenBundleWithRisingProgressIntoAFreshPackFolder) {
    AssetBundleManager& abm = makeManager(config);
    ContentPacks packs(plat::refOf(abm));
    EXPECT_FALSE(packs.CheckDLCState(eHorsePack, false));
    abm.StartDownloadDLC(eHorsePack);
    std::vector<float> seen;
    ASSERT_TRUE(framesUntil(harness, [&] {
        // Stores a value only when it changes, which keeps the list short however many frames
        // pass.
        if (seen.empty() || seen.back() != abm.curDownloadProgress) seen.push_back(abm.curDownloadProgress);
        return finished(abm);
    }));
    ASSERT_TRUE(abm.isSuccessDownload);
    EXPECT_FALSE(abm.isFailedDownload);
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/horsepack.manifest", "/horsepack"}));
    // Progress may pause but must not fall back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // At least one value strictly between 0 and 1 shows that progress moves during the transfer
    // and does not just jump to the end.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
    EXPECT_EQ(abm.curDownloadProgress, 1.0f);
    EXPECT_EQ(packFolder(), (std::vector<std::string>{"horsepack.manifest", "horsepack.ovb"}));
    EXPECT_EQ(*plat::files::readAllBytes(abm.fullPath + "/horsepack.ovb"), horse);

    EXPECT_TRUE(packs.CheckDLCState(eHorsePack, false));
    EXPECT_EQ(packs.GetBundleFullPath(eHorsePack, "prefab_horse_1"), "assets/horsepack/prefabs/prefab_horse_1.prefab");
    // Acknowledges the result, which clears the success flag and the progress for the next
    // download.
    abm.workDone();
    EXPECT_FALSE(abm.isSuccessDownload);
    EXPECT_EQ(abm.curDownloadProgress, 0.0f);
}

TEST_F(PackDownloadTest, CancelWhileTheBundleArrivesStoresNothing) {
    AssetBundleManager& abm = makeManager(config);
    abm.StartDownloadDLC(eHorsePack);
    // Progress above zero means that part of the bundle has arrived, so the stop falls in the
    // middle of the transfer.
    ASSERT_TRUE(framesUntil(harness, [&] { return abm.curDownloadProgress > 0.0f; }));
    abm.StopDownload();
    // The eight slices take about 240 ms, so a download that had not stopped would be finished by
    // now.
    nettest::framesFor(harness, 400ms);
    EXPECT_FALSE(abm.isSuccessDownload);
    EXPECT_FALSE(abm.isFailedDownload);
    EXPECT_LT(abm.curDownloadProgress, 1.0f);
    // Not even the manifest may remain, although it was fetched before the bundle.
    EXPECT_TRUE(packFolder().empty());
}

TEST_F(PackDownloadTest, StartingAgainStopsTheRunningDownload) {
    AssetBundleManager& abm = makeManager(config);
    abm.StartDownloadDLC(eHorsePack);
    ASSERT_TRUE(framesUntil(harness, [&] { return abm.curDownloadProgress > 0.0f; }));
    abm.StartDownloadDLC(eHorsePack);
    ASSERT_TRUE(framesUntil(harness, [&] { return finished(abm); }));
    EXPECT_TRUE(abm.isSuccessDownload);
    // Clears the flag, so a success seen after the wait could only come from the first routine
    // still running.
    abm.workDone();
    // Longer than the 240 ms or so of a whole transfer, which gives the replaced routine time to
    // show itself.
    nettest::framesFor(harness, 300ms);
    EXPECT_FALSE(abm.isSuccessDownload) << "a second routine reported later";
    const std::vector<std::string> paths = requestedPaths();
    // Both starts reached the bundle request: the second one begins again and does not take over
    // the partial data.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/horsepack"), 2);
    EXPECT_EQ(packFolder(), (std::vector<std::string>{"horsepack.manifest", "horsepack.ovb"}));
    EXPECT_EQ(*plat::files::readAllBytes(abm.fullPath + "/horsepack.ovb"), horse);
}

TEST_F(PackDownloadTest, ABadReplyFailsAndStoresNothing) {
    plat::Bytes otherBundle = writeBundle(harness.dataFolder() + "/other.ovb", {"assets/other.prefab"});
    plat::Bytes sameSizeOtherBytes = horse;
    // Flips a single bit in the middle, so the size still matches and only the digest can reveal
    // the change.
    sameSizeOtherBytes[sameSizeOtherBytes.size() / 2] ^= 0x20;
    plat::Bytes longer = horse;
    longer.push_back(0);
    struct Case {
        const char* name;
        int manifestStatus;
        int bundleStatus;
        plat::Bytes body;
    };
    // Apart from the fault it names, a case is served correctly. The 500 reply even carries the
    // right bytes, so the status alone must make it fail.
    for (const Case& c : {Case{"manifest missing", 404, 200, horse},
                          Case{"server error page", 200, 500, horse},
                          Case{"shorter body", 200, 200, plat::Bytes(horse.begin(), horse.end() - 10)},
                          Case{"longer body", 200, 200, longer},
                          Case{"other bundle", 200, 200, otherBundle},
                          Case{"same size, other digest", 200, 200, sameSizeOtherBytes}}) {
        SCOPED_TRACE(c.name);
        manifestStatus = c.manifestStatus;
        bundleStatus = c.bundleStatus;
        {
            // The server's threads read served through the same mutex.
            std::lock_guard lock(mutex);
            served = c.body;
        }
        AssetBundleManager& abm = makeManager(config);
        abm.StartDownloadDLC(eHorsePack);
        ASSERT_TRUE(framesUntil(harness, [&] { return finished(abm); }));
        EXPECT_TRUE(abm.isFailedDownload);
        EXPECT_FALSE(abm.isSuccessDownload);
        // Holds for the manifest as well, which arrived properly in the cases where only the
        // bundle was bad.
        EXPECT_TRUE(packFolder().empty());
        ContentPacks packs(plat::refOf(abm));
        EXPECT_FALSE(packs.CheckDLCState(eHorsePack, false));
    }
}

TEST_F(PackDownloadTest, PacksThatCannotBeDownloaded) {
    PackConfig crafted = config;
    crafted.packs[eDragonPack].name = "../dragonpack";
    // Gives the pack a size, so that a missing one is not the reason for the refusal.
    crafted.packs[eDragonPack].bytes = 10;
    AssetBundleManager& abm = makeManager(crafted);
    // 12 lies just past the indices 0 to 11.
    for (int index : {int(eFantasyPack), int(eDragonPack), int(eDinoPack), 12}) {
        SCOPED_TRACE(index);
        abm.StartDownloadDLC(index);
        // Read without running a frame first, so the refusal comes from the call itself.
        EXPECT_TRUE(abm.isFailedDownload);
    }
    harness.frame();
    // The refusals must happen before a request goes out, for the manifest too.
    EXPECT_TRUE(requestedPaths().empty());
    // The place where "../dragonpack" would end up: one level above the VantloDLC folder.
    EXPECT_FALSE(std::filesystem::exists(harness.dataFolder() + "/dragonpack.ovb"));
}

TEST_F(PackDownloadTest, TheContentServerMovesOnlyToHttps) {
    AssetBundleManager& abm = makeManager(config);
    const std::string start = abm.baseURL;
    // A refused address leaves the current one as it was. The bare "https" shows that the scheme
    // name alone is not enough.
    for (const char* ignored : {"https", "http://packs.example/", "ftp://packs.example/", "file:///tmp/"}) {
        abm.SetServerIP(ignored);
        EXPECT_EQ(abm.baseURL, start) << ignored;
    }
    abm.SetServerIP("https://packs.example/");
    EXPECT_EQ(abm.baseURL, "https://packs.example/");
}

TEST(ShippedPacks, AFreshMachineDownloadsFromTheShippedFolder) {
    plat::testing::Harness harness;
    // The space in the name makes the step from a folder path to a file URL part of the test.
    const std::string folder = harness.dataFolder() + "/shipped packs";
    plat::files::createDirectories(folder);
    // Stored under the bare name only, since that is what the download requests.
    const plat::Bytes horse = writeBundle(folder + "/horsepack", {"assets/horsepack/prefabs/prefab_horse_01.prefab"});
    plat::files::writeAllBytes(folder + "/horsepack.manifest", plat::Bytes{'m'});
    const std::string text = plat::json::toText(makeConfig("", {{eHorsePack, horse}}));
    plat::files::writeAllBytes(folder + "/packs.json", plat::Bytes(text.begin(), text.end()));
    // Must be set before the manager is attached below, and is removed right afterwards so that
    // later tests do not inherit it.
    setenv("GESTO_PACKS_DIR", folder.c_str(), 1);

    plat::Ref<plat::Node> node = plat::Node::create("gestoMainManager");
    AssetBundleManager& abm = node->attach<AssetBundleManager>();
    unsetenv("GESTO_PACKS_DIR");
    // The pack names must come from the packs.json in that folder, as this manager is attached
    // directly and is not handed a configuration.
    EXPECT_EQ(abm.assetBundleNames, kNames);
    EXPECT_TRUE(abm.baseURL.starts_with("file://")) << abm.baseURL;
    abm.StartDownloadDLC(eHorsePack);
    ASSERT_TRUE(framesUntil(harness, [&] { return abm.isSuccessDownload || abm.isFailedDownload; }));
    EXPECT_TRUE(abm.isSuccessDownload);
    ContentPacks packs(plat::refOf(abm));
    EXPECT_TRUE(packs.CheckDLCState(eHorsePack, true));
}

}  // namespace
