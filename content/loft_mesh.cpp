/*
 * Builds skinned surface geometry by sweeping a segment's cross-section along it and closing the
 * ends with domes, and by stacking rings into balls and ellipsoids. A layout bone first gives its
 * skin weighting and ring counts; the loft then places rings from start to end, and the mesh
 * writer joins each to the one before. The writer keeps a centre for each vertex it adds, from
 * which it decides the winding, so callers needn't care about vertex order. Normals are not
 * computed here, so callers do that once the triangles are in.
 */
#include "content/loft_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::loft {
namespace {

using plat::Vec3;

// Finds the first twist bone hanging directly from this one, or -1. The search starts after the
// bone itself, so a child stored before its parent would not be found; a negative twistFrom marks
// an ordinary bone.
int twistChild(const RigLayout& rig, int bone) {
    for (std::size_t i = bone + 1; i < rig.bones.size(); ++i)
        if (rig.bones[i].parent == bone && rig.bones[i].twistFrom >= 0.0f) return static_cast<int>(i);
    return -1;
}

// The bone that carries the far end of a bone's segment: its twist bone when it has one.
int distalBone(const RigLayout& rig, int bone) {
    const int twist = twistChild(rig, bone);
    return twist >= 0 ? twist : bone;
}

ProfileKey mixKeys(const ProfileKey& a, const ProfileKey& b, float s) {
    return {a.t + (b.t - a.t) * s, a.width + (b.width - a.width) * s, a.front + (b.front - a.front) * s,
            a.back + (b.back - a.back) * s, a.square + (b.square - a.square) * s};
}

}  // namespace

// The caller passes weights that add up to 1. Without a usable second bone the first gets the full
// weight whatever wa was, so blend(3, 0.7, -1, 0) still sums to 1.
plat::BoneWeights blend(int a, float wa, int b, float wb) {
    plat::BoneWeights w;
    w.bones[0] = static_cast<std::uint16_t>(a);
    w.weights[0] = wa;
    if (b >= 0 && wb > 0.0f) {
        w.bones[1] = static_cast<std::uint16_t>(b);
        w.weights[1] = wb;
    } else {
        w.weights[0] = 1.0f;
    }
    return w;
}

