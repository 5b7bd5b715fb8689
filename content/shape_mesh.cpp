/*
 * Turns JSON shape entries into Shape values and writes those shapes as triangles into one mesh.
 * parseShapes checks a list entry by entry through parseShape; ShapeWriter::write then places a
 * shape and picks the routine for its kind: flat box, rounded box, shell, or a profile turned
 * about Y. All of these append through vertex(), so a routine can note the vertex count first and
 * compute its indices from there. Windings are settled per triangle from the placed positions,
 * which lets the routines list corners in either direction.
 */
#include "content/shape_mesh.h"

#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {
namespace {

using plat::Vec3;
using Json = nlohmann::json;

// Points round each ring of a turned shape, and bands from pole to pole. A sphere has kRings + 1 =
// 11 rings of 20 vertices; a capsule gives half of the bands to each end.
constexpr int kAround = 20;
constexpr int kRings = 10;
constexpr int kRoundedBoxCells = 4;  // per face side: enough for the rounding to read smooth

// Exactly three numbers, or none. A missing key read as a null value also ends up as none, which
// the rod's "from" and "to" rely on.
std::optional<Vec3> vec3(const Json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    for (const Json& c : j)
        if (!c.is_number()) return std::nullopt;
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

std::optional<plat::Vec2> pair(const Json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
    return plat::Vec2(j[0].get<float>(), j[1].get<float>());
}

// Reads one entry, which must name exactly one kind. What `size` means depends on that kind: full
// sides for a box, radii for a sphere or shell, and radius, height, radius for a cylinder, cone or
// capsule. A malformed "at" or "rot" rejects the entry, whereas a "role" or "bone" that is not a
// string is ignored.
std::optional<Shape> parseShape(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    Shape s;
    int kinds = 0;
    if (auto it = j.find("box"); it != j.end()) {
        auto v = vec3(*it);
        if (!v) return std::nullopt;
        s.kind = Shape::Kind::Box;
        s.size = *v;
        s.rounded = true;
        ++kinds;
    }
    if (auto it = j.find("sphere"); it != j.end()) {
        s.kind = Shape::Kind::Sphere;
        // One number is the radius on all three axes; three numbers make an ellipsoid.
        if (it->is_number()) s.size = Vec3(it->get<float>());
        else if (auto v = vec3(*it)) s.size = *v;
        else return std::nullopt;
        ++kinds;
    }
    const std::pair<const char*, Shape::Kind> round[] = {
        {"cylinder", Shape::Kind::Cylinder}, {"cone", Shape::Kind::Cone}, {"capsule", Shape::Kind::Capsule}};
    for (const auto& [key, kind] : round) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        auto p = pair(*it);
        if (!p) return std::nullopt;
        s.kind = kind;
        s.size = Vec3(p->x, p->y, p->x);
        ++kinds;
    }
    // A rod is a cylinder given by its two end points. boxBetween supplies the length, middle and
    // rotation, but its width is a full side (2r), so the size is rewritten with the plain radius
    // that a cylinder expects. The assignment replaces the whole shape, so it has to come before
    // the common fields below are read.
    if (auto it = j.find("rod"); it != j.end()) {
        auto from = vec3(j.value("from", Json()));
        auto to = vec3(j.value("to", Json()));
        if (!it->is_number() || !from || !to) return std::nullopt;
        const float r = it->get<float>();
        s = boxBetween(*from, *to, r, r);
        s.kind = Shape::Kind::Cylinder;
        s.size = Vec3(r, s.size.y, r);
        ++kinds;
    }
    if (auto it = j.find("shell"); it != j.end()) {
        auto v = vec3(*it);
        if (!v) return std::nullopt;
        s.kind = Shape::Kind::Shell;
        s.size = *v;
        s.thick = j.value("thick", s.thick);
        if (auto span = j.find("span"); span != j.end()) {
            if (!span->is_array() || span->size() != 2 || !(*span)[0].is_number() || !(*span)[1].is_number())
                return std::nullopt;
            s.span = {(*span)[0].get<float>(), (*span)[1].get<float>()};
        }
        ++kinds;
    }
    // Counting the kinds rejects both an entry with none and one with several, such as a box that
    // also has a "sphere" key. It also means that no values left over from an earlier kind can
    // reach the result.
    if (kinds != 1) return std::nullopt;
    if (auto it = j.find("at"); it != j.end()) {
        auto v = vec3(*it);
        if (!v) return std::nullopt;
        s.at = *v;
    }
    // An explicit "at" or "rot" replaces the value a rod derived from its end points; it is not
    // added to it.
    if (auto it = j.find("rot"); it != j.end()) {
        auto v = vec3(*it);
        if (!v) return std::nullopt;
        s.euler = *v;
    }
    if (auto it = j.find("role"); it != j.end() && it->is_string()) s.role = it->get<std::string>();
    if (auto it = j.find("bone"); it != j.end() && it->is_string()) s.bone = it->get<std::string>();
    return s;
}

}  // namespace

