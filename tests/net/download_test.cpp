/*
 * Runs downloads from a loopback server and from local files, and checks what the handle reports
 * while the test steps frames by hand. The server produces bytes on its own thread, but the
 * handle's bytes, progress and completion move on only when harness.frame() reaches the event
 * phase. A test therefore starts a download, looks at it before a frame has run, and then steps
 * frames until a condition holds. The HTTP timeouts are shared state that outlives a test, so the
 * fixture saves them first and puts them back at the end.
 */
#include "platform/download.h"

#include "platform/http.h"

#include "local_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace plat;
using namespace std::chrono_literals;
using nettest::framesUntil;

namespace {

constexpr std::size_t kChunk = 4096;
// Sixteen chunks of 4096 bytes make a body of 65536 bytes. At 20 ms a chunk it takes at least 320
// ms, which leaves room for many frames in the middle of the transfer.
constexpr std::size_t kChunks = 16;

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = http::timeouts();
        http::setTimeouts({2000ms, 3000ms});
        // A body of known length that arrives a chunk every 20 ms.
        server.server.Get("/pack", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kChunk * kChunks, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(20ms);
                                         // The offset picks the letter: 0 gives 'a', 4096 gives
                                         // 'b', and the last chunk at 61440 gives 'a' + 15, which
                                         // is 'p'. Checking the first and last byte then shows
                                         // that the body is in order and complete.
                                         const std::string chunk(kChunk, char('a' + offset / kChunk));
                                         // A failed write is how the server side notices that the
                                         // client has hung up. The counter is atomic because this
                                         // runs on a server thread while the test reads it.
                                         if (!sink.write(chunk.data(), chunk.size())) ++brokenWrites;
                                         return true;
                                     });
        });
        server.server.Get("/old-pack", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/small");
        });
        server.server.Get("/small", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("small pack", "application/octet-stream");
        });
        server.start();
    }
    void TearDown() override { http::setTimeouts(saved); }

    plat::testing::Harness harness;
    nettest::LocalServer server;
    net::Timeouts saved;
    std::atomic<int> brokenWrites = 0;
};

TEST_F(DownloadTest, ProgressRisesWithinFramesAndReachesOneWithTheWholeBody) {
    Download d = download(server.url("/pack"));
    EXPECT_FALSE(d.isDone());
    EXPECT_EQ(d.progress(), 0.0f);
    float last = 0.0f;
    bool sawPartial = false;
    bool steadyWithinFrame = true;
    ASSERT_TRUE(framesUntil(harness, [&] {
        // Both values are read before the sleep and again after it. The 25 ms sleep is longer than
        // the 20 ms between chunks, so new data normally reaches the client in between and a
        // handle that changed outside a frame would be caught.
        const float p = d.progress();
        const std::size_t n = d.bytes().size();
        std::this_thread::sleep_for(25ms);  // data arrives meanwhile, but reads change only in the event phase
        steadyWithinFrame = steadyWithinFrame && p == d.progress() && n == d.bytes().size();
        EXPECT_GE(p, last);
        last = p;
        sawPartial = sawPartial || (p > 0.0f && p < 1.0f);
        return d.isDone();
    }));
    EXPECT_TRUE(steadyWithinFrame);
    EXPECT_TRUE(sawPartial);
    EXPECT_EQ(d.progress(), 1.0f);
    EXPECT_FALSE(d.isNetworkError());
    EXPECT_EQ(d.statusCode(), 200);
    ASSERT_EQ(d.bytes().size(), kChunk * kChunks);
    EXPECT_EQ(d.bytes().front(), 'a');
    EXPECT_EQ(d.bytes().back(), 'a' + kChunks - 1);
}

TEST_F(DownloadTest, AbortEndsTheDownloadInTheNextEventPhase) {
    Download d = download(server.url("/pack"));
    // Waiting for the first bytes makes sure that the abort hits a transfer under way, with most
    // of the 16 chunks still to come.
    ASSERT_TRUE(framesUntil(harness, [&] { return !d.bytes().empty(); }));
    d.abort();
    EXPECT_FALSE(d.isDone());
    harness.frame();
    EXPECT_TRUE(d.isDone());
    EXPECT_TRUE(d.isNetworkError());
    // Progress goes to 1 on an abort too, although the body is short. It tells that the download
    // has ended, not that it succeeded.
    EXPECT_EQ(d.progress(), 1.0f);
    const std::size_t kept = d.bytes().size();
    EXPECT_LT(kept, kChunk * kChunks);
    // In 100 ms the server could send about five more chunks, so bytes still being added after the
    // abort would show up here.
    nettest::framesFor(harness, 100ms);
    EXPECT_EQ(d.bytes().size(), kept);
}

