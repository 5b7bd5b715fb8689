// box_tree.h: internal to platform/: a bounding-volume tree over numbered boxes, so that a ray
// across a scene visits the few objects near it instead of every one.
//
// build() makes the tree over boxes[0..n); refit() takes new boxes for the same items and only
// recomputes the inner boxes, so moved objects cost a linear pass and no sort (the tree gets looser,
// the answers stay right). Items whose box is not finite are kept beside the tree and visited by
// every cast, as a box test could not rule them out.
#pragma once

#include "platform/mesh.h"
#include "platform/ray.h"
#include "platform/ray_shapes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

class BoxTree {
public:
    void build(const std::vector<Aabb>& boxes);
    // False (and nothing changed) when an item's box turned finite or stopped being so: build again.
    bool refit(const std::vector<Aabb>& boxes);
    std::size_t size() const { return itemCount_; }

    // Calls visit(item, reach) for every item whose box the ray enters within `reach`, nearer boxes
    // first; `visit` may shorten `reach` (a float&) to prune what lies beyond.
    template <class Visit>
    void cast(const Ray& ray, const Vec3& inverseDirection, float& reach, Visit&& visit) const;

private:
    // An inner node's children are at index + 1 and `first`; a leaf holds `count` items of `items_`.
    struct Node {
        Aabb box;
        std::uint32_t first = 0;
        std::uint32_t count = 0;  // 0 for inner nodes
    };
    std::uint32_t buildRange(const std::vector<Aabb>& boxes, std::uint32_t first, std::uint32_t count);

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> items_;  // in leaf order
    std::vector<std::uint32_t> loose_;  // items without a finite box
    std::size_t itemCount_ = 0;
};

template <class Visit>
void BoxTree::cast(const Ray& ray, const Vec3& inverseDirection, float& reach, Visit&& visit) const {
    for (const std::uint32_t item : loose_) visit(item, reach);
    if (nodes_.empty() || !enterAabb(ray, inverseDirection, nodes_[0].box, reach)) return;
    // Median splits keep the depth near log2(items); 64 covers any count that fits in memory.
    std::array<std::uint32_t, 64> stack;
    std::size_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const std::uint32_t index = stack[--top];
        const Node& node = nodes_[index];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) visit(items_[i], reach);
            continue;
        }
        const std::uint32_t left = index + 1;
        const std::uint32_t right = node.first;
        pushEnteredChildren(ray, inverseDirection, left, nodes_[left].box, right, nodes_[right].box, reach, stack, top);
    }
}

}  // namespace plat
