/*
 * Builds the handles of a gizmo as simple world-space shapes, then tests them against a ray or
 * turns them into screen triangles. place comes first and works out centre, axes and the world
 * size of a pixel; parts lists the visible shapes for that placement; pick and drawPart each take
 * one part together with the same placement. Since both read the same list, a handle is hit where
 * it is drawn. Nothing is kept between calls, so a moved camera or target needs a new placement
 * and new parts.
 */
#include "platform/gizmo_parts.h"

#include <array>

#include "platform/ray_shapes.h"
#include "platform/scene.h"

namespace plat::gizmo {
namespace {

// Proportions of the handles, in axis lengths.
constexpr float kShaftStart = 0.15f;
// The cone takes over where the shaft stops and runs on to 1, the full axis length.
constexpr float kArrowShaftEnd = 0.8f;
constexpr float kConeRadius = 0.07f;
constexpr float kScaleShaftEnd = 0.84f;
constexpr float kScaleCube = 0.06f;   // half size
// Smaller than kShaftStart, so the centre cube leaves the start of each shaft clear.
constexpr float kUniformCube = 0.09f;  // half size
constexpr float kPlaneStart = 0.3f;
constexpr float kPlaneSide = 0.25f;
constexpr int kRingSegments = 48;
constexpr int kConeSegments = 12;
// Index of the fourth colour in the overlay table, after those of the three axes.
constexpr int kNeutral = 3;

// end is a fraction of the axis length. The zero radius leaves picking to the pixel tolerance and
// drawing to the line width.
void addSlider(std::vector<Part>& out, const Placement& p, int axis, int sign, float end) {
    const Vec3 d = p.axes[axis] * (static_cast<float>(sign) * p.length);
    out.push_back({sliderId(axis, sign), PartShape::Segment, p.center + d * kShaftStart, p.center + d * end,
                   {}, {}, 0.0f, axis});
}

void addMoveParts(const Gizmo& g, const Placement& p, std::vector<Part>& out) {
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign : {1, -1}) {
            const Vec3 d = p.axes[axis] * (static_cast<float>(sign) * p.length);
            if (g.sliderVisible(axis, sign)) addSlider(out, p, axis, sign, kArrowShaftEnd);
            if (g.capVisible(axis, sign))
                out.push_back({capId(axis, sign), PartShape::Cone, p.center + d * kArrowShaftEnd, p.center + d, {}, {},
                               kConeRadius * p.length, axis});
        }
    }
    // Each plane takes the colour of the axis it leaves out.
    const std::array<std::array<int, 3>, 3> planes = {{{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}};
    // A table row holds the two edge axes and the one left out, in the order of Plane, and must
    // match kNormals in describe. Each square runs from 0.3 to 0.55 of the axis length along both
    // edges.
    for (int i = 0; i < 3; ++i) {
        if (!g.planeVisible(static_cast<Plane>(i))) continue;
        const Vec3 u = p.axes[planes[i][0]] * p.length;
        const Vec3 v = p.axes[planes[i][1]] * p.length;
        out.push_back({planeId(static_cast<Plane>(i)), PartShape::Quad, p.center + (u + v) * kPlaneStart, {},
                       u * kPlaneSide, v * kPlaneSide, 0.0f, planes[i][2]});
    }
}

void addRotateParts(const Gizmo& g, const Placement& p, std::vector<Part>& out) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!g.ringVisible(axis)) continue;
        // The next two axes in cyclic order span the ring's plane: for axis 1 these are 2 and 0.
        const Vec3 u = p.axes[(axis + 1) % 3] * p.length;
        const Vec3 v = p.axes[(axis + 2) % 3] * p.length;
        // The chords carry one id and so act as a single handle. At a radius of 100 pixels the
        // middle of a chord lies about 0.2 pixels inside the true circle.
        for (int i = 0; i < kRingSegments; ++i) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kRingSegments;
            const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kRingSegments;
            out.push_back({ringId(axis), PartShape::Segment, p.center + u * std::cos(a0) + v * std::sin(a0),
                           p.center + u * std::cos(a1) + v * std::sin(a1), {}, {}, 0.0f, axis});
        }
    }
}

void addScaleParts(const Gizmo& g, const Placement& p, std::vector<Part>& out) {
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign : {1, -1}) {
            if (!g.sliderVisible(axis, sign)) continue;
            addSlider(out, p, axis, sign, kScaleShaftEnd);
            // Pulled in by half the cube, so its outer face ends at the axis length: for length
            // 100 the centre is at 94 and the half size is 6.
            const Vec3 tip = p.center + p.axes[axis] * (static_cast<float>(sign) * p.length * (1.0f - kScaleCube));
            // Same id as the shaft, so both start the same drag, and hiding the slider hides both.
            // Cap visibility plays no part for scale gizmos.
            out.push_back({sliderId(axis, sign), PartShape::Box, tip, {}, {}, {}, kScaleCube * p.length, axis});
        }
    }
    out.push_back({kUniformId, PartShape::Box, p.center, {}, {}, {}, kUniformCube * p.length, kNeutral});
}

