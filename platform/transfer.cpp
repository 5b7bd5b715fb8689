/*
 * Runs HTTP and file transfers on one curl multi handle without blocking. start configures an easy
 * handle and adds it to the multi handle; poll, called in the event phase, drives curl, whose
 * callbacks fill in the Transfer. Whatever way a transfer ends other than by cancel, its outcome
 * is set and it joins the due list, and poll runs the completion callbacks last. The two lists
 * hold plain pointers, so the destructor takes the transfer off both.
 */
#include "platform/transfer.h"

#include "platform/frame.h"
#include "platform/log.h"

#include <curl/curl.h>

#include <algorithm>

namespace plat::net {

// The curl objects of one transfer. Headers, form and error buffer are used by curl during the
// transfer, so they live as long as the easy handle.
struct Transfer::Curl {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Curl() {
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);
};

namespace {

using Clock = std::chrono::steady_clock;

// The one multi handle; kept for the life of the process so no transfer outlives it.
struct Multi {
    CURLM* handle = nullptr;
    std::vector<Transfer*> started;  // every started transfer still alive, in start order
    std::vector<Transfer*> due;      // ended, callback not yet run
};

Multi& multi() {
    // The first use starts curl and registers poll, once. The object is not deleted, so transfers
    // destroyed during exit can still reach it.
    static Multi* m = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* created = new Multi;
        created->handle = curl_multi_init();
        frame::addSystem(Phase::Events, &Transfer::poll);
        return created;
    }();
    return *m;
}

// Does nothing when the transfer is not in the list, so callers need not check.
void forget(std::vector<Transfer*>& list, Transfer* t) {
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
}

bool isFileUrl(const std::string& url) { return url.rfind("file:", 0) == 0; }

}  // namespace

std::size_t Transfer::Curl::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // With a limit of 100 and 90 bytes held, a chunk of 20 is refused whole and 90 remain;
    // reaching exactly 100 is allowed. Returning less than n makes curl fail with
    // CURLE_WRITE_ERROR, and tooLarge_ tells finishWithCode why.
    if (t->setup_.maxBytes && t->received_.size() + n > t->setup_.maxBytes) {
        t->tooLarge_ = true;
        return 0;
    }
    t->received_.insert(t->received_.end(), data, data + n);
    t->lastDataAt_ = Clock::now();
    return n;
}

// Keeps the last status line's code and reason phrase (redirects and 100 Continue come first).
std::size_t Transfer::Curl::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Header lines count as activity for the time-out as well. Every path returns n, because a
    // different count would fail the transfer.
    t->lastDataAt_ = Clock::now();
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) != 0) return n;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    const auto codeAt = line.find(' ');
    if (codeAt == std::string_view::npos) return n;
    const std::string_view rest = line.substr(codeAt + 1);
    int code = 0;
    std::size_t i = 0;
    // For "HTTP/1.1 404 Not Found" the code grows 4, 40, 404, and the reason starts after the
    // space at index 4. A line with fewer than three digits leaves the earlier status in place,
    // and "HTTP/2 200" gives an empty reason.
    for (; i < rest.size() && i < 3 && rest[i] >= '0' && rest[i] <= '9'; ++i) code = code * 10 + (rest[i] - '0');
    if (i != 3) return n;
    t->status_ = code;
    t->reason_ = rest.size() > 4 ? std::string(rest.substr(4)) : std::string();
    return n;
}

Transfer::Transfer(TransferSetup setup) : setup_(std::move(setup)), curl_(std::make_unique<Curl>()) {}

Transfer::~Transfer() {
    Multi& m = multi();
    // This runs before the curl_ member is destroyed, so the easy handle is off the multi handle
    // by the time it is cleaned up.
    if (attached_) curl_multi_remove_handle(m.handle, curl_->easy);
    forget(m.started, this);
    forget(m.due, this);
}

// Creates the easy handle and sets its options; false means that the transfer must not be added to
// the multi handle.
bool Transfer::configure() {
    CURL* e = curl_->easy = curl_easy_init();
    if (!e) return false;
    // A url that starts with "https:" may only be redirected to https, while a plain http one may
    // move to either.
    const bool https = setup_.url.rfind("https:", 0) == 0;
    bool ok = true;
    // After the first option that fails, ok stays false and the remaining ones are skipped.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };
    set(CURLOPT_URL, setup_.url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, curl_->errorBuffer);
    set(CURLOPT_DEFAULT_PROTOCOL, "https");
    set(CURLOPT_PROTOCOLS_STR, setup_.allowFileUrls ? "http,https,file" : "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!setup_.caFile.empty()) set(CURLOPT_CAINFO, setup_.caFile.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(setup_.timeouts.connect.count()));
    set(CURLOPT_FOLLOWLOCATION, setup_.followRedirects ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_WRITEFUNCTION, &Curl::onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &Curl::onHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));

    // No "Expect: 100-continue" round trip before large bodies.
    curl_->headers = curl_slist_append(curl_->headers, "Expect:");
    for (const auto& h : setup_.headers) curl_->headers = curl_slist_append(curl_->headers, h.c_str());
    set(CURLOPT_HTTPHEADER, curl_->headers);

    // File parts take precedence: with them, the post flag and body are not used.
    if (!setup_.fileParts.empty()) {
        curl_->mime = curl_mime_init(e);
        for (const auto& part : setup_.fileParts) {
            curl_mimepart* p = curl_mime_addpart(curl_->mime);
            curl_mime_name(p, part.field.c_str());
            curl_mime_filename(p, part.fileName.c_str());
            curl_mime_data(p, reinterpret_cast<const char*>(part.data.data()), part.data.size());
        }
        set(CURLOPT_MIMEPOST, curl_->mime);
    } else if (setup_.post) {
        // A null POSTFIELDS would make curl ask a read callback for the body, and the data pointer
        // of an empty body may be null. Curl does not copy the body, so setup_.body must stay
        // unchanged until the transfer ends.
        static const char kEmpty[] = "";
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(setup_.body.size()));
        set(CURLOPT_POSTFIELDS, setup_.body.empty() ? kEmpty : reinterpret_cast<const char*>(setup_.body.data()));
    }
    return ok;
}

