// gizmo_parts.h: internal to the gizmo toolkit: the shapes a gizmo's handles are made of, placed
// for one camera at a screen-constant size, and what picking and drawing need from them.
#pragma once

#include <optional>
#include <vector>

#include "platform/camera_view.h"
#include "platform/gizmo.h"
#include "platform/math.h"
#include "platform/ray.h"

namespace plat::gizmo {

// A gizmo as seen by one camera: where it stands, its three axes and its scale.
struct Placement {
    Vec3 center{0.0f};
    Vec3 axes[3] = {kRight, kUp, kForward};
    float perPixel = 0.0f;  // world metres per screen pixel at the centre's depth
    float length = 0.0f;    // world length of an axis handle
};

// The target's placement for `camera`; none without a drawable target or behind the camera.
std::optional<Placement> place(const Gizmo& gizmo, const CameraView& camera);
// Axis directions in the gizmo's space (scale gizmos always use the target's own axes).
void gizmoAxes(const Gizmo& gizmo, const Node& target, Vec3 (&axes)[3]);

enum class PartShape { Segment, Cone, Box, Quad };

// One piece of a handle. Segment and Cone run from `a` to `b` (Cone: base at a, tip at b, base
// radius `radius`); Box is centred on `a` with half size `radius` along the placement's axes; Quad spans
// a + s*u + t*v for s, t in 0..1.
struct Part {
    int handle = kNoHandle;
    PartShape shape = PartShape::Segment;
    Vec3 a{0.0f}, b{0.0f};
    Vec3 u{0.0f}, v{0.0f};
    float radius = 0.0f;
    int colorAxis = 0;  // 0..2 red, green, blue; 3 neutral
};

// Every visible handle's parts.
std::vector<Part> parts(const Gizmo& gizmo, const Placement& p);

// Distance along `ray` to the part when the ray passes within `pickRadius` world metres of it
// (cones: within their base radius, if wider).
std::optional<float> pick(const Part& part, const Placement& p, const Ray& ray, float pickRadius);

// The part's triangles in screen pixels (segments `widthPixels` wide), appended to `out`.
void drawPart(const Part& part, const Placement& p, const CameraView& camera, const Color& color, float widthPixels,
              std::vector<OverlayTriangle>& out);

}  // namespace plat::gizmo
