// part_shapes.h: small closed shapes for the figure parts (props, hair, glasses, shoes, the box
// body, the skirt), written into one mesh. A shape may be skinned rigidly to one bone.
//
//   ShapeWriter w;
//   w.box({0, 0.1f, 0}, {0.02f, 0.1f, 0.02f});          // centre, half extents
//   w.sphere({0, 0.25f, 0}, 0.05f, {1, 0.6f, 1});        // centre, radius, squash per axis
//   plat::Asset<plat::Mesh> mesh = w.finish();
#pragma once

#include "platform/mesh.h"

namespace content {

class ShapeWriter {
public:
    // Vertices written from now on are skinned fully to `bone` (-1: not skinned).
    void setBone(int bone) { bone_ = bone; }
    void box(const plat::Vec3& centre, const plat::Vec3& half, const plat::Quat& rotation = plat::identityQuat());
    void sphere(const plat::Vec3& centre, float radius, const plat::Vec3& squash = plat::Vec3(1.0f), int around = 12,
                int rings = 8);
    // Another mesh's triangles, skinned like the shapes written now.
    void append(const plat::Mesh& mesh);
    // Open at neither end: a closed tube from `a` to `b`.
    void cylinder(const plat::Vec3& a, const plat::Vec3& b, float radius, int around = 10);
    // Skinned meshes get these bind poses (one per bone of the renderer).
    plat::Asset<plat::Mesh> finish(std::vector<plat::Mat4> bindPoses = {});

    plat::Mesh& mesh() { return mesh_; }

private:
    std::uint32_t vertex(const plat::Vec3& p, const plat::Vec2& uv = plat::Vec2(0.0f));
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    plat::Mesh mesh_;
    int bone_ = -1;
    bool skinned_ = false;
};

}  // namespace content
