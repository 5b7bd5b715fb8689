/*
 * Presents a shared net::Transfer as a download that can be polled. download() starts the
 * transfer, and a Download without one counts as done and as a network error.
 */
#include "platform/download.h"

#include "platform/http.h"
#include "platform/frame.h"

#include <algorithm>

namespace plat {

bool Download::isDone() const { return !transfer_ || !transfer_->isRunning(); }

float Download::progress() const {
    if (isDone()) return 1.0f;
    const auto length = transfer_->contentLength();
    // With no known length, progress stays at 0 until the transfer ends and then jumps to 1.
    if (length <= 0) return 0.0f;
    return std::min(1.0f, float(double(transfer_->received().size()) / double(length)));
}

bool Download::isNetworkError() const { return !transfer_ || (isDone() && transfer_->outcome() != net::Outcome::Finished); }

int Download::statusCode() const { return transfer_ ? transfer_->statusCode() : 0; }

const Bytes& Download::bytes() const {
    static const Bytes kNone;
    return transfer_ ? transfer_->received() : kNone;
}

void Download::abort() {
    if (isDone()) return;
    std::weak_ptr<net::Transfer> weak = transfer_;
    // The cancel is left to a queued event; the weak pointer lets the transfer be freed before
    // then, in which case nothing happens.
    frame::queueEvent([weak] {
        if (auto t = weak.lock()) t->cancel();
    });
}

Download download(const std::string& url, std::size_t maxBytes) {
    net::TransferSetup setup;
    setup.url = url;
    setup.followRedirects = true;
    setup.allowFileUrls = true;
    setup.streamTimeout = false;
    setup.maxBytes = maxBytes;
    setup.timeouts = http::timeouts();
    setup.caFile = http::trustedCertificates();
    auto transfer = std::make_shared<net::Transfer>(std::move(setup));
    transfer->start(nullptr);
    return Download(std::move(transfer));
}

}  // namespace plat
