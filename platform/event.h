// event.h: multicast callbacks.
//
//   Event<int> changed;
//   Event<int>::Token t = changed.add([](int v) { ... });
//   changed.raise(3);
//   changed.remove(t);
//
// Handlers run in the order they were added. One removed during a dispatch is not called later in
// that dispatch; one added during a dispatch first runs in the next. Raising from inside a handler
// is allowed (the inner dispatch sees the list as it is then).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

template <class... Args>
class Event {
public:
    using Token = std::uint64_t;  // 0 is never handed out

    Token add(std::function<void(Args...)> fn) {
        auto entry = std::make_shared<Entry>(Entry{++lastToken_, std::move(fn), true});
        entries_.push_back(entry);
        return entry->token;
    }

    void remove(Token token) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->token == token; });
        if (it == entries_.end()) return;
        (*it)->live = false;
        entries_.erase(it);
    }

    void raise(Args... args) const {
        // The snapshot keeps later additions out; the live flag drops removals at once.
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->live) entry->fn(args...);
        }
    }

    void operator()(Args... args) const { raise(args...); }

    bool empty() const { return entries_.empty(); }
    void clear() {
        for (const auto& entry : entries_) entry->live = false;
        entries_.clear();
    }

private:
    struct Entry {
        Token token;
        std::function<void(Args...)> fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token lastToken_ = 0;
};

}  // namespace plat
