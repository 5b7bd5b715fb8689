// ray_shapes.h: rays against the collider primitives, triangles and boxes.
//
// The shape tests work in the shape's own frame, centred on the origin; the direction need not be
// unit length and distances come back in multiples of it. That lets a collider transform a world
// ray into its local frame (rotation and non-uniform scale included) and read the world distance
// straight off the result, as long as the world direction was unit length.
//
// Boxes, spheres and capsules are solid: a ray that starts inside one does not hit it. Triangles
// are hit from both sides; the reported normal faces the ray.
#pragma once

#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/ray.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace plat {

// Where along the ray a shape was entered, and the shape's unnormalised outward normal there.
struct ShapeHit {
    float distance = 0.0f;
    Vec3 normal{0.0f};
};

// Box spanning -halfSize..halfSize.
std::optional<ShapeHit> intersectBox(const Ray& ray, const Vec3& halfSize, float maxDistance);
std::optional<ShapeHit> intersectSphere(const Ray& ray, float radius, float maxDistance);
// Capsule along Y: `height` is the whole length, caps included (at least 2 * radius).
std::optional<ShapeHit> intersectCapsule(const Ray& ray, float radius, float height, float maxDistance);
std::optional<ShapeHit> intersectTriangle(const Ray& ray, const Vec3& a, const Vec3& b, const Vec3& c,
                                          float maxDistance);

// Entry distance into `box` (0 when the ray starts inside), or none when missed within maxDistance.
// `inverseDirection` is 1 / ray.direction per axis.
std::optional<float> enterAabb(const Ray& ray, const Vec3& inverseDirection, const Aabb& box, float maxDistance);

// One step down a box tree along a ray: the children the ray enters within `reach` go on the
// stack, the farther first, so the nearer one is searched first and shortens the reach sooner.
inline void pushEnteredChildren(const Ray& ray, const Vec3& inverseDirection, std::uint32_t left, const Aabb& leftBox,
                                std::uint32_t right, const Aabb& rightBox, float reach,
                                std::array<std::uint32_t, 64>& stack, std::size_t& top) {
    const std::optional<float> toLeft = enterAabb(ray, inverseDirection, leftBox, reach);
    const std::optional<float> toRight = enterAabb(ray, inverseDirection, rightBox, reach);
    if (toLeft && toRight) {
        const bool leftNearer = *toLeft <= *toRight;
        stack[top++] = leftNearer ? right : left;
        stack[top++] = leftNearer ? left : right;
    } else if (toLeft) {
        stack[top++] = left;
    } else if (toRight) {
        stack[top++] = right;
    }
}

// Box around `local` after `transform` (all eight corners carried over).
Aabb transformAabb(const Mat4& transform, const Aabb& local);

}  // namespace plat