// All or nothing: the first bad entry is logged with its text and drops the whole list. An empty
// list is valid and gives an empty vector.
std::optional<std::vector<Shape>> parseShapes(const Json& list, const std::string& what) {
    if (!list.is_array()) {
        plat::log::error("Content", "shape table: " + what + " are not a list");
        return std::nullopt;
    }
    std::vector<Shape> out;
    for (const Json& j : list) {
        auto s = parseShape(j);
        if (!s) {
            plat::log::error("Content", "shape table: an entry of " + what + " is not a shape: " + j.dump());
            return std::nullopt;
        }
        out.push_back(*s);
    }
    return out;
}

// Appends one vertex and returns its index. A skin entry, with full weight on one bone, is added
// only for bone >= 0, so skin and positions stay in step only if the shapes written to a mesh
// either all have a bone or all have none. The bone index is stored in 16 bits.
std::uint32_t ShapeWriter::vertex(const Vec3& p, int bone) {
    mesh_.positions.push_back(p);
    mesh_.uvs.emplace_back(0.0f, 0.0f);
    if (bone >= 0) {
        plat::BoneWeights w;
        w.bones[0] = static_cast<std::uint16_t>(bone);
        w.weights[0] = 1.0f;
        mesh_.skin.push_back(w);
    }
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

// Every shape is convex, so a face turned away from the shape's centre faces outwards.
void ShapeWriter::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& centre) {
    const Vec3& pa = mesh_.positions[a];
    const Vec3& pb = mesh_.positions[b];
    const Vec3& pc = mesh_.positions[c];
    // A negative dot product means that the normal points at the centre, so two corners are
    // swapped. The test uses placed positions, so a `place` that mirrors still gives outward
    // faces. Triangles with no area, as at a pole, give 0 and keep their order.
    if (plat::dot(plat::cross(pb - pa, pc - pa), (pa + pb + pc) / 3.0f - centre) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Each face a grid of cells whose points are pulled onto a box with rounded edges and corners:
// the flat middle stays, a quarter of the thinnest side rounds off.
template <class Put>
void ShapeWriter::writeRoundedBox(const Vec3& half, Put&& put, const Vec3& centre) {
    // With half sides of 1, round is 0.45 and inner 0.55. The face middle (1, 0, 0) stays where it
    // is, while the corner (1, 1, 1) is pulled to 0.55 + 0.45 / sqrt(3), about 0.81, on each axis.
    const float round = std::min({half.x, half.y, half.z}) * 0.45f;
    const Vec3 inner = glm::max(half - Vec3(round), Vec3(0.0f));
    const Vec3 axes[3] = {plat::kRight, plat::kUp, plat::kForward};
    const int n = kRoundedBoxCells;
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.0f, 1.0f}) {
            const Vec3 normal = axes[a] * sign;
            const Vec3 u = axes[(a + 1) % 3];
            const Vec3 v = axes[(a + 2) % 3];
            // Each face writes its own (n + 1) * (n + 1) = 25 points, row by row from `first`; the
            // index sums below depend on that order. Points on a shared edge are therefore stored
            // once per face.
            const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    // Cells crowd towards the edges, where the surface bends.
                    auto spread = [n](int k) {
                        // Maps k = 0..4 to t = -1, -0.5, 0, 0.5, 1, and the sine spreads that to
                        // -1, -0.71, 0, 0.71, 1.
                        const float t = static_cast<float>(k) / static_cast<float>(n) * 2.0f - 1.0f;
                        return std::sin(t * std::numbers::pi_v<float> * 0.5f);
                    };
                    const Vec3 q = (normal + u * spread(i) + v * spread(j)) * half;
                    // `core` is the nearest point of the inner box, and the surface lies `round`
                    // away from it. If a side is 0, so is the rounding; q then equals its core,
                    // and the length test below avoids dividing by zero.
                    const Vec3 core = glm::clamp(q, -inner, inner);
                    const Vec3 out = q - core;
                    const float len = plat::length(out);
                    put(len > 1e-6f ? core + out * (round / len) : q);
                }
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const std::uint32_t p = first + static_cast<std::uint32_t>(j * (n + 1) + i);
                    const std::uint32_t row = static_cast<std::uint32_t>(n + 1);
                    triangle(p, p + 1, p + row + 1, centre);
                    triangle(p, p + row + 1, p + row, centre);
                }
        }
}