// Closest approach of the ray to segment ab: (distance along the ray, gap between them).
std::pair<float, float> rayToSegment(const Ray& ray, const Vec3& a, const Vec3& b) {
    // Expects a unit ray direction. With a ray from (0, 0, -5) along z and a segment from (1, 0,
    // 0) to (3, 0, 0), e is 4, k is 0, c is -5 and f is -2; s becomes 5, t is clamped from -0.5 to
    // 0, and the gap is 1.
    const Vec3 d = b - a;
    const Vec3 r = ray.origin - a;
    const float e = dot(d, d);
    const float k = dot(ray.direction, d);
    const float c = dot(ray.direction, r);
    const float f = dot(d, r);
    const float denom = e - k * k;
    // denom vanishes when ray and segment are parallel or the segment has no length; the search
    // then starts from the ray's origin.
    float s = denom > 1e-12f ? std::max((k * f - c * e) / denom, 0.0f) : 0.0f;
    const float t = e > 1e-12f ? std::clamp((k * s + f) / e, 0.0f, 1.0f) : 0.0f;
    // Clamping t may have moved the point on the segment, so the nearest point on the ray is
    // worked out again for it.
    s = std::max(k * t - c, 0.0f);
    return {s, length(ray.at(s) - (a + d * t))};
}

std::optional<float> pickBox(const Part& part, const Ray& ray, const Vec3 (&axes)[3]) {
    const Vec3 rel = ray.origin - part.a;
    // Dot products with the axes rotate the ray into the box's frame. The axes are perpendicular
    // and of unit length, so the distance found there compares directly with those of other parts.
    const Ray local{{dot(rel, axes[0]), dot(rel, axes[1]), dot(rel, axes[2])},
                    {dot(ray.direction, axes[0]), dot(ray.direction, axes[1]), dot(ray.direction, axes[2])}};
    const auto hit = intersectBox(local, Vec3(part.radius), kInfinity);
    if (!hit) return std::nullopt;
    return hit->distance;
}

std::optional<float> pickQuad(const Part& part, const Ray& ray) {
    // The normal is left unnormalised because its length cancels in t. Its sign cancels too, so
    // the square can be hit from either side.
    const Vec3 n = cross(part.u, part.v);
    const float facing = dot(ray.direction, n);
    if (std::abs(facing) < 1e-12f) return std::nullopt;
    const float t = dot(part.a - ray.origin, n) / facing;
    if (t < 0.0f) return std::nullopt;
    const Vec3 rel = ray.at(t) - part.a;
    // Projecting on each edge gives fractions from 0 at the corner to 1 at the far end. This works
    // because the edges are perpendicular; the middle of the square gives 0.5 and 0.5.
    const float s = dot(rel, part.u) / dot(part.u, part.u);
    const float w = dot(rel, part.v) / dot(part.v, part.v);
    if (s < 0.0f || s > 1.0f || w < 0.0f || w > 1.0f) return std::nullopt;
    return t;
}

// Pixels with their depth; a corner at or behind the camera drops the triangle.
void addTriangle(std::vector<OverlayTriangle>& out, const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
    if (a.z <= 0.0f || b.z <= 0.0f || c.z <= 0.0f) return;
    out.push_back({{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, color, (a.z + b.z + c.z) / 3.0f});
}

void drawSegment(const Vec3& a, const Vec3& b, const Color& color, float width, std::vector<OverlayTriangle>& out) {
    const Vec2 along{b.x - a.x, b.y - a.y};
    const float len = glm::length(along);
    // A segment seen end-on has no direction on screen, and dividing by its length would fail.
    if (len < 1e-6f) return;
    // The offset is applied after projection, so the width is in pixels at any depth. For a
    // horizontal line of width 4 it is 2 pixels up and 2 down.
    const Vec2 side = Vec2(-along.y, along.x) / len * (width * 0.5f);
    const Vec3 s{side.x, side.y, 0.0f};
    addTriangle(out, a - s, b - s, b + s, color);
    addTriangle(out, a - s, b + s, a + s, color);
}

}  // namespace

void gizmoAxes(const Gizmo& gizmo, const Node& target, Vec3 (&axes)[3]) {
    // Scale ignores the gizmo's space, since step writes to local scale by axis index and the
    // handles have to point along those same axes.
    const bool own = gizmo.kind() == GizmoKind::Scale || gizmo.space() == Gizmo::Space::Local;
    const Quat q = own ? target.worldRotation() : identityQuat();
    axes[0] = q * kRight;
    axes[1] = q * kUp;
    axes[2] = q * kForward;
}

