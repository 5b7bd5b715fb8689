/*
 * Sends requests, nearly always POSTs, to loopback servers and checks how each one ends: state,
 * status, reason phrase, body and error text. The completion built by record() copies what it
 * receives into a Delivery, and the test steps frames until the count rises, then compares the
 * copy. Servers answer on their own threads, but completions run on the test thread inside
 * harness.frame(), so a Delivery needs no lock. The fixture registers its handlers before starting
 * the server and restores the shared timeouts afterwards.
 */
#include "platform/download.h"
#include "platform/http.h"

#include "local_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace plat;
using namespace std::chrono_literals;
using nettest::framesUntil;

namespace {

// The defaults stand for "nothing arrived". An empty status separates a request without a response
// from one with a code, and -1 differs from the tags the tests send.
struct Delivery {
    int count = 0;
    bool allInEventPhase = true;
    http::State state = http::State::Unsent;
    int tag = -1;
    std::optional<int> status;
    std::string message;
    std::string text;
    std::string errorMessage;
};

// The completion holds a reference to d, so the Delivery must live until the request has
// completed. The response pointer is null when a request ends without a response, and then status,
// message and text keep their defaults.
http::Completion record(Delivery& d) {
    return [&d](const http::Request& r, const http::Response* res) {
        ++d.count;
        d.allInEventPhase = d.allInEventPhase && nettest::inEventPhase();
        d.state = r.state();
        d.tag = r.tag();
        d.errorMessage = r.errorMessage();
        if (res) {
            d.status = res->statusCode();
            d.message = res->message();
            d.text = res->text();
        }
    };
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = http::timeouts();
        http::setTimeouts({2000ms, 3000ms});
        server.server.Post("/ok", [](const httplib::Request& req, httplib::Response& res) {
            // Echoing the header and the body lets one reply show whether both reached the server.
            res.set_content("hello " + req.get_header_value("X-Token") + " " + req.body, "text/plain");
        });
        server.server.Post("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server.server.Post("/drip", [](const httplib::Request&, httplib::Response& res) {
            // Offsets 0 to 7 each send one byte after 100 ms and offset 8 ends the body, so it
            // takes about 800 ms. Its length is not announced, so done() is what marks the end.
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= 8) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(100ms);
                return sink.write("x", 1);
            });
        });
        server.server.Post("/big", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the default cap, the smallest body that must be refused.
            res.set_content(std::string(http::kDefaultMaxResponseBytes + 1, 'b'), "text/plain");
        });
        server.server.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
            if (!req.has_file("image")) return res.set_content("no file", "text/plain");
            const auto file = req.get_file_value("image");
            // The bytes are compared on the server, so the reply can stay short and still tell a
            // damaged upload from one of the right size.
            res.set_content(file.filename + " " + file.content_type + " " + std::to_string(file.content.size()) + " " +
                                (file.content == std::string(5000, 'p') ? "same" : "different"),
                            "text/plain");
        });
        server.start();
    }
    void TearDown() override { http::setTimeouts(saved); }

    plat::testing::Harness harness;
    nettest::LocalServer server;
    net::Timeouts saved;
};

TEST_F(HttpTest, EachOutcomeCompletesOnceInTheEventPhase) {
    struct Case {
        const char* name;
        std::string url;
        bool abort;
        http::State state;
        std::optional<int> status;
        std::string message;
    };
    // Shorter limits than the fixture's let the two timeout rows end in a fraction of a second.
    // The /stall handler would otherwise hold its reply for up to five seconds.
    http::setTimeouts({200ms, 300ms});
    nettest::FullBacklog hung;
    // A 404 is Finished, because the server did answer. The two timeouts differ in how far the
    // request came: /stall accepts the connection and stays silent, giving TimedOut, while the
    // full backlog never lets the client connect, giving ConnectionTimedOut.
    const std::vector<Case> cases = {
        {"ok", server.url("/ok"), false, http::State::Finished, 200, "OK"},
        {"missing", server.url("/nothing-here"), false, http::State::Finished, 404, "Not Found"},
        {"refused", "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/ok", false, http::State::Error,
         std::nullopt, ""},
        {"stalled", server.url("/stall"), false, http::State::TimedOut, std::nullopt, ""},
        {"not accepted", hung.url(), false, http::State::ConnectionTimedOut, std::nullopt, ""},
        {"aborted", server.url("/stall"), true, http::State::Aborted, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Delivery d;
        http::RequestRef ref = http::Request::post(c.url).setTag(7).send(record(d));
        if (c.abort) {
            ref.abort();
            EXPECT_EQ(d.count, 0) << "never inside abort";
            EXPECT_FALSE(ref.isDone()) << "state changes in the event phase";
            harness.frame();
            EXPECT_EQ(d.count, 1) << "aborted in the next event phase";
        }
        EXPECT_TRUE(framesUntil(harness, [&] { return d.count > 0; }));
        // The extra frames, and a second abort on a request that is already over, give a repeated
        // completion the chance to show. The count must stay 1, and the checks below show that a
        // late abort does not turn the final state into Aborted.
        nettest::framesFor(harness, 50ms);
        ref.abort();
        nettest::framesFor(harness, 20ms);
        EXPECT_EQ(d.count, 1);
        EXPECT_TRUE(d.allInEventPhase);
        EXPECT_EQ(d.state, c.state);
        EXPECT_EQ(ref.state(), c.state);
        EXPECT_EQ(d.tag, 7);
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.message, c.message);
        if (c.state == http::State::Error) {
            EXPECT_FALSE(d.errorMessage.empty());
        }
    }
}