// Outer and inner surfaces over the kept part of the ellipsoid, joined round the rim. Faces are
// turned by their own side (outer away from the centre, inner towards it), not by a shared centre.
template <class Put>
void ShapeWriter::writeShell(const Shape& shape, Put&& put, const Vec3& middle) {
    constexpr int kAlong = 14, kAroundShell = 18;
    // The spans are half angles in degrees, measured from the top (+Y) of the ellipsoid: x towards
    // both ends of the X axis, y round that axis to both sides. Spans of 60 and 90 keep phi from
    // 30 to 150 degrees and theta from -90 to 90, the upper half without its ends. The lower clamp
    // of 1 keeps the patch from collapsing to a line.
    const float along = glm::radians(std::clamp(shape.span.x, 1.0f, 90.0f));
    const float around = glm::radians(std::clamp(shape.span.y, 1.0f, 180.0f));
    auto point = [&](int i, int k, float grow) {
        const float phi = std::numbers::pi_v<float> * 0.5f + along * (2.0f * static_cast<float>(i) / kAlong - 1.0f);
        const float theta = around * (2.0f * static_cast<float>(k) / kAroundShell - 1.0f);
        // The inner surface uses radii smaller by the thickness. The floor keeps them positive
        // when the shell is thicker than a radius, so the surface cannot turn inside out.
        const Vec3 r = glm::max(shape.size + Vec3(grow), Vec3(1e-3f));
        return Vec3(r.x * std::cos(phi), r.y * std::sin(phi) * std::cos(theta), r.z * std::sin(phi) * std::sin(theta));
    };
    // Both grids are written whole and in the same order, so at() finds matching outer and inner
    // points from the same i and k.
    const auto outer = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int i = 0; i <= kAlong; ++i)
        for (int k = 0; k <= kAroundShell; ++k) put(point(i, k, 0.0f));
    const auto inner = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int i = 0; i <= kAlong; ++i)
        for (int k = 0; k <= kAroundShell; ++k) put(point(i, k, -shape.thick));
    auto at = [](std::uint32_t base, int i, int k) { return base + static_cast<std::uint32_t>(i * (kAroundShell + 1) + k); };
    // Like triangle(), but the caller gives the outward direction, since a shell is hollow and its
    // inner faces must look towards the centre.
    auto face = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
        const Vec3& pa = mesh_.positions[a];
        if (plat::dot(plat::cross(mesh_.positions[b] - pa, mesh_.positions[c] - pa), outward) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    };
    for (int i = 0; i < kAlong; ++i)
        for (int k = 0; k < kAroundShell; ++k) {
            for (const auto [base, sign] : {std::pair{outer, 1.0f}, std::pair{inner, -1.0f}}) {
                const std::uint32_t a = at(base, i, k), b = at(base, i + 1, k), c = at(base, i + 1, k + 1), d = at(base, i, k + 1);
                const Vec3 centre = (mesh_.positions[a] + mesh_.positions[c]) * 0.5f;
                const Vec3 out = (centre - middle) * sign;
                face(a, b, c, out);
                face(a, c, d, out);
            }
        }
    // The rim: a band between the outer and inner edge all the way round.
    std::vector<std::pair<int, int>> rim;
    // Walks the four edges of the grid as one closed loop, each leg leaving its last corner to the
    // next, so no corner comes twice: 18 + 14 + 18 + 14 = 64 points. The modulo below joins the
    // last point to the first.
    for (int k = 0; k < kAroundShell; ++k) rim.emplace_back(0, k);
    for (int i = 0; i < kAlong; ++i) rim.emplace_back(i, kAroundShell);
    for (int k = kAroundShell; k > 0; --k) rim.emplace_back(kAlong, k);
    for (int i = kAlong; i > 0; --i) rim.emplace_back(i, 0);
    for (std::size_t n = 0; n < rim.size(); ++n) {
        const auto [i0, k0] = rim[n];
        const auto [i1, k1] = rim[(n + 1) % rim.size()];
        const std::uint32_t a = at(outer, i0, k0), b = at(outer, i1, k1), c = at(inner, i1, k1), d = at(inner, i0, k0);
        // Outward at the rim: away from the middle of the kept part, along the surface.
        const Vec3 mid = mesh_.positions[at(outer, kAlong / 2, kAroundShell / 2)];
        const Vec3 out = (mesh_.positions[a] + mesh_.positions[b]) * 0.5f - mid;
        face(a, b, c, out);
        face(a, c, d, out);
    }
}