std::optional<Placement> place(const Gizmo& gizmo, const CameraView& camera) {
    const Node* target = gizmo.target().get();
    if (!gizmo.enabled() || gizmo.size() <= 0.0f || !target || !target->activeInTree() || camera.screenSize.y <= 0.0f)
        return std::nullopt;
    Placement p;
    p.center = target->worldPosition();
    // Distance along the view direction, not straight to the camera, because perspective size
    // depends on the former.
    const float depth = dot(p.center - camera.position, camera.rotation * kForward);
    if (depth <= camera.nearPlane) return std::nullopt;
    // Height of the view at that depth divided by the pixel rows. With a 90 degree field, depth 5
    // and 1000 rows this is 0.01, so an axis at size 1 is 1 unit long. It holds at the centre's
    // depth; an end tilted towards the camera looks longer.
    p.perPixel = 2.0f * depth * std::tan(glm::radians(camera.verticalFov) * 0.5f) / camera.screenSize.y;
    p.length = kAxisPixels * gizmo.size() * p.perPixel;
    gizmoAxes(gizmo, *target, p.axes);
    return p;
}

std::vector<Part> parts(const Gizmo& gizmo, const Placement& p) {
    std::vector<Part> out;
    switch (gizmo.kind()) {
        case GizmoKind::Move: addMoveParts(gizmo, p, out); break;
        case GizmoKind::Rotate: addRotateParts(gizmo, p, out); break;
        case GizmoKind::Scale: addScaleParts(gizmo, p, out); break;
    }
    return out;
}

// The result is the distance along the ray, which handleAt compares across shapes and gizmos.
std::optional<float> pick(const Part& part, const Placement& p, const Ray& ray, float pickRadius) {
    switch (part.shape) {
        case PartShape::Segment:
        case PartShape::Cone: {
            const auto [along, gap] = rayToSegment(ray, part.a, part.b);
            // A cone is tested as a rounded tube around its centre line. At size 1 its radius
            // equals the 7 pixel tolerance; at size 2 it is 14 pixels and takes over.
            if (gap > std::max(pickRadius, part.radius)) return std::nullopt;
            return along;
        }
        case PartShape::Box: return pickBox(part, ray, p.axes);
        case PartShape::Quad: return pickQuad(part, ray);
    }
    return std::nullopt;
}

void drawPart(const Part& part, const Placement& p, const CameraView& camera, const Color& color, float width,
              std::vector<OverlayTriangle>& out) {
    const auto px = [&](const Vec3& w) { return camera.worldToPixel(w); };
    switch (part.shape) {
        case PartShape::Segment: drawSegment(px(part.a), px(part.b), color, width, out); break;
        case PartShape::Cone: {
            const Vec3 d = normalize(part.b - part.a);
            // The helper vector must not run along the cone, or the cross product would vanish; a
            // nearly vertical cone therefore uses kRight.
            const Vec3 u = normalize(cross(d, std::abs(d.y) < 0.9f ? kUp : kRight)) * part.radius;
            const Vec3 v = cross(d, u);
            const Vec3 tip = px(part.b), base = px(part.a);
            for (int i = 0; i < kConeSegments; ++i) {
                const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kConeSegments;
                const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kConeSegments;
                const Vec3 r0 = px(part.a + u * std::cos(a0) + v * std::sin(a0));
                const Vec3 r1 = px(part.a + u * std::cos(a1) + v * std::sin(a1));
                addTriangle(out, tip, r0, r1, color);
                // Closes the base, with the rim points swapped because this side faces away from
                // the tip.
                addTriangle(out, base, r1, r0, color);
            }
            break;
        }
        case PartShape::Box: {
            const Vec3(&axes)[3] = p.axes;
            Vec3 corner[8];
            for (int i = 0; i < 8; ++i) {
                // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 is +x, -y,
                // +z.
                const Vec3 s{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
                corner[i] = px(part.a + (axes[0] * s.x + axes[1] * s.y + axes[2] * s.z) * part.radius);
            }
            // Each row goes around the rim of a face, so the first and third corners form the
            // diagonal that splits it into two triangles.
            static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
            for (const auto& f : kFaces) {
                addTriangle(out, corner[f[0]], corner[f[1]], corner[f[2]], color);
                addTriangle(out, corner[f[0]], corner[f[2]], corner[f[3]], color);
            }
            break;
        }
        case PartShape::Quad: {
            const Vec3 a = px(part.a), b = px(part.a + part.u), c = px(part.a + part.u + part.v), d = px(part.a + part.v);
            addTriangle(out, a, b, c, color);
            addTriangle(out, a, c, d, color);
            break;
        }
    }
}

}  // namespace plat::gizmo
