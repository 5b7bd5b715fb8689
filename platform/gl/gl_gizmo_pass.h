// gl_gizmo_pass.h: draws the gizmo toolkit's handles over the finished 3D image, before the UI.
//
// The handles come as screen-pixel triangles sorted back to front, so the pass needs no depth
// buffer: it blends them over whatever the framebuffer holds, which keeps them on top of the scene.
#pragma once

#include <memory>
#include <vector>

#include "platform/gizmo.h"
#include "platform/math.h"

namespace plat::gl {

class GlGizmoPass {
public:
    // nullptr (and one log line) when the shaders do not build on this context.
    static std::unique_ptr<GlGizmoPass> create();
    ~GlGizmoPass();
    GlGizmoPass(const GlGizmoPass&) = delete;
    GlGizmoPass& operator=(const GlGizmoPass&) = delete;

    // Into the bound framebuffer of `size` pixels.
    void draw(const std::vector<gizmo::OverlayTriangle>& triangles, Vec2i size);

    struct Impl;

private:
    explicit GlGizmoPass(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::gl
