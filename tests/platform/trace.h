// trace.h: a component that writes its hooks into a shared trace, for order tests.
#pragma once

#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/scene.h"

namespace plat::test {

// The static inside an inline function is one list for the whole program, so every Tracer and test
// shares it. It keeps its lines until a caller clears them.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

inline std::string joined() {
    std::string out;
    for (const auto& s : trace()) out += (out.empty() ? "" : " ") + s;
    return out;
}

class Tracer : public Component {
public:
    // In tag(std::move(tag)) the outer name is the member and the inner one the parameter.
    explicit Tracer(std::string tag = "T") : tag(std::move(tag)) {}
    std::string tag;
    void onCreate() override { trace().push_back(tag + ".create"); }
    void onStart() override { trace().push_back(tag + ".start"); }
    void onUpdate() override { trace().push_back(tag + ".update"); }
    void onAfterUpdate() override { trace().push_back(tag + ".after"); }
    void onFixedStep() override { trace().push_back(tag + ".fixed"); }
    void onEnabled() override { trace().push_back(tag + ".enabled"); }
    void onDisabled() override { trace().push_back(tag + ".disabled"); }
    // One hook, two words: true writes ".pause", false ".resume".
    void onPause(bool p) override { trace().push_back(tag + (p ? ".pause" : ".resume")); }
    void onFocus(bool f) override { trace().push_back(tag + (f ? ".focus" : ".blur")); }
    void onQuit() override { trace().push_back(tag + ".quit"); }
    void onDestroyed() override { trace().push_back(tag + ".destroyed"); }
};

}  // namespace plat::test
