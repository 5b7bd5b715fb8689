/*
 * Finds the nearest triangle a ray hits by walking a tree of boxes. build() copies the valid
 * triangles and their bounds but makes no nodes; the first castRay that enters the bounds calls
 * buildTree, which puts the triangles in leaf order and fills nodes_. An empty nodes_ is the sign
 * that the tree is still to be made, so whatever replaces triangles_ has to clear it too. That
 * first cast writes mutable members although castRay is const.
 */
#include "platform/mesh_bvh.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace plat {
namespace {

constexpr std::uint32_t kLeafSize = 4;

Aabb grow(Aabb box, const Vec3& p) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
    return box;
}

int widestAxis(const Aabb& box) {
    const Vec3 size = box.max - box.min;
    if (size.x >= size.y && size.x >= size.z) return 0;
    return size.y >= size.z ? 1 : 2;
}

}  // namespace

void MeshBvh::clear() {
    triangles_.clear();
    nodes_.clear();
    bounds_ = {};
}

// Skips the same triangles as build(), so both give the same box. The box starts at the first
// valid corner, because starting from zero would pull the origin into it.
Aabb MeshBvh::boundsOf(const Mesh& mesh) {
    std::optional<Aabb> box;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (std::max({ia, ib, ic}) >= mesh.positions.size()) continue;
        if (!box) box = Aabb{mesh.positions[ia], mesh.positions[ia]};
        *box = grow(grow(grow(*box, mesh.positions[ia]), mesh.positions[ib]), mesh.positions[ic]);
    }
    return box.value_or(Aabb{});
}

void MeshBvh::build(const Mesh& mesh) {
    clear();
    std::size_t skipped = 0;
    triangles_.reserve(mesh.triangleCount());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (std::max({ia, ib, ic}) >= mesh.positions.size()) {
            ++skipped;
            continue;
        }
        triangles_.push_back({mesh.positions[ia], mesh.positions[ib], mesh.positions[ic]});
    }
    if (skipped > 0) std::fprintf(stderr, "MeshBvh: skipped %zu triangles with out-of-range indices\n", skipped);
    if (triangles_.empty()) return;
    Aabb box{triangles_[0].a, triangles_[0].a};
    for (const Triangle& t : triangles_) box = grow(grow(grow(box, t.a), t.b), t.c);
    bounds_ = box;
}

void MeshBvh::buildTree() const {
    std::vector<Vec3> centroids;
    centroids.reserve(triangles_.size());
    for (const Triangle& t : triangles_) centroids.push_back((t.a + t.b + t.c) / 3.0f);
    // Build over a permutation, then put the triangles in leaf order once.
    std::vector<std::uint32_t> order(triangles_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only a hint: 10 triangles split into 5 + 5 and then 2 + 3 twice, which makes 7 nodes where 6
    // were reserved.
    nodes_.reserve(2 * triangles_.size() / kLeafSize + 1);
    buildRange(centroids, order, 0, static_cast<std::uint32_t>(order.size()));
    std::vector<Triangle> sorted;
    sorted.reserve(order.size());
    for (const std::uint32_t i : order) sorted.push_back(triangles_[i]);
    // From here on a leaf's first and count index triangles_ directly and the permutation is no
    // longer needed.
    triangles_ = std::move(sorted);
}

std::uint32_t MeshBvh::buildRange(const std::vector<Vec3>& centroids, std::vector<std::uint32_t>& order,
                                  std::uint32_t first, std::uint32_t count) const {
    // Kept as an index, not a reference, because the recursive calls append to nodes_ and may move
    // it.
    const std::uint32_t index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    const Triangle& seed = triangles_[order[first]];
    Aabb box{seed.a, seed.a};
    Aabb centreBox{centroids[order[first]], centroids[order[first]]};
    for (std::uint32_t i = first; i < first + count; ++i) {
        const Triangle& t = triangles_[order[i]];
        box = grow(grow(grow(box, t.a), t.b), t.c);
        centreBox = grow(centreBox, centroids[order[i]]);
    }
    nodes_[index].box = box;
    if (count <= kLeafSize) {
        nodes_[index].first = first;
        nodes_[index].count = count;
        return index;
    }
    // Median split along the widest spread of centroids.
    const int axis = widestAxis(centreBox);
    // Splitting by position, not by coordinate, leaves both halves non-empty even when all
    // centroids coincide, so the recursion ends: 5 triangles become 2 and 3.
    const std::uint32_t half = count / 2;
    const auto begin = order.begin() + first;
    std::nth_element(begin, begin + half, begin + count,
                     [&](std::uint32_t l, std::uint32_t r) { return centroids[l][axis] < centroids[r][axis]; });
    // The first child appends its node straight away and so lands at index + 1; its return value
    // is not needed.
    buildRange(centroids, order, first, half);
    const std::uint32_t second = buildRange(centroids, order, first + half, count - half);
    nodes_[index].first = second;
    return index;
}

std::optional<ShapeHit> MeshBvh::castRay(const Ray& ray, float maxDistance) const {
    if (triangles_.empty()) return std::nullopt;
    const Vec3 inverseDirection = 1.0f / ray.direction;
    float reach = maxDistance;
    // Testing the bounds first spares a ray that misses the mesh the cost of making the tree.
    if (!enterAabb(ray, inverseDirection, bounds_, reach)) return std::nullopt;
    if (nodes_.empty()) buildTree();
    std::optional<ShapeHit> best;
    // Depth is about log2(triangles / kLeafSize); 64 covers any mesh that fits in memory.
    std::array<std::uint32_t, 64> stack;
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const Triangle& t = triangles_[i];
                if (std::optional<ShapeHit> hit = intersectTriangle(ray, t.a, t.b, t.c, reach)) {
                    // The new hit replaces the old one without a comparison, which relies on
                    // intersectTriangle reporting only hits within reach. Shrinking reach then
                    // narrows the tests that follow.
                    best = hit;
                    reach = hit->distance;
                }
            }
            continue;
        }
        // The node's own index comes from its address, which works because nodes_ is contiguous
        // and does not change during the walk.
        const std::uint32_t left = static_cast<std::uint32_t>(&node - nodes_.data()) + 1;
        const std::uint32_t right = node.first;
        pushEnteredChildren(ray, inverseDirection, left, nodes_[left].box, right, nodes_[right].box, reach, stack, top);
    }
    return best;
}

}  // namespace plat
