// gl_debug_overlay.h: runs the debug overlay pass (Component::onDebugGui through Dear ImGui) and
// draws it over the bound framebuffer. Owned by the GL renderer; needs its context current.
#pragma once

#include <memory>

#include "platform/math.h"

namespace plat::gl {

class GlDebugOverlay {
public:
    // nullptr (and one log line) when the overlay's GL objects cannot be made.
    static std::unique_ptr<GlDebugOverlay> create();
    ~GlDebugOverlay();
    GlDebugOverlay(const GlDebugOverlay&) = delete;
    GlDebugOverlay& operator=(const GlDebugOverlay&) = delete;

    // One overlay frame at `size` pixels: input from plat::input, every onDebugGui, then drawing.
    void draw(Vec2i size);

private:
    GlDebugOverlay() = default;
};

}  // namespace plat::gl
