/*
 * Finds where a ray enters a box, sphere, capsule or triangle, and bounds a transformed box. The
 * solid box and the bounding-box query share one slab clip, which reduces the ray to an interval
 * of distances, but read it differently: the solid refuses a start inside, the query answers 0.
 * The capsule combines a cylinder side with two sphere tests. Nothing is kept between calls, and a
 * miss or a hit beyond maxDistance gives an empty result.
 */
#include "platform/ray_shapes.h"

#include <cmath>

namespace plat {
namespace {

// Distances at which the ray is inside all slabs clipped so far, at first the whole line.
// enterAxis is the axis of the latest entry, or -1 while no slab has been crossed.
struct Span {
    float enter = -kInfinity;
    float exit = kInfinity;
    int enterAxis = -1;
};

// Clips the ray against the slabs of [lo, hi]; the span is empty when enter > exit.
Span clipToSlabs(const Ray& ray, const Vec3& inverseDirection, const Vec3& lo, const Vec3& hi) {
    Span span;
    for (int axis = 0; axis < 3; ++axis) {
        // Zero is handled before the multiplications: the inverse is infinite here, and an origin
        // exactly on a face would give 0 times infinity, a NaN.
        if (ray.direction[axis] == 0.0f) {
            // Parallel to the slab: inside it everywhere or nowhere.
            if (ray.origin[axis] < lo[axis] || ray.origin[axis] > hi[axis]) return {kInfinity, -kInfinity, -1};
            continue;
        }
        float t0 = (lo[axis] - ray.origin[axis]) * inverseDirection[axis];
        float t1 = (hi[axis] - ray.origin[axis]) * inverseDirection[axis];
        // A negative direction meets the high face first: from 3 along -1 against -1..1 the
        // products are 4 and 2, swapped to enter at 2 and leave at 4.
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > span.enter) {
            span.enter = t0;
            span.enterAxis = axis;
        }
        span.exit = std::min(span.exit, t1);
    }
    return span;
}

std::optional<float> solidEntry(float entry, float maxDistance) {
    // Negative entry means the ray starts inside (or the shape is behind it): no hit either way.
    if (entry < 0.0f || entry > maxDistance) return std::nullopt;
    return entry;
}

}  // namespace

std::optional<ShapeHit> intersectBox(const Ray& ray, const Vec3& halfSize, float maxDistance) {
    const Span span = clipToSlabs(ray, 1.0f / ray.direction, -halfSize, halfSize);
    if (span.enter > span.exit || span.enterAxis < 0) return std::nullopt;
    const std::optional<float> t = solidEntry(span.enter, maxDistance);
    if (!t) return std::nullopt;
    Vec3 normal{0.0f};
    normal[span.enterAxis] = ray.direction[span.enterAxis] > 0.0f ? -1.0f : 1.0f;
    return ShapeHit{*t, normal};
}

std::optional<ShapeHit> intersectSphere(const Ray& ray, float radius, float maxDistance) {
    const float a = dot(ray.direction, ray.direction);
    const float b = dot(ray.origin, ray.direction);
    const float c = dot(ray.origin, ray.origin) - radius * radius;
    // A start on the surface has c = 0 and passes: heading inwards it hits at 0, heading outwards
    // the entry is negative and there is no hit.
    if (c < 0.0f || a == 0.0f) return std::nullopt;
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f) return std::nullopt;
    const std::optional<float> t = solidEntry((-b - std::sqrt(discriminant)) / a, maxDistance);
    if (!t) return std::nullopt;
    return ShapeHit{*t, ray.origin + ray.direction * *t};
}

std::optional<ShapeHit> intersectCapsule(const Ray& ray, float radius, float height, float maxDistance) {
    const float halfSegment = std::max(0.0f, height * 0.5f - radius);
    const Vec3 nearestOnAxis{0.0f, std::clamp(ray.origin.y, -halfSegment, halfSegment), 0.0f};
    // The cap spheres cannot detect this themselves: with radius 0.5 and height 4, a ray going up
    // from the centre would otherwise hit the upper sphere from within, at distance 1.
    if (squaredDistance(ray.origin, nearestOnAxis) < radius * radius) return std::nullopt;

    std::optional<ShapeHit> best;
    auto keep = [&](std::optional<ShapeHit> hit) {
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    // The side: an infinite cylinder, kept only between the cap centres.
    const float a = ray.direction.x * ray.direction.x + ray.direction.z * ray.direction.z;
    const float b = ray.origin.x * ray.direction.x + ray.origin.z * ray.direction.z;
    const float c = ray.origin.x * ray.origin.x + ray.origin.z * ray.origin.z - radius * radius;
    const float discriminant = b * b - a * c;
    if (a > 0.0f && discriminant >= 0.0f) {
        const float t = (-b - std::sqrt(discriminant)) / a;
        const Vec3 p = ray.origin + ray.direction * t;
        if (t >= 0.0f && t <= maxDistance && std::abs(p.y) <= halfSegment) keep(ShapeHit{t, Vec3(p.x, 0.0f, p.z)});
    }
    for (const float capY : {-halfSegment, halfSegment}) {
        const Vec3 centre{0.0f, capY, 0.0f};
        // Only the origin shifts, so the distance stays comparable with the side hit, and the
        // normal is already measured from the cap centre.
        std::optional<ShapeHit> cap = intersectSphere(Ray{ray.origin - centre, ray.direction}, radius, maxDistance);
        keep(cap);
    }
    return best;
}

std::optional<ShapeHit> intersectTriangle(const Ray& ray, const Vec3& a, const Vec3& b, const Vec3& c,
                                          float maxDistance) {
    const Vec3 edge1 = b - a;
    const Vec3 edge2 = c - a;
    const Vec3 p = cross(ray.direction, edge2);
    const float determinant = dot(edge1, p);
    if (determinant == 0.0f) return std::nullopt;  // parallel to the plane
    const float inverse = 1.0f / determinant;
    const Vec3 s = ray.origin - a;
    // u and v weigh edge1 and edge2, so the hit point is a + u * edge1 + v * edge2, inside while
    // both are at least 0 and their sum at most 1.
    const float u = dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const Vec3 q = cross(s, edge1);
    const float v = dot(ray.direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = dot(edge2, q) * inverse;
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    Vec3 normal = cross(edge1, edge2);
    if (dot(normal, ray.direction) > 0.0f) normal = -normal;
    return ShapeHit{t, normal};
}

std::optional<float> enterAabb(const Ray& ray, const Vec3& inverseDirection, const Aabb& box, float maxDistance) {
    const Span span = clipToSlabs(ray, inverseDirection, box.min, box.max);
    // The exit test must precede the clamp below: an interval of -2..3 contains the start and
    // yields 0, while -5..-2 lies behind and would also yield 0.
    if (span.enter > span.exit || span.exit < 0.0f || span.enter > maxDistance) return std::nullopt;
    return std::max(span.enter, 0.0f);
}

Aabb transformAabb(const Mat4& transform, const Aabb& local) {
    const Vec3 centre = Vec3(transform * Vec4(local.center(), 1.0f));
    const Vec3 extents = local.extents();
    Vec3 reach{0.0f};
    // Absolute values add up the largest reach along each world axis without visiting corners: a
    // quarter turn about Y takes extents (1, 2, 3) to (3, 2, 1).
    for (int column = 0; column < 3; ++column) reach += glm::abs(Vec3(transform[column])) * extents[column];
    return Aabb{centre - reach, centre + reach};
}

}  // namespace plat
