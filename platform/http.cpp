/*
 * Builds HTTP requests in a shared Impl, hands each to a net::Transfer on send and turns the
 * transfer's outcome into a final State and one completion call. Request and RequestRef are thin
 * handles to the same Impl, so a change of state shows through each of them. The setters work only
 * before send, which moves the setup into the transfer; from then on the running set owns the Impl
 * until its completion has returned. Time-outs and the certificate file are process-wide settings
 * copied into a request at send.
 */
#include "platform/http.h"

#include "platform/frame.h"
#include "platform/log.h"

#include <set>

namespace plat::http {

struct Request::Impl : std::enable_shared_from_this<Request::Impl> {
    // Filled by the setters and moved from at send, so it must not be read once transfer exists.
    net::TransferSetup setup;
    int tag = 0;
    State state = State::Unsent;
    std::unique_ptr<net::Transfer> transfer;
    Completion completion;
    std::string errorMessage;
    std::string errorDetail;

    // The state is set before the callback runs, so isDone() already reads true inside it. The
    // response pointer is null unless the transfer finished.
    void complete(State final, const Response* response) {
        state = final;
        if (auto done = std::move(completion)) done(Request(shared_from_this()), response);
    }

    // Reached from the transfer's own callback or from the event queued by abort().
    void onTransferDone() {
        std::shared_ptr<Impl> keep = shared_from_this();  // the completion may drop the last handle
        const net::Transfer& t = *transfer;
        errorMessage = t.errorMessage();
        errorDetail = t.errorDetail();
        switch (t.outcome()) {
            case net::Outcome::Finished: {
                std::string message = t.reasonPhrase();
                if (message.empty()) message = net::standardStatusText(t.statusCode());
                // The response lives on this stack frame: a completion that needs the body later
                // must copy it. The status code is not judged here, so callers tell success by
                // isSuccess().
                const Response response(t.statusCode(), std::move(message), t.received());
                complete(State::Finished, &response);
                break;
            }
            case net::Outcome::ConnectionTimedOut: complete(State::ConnectionTimedOut, nullptr); break;
            case net::Outcome::TimedOut: complete(State::TimedOut, nullptr); break;
            case net::Outcome::Aborted: complete(State::Aborted, nullptr); break;
            default: complete(State::Error, nullptr); break;
        }
        // Erased only after the completion returned; keep still holds the Impl, so this member
        // function does not end up running on a destroyed object.
        running().erase(keep);
    }

    // Sent requests stay alive here until their completion ran.
    static std::set<std::shared_ptr<Impl>>& running();
};

std::set<std::shared_ptr<Request::Impl>>& Request::Impl::running() {
    static std::set<std::shared_ptr<Impl>> r;
    return r;
}

namespace {

net::Timeouts& currentTimeouts() {
    static net::Timeouts t;
    return t;
}

std::string& currentCaFile() {
    static std::string file;
    return file;
}

}  // namespace

Response::Response(int statusCode, std::string message, Bytes body)
    : status_(statusCode), message_(std::move(message)), body_(std::move(body)) {}

std::string Response::text() const { return std::string(body_.begin(), body_.end()); }

Request Request::post(std::string url) {
    auto impl = std::make_shared<Impl>();
    impl->setup.url = std::move(url);
    impl->setup.post = true;
    impl->setup.maxBytes = kDefaultMaxResponseBytes;
    return Request(std::move(impl));
}

// Starts from post() so that both kinds share the same defaults, such as the response cap.
Request Request::get(std::string url) {
    Request request = post(std::move(url));
    request.impl_->setup.post = false;
    return request;
}

bool Request::configurable() const {
    if (impl_->state == State::Unsent) return true;
    log::warning("Http", "a request cannot be changed once sent");
    return false;
}

Request& Request::setHeader(const std::string& name, const std::string& value) {
    if (!configurable()) return *this;
    // A line break would let the value start a header or a body of its own.
    if ((name + value).find_first_of("\r\n") != std::string::npos) {
        log::warning("Http", "header refused: its name or value holds a line break");
        return *this;
    }
    impl_->setup.headers.push_back(name + ": " + value);
    return *this;
}

Request& Request::setBody(Bytes body) {
    if (configurable()) impl_->setup.body = std::move(body);
    return *this;
}

Request& Request::addFileField(std::string field, std::string fileName, Bytes data) {
    if (configurable()) impl_->setup.fileParts.push_back({std::move(field), std::move(fileName), std::move(data)});
    return *this;
}

Request& Request::setTag(int tag) {
    if (configurable()) impl_->tag = tag;
    return *this;
}

Request& Request::setStreamTimeout(bool on) {
    if (configurable()) impl_->setup.streamTimeout = on;
    return *this;
}

Request& Request::setMaxResponseBytes(std::size_t maxBytes) {
    if (configurable()) impl_->setup.maxBytes = maxBytes;
    return *this;
}

// A second send logs the warning, drops its completion and returns a handle to the request already
// under way.
RequestRef Request::send(Completion completion) {
    if (!configurable()) return RequestRef(impl_);
    Impl& impl = *impl_;
    impl.setup.timeouts = currentTimeouts();
    impl.setup.caFile = currentCaFile();
    impl.completion = std::move(completion);
    impl.state = State::Running;
    impl.transfer = std::make_unique<net::Transfer>(std::move(impl.setup));
    // The set must own the Impl before start, because the transfer's callback captures a bare
    // reference to it.
    Impl::running().insert(impl_);
    impl.transfer->start([&impl] { impl.onTransferDone(); });
    return RequestRef(impl_);
}

State Request::state() const { return impl_->state; }
bool Request::isDone() const { return impl_->state != State::Unsent && impl_->state != State::Running; }
int Request::tag() const { return impl_->tag; }
// The URL moved into the transfer with the setup, so a sent request has to read it from there.
const std::string& Request::url() const { return impl_->transfer ? impl_->transfer->url() : impl_->setup.url; }
const std::string& Request::errorMessage() const { return impl_->errorMessage; }
const std::string& Request::errorDetail() const { return impl_->errorDetail; }

// An empty handle, an unsent request and an ended one are left alone.
void RequestRef::abort() {
    if (!impl_ || !impl_->transfer || !impl_->transfer->isRunning()) return;
    impl_->transfer->cancel();
    std::weak_ptr<Request::Impl> weak = impl_;
    // Completing through the event queue keeps the callback out of the caller's stack. The weak
    // pointer lets the event do nothing if the request is gone by then.
    frame::queueEvent([weak] {
        if (auto impl = weak.lock()) impl->onTransferDone();
    });
}

// An empty handle counts as done although state() gives Unsent for it, so code waiting on isDone()
// does not wait forever.
bool RequestRef::isDone() const { return !impl_ || Request(impl_).isDone(); }
State RequestRef::state() const { return impl_ ? impl_->state : State::Unsent; }
int RequestRef::tag() const { return impl_ ? impl_->tag : 0; }

void setTrustedCertificates(std::string caFile) { currentCaFile() = std::move(caFile); }
const std::string& trustedCertificates() { return currentCaFile(); }

void setTimeouts(const net::Timeouts& timeouts) { currentTimeouts() = timeouts; }
const net::Timeouts& timeouts() { return currentTimeouts(); }

}  // namespace plat::http
