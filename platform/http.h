// http.h: HTTP requests over the libcurl multi interface, stepped in the frame's event phase.
//
//   http::Request::post(url).setHeader("Content-Type", "application/json").setBody(body)
//       .send([](const http::Request& r, const http::Response* res) { ... });
//
// The completion runs exactly once per sent request, on the main thread in a frame's event phase,
// never inside send or abort. Certificates are always verified; plain http only when the URL says
// so; redirects of a POST are not followed; bodies are never logged.
#pragma once

#include "platform/bytes.h"
#include "platform/transfer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace plat::http {

enum class State { Unsent, Running, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

// A response body beyond the request's cap ends it as Error; the cap is this unless set.
inline constexpr std::size_t kDefaultMaxResponseBytes = std::size_t{4} << 20;

class Response {
public:
    Response(int statusCode, std::string message, Bytes body);
    bool isSuccess() const { return status_ >= 200 && status_ <= 299; }
    int statusCode() const { return status_; }
    // The reason phrase, or the standard text of the code when the server sent none.
    const std::string& message() const { return message_; }
    std::string text() const;
    const Bytes& bytes() const { return body_; }

private:
    int status_;
    std::string message_;
    Bytes body_;
};

class Request;
class RequestRef;
using Completion = std::function<void(const Request&, const Response*)>;

class Request {
public:
    static Request post(std::string url);
    static Request get(std::string url);

    // The setters configure an unsent request; on a sent one they do nothing (one warning).
    // A header whose name or value holds CR or LF is refused (one warning) and not sent.
    Request& setHeader(const std::string& name, const std::string& value);
    Request& setBody(Bytes body);
    // Adds a file field; the request becomes a multipart form (the body set by setBody is not sent).
    Request& addFileField(std::string field, std::string fileName, Bytes data);
    Request& setTag(int tag);
    // On (the default), the request times out when not finished within the total time-out; off, only
    // when nothing has arrived for that long.
    Request& setStreamTimeout(bool on);
    Request& setMaxResponseBytes(std::size_t maxBytes);

    RequestRef send(Completion completion);

    State state() const;
    bool isDone() const;
    int tag() const;
    const std::string& url() const;
    // Set for the Error state: what failed, and curl's description of it.
    const std::string& errorMessage() const;
    const std::string& errorDetail() const;

    struct Impl;

private:
    explicit Request(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    friend class RequestRef;
    bool configurable() const;
    std::shared_ptr<Impl> impl_;
};

// The handle returned by send; the request keeps running when every handle is gone.
class RequestRef {
public:
    RequestRef() = default;
    // A running request completes as Aborted in the next event phase; otherwise nothing happens.
    void abort();
    bool isDone() const;
    State state() const;
    int tag() const;
    explicit operator bool() const { return impl_ != nullptr; }

private:
    friend class Request;
    explicit RequestRef(std::shared_ptr<Request::Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Request::Impl> impl_;
};

// The certificate authorities that https peers of requests and downloads started from now on are
// checked against, as a PEM bundle file (a deployment's own authority, a test server's
// certificate); empty, the default: the system's. Peers are checked either way.
void setTrustedCertificates(std::string caFile);
const std::string& trustedCertificates();

// Time-outs for requests and downloads started from now on (tests shorten them).
void setTimeouts(const net::Timeouts& timeouts);
const net::Timeouts& timeouts();

}  // namespace plat::http