// The edges must differ, since their distance is the divisor. For edges 0 and 0.2, x = 0.05 gives
// t = 0.25 and a result of about 0.156.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Positions, uvs, skin and centres grow in step, so vertex id minus base_ finds its centre.
// Vertices added to the mesh by other means while this writer is in use would break that match.
std::uint32_t MeshWriter::vertex(const Vec3& p, const Vec3& centre, const plat::BoneWeights& w, plat::Vec2 uv) {
    mesh_.positions.push_back(p);
    mesh_.uvs.push_back(uv);
    mesh_.skin.push_back(w);
    centres_.push_back(centre);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshWriter::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3& pa = mesh_.positions[a];
    const Vec3& pb = mesh_.positions[b];
    const Vec3& pc = mesh_.positions[c];
    // Subtracting base_ means that only vertices added through this writer may be used; an older
    // index would wrap round to a huge one.
    const Vec3 centre = (centres_[a - base_] + centres_[b - base_] + centres_[c - base_]) / 3.0f;
    const Vec3 outward = (pa + pb + pc) / 3.0f - centre;
    // A normal pointing towards the centre means the winding is inward, and swapping two corners
    // reverses it.
    if (plat::dot(plat::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshWriter::band(std::uint32_t ringA, std::uint32_t ringB, int n) {
    for (int k = 0; k < n; ++k) {
        // The last quad wraps to the first vertex: with n = 12, k = 11 pairs with 0. Both rings
        // must therefore be n consecutive vertices.
        const std::uint32_t k1 = static_cast<std::uint32_t>((k + 1) % n);
        triangle(ringA + k, ringB + k, ringB + k1);
        triangle(ringA + k, ringB + k1, ringA + k1);
    }
}

void MeshWriter::fan(std::uint32_t pole, std::uint32_t ring, int n) {
    for (int k = 0; k < n; ++k) triangle(pole, ring + k, ring + static_cast<std::uint32_t>((k + 1) % n));
}

Frame frameAlong(const Vec3& start, const Vec3& end) {
    Frame f;
    const Vec3 d = end - start;
    // A segment with no length has no direction, so up stands in and normalize never sees a zero
    // vector.
    f.axis = plat::length(d) > 1e-6f ? plat::normalize(d) : plat::kUp;
    Vec3 v = plat::kForward - f.axis * plat::dot(plat::kForward, f.axis);
    // What is left of forward has the length of the sine of its angle to the axis. Below 0.3,
    // about 17 degrees, it is too short to give a steady direction, as on a foot pointing ahead,
    // so up is used instead.
    if (plat::length(v) < 0.3f) v = plat::kUp - f.axis * plat::dot(plat::kUp, f.axis);
    f.v = plat::normalize(v);
    f.u = plat::normalize(plat::cross(f.v, f.axis));
    return f;
}

plat::BoneWeights SegmentSkin::at(float t) const {
    // A chain replaces both the twist and the parent blend; the two below apply only to segments
    // without one.
    if (!chain.empty()) return alongChain(t);
    if (twist >= 0 && t > twistFrom) {
        // With twistFrom = 0.5, t = 0.75 gives s = 0.5 and an even split; from the far end on, the
        // twist bone has all the weight.
        const float s = smoothstep(twistFrom, 1.0f, t);
        return blend(own, 1.0f - s, twist, s);
    }
    if (parent >= 0 && t < 0.2f) {
        // The parent's share is one half at the start, a quarter at t = 0.1 and nothing from 0.2
        // on. Clamping t keeps it at one half on the start cap, which lies at negative shares.
        const float p = 0.5f * (1.0f - smoothstep(0.0f, 0.2f, std::max(t, 0.0f)));
        return blend(own, 1.0f - p, parent, p);
    }
    return blend(own, 1.0f, -1, 0.0f);
}

// Each chain bone takes over from the one before it around the share where it sits.
plat::BoneWeights SegmentSkin::alongChain(float t) const {
    int below = own;
    for (const auto& [from, bone] : chain) {
        // Stopping here relies on the chain being sorted by rising share. For a bone at 0.4 with
        // chainBlend 0.1, shares below 0.3 stay with the bone before, 0.4 is split evenly, and
        // from 0.5 on the new bone holds alone until the next blend.
        if (t < from - chainBlend) break;
        if (t < from + chainBlend) {
            const float s = smoothstep(from - chainBlend, from + chainBlend, t);
            return blend(below, 1.0f - s, bone, s);
        }
        below = bone;
    }
    return blend(below, 1.0f, -1, 0.0f);
}

// The bone must have a segment, which is read without a check.
SegmentSkin skinOf(const RigLayout& rig, int bone) {
    const RigBone& b = rig.bones[bone];
    SegmentSkin skin;
    skin.own = bone;
    // The parent's surface ends on its twist bone if it has one, so blending into that same bone
    // makes the two surfaces meet with matching motion. A segment starting away from its joint
    // gets no parent blend.
    if (b.parent >= 0 && plat::sameVector(b.segment->start, b.position)) skin.parent = distalBone(rig, b.parent);
    skin.twist = twistChild(rig, bone);
    if (skin.twist >= 0) skin.twistFrom = rig.bones[skin.twist].twistFrom;
    const Vec3 axis = b.segment->end - b.segment->start;
    // The floor keeps the divisions below finite for a segment of no length.
    const float length2 = std::max(plat::dot(axis, axis), 1e-8f);
    for (int c : b.segment->chain)
        skin.chain.emplace_back(plat::dot(rig.bones[c].position - b.segment->start, axis) / length2, c);
    // A blend half width of 0.035 in length becomes a share of the segment: 0.1 on one 0.35 long.
    skin.chainBlend = 0.035f / std::sqrt(length2);
    return skin;
}

// The outline at share t: smooth through the keys (Catmull-Rom), held past the first and last.
ProfileKey outlineAt(const std::vector<ProfileKey>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().t) return keys.front();
    if (t >= keys.back().t) return keys.back();
    std::size_t i = 0;
    while (i + 2 < keys.size() && t > keys[i + 1].t) ++i;
    // The keys must rise in t. The returns above leave t strictly between the first and last key,
    // so p1 lies before p2 and the division for u is sound.
    const ProfileKey& p1 = keys[i];
    const ProfileKey& p2 = keys[i + 1];
    // At either end the missing neighbour is replaced by the nearest key.
    const ProfileKey& p0 = i > 0 ? keys[i - 1] : p1;
    const ProfileKey& p3 = i + 2 < keys.size() ? keys[i + 2] : p2;
    const float u = (t - p1.t) / (p2.t - p1.t);
    auto spline = [u](float a, float b, float c, float d) {
        return 0.5f * (2.0f * b + (c - a) * u + (2.0f * a - 5.0f * b + 4.0f * c - d) * u * u +
                       (3.0f * b - a - 3.0f * c + d) * u * u * u);
    };
    ProfileKey k;
    k.t = t;
    // The spline can swing past its keys, so the floor stops a narrow outline from collapsing or
    // turning inside out.
    k.width = std::max(spline(p0.width, p1.width, p2.width, p3.width), 0.05f);
    k.front = std::max(spline(p0.front, p1.front, p2.front, p3.front), 0.05f);
    k.back = std::max(spline(p0.back, p1.back, p2.back, p3.back), 0.05f);
    // The exponent is mixed linearly so that it stays between its two keys; outlinePoint divides
    // by it.
    k.square = mixKeys(p1, p2, u).square;
    return k;
}

// A point of the outline at angle a, before the radius: x across, y in depth.
plat::Vec2 outlinePoint(const ProfileKey& k, float a) {
    const float c = std::cos(a), s = std::sin(a);
    // This is a superellipse: square = 2 gives e = 1, a plain ellipse, while square = 4 gives e =
    // 0.5 and lifts the cosine at 45 degrees from 0.71 to 0.84, pushing the corners out. The power
    // is taken of the absolute value, with the sign put back after, because a negative base with a
    // fractional exponent has no real result.
    const float e = 2.0f / k.square;
    const float x = std::copysign(std::pow(std::abs(c), e), c) * k.width;
    const float y = std::copysign(std::pow(std::abs(s), e), s) * (s > 0.0f ? k.front : k.back);
    return {x, y};
}

// The segment from share `from` to share `to` (caps only at the segment's own ends), drawn with its
// outline; the whole segment is 0..1.
std::uint32_t writeRing(MeshWriter& out, const RigSegment& s, const SegmentSkin& skin, int around, float t,
                        float radius, const Vec3& centre, const Vec3& inside, float v) {
    const Frame f = frameAlong(s.start, s.end);
    const float len = plat::length(s.end - s.start);
    const ProfileKey k = outlineAt(s.profile, t);
    std::uint32_t first = 0;
    for (int i = 0; i < around; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(around);
        const plat::Vec2 q = outlinePoint(k, a);
        const Vec3 p = centre + f.u * (q.x * radius) + f.v * (q.y * radius * s.depth);
        // Skinning uses the share where the point really lies, not t: a cap ring borrows the
        // outline at 0 or 1 but sits beyond the segment's end.
        const float tv = len > 1e-6f ? plat::dot(p - s.start, f.axis) / len : 0.0f;
        const std::uint32_t id = out.vertex(p, inside, skin.at(tv), {static_cast<float>(i) / around, v});
        if (i == 0) first = id;
    }
    return first;
}

void writeLoft(MeshWriter& out, const RigSegment& s, Growth grow, const SegmentSkin& skin, const LoftDetail& d,
               float from, float to) {
    const Frame f = frameAlong(s.start, s.end);
    const float len = plat::length(s.end - s.start);
    const int around = d.around;
    auto radiusAt = [&](float t) {
        // Growth runs over the written part while the taper runs over the whole segment. With
        // radii 0.1 to 0.06, a part from 0 to 0.5 and flare 0.2, t = 0.25 gives 0.09 times 1.1, or
        // 0.099. Shares outside 0..1 keep the end radius.
        const float u = to > from ? std::clamp((t - from) / (to - from), 0.0f, 1.0f) : 0.0f;
        return (s.radiusStart + (s.radiusEnd - s.radiusStart) * std::clamp(t, 0.0f, 1.0f)) * grow.at(u);
    };
    std::uint32_t previous = 0;
    bool hasPrevious = false;
    auto addRing = [&](const Vec3& centre, float t, float shrink, float v) {
        const std::uint32_t r = writeRing(out, s, skin, around, t, radiusAt(t) * shrink, centre, centre, v);
        if (hasPrevious) out.band(previous, r, around);
        previous = r;
        hasPrevious = true;
    };
    const float halfPi = std::numbers::pi_v<float> * 0.5f;
    // A part that stops inside the segment stays open at that edge, whatever the growth says.
    const bool capStart = from <= 0.0f && !grow.openStart, capEnd = to >= 1.0f && !grow.openEnd;
    std::uint32_t startPole = 0;
    if (capStart) {
        const float r0 = radiusAt(0.0f);
        startPole = out.vertex(s.start - f.axis * (r0 * s.capStart), s.start, skin.at(-1.0f), {0.5f, 0.0f});
        for (int i = 1; i < d.capRings; ++i) {
            const float phi = halfPi * static_cast<float>(i) / static_cast<float>(d.capRings);
            // Rings go from the pole outwards on a quarter ellipse. With capRings = 2 there is
            // one, at 45 degrees, with 0.71 of both the cap's height and the radius.
            addRing(s.start - f.axis * (std::cos(phi) * r0 * s.capStart), 0.0f, std::sin(phi), 0.0f);
            if (i == 1) out.fan(startPole, previous, around);
        }
    }
    // The small subtraction keeps float error from adding a ring: 5 along over a 0.6 part should
    // give 3 steps even if the product lands just above 3.
    const int steps = std::max(1, static_cast<int>(std::ceil(static_cast<float>(d.along) * (to - from) - 1e-3f)));
    for (int j = 0; j <= steps; ++j) {
        const float t = from + (to - from) * static_cast<float>(j) / static_cast<float>(steps);
        const bool firstRing = !hasPrevious;
        addRing(s.start + f.axis * (len * t), t, 1.0f, t);
        // With capRings = 1 the loop above writes no ring, so the pole joins straight to the first
        // body ring.
        if (firstRing && capStart) out.fan(startPole, previous, around);
    }
    if (capEnd) {
        const float r1 = radiusAt(1.0f);
        // The end cap counts down to run from the body to the pole, starting below capRings
        // because the last body ring already serves as the cap's rim.
        for (int i = d.capRings - 1; i >= 1; --i) {
            const float phi = halfPi * static_cast<float>(i) / static_cast<float>(d.capRings);
            addRing(s.end + f.axis * (std::cos(phi) * r1 * s.capEnd), 1.0f, std::sin(phi), 1.0f);
        }
        const std::uint32_t last = out.vertex(s.end + f.axis * (r1 * s.capEnd), s.end, skin.at(2.0f), {0.5f, 1.0f});
        out.fan(last, previous, around);
    }
}

// Needs at least two rings, as only rings - 1 circles are written between the poles: 4 gives
// circles at 45, 90 and 135 degrees.
void writeBall(MeshWriter& out, const Vec3& centre, float radius, int bone, int around, int rings) {
    const plat::BoneWeights w = blend(bone, 1.0f, -1, 0.0f);
    const std::uint32_t bottom = out.vertex(centre - plat::kUp * radius, centre, w, {0.5f, 0.0f});
    std::uint32_t previous = 0;
    for (int i = 1; i < rings; ++i) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        const float y = -std::cos(phi) * radius;
        const float r = std::sin(phi) * radius;
        std::uint32_t ringStart = 0;
        for (int k = 0; k < around; ++k) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(around);
            const Vec3 p = centre + Vec3(std::cos(a) * r, y, std::sin(a) * r);
            const std::uint32_t id = out.vertex(p, centre, w, {static_cast<float>(k) / around, phi});
            if (k == 0) ringStart = id;
        }
        if (i == 1) out.fan(bottom, ringStart, around); else out.band(previous, ringStart, around);
        previous = ringStart;
    }
    const std::uint32_t top = out.vertex(centre + plat::kUp * radius, centre, w, {0.5f, 1.0f});
    out.fan(top, previous, around);
}

