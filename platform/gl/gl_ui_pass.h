// gl_ui_pass.h: draws the interface's DrawList over the image in the bound framebuffer.
//
// Call after the 3D image is complete (GlRenderer::render leaves its result bound), with the
// framebuffer's size. Blending is straight alpha for colour and "over" for the alpha channel, so a
// transparent screenshot keeps the interface's coverage. Atlases, textures and the glyph atlas are
// uploaded on first use and again when they change.
#pragma once

#include <memory>

#include "platform/math.h"
#include "platform/ui_draw_list.h"

namespace plat::gl {

class GlUiPass {
public:
    // nullptr (and one log line) when the shaders do not build on this context.
    static std::unique_ptr<GlUiPass> create();
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    void draw(const ui::DrawList& list, Vec2i size);

    struct Impl;

private:
    explicit GlUiPass(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::gl
