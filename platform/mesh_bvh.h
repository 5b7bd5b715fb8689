// mesh_bvh.h: bounding volume hierarchy over a mesh's triangles, for ray casts against meshes.
//
// build() copies the triangle corners, so later edits to the Mesh do not show until the next
// build(). Triangles with an index out of range are skipped (and logged once per build). The tree
// itself is made on the first cast that reaches the bounds: most meshes are rebuilt (a pose baked
// again) far more often than rays reach them.
#pragma once

#include "platform/mesh.h"
#include "platform/ray_shapes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

class MeshBvh {
public:
    void build(const Mesh& mesh);
    void clear();
    // The bounds build() would give the mesh, without copying its triangles.
    static Aabb boundsOf(const Mesh& mesh);

    bool empty() const { return triangles_.empty(); }
    std::size_t triangleCount() const { return triangles_.size(); }
    // Bounds of the triangles (all zero when empty).
    const Aabb& bounds() const { return bounds_; }

    // Nearest triangle along the ray within maxDistance, hit from either side.
    std::optional<ShapeHit> castRay(const Ray& ray, float maxDistance) const;

private:
    struct Triangle {
        Vec3 a, b, c;
    };
    // An inner node's children are at index + 1 and `second`; a leaf holds `count` triangles from `first`.
    struct Node {
        Aabb box;
        std::uint32_t first = 0;  // leaf: first triangle; inner: index of the second child
        std::uint32_t count = 0;  // 0 for inner nodes
    };

    void buildTree() const;
    std::uint32_t buildRange(const std::vector<Vec3>& centroids, std::vector<std::uint32_t>& order, std::uint32_t first,
                             std::uint32_t count) const;

    // Put in leaf order, and the nodes made, by the first cast.
    mutable std::vector<Triangle> triangles_;
    mutable std::vector<Node> nodes_;
    Aabb bounds_;  // a copy of the root's, kept beside the owner to spare a cache miss per cast
};

}  // namespace plat