TEST_F(HttpTest, CompletionWaitsForTheEventPhaseAndCarriesHeadersAndBody) {
    Delivery d;
    http::RequestRef ref = http::Request::post(server.url("/ok"))
                               .setHeader("X-Token", "t0k")
                               .setBody(bytesOf(R"({"pose":1})"))
                               .send(record(d));
    // No frame runs during these 200 ms, while the reply has time to arrive. A count of 0
    // therefore shows that delivery waits for the frame and not for the network.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(d.count, 0);
    EXPECT_FALSE(ref.isDone());
    ASSERT_TRUE(framesUntil(harness, [&] { return d.count > 0; }));
    EXPECT_EQ(d.text, R"(hello t0k {"pose":1})");
    EXPECT_TRUE(ref.isDone());
}

TEST_F(HttpTest, HeadersWithLineBreaksAreRefused) {
    // The line breaks appear in the value or in the name, as CR LF or as one of the two alone. If
    // the last pair were written out as it is, the server would read a genuine X-Token line and
    // answer "hello a b".
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"X-Token", "a\r\nX-Other: b"}, {"X-Token", "a\nb"}, {"X-Token\r", "a"}, {"X-Evil: 1\nX-Token", "a"}}) {
        SCOPED_TRACE(name + value);
        Delivery d;
        http::Request::post(server.url("/ok")).setHeader(name, value).setBody(bytesOf("b")).send(record(d));
        ASSERT_TRUE(framesUntil(harness, [&] { return d.count > 0; }));
        // The header is dropped but the request still goes out. With no token the echo is "hello
        // ", nothing, a space and "b", hence the two spaces.
        EXPECT_EQ(d.text, "hello  b");
    }
}

TEST_F(HttpTest, ResponsesBeyondTheCapEndAsErrors) {
    Delivery capped;
    http::Request::post(server.url("/big")).send(record(capped));
    ASSERT_TRUE(framesUntil(harness, [&] { return capped.count > 0; }));
    EXPECT_EQ(capped.state, http::State::Error);
    // The server sent a status, but a request stopped by the cap hands its completion no response.
    // A download stopped by its size limit differs, as it keeps the status.
    EXPECT_FALSE(capped.status);
    EXPECT_FALSE(capped.errorMessage.empty());

    Delivery raised;
    // The same body passes under a doubled cap, which shows that the cap caused the error above.
    http::Request::post(server.url("/big")).setMaxResponseBytes(http::kDefaultMaxResponseBytes * 2).send(record(raised));
    ASSERT_TRUE(framesUntil(harness, [&] { return raised.count > 0; }));
    EXPECT_EQ(raised.state, http::State::Finished);
    EXPECT_EQ(raised.text.size(), http::kDefaultMaxResponseBytes + 1);
}

TEST_F(HttpTest, RequestsInFlightTogetherAreToldApartByTag) {
    std::vector<int> tags;
    auto collect = [&](const http::Request& r, const http::Response*) { tags.push_back(r.tag()); };
    for (int tag : {1, 2, 3}) http::Request::post(server.url("/ok")).setTag(tag).send(collect);
    ASSERT_TRUE(framesUntil(harness, [&] { return tags.size() == 3; }));
    // Requests in flight together may finish in any order, so the tags are sorted before they are
    // compared.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3}));
}

TEST_F(HttpTest, MessageIsTheReasonPhraseOrTheStandardText) {
    // A phrase sent by the server is kept as it is, even an unusual one. Without a phrase the
    // standard text for the code is used, so 503 gives "Service Unavailable". In the last reply
    // the interim 100 must be skipped: the message belongs to the 201, whose phrase is empty, so
    // it is "Created" and not "Continue".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"HTTP/1.1 200 Fine by us\r\nContent-Length: 2\r\n\r\nok", "Fine by us"},
        {"HTTP/1.1 503\r\nContent-Length: 0\r\n\r\n", "Service Unavailable"},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 \r\nContent-Length: 0\r\n\r\n", "Created"},
    };
    for (const auto& [reply, message] : cases) {
        SCOPED_TRACE(message);
        // A RawServer answers a single connection, so each reply needs its own.
        nettest::RawServer raw(reply);
        Delivery d;
        http::Request::post(raw.url()).send(record(d));
        ASSERT_TRUE(framesUntil(harness, [&] { return d.count > 0; }));
        EXPECT_EQ(d.state, http::State::Finished);
        EXPECT_EQ(d.message, message);
    }
}