void Transfer::start(std::function<void()> onDone) {
    Multi& m = multi();
    onDone_ = std::move(onDone);
    // Both clocks start here, so a server that sends nothing at all is also timed out.
    startedAt_ = lastDataAt_ = Clock::now();
    m.started.push_back(this);
    if (configure() && curl_multi_add_handle(m.handle, curl_->easy) == CURLM_OK) {
        attached_ = true;
        return;
    }
    errorMessage_ = "the transfer could not be set up";
    outcome_ = Outcome::Failed;
    m.due.push_back(this);  // reported in the next event phase, never inside start
}

void Transfer::cancel() {
    // Once the transfer has ended this does nothing, and a callback that is already due still
    // runs; destroying the transfer drops it.
    if (!isRunning()) return;
    Multi& m = multi();
    if (attached_) curl_multi_remove_handle(m.handle, curl_->easy);
    attached_ = false;
    outcome_ = Outcome::Aborted;
    forget(m.started, this);
    onDone_ = nullptr;
}

// Ends the transfer but leaves the callback to poll. The transfer stays in the started list until
// then.
void Transfer::finish(Outcome outcome) {
    Multi& m = multi();
    if (attached_) curl_multi_remove_handle(m.handle, curl_->easy);
    attached_ = false;
    outcome_ = outcome;
    m.due.push_back(this);
}

void Transfer::finishWithCode(int code) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) contentLength_ = length;
    const bool file = isFileUrl(setup_.url);
    // An HTTP error status is still CURLE_OK, as curl is not told to fail on it, so a 404 reply
    // ends as Finished and callers must look at the status.
    if (code == CURLE_OK) {
        long response = 0;
        curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &response);
        // Files have no HTTP status, so success reads as 200. If curl reports no code, the one
        // parsed from the headers stays.
        status_ = file ? 200 : (response ? int(response) : status_);
        finish(Outcome::Finished);
        return;
    }
    // A file that cannot be read is reported like a missing page, not as a failure.
    if (file && code == CURLE_FILE_COULDNT_READ_FILE) {
        status_ = 404;
        finish(Outcome::Finished);
        return;
    }
    errorMessage_ = curl_easy_strerror(CURLcode(code));
    // The buffer holds details of this failure when curl wrote any; otherwise the general text is
    // used.
    errorDetail_ = curl_->errorBuffer[0] ? curl_->errorBuffer : errorMessage_;
    if (code == CURLE_WRITE_ERROR && tooLarge_) {
        errorMessage_ = "the response is larger than allowed";
        log::warning("Network", errorMessage_);
        finish(Outcome::TooLarge);
        return;
    }
    // curl only times out the connection phase: the total time-out is ours (checkTimeouts).
    if (code == CURLE_OPERATION_TIMEDOUT) {
        finish(Outcome::ConnectionTimedOut);
        return;
    }
    log::warning("Network", errorDetail_);
    finish(Outcome::Failed);
}

void Transfer::checkTimeouts(Clock::time_point now) {
    // With streamTimeout off and a total of 60 s, a transfer whose last data came at 50 s is cut
    // after 110 s; with it on, after 60 s however much is arriving.
    const auto since = setup_.streamTimeout ? startedAt_ : lastDataAt_;
    if (now - since <= setup_.timeouts.total) return;
    errorMessage_ = "the request timed out";
    finish(Outcome::TimedOut);
}

// Collects finished transfers first, then checks time-outs, then runs callbacks, so a transfer
// that completed in this step is not timed out.
void Transfer::poll() {
    Multi& m = multi();
    int active = 0;
    curl_multi_perform(m.handle, &active);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        // The result is read before finishWithCode removes the easy handle, after which msg is no
        // longer valid.
        static_cast<Transfer*>(owner)->finishWithCode(msg->data.result);
    }
    const auto now = Clock::now();
    for (Transfer* t : std::vector<Transfer*>(m.started)) {
        // Skips transfers that have ended, including those whose setup failed and which may have
        // no easy handle to query.
        if (!t->isRunning()) continue;
        curl_off_t length = -1;
        if (curl_easy_getinfo(t->curl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            t->contentLength_ = length;
        t->checkTimeouts(now);
    }
    // Callbacks may start or destroy transfers: take each one off the list before running it.
    while (!m.due.empty()) {
        Transfer* t = m.due.front();
        m.due.erase(m.due.begin());
        forget(m.started, t);
        // The callback is moved to a local first, so it may destroy its own transfer while
        // running; t must not be used afterwards. Transfers it destroys leave the due list through
        // their destructor.
        if (auto done = std::move(t->onDone_)) done();
    }
}

// Unlisted codes give an empty string, not null. The literals last for the whole run, so nobody
// frees them.
const char* standardStatusText(int code) {
    switch (code) {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "Non-Authoritative Information";
        case 204: return "No Content";
        case 205: return "Reset Content";
        case 206: return "Partial Content";
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 422: return "Unprocessable Entity";
        case 426: return "Upgrade Required";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        default: return "";
    }
}

}  // namespace plat::net
