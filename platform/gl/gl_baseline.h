// gl_baseline.h: the least GL that draws a set of meshes (one colour, one light, no skinning, no
// shadows), used by the renderer benchmark as the yardstick for the real renderer.
#pragma once

#include "platform/mesh.h"

#include <memory>
#include <span>

namespace plat::gl {

class GlBaseline {
public:
    // Needs a current GL context; nullptr when the shader does not build.
    static std::unique_ptr<GlBaseline> create(const Mesh& mesh, Vec2i size);
    static std::unique_ptr<GlBaseline> create(std::span<const Mesh* const> meshes, Vec2i size);
    ~GlBaseline();
    // One draw per matrix, then waits until the pixels are done: matrix i draws mesh i modulo the
    // number of meshes (every matrix draws the one mesh of a single-mesh baseline).
    void drawAndWait(std::span<const Mat4> modelViewProjections);

    struct Impl;

private:
    explicit GlBaseline(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::gl
