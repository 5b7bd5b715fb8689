// event.h: a multicast list of handlers.
//
// Handlers run in the order they were added. One removed during a dispatch is not called later in
// that dispatch; one added during a dispatch first runs in the next one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

using Token = std::uint64_t;

template <class... Args>
class Event {
public:
    Token add(std::function<void(Args...)> fn) {
        handlers_.push_back({++lastToken_, std::move(fn), true});
        return lastToken_;
    }
    void remove(Token token) {
        for (Handler& h : handlers_)
            if (h.token == token) h.live = false;
        if (depth_ == 0) compact();
    }
    void operator()(Args... args) {
        ++depth_;
        const std::size_t n = handlers_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!handlers_[i].live) continue;
            auto fn = handlers_[i].fn;  // the list may grow while it runs
            fn(args...);
        }
        if (--depth_ == 0) compact();
    }
    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return h.live; }));
    }

private:
    struct Handler {
        Token token;
        std::function<void(Args...)> fn;
        bool live;
    };
    void compact() {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.live; }),
                        handlers_.end());
    }
    std::vector<Handler> handlers_;
    Token lastToken_ = 0;
    int depth_ = 0;
};

}  // namespace plat
