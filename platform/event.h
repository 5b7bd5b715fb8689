// event.h: multicast events.
//
//   Event<float> onChange;
//   auto token = onChange.add([](float v) { ... });
//   onChange.raise(0.5f);
//   onChange.remove(token);
//
// Handlers run in the order they were added. A handler removed during a dispatch is not called
// later in that dispatch; a handler added during a dispatch first runs in the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

template <class... Args>
class Event {
public:
    using Token = std::uint64_t;

    Token add(std::function<void(Args...)> fn) {
        auto h = std::make_shared<Handler>(Handler{++lastToken_, std::move(fn), false});
        handlers_.push_back(h);
        return h->token;
    }

    void remove(Token token) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                handlers_.erase(it);
                return;
            }
        }
    }

    void clear() {
        for (auto& h : handlers_) h->removed = true;
        handlers_.clear();
    }

    void raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) {
            if (!h->removed) h->fn(args...);
        }
    }

    bool empty() const { return handlers_.empty(); }

private:
    struct Handler {
        Token token;
        std::function<void(Args...)> fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Handler>> handlers_;
    Token lastToken_ = 0;
};

}  // namespace plat
