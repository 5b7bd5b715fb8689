/*
 * Builds a figure's bones as geometry from the segments of its rig layout: lofted shafts,
 * ellipsoid knobs and closed rib tubes, weighted to the rig's bones. writeSkeleton walks the
 * layout and sends a bone with a segment to trunk, skull, neck or limb, chosen by its parent and
 * group. Those take their sizes from the segment's radii, so a stouter figure gets stouter bones,
 * and they write through the shared helpers into the caller's writer; skull also fills a second
 * writer with the dark parts. skeletalLayout stands apart: it returns a slimmed layout and writes
 * no mesh.
 */
#include "content/skeleton_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace content {
namespace {

using plat::Vec3;
using namespace loft;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

bool named(const RigBone& b, const char* part) { return b.name.find(part) != std::string::npos; }

// The bone that carries most of the skin at share t.
int boneAt(const SegmentSkin& skin, float t) {
    // Compares the first two weights and takes the second bone when it is strictly heavier, so an
    // even split goes to the first. Vertebrae and ribs use this to ride rigidly on one bone
    // instead of being bent by a blend.
    const plat::BoneWeights w = skin.at(t);
    return w.weights[1] > w.weights[0] ? w.bones[1] : w.bones[0];
}

float radiusAt(const RigSegment& s, float t) { return s.radiusStart + (s.radiusEnd - s.radiusStart) * t; }

Vec3 pointAt(const RigSegment& s, float t) { return s.start + (s.end - s.start) * t; }

void knob(MeshWriter& out, const Vec3& at, const Vec3& radii, int bone, int around = 8, int rings = 5) {
    writeBlob(out, {at, radii}, bone, 1.0f, around, rings);
}

// A shaft from share 0 to 1 of `s` moved sideways by `side`, with a knob at each end.
void longBone(MeshWriter& out, const RigSegment& s, const SegmentSkin& skin, float radius, const Vec3& side,
              bool finger) {
    // Both ends move by the same offset, so the shaft stays parallel to the segment and the frame
    // taken from `s` below fits it too. The two radii are equal, which drops the segment's taper.
    RigSegment shaft;
    shaft.start = s.start + side;
    shaft.end = s.end + side;
    shaft.radiusStart = shaft.radiusEnd = radius;
    shaft.capStart = shaft.capEnd = 0.5f;
    writeLoft(out, shaft, {1.0f}, skin, {finger ? 6 : 8, 2, 1});
    const Frame f = frameAlong(s.start, s.end);
    const float k = finger ? 1.45f : 1.7f;
    const int around = finger ? 6 : 8, rings = finger ? 4 : 5;
    // The shaft blends along its length through `skin`, but its knobs are rigid. The far one
    // follows the twist bone when there is one; a negative index means there is none.
    const int far = skin.twist >= 0 ? skin.twist : skin.own;
    // With radius 0.01 and k 1.7 the knob has radius 0.017 and its centre lies 0.004 inside the
    // end, so it reaches 0.013 past it.
    knob(out, shaft.start + f.axis * (radius * 0.4f), Vec3(radius * k), skin.own, around, rings);
    knob(out, shaft.end - f.axis * (radius * 0.4f), Vec3(radius * k), far, around, rings);
}

void limb(MeshWriter& out, const RigLayout& rig, int bone) {
    const RigBone& b = rig.bones[bone];
    const RigSegment& s = *b.segment;
    const SegmentSkin skin = skinOf(rig, bone);
    const Frame f = frameAlong(s.start, s.end);
    // The thinner end sets the size, since a shaft of constant thickness has to fit the narrow end
    // of the limb as well.
    const float r = std::min(s.radiusStart, s.radiusEnd);
    if (b.finger) {
        longBone(out, s, skin, std::clamp(r * 0.45f, 0.0025f, 0.008f), Vec3(0.0f), true);
        return;
    }
    // Forearm and shin have two bones side by side; hand and foot a fan of thin ones.
    const bool pair = named(b, "ForeArm") || (named(b, "Leg") && !named(b, "UpLeg"));
    const bool fan = b.group == "hand" || b.group == "foot" || named(b, "Toe");
    if (pair) {
        // With r 0.04 the shafts have radii 0.0104 and 0.0072 and sit 0.0128 either side of the
        // middle. That leaves a gap between them, while their knobs, 1.7 times as thick, meet at
        // the ends.
        for (float side : {-1.0f, 1.0f})
            longBone(out, s, skin, std::max(r * (side < 0 ? 0.26f : 0.18f), 0.005f), f.u * (side * r * 0.32f), false);
    } else if (fan) {
        // The wider end sets the spread here, so the four bones fan over the full width. Passing
        // true for `finger` gives them the smaller knobs and fewer sides, though they are not
        // fingers.
        const float width = std::max(s.radiusStart, s.radiusEnd);
        for (float side : {-0.55f, -0.18f, 0.18f, 0.55f})
            longBone(out, s, skin, std::max(width * 0.13f, 0.0035f), f.u * (side * width), true);
    } else {
        longBone(out, s, skin, std::clamp(r * 0.3f, 0.006f, 0.02f), Vec3(0.0f), false);
    }
    if (named(b, "Foot")) knob(out, s.start + plat::kUp * (r * 0.2f), Vec3(r * 0.55f, r * 0.6f, r * 0.75f), bone);
    // The shoulder blade, flat against the back.
    if (named(b, "Shoulder") && !named(b, "Arm")) {
        // The blade is added to the bone's ordinary shaft, not put in its place. Its depth follows
        // the radius while its width and height follow the length, which keeps it a flat plate.
        const float len = plat::length(s.end - s.start);
        knob(out, pointAt(s, 0.6f) - plat::kForward * (r * 1.1f) - plat::kUp * (len * 0.25f),
             Vec3(len * 0.32f, len * 0.42f, r * 0.22f), bone);
    }
}

// A thin closed tube round the trunk at share t, sloping down towards the front.
void rib(MeshWriter& out, const RigSegment& s, const SegmentSkin& skin, float t, float thickness) {
    constexpr int kSteps = 22, kAround = 5;
    const Frame f = frameAlong(s.start, s.end);
    const ProfileKey k = outlineAt(s.profile, t);
    // The fixed sizes suit a trunk whose middle radius is 0.15; a radius of 0.18 scales them by
    // 1.2.
    const float scale = radiusAt(s, 0.5f) / 0.15f;
    const int bone = boneAt(skin, t);
    // One bone carries the whole ring at full weight, so a bending trunk tilts a rib without
    // distorting it.
    const plat::BoneWeights w = blend(bone, 1.0f, -1, 0.0f);
    std::vector<Vec3> path;
    for (int i = 0; i < kSteps; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(kSteps);
        const plat::Vec2 q = outlinePoint(k, a) * (radiusAt(s, t) * 0.9f);
        // The sine is positive over the front half alone, so the back stays level and the drop is
        // deepest, 0.035 times the scale, at the middle of the front.
        const float drop = std::max(std::sin(a), 0.0f) * 0.035f * scale;
        path.push_back(pointAt(s, t) - f.axis * drop + f.u * q.x + f.v * (q.y * s.depth));
    }
    std::uint32_t first = 0, previous = 0;
    // One step more than there are points: the last pass reuses the first ring, which closes the
    // tube without doubling its vertices. The path is finished beforehand because a ring needs the
    // next point for its direction.
    for (int i = 0; i <= kSteps; ++i) {
        const Vec3& c = path[static_cast<std::size_t>(i % kSteps)];
        const Vec3 along = plat::normalize(path[static_cast<std::size_t>((i + 1) % kSteps)] - c);
        const Vec3 side = plat::normalize(plat::cross(along, f.axis));
        std::uint32_t ring = 0;
        if (i < kSteps) {
            for (int j = 0; j < kAround; ++j) {
                const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(kAround);
                const Vec3 p = c + (side * std::cos(a) + f.axis * std::sin(a)) * thickness;
                const std::uint32_t id = out.vertex(p, c, w, {static_cast<float>(j) / kAround, 0.0f});
                if (j == 0) ring = id;
            }
            if (i == 0) first = ring;
        } else {
            ring = first;
        }
        if (i > 0) out.band(previous, ring, kAround);
        previous = ring;
    }
}

void trunk(MeshWriter& out, const RigLayout& rig, int bone) {
    const RigSegment& s = *rig.bones[bone].segment;
    const SegmentSkin skin = skinOf(rig, bone);
    const Frame f = frameAlong(s.start, s.end);
    const float scale = radiusAt(s, 0.5f) / 0.15f;
    // The depth factor is not included, so callers multiply y by s.depth themselves.
    auto rim = [&](float t, float a) { return outlinePoint(outlineAt(s.profile, t), a) * radiusAt(s, t); };
    // The spine, a little behind the middle, from the sacrum to the neck.
    constexpr int kVertebrae = 15;
    for (int i = 0; i < kVertebrae; ++i) {
        // Runs from 0.28 to 0.98; the middle vertebra, i = 7, lands at 0.63.
        const float t = 0.28f + 0.7f * static_cast<float>(i) / static_cast<float>(kVertebrae - 1);
        const float back = -rim(t, -0.5f * std::numbers::pi_v<float>).y * s.depth;
        knob(out, pointAt(s, t) - f.v * (back * 0.55f), Vec3(0.021f, 0.013f, 0.017f) * scale, boneAt(skin, t));
    }
    for (int i = 0; i < 8; ++i) rib(out, s, skin, 0.6f + 0.045f * static_cast<float>(i), 0.0055f * scale);
    // The breastbone sits at 0.86 of the way to the front surface, just behind the 0.9 at which
    // the ribs run.
    const float front = rim(0.77f, 0.5f * std::numbers::pi_v<float>).y * s.depth;
    knob(out, pointAt(s, 0.77f) + f.v * (front * 0.86f), Vec3(0.016f, 0.075f, 0.008f) * scale, boneAt(skin, 0.77f));
    // The pelvis: two wings, the sacrum behind and the arch in front.
    const int hips = skin.own;
    for (float side : {-1.0f, 1.0f}) {
        const float width = rim(0.16f, 0.0f).x;
        knob(out, pointAt(s, 0.16f) + f.u * (side * width * 0.6f), Vec3(0.045f, 0.055f, 0.04f) * scale, hips, 10, 6);
    }
    const float back = -rim(0.14f, -0.5f * std::numbers::pi_v<float>).y * s.depth;
    knob(out, pointAt(s, 0.15f) - f.v * (back * 0.55f), Vec3(0.035f, 0.05f, 0.022f) * scale, hips);
    const float ahead = rim(0.05f, 0.5f * std::numbers::pi_v<float>).y * s.depth;
    knob(out, pointAt(s, 0.06f) + f.v * (ahead * 0.55f), Vec3(0.05f, 0.018f, 0.018f) * scale, hips);
}

void neck(MeshWriter& out, const RigLayout& rig, int bone) {
    const RigSegment& s = *rig.bones[bone].segment;
    const float r = std::min(s.radiusStart, s.radiusEnd);
    for (int i = 0; i < 4; ++i) {
        // Gives shares 0.15, 0.4, 0.65 and 0.9.
        const float t = 0.15f + 0.25f * static_cast<float>(i);
        knob(out, pointAt(s, t) - plat::kForward * (r * 0.3f), Vec3(r * 0.42f, r * 0.22f, r * 0.38f), bone);
    }
}

// The skull is the head's own form, a little smaller; its sockets, nose and mouth are dark.
void skull(MeshWriter& out, MeshWriter& hollows, const RigLayout& rig, int bone) {
    // Written before the eye check, so a rig lacking either eye still gets a skull, without
    // hollows.
    writeSegment(out, rig, bone, 0.97f);
    const int left = rig.find("LeftEye"), right = rig.find("RightEye");
    if (left < 0 || right < 0) return;
    const Vec3 l = rig.bones[left].position, r = rig.bones[right].position;
    // The distance between the eyes is the unit for the hollows, so they follow the size of the
    // face. They are bound to the head bone and stay put when an eye turns.
    const float gap = plat::length(l - r);
    for (const Vec3& eye : {l, r})
        knob(hollows, eye + plat::kForward * (gap * 0.13f), Vec3(gap * 0.3f, gap * 0.26f, gap * 0.2f), bone);
    const Vec3 mid = (l + r) * 0.5f;
    knob(hollows, mid + Vec3(0.0f, -gap * 0.45f, gap * 0.1f), Vec3(gap * 0.12f, gap * 0.2f, gap * 0.15f), bone);
    knob(hollows, mid + Vec3(0.0f, -gap * 1.05f, -gap * 0.02f), Vec3(gap * 0.42f, gap * 0.06f, gap * 0.22f), bone);
}

}  // namespace