void ShapeWriter::write(const Shape& shape, const plat::Mat4& place, int bone, float inflate) {
    // `inflate` scales about the shape's own centre, before its rotation and offset, so an
    // enlarged copy stays centred on the original.
    const plat::Mat4 m = place * plat::trsMatrix(shape.at, plat::fromEuler(shape.euler), Vec3(inflate));
    // The local origin lies inside each of the convex kinds, as triangle() needs; for the shell it
    // is the centre of the hollow.
    const Vec3 centre = Vec3(m * plat::Vec4(0, 0, 0, 1));
    auto put = [&](const Vec3& local) { return vertex(Vec3(m * plat::Vec4(local, 1.0f)), bone); };
    const float pi = std::numbers::pi_v<float>;
    // A surface of revolution about Y: rings of (radius, height), poles where the radius is 0.
    auto revolve = [&](const std::vector<plat::Vec2>& profile, Vec3 radii) {
        std::vector<std::uint32_t> rings;
        for (const plat::Vec2& p : profile) {
            rings.push_back(static_cast<std::uint32_t>(mesh_.positions.size()));
            for (int k = 0; k < kAround; ++k) {
                const float a = 2.0f * pi * static_cast<float>(k) / kAround;
                put({std::cos(a) * p.x * radii.x, p.y * radii.y, std::sin(a) * p.x * radii.z});
            }
        }
        // Joins neighbouring rings with two triangles per step, the modulo closing the circle. A
        // pole is still a full ring of 20 points in one place, so the same indexing works there,
        // with one triangle of each pair having no area.
        for (std::size_t r = 0; r + 1 < rings.size(); ++r)
            for (int k = 0; k < kAround; ++k) {
                const std::uint32_t k1 = static_cast<std::uint32_t>((k + 1) % kAround);
                triangle(rings[r] + k, rings[r + 1] + k, rings[r + 1] + k1, centre);
                triangle(rings[r] + k, rings[r + 1] + k1, rings[r] + k1, centre);
            }
        // Flat ends: a centre vertex fanned to the first and last rings.
        for (std::size_t end : {std::size_t{0}, rings.size() - 1}) {
            // A pole is closed already. A cone therefore gets a fan at its base only, a cylinder
            // at both ends, and a sphere or capsule at neither.
            if (profile[end].x <= 0.0f) continue;
            const std::uint32_t mid = put({0.0f, profile[end].y * radii.y, 0.0f});
            for (int k = 0; k < kAround; ++k)
                triangle(mid, rings[end] + k, rings[end] + static_cast<std::uint32_t>((k + 1) % kAround), centre);
        }
    };
    const Vec3 s = shape.size;
    switch (shape.kind) {
        case Shape::Kind::Box: {
            if (shape.rounded) {
                writeRoundedBox(s * 0.5f, put, centre);
                break;
            }
            // Four corners per face, not shared with the other faces, in order round the face so
            // that the diagonal from q[0] to q[2] splits it.
            const Vec3 h = s * 0.5f;
            const Vec3 axes[3] = {plat::kRight, plat::kUp, plat::kForward};
            for (int a = 0; a < 3; ++a)
                for (float sign : {-1.0f, 1.0f}) {
                    const Vec3 n = axes[a] * sign;
                    const Vec3 u = axes[(a + 1) % 3];
                    const Vec3 v = axes[(a + 2) % 3];
                    std::uint32_t q[4];
                    int i = 0;
                    for (plat::Vec2 c : {plat::Vec2(-1, -1), plat::Vec2(1, -1), plat::Vec2(1, 1), plat::Vec2(-1, 1)})
                        q[i++] = put((n + u * c.x + v * c.y) * h);
                    triangle(q[0], q[1], q[2], centre);
                    triangle(q[0], q[2], q[3], centre);
                }
            break;
        }
        case Shape::Kind::Cylinder:
            // Heights of -0.5 and 0.5 times s.y make s.y the full height, centred on the origin,
            // while s.x is the radius.
            revolve({{1.0f, -0.5f}, {1.0f, 0.5f}}, {s.x, s.y, s.x});
            break;
        case Shape::Kind::Cone:
            revolve({{1.0f, -0.5f}, {0.0f, 0.5f}}, {s.x, s.y, s.x});
            break;
        case Shape::Kind::Sphere: {
            std::vector<plat::Vec2> profile;
            for (int i = 0; i <= kRings; ++i) {
                // Runs from the bottom pole to the top one. The profile is a unit circle, so the
                // shape's size scales it by three separate radii.
                const float phi = pi * static_cast<float>(i) / kRings;
                profile.emplace_back(std::sin(phi), -std::cos(phi));
            }
            revolve(profile, s);
            break;
        }
        case Shape::Kind::Shell:
            writeShell(shape, put, centre);
            break;
        case Shape::Kind::Capsule: {
            const float r = s.x;
            // The height includes both round ends: radius 0.1 and height 0.5 leave a straight half
            // of 0.15, with the poles at -0.25 and 0.25. A height below twice the radius leaves no
            // straight part and gives a sphere of that radius.
            const float straight = std::max(s.y - 2.0f * r, 0.0f) * 0.5f;
            std::vector<plat::Vec2> profile;
            for (int i = 0; i <= kRings / 2; ++i) {
                const float phi = pi * 0.5f * static_cast<float>(i) / (kRings / 2);
                profile.emplace_back(std::sin(phi) * r, -straight - std::cos(phi) * r);
            }
            for (int i = 0; i <= kRings / 2; ++i) {
                const float phi = pi * 0.5f * static_cast<float>(i) / (kRings / 2);
                profile.emplace_back(std::cos(phi) * r, straight + std::sin(phi) * r);
            }
            // The profile is already in real units, so it is turned with radii of 1. Scaling a
            // unit profile by the height would flatten or stretch the round ends.
            revolve(profile, Vec3(1.0f));
            break;
        }
    }
}

// The segment becomes the box's Y side, centred between the two points, with the half sizes
// doubled to full sides. Points that coincide have no direction, so the box stays upright with a
// height of 1e-4 rather than dividing by zero.
Shape boxBetween(const Vec3& from, const Vec3& to, float halfWidth, float halfDepth) {
    Shape s;
    s.kind = Shape::Kind::Box;
    const Vec3 d = to - from;
    const float len = plat::length(d);
    s.size = Vec3(halfWidth * 2.0f, std::max(len, 1e-4f), halfDepth * 2.0f);
    s.at = (from + to) * 0.5f;
    // Turn the box's Y axis onto the segment.
    const Vec3 axis = len > 1e-6f ? d / len : plat::kUp;
    const plat::Quat q = glm::rotation(plat::kUp, axis);
    s.euler = plat::toEuler(q);
    return s;
}

}  // namespace content
