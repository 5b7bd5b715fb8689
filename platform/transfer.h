// transfer.h: one libcurl transfer on the shared multi handle, stepped only in the event phase.
//
// Internal to the platform: http::Request and Download are built on it. Every field below changes
// only inside the event phase (curl runs its callbacks from the poll), so reads within a frame agree.
#pragma once

#include "platform/bytes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat::net {

struct Timeouts {
    std::chrono::milliseconds connect{20000};
    std::chrono::milliseconds total{60000};
};

enum class Outcome { Running, Finished, Failed, Aborted, ConnectionTimedOut, TimedOut, TooLarge };

struct FilePart {
    std::string field;
    std::string fileName;
    Bytes data;
};

struct TransferSetup {
    std::string url;
    bool post = false;
    std::vector<std::string> headers;  // "Name: value"
    Bytes body;
    std::vector<FilePart> fileParts;  // non-empty: a multipart form
    bool followRedirects = false;
    bool allowFileUrls = false;
    // Off: the total time-out only cuts a transfer when nothing has arrived for that long.
    bool streamTimeout = true;
    std::size_t maxBytes = 0;  // 0: unbounded
    Timeouts timeouts;
    // A bundle of certificate authorities that https peers are checked against in place of the
    // system's; empty: the system's.
    std::string caFile;
};

class Transfer {
public:
    explicit Transfer(TransferSetup setup);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Hands the transfer to the multi handle; `onDone` runs in the event phase that ends it.
    void start(std::function<void()> onDone);
    // Stops the transfer now, with no callback; the outcome reads Aborted.
    void cancel();

    Outcome outcome() const { return outcome_; }
    bool isRunning() const { return outcome_ == Outcome::Running; }
    const std::string& url() const { return setup_.url; }
    int statusCode() const { return status_; }
    const std::string& reasonPhrase() const { return reason_; }
    const Bytes& received() const { return received_; }
    std::int64_t contentLength() const { return contentLength_; }  // -1 while unknown
    const std::string& errorMessage() const { return errorMessage_; }
    const std::string& errorDetail() const { return errorDetail_; }

    // The event phase's network step: runs curl, ends finished and timed-out transfers.
    static void poll();

private:
    struct Curl;
    friend struct Curl;

    void finish(Outcome outcome);
    void finishWithCode(int curlCode);
    void checkTimeouts(std::chrono::steady_clock::time_point now);
    bool configure();

    TransferSetup setup_;
    std::unique_ptr<Curl> curl_;
    std::function<void()> onDone_;
    Outcome outcome_ = Outcome::Running;
    int status_ = 0;
    std::string reason_;
    Bytes received_;
    std::int64_t contentLength_ = -1;
    std::string errorMessage_;
    std::string errorDetail_;
    bool attached_ = false;
    bool tooLarge_ = false;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::time_point lastDataAt_;
};

// Standard reason text of an HTTP status code ("" for codes without one).
const char* standardStatusText(int code);

}  // namespace plat::net
