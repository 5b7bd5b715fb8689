// download.h: plain GET downloads (https, http when the URL says so, and file:// for packs shipped
// with the program), stepped in the frame's event phase.
//
//   Download d = download(url);
//   co_await d;                       // inside a routine: resumes once d.isDone()
//   if (!d.isNetworkError() && d.statusCode() == 200) use(d.bytes());
//
// Every read changes only in the event phase, so reads within one frame agree.
#pragma once

#include "platform/bytes.h"

#include <cstddef>
#include <memory>
#include <string>

namespace plat {

namespace net {
class Transfer;
}

class Download {
public:
    Download() = default;
    explicit Download(std::shared_ptr<net::Transfer> transfer) : transfer_(std::move(transfer)) {}
    Download(Download&&) noexcept = default;
    Download& operator=(Download&&) noexcept = default;
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;
    // Destroying the handle aborts a running download and releases what it received.

    bool isDone() const;
    // Received / content length; 0 while the length is unknown, 1 once done.
    float progress() const;
    // True when the download did not end with a complete response: no response at all, a broken
    // or aborted transfer, or a body over the size limit.
    bool isNetworkError() const;
    // The HTTP status (0 before the response). A file:// download reads 200, or 404 when the file
    // cannot be read.
    int statusCode() const;
    // Everything received so far; the whole body once done.
    const Bytes& bytes() const;
    // Stops the download; it reads done, as a network error, from the next event phase.
    void abort();

private:
    std::shared_ptr<net::Transfer> transfer_;  // shared only with a pending abort, weakly
};

// Starts a GET that follows redirects; a body longer than `maxBytes` (0: no limit) ends the download
// as a network error.
Download download(const std::string& url, std::size_t maxBytes = 0);

}  // namespace plat