plat::Asset<plat::Mesh> emptySkinnedMesh(const RigLayout& rig) {
    auto mesh = plat::Mesh::create();
    mesh->bindPoses.reserve(rig.bones.size());
    // One bind pose per bone, in layout order, so that the bone numbers in the vertex weights
    // match. Each only moves the joint to the origin, which takes the rest pose as free of
    // rotation.
    for (const RigBone& b : rig.bones) mesh->bindPoses.push_back(glm::translate(plat::Mat4(1.0f), -b.position));
    return mesh;
}

LoftDetail loftDetail(const RigLayout& rig, int bone) {
    const MeshDetail& d = rig.detail;
    if (rig.bones[bone].finger) return {d.fingerAround, d.fingerAlong, d.fingerCapRings};
    // Long pieces (a trunk in one piece) get a ring every few centimetres.
    const RigSegment& s = *rig.bones[bone].segment;
    const float len = plat::length(s.end - s.start);
    // With d.along = 5, a length of 0.5 asks for 15 steps and gets them; a length of 1 asks for 29
    // and is held to 20 by the limit below.
    const int along = std::max(d.along, static_cast<int>(std::ceil(len / 0.035f)));
    return {d.around, std::min(along, d.along * 4), d.capRings};
}

void writeSegment(MeshWriter& out, const RigLayout& rig, int bone, float inflate, float from, float to) {
    // Only inflate is set, so there is no flare and a range reaching 0 or 1 is capped there.
    writeLoft(out, *rig.bones[bone].segment, {inflate}, skinOf(rig, bone), loftDetail(rig, bone), from, to);
}

