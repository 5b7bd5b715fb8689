/*
 * Builds simple shapes as triangles in one growing mesh. Each shape adds its corners through
 * vertex(), which keeps positions, texture coordinates and skin entries equally long and applies
 * the current bone, then joins them by index. setBone therefore has to come before the shapes it
 * is meant for. finish() computes the normals, hands out the mesh and leaves the writer empty for
 * the next one.
 */
#include "content/part_shapes.h"

#include <cmath>

namespace content {
namespace {

constexpr float kTau = 6.28318530718f;

// Two unit vectors perpendicular to `axis` and to each other.
std::pair<plat::Vec3, plat::Vec3> perpendiculars(const plat::Vec3& axis) {
    // Crossing with a helper nearly parallel to the axis would give a vector too short to
    // normalise well. Y serves until the axis is within about 26 degrees of it, then X takes over.
    // The axis must be of unit length, or the second vector would not be.
    const plat::Vec3 helper = std::abs(axis.y) < 0.9f ? plat::Vec3(0, 1, 0) : plat::Vec3(1, 0, 0);
    const plat::Vec3 u = glm::normalize(glm::cross(axis, helper));
    return {u, glm::cross(axis, u)};
}

}  // namespace

std::uint32_t ShapeWriter::vertex(const plat::Vec3& p, const plat::Vec2& uv) {
    mesh_.positions.push_back(p);
    mesh_.uvs.push_back(uv);
    plat::BoneWeights w;
    if (bone_ >= 0) {
        w.bones[0] = static_cast<std::uint16_t>(bone_);
        w.weights[0] = 1.0f;
        skinned_ = true;
    }
    // Written for unskinned vertices too, so that skin entry i belongs to position i when a mesh
    // mixes both kinds.
    mesh_.skin.push_back(w);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void ShapeWriter::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Splits along the a-c diagonal. Both triangles keep the order in which the corners are given,
    // so that order decides which way the face looks.
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c, a, c, d});
}

void ShapeWriter::box(const plat::Vec3& centre, const plat::Vec3& half, const plat::Quat& rotation) {
    // Each face has its own four corners so that its normal stays flat.
    static const int faces[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}};
    for (const auto& face : faces) {
        std::uint32_t v[4];
        for (int i = 0; i < 4; ++i) {
            const plat::Vec3 corner(face[i][0] * half.x, face[i][1] * half.y, face[i][2] * half.z);
            // The rotation turns the corner about the box's centre, not the origin. Corners 0 to 3
            // get (0,0), (1,0), (1,1) and (0,1), so each face shows the whole texture.
            v[i] = vertex(centre + rotation * corner, {i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f});
        }
        quad(v[0], v[1], v[2], v[3]);
    }
}

// Lays a grid of rings + 1 rows by around + 1 columns, 9 x 13 = 117 vertices by default. The last
// column repeats the first one's positions with u = 1, so the texture does not run backwards
// across the seam.
void ShapeWriter::sphere(const plat::Vec3& centre, float radius, const plat::Vec3& squash, int around, int rings) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = kTau * 0.5f * static_cast<float>(r) / static_cast<float>(rings);
        for (int a = 0; a <= around; ++a) {
            const float azimuth = kTau * static_cast<float>(a) / static_cast<float>(around);
            const plat::Vec3 unit(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            // Squash scales each axis before the radius: radius 0.05 with 0.6 on y gives a half
            // height of 0.03.
            vertex(centre + unit * squash * radius,
                   {static_cast<float>(a) / static_cast<float>(around), static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    // A row is around + 1 vertices long because of the seam column: with 12 around, row 2, column
    // 3 is first + 29.
    const auto at = [&](int r, int a) { return first + static_cast<std::uint32_t>(r * (around + 1) + a); };
    for (int r = 0; r < rings; ++r)
        for (int a = 0; a < around; ++a) quad(at(r, a), at(r, a + 1), at(r + 1, a + 1), at(r + 1, a));
}

// The ends must differ, since the axis is the normalised difference between them.
void ShapeWriter::cylinder(const plat::Vec3& a, const plat::Vec3& b, float radius, int around) {
    const plat::Vec3 axis = glm::normalize(b - a);
    const auto [u, v] = perpendiculars(axis);
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int i = 0; i <= around; ++i) {
        const float t = kTau * static_cast<float>(i) / static_cast<float>(around);
        const plat::Vec3 offset = (u * std::cos(t) + v * std::sin(t)) * radius;
        vertex(a + offset, {static_cast<float>(i) / static_cast<float>(around), 0.0f});
        vertex(b + offset, {static_cast<float>(i) / static_cast<float>(around), 1.0f});
    }
    const std::uint32_t capA = vertex(a);
    const std::uint32_t capB = vertex(b);
    for (int i = 0; i < around; ++i) {
        // Each step wrote a pair, the `a` end at even offsets and the `b` end at odd ones. With 10
        // around, the last side joins first + 18 to first + 20, the repeated seam pair.
        const std::uint32_t s0 = first + static_cast<std::uint32_t>(2 * i);
        const std::uint32_t s1 = s0 + 2;
        quad(s0, s1, s1 + 1, s0 + 1);
        mesh_.indices.insert(mesh_.indices.end(), {capA, s0, s1, capB, s1 + 1, s0 + 1});
    }
}

// Takes only positions, texture coordinates and indices; the source's own skin is ignored in
// favour of the current bone. Indices are shifted by the vertex count from before the copy.
void ShapeWriter::append(const plat::Mesh& mesh) {
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        vertex(mesh.positions[i], i < mesh.uvs.size() ? mesh.uvs[i] : plat::Vec2(0.0f));
    for (std::uint32_t i : mesh.indices) mesh_.indices.push_back(base + i);
}

plat::Asset<plat::Mesh> ShapeWriter::finish(std::vector<plat::Mat4> bindPoses) {
    // Without a single skinned vertex the entries carry no information, so the mesh goes out with
    // no skin at all.
    if (!skinned_) mesh_.skin.clear();
    mesh_.bindPoses = std::move(bindPoses);
    mesh_.recalculateNormals();
    auto out = plat::Mesh::copyOf(mesh_);
    mesh_ = plat::Mesh{};
    skinned_ = false;
    // The bone is reset too, so setBone must be called again for the next mesh.
    bone_ = -1;
    return out;
}

}  // namespace content