TEST_F(DownloadTest, DroppingTheHandleStopsTheTransfer) {
    {
        Download d = download(server.url("/pack"));
        ASSERT_TRUE(framesUntil(harness, [&] { return !d.bytes().empty(); }));
    }
    // With the handle gone, the server is the one place left to look. A full transfer would end
    // after about 320 ms without a failed write, so the count would stay 0 and the wait would run
    // out after 2 s.
    EXPECT_TRUE(framesUntil(harness, [&] { return brokenWrites > 0; }, 2s)) << "the server kept sending";
}

TEST_F(DownloadTest, OutcomesTellNetworkErrorsFromHttpStatuses) {
    struct Case {
        const char* name;
        std::string url;
        std::size_t maxBytes;
        bool networkError;
        int status;
        std::string body;
    };
    // A limit of 0 does not cut the body, as the first row gets its 10 bytes. A 404 counts as an
    // answer and not as a network error. The limit row sets 4096 against 65536 bytes and ends as a
    // network error, yet keeps the status 200 that came with the headers; a refused connection has
    // status 0.
    const std::vector<Case> cases = {
        {"redirect followed", server.url("/old-pack"), 0, false, 200, "small pack"},
        {"missing", server.url("/nothing"), 0, false, 404, ""},
        {"refused", "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/pack", 0, true, 0, ""},
        {"over the size limit", server.url("/pack"), kChunk, true, 200, ""},
        {"unknown scheme", "gopher://127.0.0.1/pack", 0, true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Download d = download(c.url, c.maxBytes);
        ASSERT_TRUE(framesUntil(harness, [&] { return d.isDone(); }));
        EXPECT_EQ(d.isNetworkError(), c.networkError);
        EXPECT_EQ(d.statusCode(), c.status);
        if (!c.networkError) {
            EXPECT_EQ(std::string(d.bytes().begin(), d.bytes().end()), c.body);
        }
    }
}

TEST(FileDownload, ReadsALocalFileInTheEventPhase) {
    plat::testing::Harness harness;
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("net-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string content(100000, 'z');
    std::ofstream(dir / "pack one.bin", std::ios::binary) << content;

    // The URL spells the space as %20 while the file on disk has a real space, so the path must be
    // decoded before it is opened.
    Download d = download("file://" + (dir / "pack%20one.bin").string());
    EXPECT_FALSE(d.isDone());
    EXPECT_TRUE(d.bytes().empty());
    ASSERT_TRUE(framesUntil(harness, [&] { return d.isDone(); }));
    EXPECT_FALSE(d.isNetworkError());
    EXPECT_EQ(d.statusCode(), 200);
    EXPECT_EQ(d.progress(), 1.0f);
    EXPECT_EQ(std::string(d.bytes().begin(), d.bytes().end()), content);

    Download missing = download("file://" + (dir / "absent.bin").string());
    ASSERT_TRUE(framesUntil(harness, [&] { return missing.isDone(); }));
    // An absent file is reported like a missing page, with status 404 and no network error, so
    // callers can treat both sources alike.
    EXPECT_FALSE(missing.isNetworkError());
    EXPECT_EQ(missing.statusCode(), 404);
    std::filesystem::remove_all(dir);
}

TEST(FileDownload, MovedHandleKeepsTheDownload) {
    plat::testing::Harness harness;
    // A handle that was never given a download counts as done and failed, so a loop waiting on it
    // ends at once.
    Download empty;
    EXPECT_TRUE(empty.isDone());
    EXPECT_TRUE(empty.isNetworkError());
    // /dev/null reads as an empty file, which still ends with status 200.
    Download d = download("file:///dev/null");
    Download moved = std::move(d);
    ASSERT_TRUE(framesUntil(harness, [&] { return moved.isDone(); }));
    EXPECT_EQ(moved.statusCode(), 200);
}

}  // namespace