void writeBoneBall(MeshWriter& out, const RigLayout& rig, int bone, float inflate) {
    const RigBone& b = rig.bones[bone];
    writeBall(out, b.position, b.ball * inflate, bone, rig.detail.ballAround, rig.detail.ballRings);
}

// An ellipsoid: the unit ball's rings scaled by the radii.
void writeBlob(MeshWriter& out, const RigBlob& blob, int bone, float inflate, int around, int rings) {
    const plat::BoneWeights w = blend(bone, 1.0f, -1, 0.0f);
    const Vec3 r = blob.radii * inflate;
    const std::uint32_t bottom = out.vertex(blob.centre - Vec3(0.0f, r.y, 0.0f), blob.centre, w, {0.5f, 0.0f});
    std::uint32_t previous = 0;
    for (int i = 1; i < rings; ++i) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
        std::uint32_t ringStart = 0;
        for (int k = 0; k < around; ++k) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(around);
            // Scaling the unit direction by each radius keeps the point on the ellipsoid, and the
            // blob's centre stays inside, so it still serves to turn the faces outward.
            const Vec3 unit(std::cos(a) * std::sin(phi), -std::cos(phi), std::sin(a) * std::sin(phi));
            const std::uint32_t id = out.vertex(blob.centre + unit * r, blob.centre, w, {static_cast<float>(k) / around, phi});
            if (k == 0) ringStart = id;
        }
        if (i == 1) out.fan(bottom, ringStart, around); else out.band(previous, ringStart, around);
        previous = ringStart;
    }
    const std::uint32_t top = out.vertex(blob.centre + Vec3(0.0f, r.y, 0.0f), blob.centre, w, {0.5f, 1.0f});
    out.fan(top, previous, around);
}

}  // namespace content::loft
