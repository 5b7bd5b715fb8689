/*
 * Sorts boxes into a binary tree by median splits and later re-measures that tree without
 * re-sorting. A build first parts the finite boxes from the rest, then splits recursively, writing
 * nodes parent first and reordering the item list so that a leaf is a run of it. Refitting relies
 * on that node order and on the same split between finite and loose items.
 */
#include "platform/box_tree.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

constexpr std::uint32_t kLeafSize = 4;

bool finite(const Aabb& box) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis])) return false;
    }
    return true;
}

Aabb merge(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// On a tie the earlier axis wins, so centres that all coincide give axis 0.
int widestAxis(const Aabb& box) {
    const Vec3 size = box.max - box.min;
    if (size.x >= size.y && size.x >= size.z) return 0;
    return size.y >= size.z ? 1 : 2;
}

}  // namespace

void BoxTree::build(const std::vector<Aabb>& boxes) {
    nodes_.clear();
    items_.clear();
    loose_.clear();
    itemCount_ = boxes.size();
    for (std::uint32_t i = 0; i < boxes.size(); ++i) (finite(boxes[i]) ? items_ : loose_).push_back(i);
    if (items_.empty()) return;
    // Only an estimate: 10 items reserve 6 nodes but make 7, so the vector may still grow during
    // the recursion.
    nodes_.reserve(2 * items_.size() / kLeafSize + 1);
    buildRange(boxes, 0, static_cast<std::uint32_t>(items_.size()));
}

std::uint32_t BoxTree::buildRange(const std::vector<Aabb>& boxes, std::uint32_t first, std::uint32_t count) {
    const std::uint32_t index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    Aabb box = boxes[items_[first]];
    // Centres are measured apart from the boxes, so one huge box cannot decide the split axis by
    // its size.
    Aabb centres{box.center(), box.center()};
    for (std::uint32_t i = first; i < first + count; ++i) {
        const Aabb& b = boxes[items_[i]];
        box = merge(box, b);
        centres = merge(centres, {b.center(), b.center()});
    }
    nodes_[index].box = box;
    if (count <= kLeafSize) {
        nodes_[index].first = first;
        nodes_[index].count = count;
        return index;
    }
    // Median split along the widest spread of box centres.
    const int axis = widestAxis(centres);
    // Splitting by count, not by position, ends the recursion even when all centres are equal.
    const std::uint32_t half = count / 2;
    const auto begin = items_.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [&](std::uint32_t l, std::uint32_t r) {
        return boxes[l].center()[axis] < boxes[r].center()[axis];
    });
    buildRange(boxes, first, half);
    // The left child always lands at index + 1, so only the right one is stored; 10 items give the
    // root children 1 and 4. Nodes are reached by index because the recursion can move them.
    nodes_[index].first = buildRange(boxes, first + half, count - half);
    return index;
}

bool BoxTree::refit(const std::vector<Aabb>& boxes) {
    if (boxes.size() != itemCount_) return false;
    // Both checks finish before the first box is written, so a refusal leaves the tree as it was.
    for (const std::uint32_t item : items_) {
        if (!finite(boxes[item])) return false;
    }
    for (const std::uint32_t item : loose_) {
        if (finite(boxes[item])) return false;
    }
    // Children come after their parent, so a backward pass sees both children before the parent.
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        Node& node = nodes_[i];
        if (node.count > 0) {
            node.box = boxes[items_[node.first]];
            for (std::uint32_t k = node.first + 1; k < node.first + node.count; ++k)
                node.box = merge(node.box, boxes[items_[k]]);
        } else {
            node.box = merge(nodes_[i + 1].box, nodes_[node.first].box);
        }
    }
    return true;
}

}  // namespace plat
