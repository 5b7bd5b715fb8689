// slot_keys.h: what the project and group slot readers share: the keys of one stored object, with
// its prefix built once, joint lists under those keys, and counts bounded on read.
#pragma once

#include "platform/math.h"
#include "platform/prefs.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace storage {

// "{prefix}{name}", and "{prefix}{head}{element}{tail}" for a joint or finger entry.
class SlotKeys {
public:
    explicit SlotKeys(std::string prefix) : prefix_(std::move(prefix)) {}
    std::string operator()(const char* name) const { return prefix_ + name; }
    std::string operator()(const char* head, int element, const char* tail) const {
        return prefix_ + head + std::to_string(element) + tail;
    }

private:
    std::string prefix_;
};

// Counts come from outside: negative ones read as none, and none exceeds its bound.
inline int bounded(int count, int limit) { return std::clamp(count, 0, std::max(limit, 0)); }

inline std::vector<plat::Vec3> readList(plat::SecurePrefs& p, const SlotKeys& k, const char* head, int count,
                                        const char* tail) {
    std::vector<plat::Vec3> out;
    out.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int j = 0; j < count; ++j) out.push_back(p.readVec3(k(head, j, tail), plat::Vec3(0.0f)));
    return out;
}

}  // namespace storage
