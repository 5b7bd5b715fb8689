// gl_renderer.h: the OpenGL 3.3 core backend. Draws a RenderFrame into its own framebuffer
// (optionally multisampled, resolved by a blit), then the fish-eye pass; the result can be read
// back or shown in a window. Needs a current GL context (EGL or SDL).
#pragma once

#include "platform/image.h"
#include "platform/render.h"

#include <memory>

namespace plat::gl {

class GlRenderer : public RenderBackend {
public:
    // nullptr (and one log line) when the shaders do not build on this context.
    static std::unique_ptr<GlRenderer> create();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws at size pixels with the current render::settings().
    void renderFrame(const RenderFrame& frame, Vec2i size) override;
    // From the last rendered image; bottom-left origin. Out-of-range parts read as black.
    Image readPixels(RectI rect, PixelFormat format) const override;
    // Copies the last image to the window's framebuffer (0) of the given drawable size.
    void presentToWindow(Vec2i drawable) const;
    Vec2i size() const;

    struct Impl;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::gl