TEST_F(HttpTest, PostRedirectIsNotFollowed) {
    Delivery d;
    http::Request::post(server.url("/moved")).send(record(d));
    ASSERT_TRUE(framesUntil(harness, [&] { return d.count > 0; }));
    // The redirect itself is the result. Had it been followed to /ok, the status would be 200.
    EXPECT_EQ(d.status, 302);
    EXPECT_EQ(d.message, "Found");
}

TEST_F(HttpTest, MultipartUploadArrivesAsAFileField) {
    Delivery d;
    http::Request::post(server.url("/upload")).addFileField("image", "pose.png", Bytes(5000, 'p')).send(record(d));
    ASSERT_TRUE(framesUntil(harness, [&] { return d.count > 0; }));
    // The test passes no content type, so the image/png seen by the server was filled in on the
    // sending side.
    EXPECT_EQ(d.text, "pose.png image/png 5000 same");
}

TEST_F(HttpTest, StreamTimeoutOffKeepsABodyThatKeepsArriving) {
    http::setTimeouts({2000ms, 300ms});  // the body takes about 800 ms, a byte every 100 ms
    Delivery streamed, cut;
    // With the stream timeout off, the 300 ms limit does not apply to the body as a whole, and
    // bytes 100 ms apart keep it going to the eighth. The second request keeps the default, so its
    // 800 ms body runs past 300 ms and ends as TimedOut. Both are in flight together, which keeps
    // the test short.
    http::Request::post(server.url("/drip")).setStreamTimeout(false).send(record(streamed));
    http::Request::post(server.url("/drip")).send(record(cut));
    ASSERT_TRUE(framesUntil(harness, [&] { return streamed.count > 0 && cut.count > 0; }));
    EXPECT_EQ(streamed.state, http::State::Finished);
    EXPECT_EQ(streamed.text, "xxxxxxxx");
    EXPECT_EQ(cut.state, http::State::TimedOut);
}

TEST_F(HttpTest, PlainHttpOnlyWhenTheUrlSaysSo) {
    const std::string withoutScheme = server.url("/ok").substr(std::string("http://").size());
    for (const std::string& url : {std::string("file:///etc/hostname"), withoutScheme}) {
        SCOPED_TRACE(url);
        Delivery d;
        http::Request::post(url).send(record(d));
        // Even a URL that can be turned down at once is not reported from inside send(); the error
        // waits for a frame like other outcomes.
        EXPECT_EQ(d.count, 0);
        ASSERT_TRUE(framesUntil(harness, [&] { return d.count > 0; }));
        EXPECT_EQ(d.state, http::State::Error);
        EXPECT_FALSE(d.errorMessage.empty());
    }
}

TEST(HttpsTest, AnUnverifiedCertificateFailsRequestsAndDownloads) {
    plat::testing::Harness harness;
    nettest::LocalServer server(std::make_unique<httplib::SSLServer>(GESTO_TEST_FIXTURES "/self_signed_cert.pem",
                                                                     GESTO_TEST_FIXTURES "/self_signed_key.pem"));
    // If the certificate or key failed to load, the requests below would fail for the wrong
    // reason, so the test stops here.
    ASSERT_TRUE(server.server.is_valid());
    server.server.Post("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.server.Get("/pack", [](const httplib::Request&, httplib::Response& res) { res.set_content("pk", "text/plain"); });
    server.start();

    Delivery d;
    std::string detail;
    // Delivery has no field for the error detail, so this completion calls a fresh record(d) for
    // the usual fields and saves the detail itself.
    http::Request::post(server.url("/ok", "https")).send([&](const http::Request& r, const http::Response* res) {
        record(d)(r, res);
        detail = r.errorDetail();
    });
    Download pack = download(server.url("/pack", "https"));
    ASSERT_TRUE(framesUntil(harness, [&] { return d.count > 0 && pack.isDone(); }));
    EXPECT_EQ(d.state, http::State::Error);
    // The state alone would be Error for a refused connection too. The detail has to name the
    // certificate to show that verification stopped the request.
    EXPECT_NE(detail.find("certificate"), std::string::npos) << detail;
    EXPECT_TRUE(pack.isNetworkError());
}

TEST_F(HttpTest, CompletionMaySendTheNextRequest) {
    Delivery second;
    int first = 0;
    // The inner request is sent while the outer completion is still running. Both second and first
    // are declared outside, so they outlive the two callbacks that refer to them.
    http::Request::post(server.url("/ok")).send([&](const http::Request&, const http::Response*) {
        ++first;
        http::Request::post(server.url("/ok")).send(record(second));
    });
    ASSERT_TRUE(framesUntil(harness, [&] { return second.count > 0; }));
    // Sending from inside a completion must not make that completion run again.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second.state, http::State::Finished);
}

}  // namespace