void writeSkeleton(MeshWriter& bones, MeshWriter& hollows, const RigLayout& rig) {
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        if (!b.segment) continue;
        const int bone = static_cast<int>(i);
        // The root is tested first, so it becomes the trunk whatever its group says.
        if (b.parent < 0) trunk(bones, rig, bone);
        else if (b.group == "head") skull(bones, hollows, rig, bone);
        else if (b.group == "neck") neck(bones, rig, bone);
        else limb(bones, rig, bone);
    }
}

RigLayout skeletalLayout(const RigLayout& rig) {
    RigLayout out = rig;
    for (RigBone& b : out.bones) {
        b.ball = 0.0f;
        b.blobs.clear();
        // Between the pelvis and the ribs there is only the spine.
        if (b.parent < 0 && b.segment) {
            for (ProfileKey& k : b.segment->profile) {
                // Keys at exactly 0.26 and 0.56 or beyond keep their size, so the waist narrows
                // between an unchanged pelvis and rib cage.
                if (k.t <= 0.26f || k.t >= 0.56f) continue;
                k.width *= 0.35f;
                k.front *= 0.35f;
            }
        }
        if (!b.segment || b.parent < 0 || b.group == "head") continue;
        const float thin = b.finger ? 0.6f : 0.45f;
        // The floor keeps thin parts pickable: a finger radius of 0.008 would shrink to 0.0048 and
        // is held at 0.006, while a limb of 0.04 becomes 0.018.
        b.segment->radiusStart = std::max(b.segment->radiusStart * thin, 0.006f);
        b.segment->radiusEnd = std::max(b.segment->radiusEnd * thin, 0.006f);
    }
    return out;
}

}  // namespace content
