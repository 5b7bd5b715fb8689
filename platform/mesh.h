// mesh.h: triangle meshes on the CPU, shared by the renderer, the colliders and the content builders.
//
// A Mesh is plain data: positions, normals, UVs, triangle indices (clockwise front faces as the
// viewer sees them) and optional skin weights (up to four bones per vertex). The renderer uploads a
// mesh when it first draws it and again whenever version() has changed; call touch() after editing
// the arrays of a mesh that is already in use.
//
// Sub-meshes split the indices into ordered ranges, range i drawn with the renderer's material slot
// i (the last slot for ranges beyond it). A mesh without sub-meshes is one range over all indices.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace plat {

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
};

// Indices [start, start + count) of Mesh::indices, whole triangles.
struct SubMesh {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    bool operator==(const SubMesh&) const = default;
};

struct BoneWeights {
    std::array<std::uint16_t, 4> bones{0, 0, 0, 0};
    std::array<float, 4> weights{0.0f, 0.0f, 0.0f, 0.0f};
};

class Mesh {
public:
    static Asset<Mesh> create() { return std::make_shared<Mesh>(); }
    static Asset<Mesh> copyOf(const Mesh& other) { return std::make_shared<Mesh>(other); }

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle
    std::vector<BoneWeights> skin;       // empty, or one per vertex
    // Bind poses: inverse of each bone's world matrix at bind time, in the renderer node's frame.
    std::vector<Mat4> bindPoses;
    std::vector<SubMesh> subMeshes;  // empty: one range over all indices

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // The ranges as drawn: the sub-meshes, or one range over all indices.
    std::vector<SubMesh> drawnRanges() const {
        if (!subMeshes.empty()) return subMeshes;
        return {SubMesh{0, static_cast<std::uint32_t>(indices.size())}};
    }

    // Bounds of the positions (all zero for an empty mesh).
    Aabb bounds() const {
        if (positions.empty()) return {};
        Aabb b{positions[0], positions[0]};
        for (const Vec3& p : positions) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    }
    // Smooth per-vertex normals from the triangles.
    void recalculateNormals() {
        normals.assign(positions.size(), Vec3(0.0f));
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec3& a = positions[indices[i]];
            const Vec3& b = positions[indices[i + 1]];
            const Vec3& c = positions[indices[i + 2]];
            // Clockwise front faces in a left-handed space: (b - a) x (c - a) points outwards.
            const Vec3 n = glm::cross(b - a, c - a);
            normals[indices[i]] += n;
            normals[indices[i + 1]] += n;
            normals[indices[i + 2]] += n;
        }
        for (Vec3& n : normals) {
            const float len = glm::length(n);
            n = len > 0.0f ? n / len : kUp;
        }
        touch();
    }

    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

private:
    std::uint64_t version_ = 1;
};

}  // namespace plat
