/*
 * Turns the JSON text of a clip file into an animation set for one rig. buildClipSet parses the
 * text, readClip turns an entry into a Clip of time-ordered key poses, and buildState samples a
 * Curve through those keys, solves the ground height at each sample and writes the bone and root
 * tracks. The ClipRig steering this comes from humanClipRig or animalClipRig, and its bones must
 * stand parents first. KeyPose::euler is indexed like ClipRig::bones, so a Clip fits just the rig
 * it was read with. One rejected clip or key gives up the whole set.
 */
#include "content/anim_clips.h"

#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace content {
namespace {

using Json = nlohmann::json;

// Bones this close to the floor at rest are feet (their rest height is how far they stay above it).
constexpr float kFootBand = 0.16f;

// A bone that a key leaves out has zero angles here, which is its rest. The second component of
// shift is the root's z, not its y.
struct KeyPose {
    float t = 0.0f;
    float lift = 0.0f;
    plat::Vec2 shift{0.0f};
    std::vector<plat::Vec3> euler;  // per rig bone
};

// readClip lets a Clip out only with at least one key, a length above zero and key times rising
// within 0..length. Curve divides by the key count and relies on all three.
struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    bool ground = true;
    std::vector<KeyPose> keys;
};

// Returns false so that a bool reader can log and leave in one statement.
bool fail(const std::string& source, const std::string& why) {
    plat::log::error("Content", "animation clips " + source + ": " + why);
    return false;
}

std::optional<plat::Vec3> vec3Of(const Json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    for (const Json& v : j)
        if (!v.is_number()) return std::nullopt;
    return plat::Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Tries the left tag first and the right one only if the left is absent, so a name is swapped
// once: with "Left" and "Right", "LeftArm" gives "RightArm". A name with neither tag comes back
// unchanged, which makes a middle bone its own twin.
std::string swapSides(const std::string& name, const ClipRig& rig) {
    const auto swapOne = [&](const std::string& from, const std::string& to) -> std::optional<std::string> {
        const std::size_t at = name.find(from);
        // An empty tag would be found at position 0 of any name and put the other tag in front of
        // it.
        if (from.empty() || at == std::string::npos) return std::nullopt;
        return name.substr(0, at) + to + name.substr(at + from.size());
    };
    if (auto s = swapOne(rig.leftTag, rig.rightTag)) return *s;
    if (auto s = swapOne(rig.rightTag, rig.leftTag)) return *s;
    return name;
}

bool readKey(const ClipRig& rig, const Json& j, KeyPose& key, const std::string& where) {
    if (!j.is_object() || !j.value("t", Json()).is_number()) return fail(where, "a key without its time");
    key.t = j["t"].get<float>();
    key.lift = j.value("lift", 0.0f);
    // Anything but a pair leaves the shift at zero without rejecting the key.
    if (const Json shift = j.value("shift", Json()); shift.is_array() && shift.size() == 2)
        key.shift = {shift[0].get<float>(), shift[1].get<float>()};
    // Sized to the whole rig before the angles are read, because sample and mirroredHalf index
    // this list by rig bone.
    key.euler.assign(rig.bones.size(), plat::Vec3(0.0f));
    const Json rot = j.value("rot", Json::object());
    if (!rot.is_object()) return fail(where, "\"rot\" is not an object");
    for (const auto& [bone, value] : rot.items()) {
        const int index = rig.find(bone);
        const std::optional<plat::Vec3> e = vec3Of(value);
        if (index < 0) return fail(where, "no bone " + bone);
        if (!e) return fail(where, bone + " needs three angles");
        key.euler[static_cast<std::size_t>(index)] = *e;
    }
    return true;
}

// The other half of a one-step cycle: the same keys half a length later with the sides swapped.
std::vector<KeyPose> mirroredHalf(const ClipRig& rig, const std::vector<KeyPose>& keys, float half) {
    std::vector<KeyPose> out;
    for (const KeyPose& k : keys) {
        KeyPose m = k;
        // With a length of 1 and keys at 0 and 0.25, the copies stand at 0.5 and 0.75.
        m.t = k.t + half;
        (rig.acrossAxis == 0 ? m.shift.x : m.shift.y) *= -1.0f;
        for (std::size_t i = 0; i < rig.bones.size(); ++i) {
            const int other = rig.find(swapSides(rig.bones[i].name, rig));
            // A reflection across the body keeps turns about the axis across it and reverses the others.
            plat::Vec3 e = -k.euler[i];
            // Undoes the negation for the one axis across the body: angles (10, 20, 30) with
            // acrossAxis 0 become (10, -20, -30).
            e[rig.acrossAxis] = -e[rig.acrossAxis];
            // The turn goes to the twin bone; if the rig has no bone of the swapped name, it stays
            // on the bone itself.
            m.euler[static_cast<std::size_t>(other < 0 ? static_cast<int>(i) : other)] = e;
        }
        out.push_back(m);
    }
    return out;
}

std::optional<Clip> readClip(const ClipRig& rig, const Json& j, const std::string& source) {
    Clip clip;
    clip.name = j.value("name", std::string());
    const std::string where = source + " " + clip.name;
    clip.length = j.value("length", 0.0f);
    clip.loop = j.value("loop", true);
    clip.ground = j.value("ground", true);
    const Json keys = j.value("keys", Json());
    if (clip.name.empty() || clip.length <= 0.0f || !keys.is_array() || keys.empty()) {
        fail(where, "a clip needs a name, a length and keys");
        return std::nullopt;
    }
    for (const Json& k : keys) {
        KeyPose key;
        if (!readKey(rig, k, key, where)) return std::nullopt;
        clip.keys.push_back(std::move(key));
    }
    // Added before the order check, so that the check also covers the mirrored keys.
    if (j.value("mirrorHalf", false)) {
        std::vector<KeyPose> second = mirroredHalf(rig, clip.keys, clip.length * 0.5f);
        clip.keys.insert(clip.keys.end(), second.begin(), second.end());
    }
    // Equal times pass. A mirrorHalf clip with a key beyond its half fails here: length 1 and keys
    // 0 and 0.6 give 0, 0.6, 0.5, 1.1.
    const bool ordered = std::is_sorted(clip.keys.begin(), clip.keys.end(), [](const KeyPose& a, const KeyPose& b) { return a.t < b.t; });
    if (!ordered || clip.keys.front().t < 0.0f || clip.keys.back().t > clip.length) {
        fail(where, "keys must be in time order within the clip's length");
        return std::nullopt;
    }
    return clip;
}

// The curve through the keys at time t: Catmull-Rom between the two keys around t, the loop wrapping
// round (its first key comes again at the length), a one-shot clip holding its ends.
struct Curve {
    // Held by reference, so the clip must outlive the curve.
    const Clip& clip;

    // Takes indices beyond both ends, since sample asks for a neighbour on either side of the
    // current pair.
    KeyPose at(int i) const {
        const int n = static_cast<int>(clip.keys.size());
        if (!clip.loop) return clip.keys[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
        // Division rounding down, also for negative i. With 4 keys, i = -1 gives wraps -1 and key
        // 3, and i = 5 gives wraps 1 and key 1; plain i / n would give 0 for -1 and index out of
        // the list.
        const int wraps = (i >= 0 ? i / n : (i - n + 1) / n);
        KeyPose k = clip.keys[static_cast<std::size_t>(i - wraps * n)];
        // Moves the key by whole lengths, so times keep rising across the seam and the span in
        // sample stays right.
        k.t += static_cast<float>(wraps) * clip.length;
        return k;
    }

    // Gives p1 at u = 0 and p2 at u = 1, so the curve passes through the keys; p0 and p3 shape
    // only the slopes. Uneven key spacing is not weighed.
    template <class T>
    static T spline(const T& p0, const T& p1, const T& p2, const T& p3, float u) {
        const float u2 = u * u, u3 = u2 * u;
        return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                       (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
    }

    KeyPose sample(float t) const {
        const int n = static_cast<int>(clip.keys.size());
        // Stays -1 when t lies before the first key. A loop then starts from its last key one
        // length earlier: keys at 0.2 and 0.6, length 1 and t = 0.1 use the pair -0.4 and 0.2.
        int i = -1;  // the last key at or before t
        while (i + 1 < n && at(i + 1).t <= t) ++i;
        if (!clip.loop && (i < 0 || i >= n - 1)) return at(std::clamp(i, 0, n - 1));
        const KeyPose k0 = at(i - 1), k1 = at(i), k2 = at(i + 1), k3 = at(i + 2);
        const float span = k2.t - k1.t;
        // The span is zero when a loop has keys at both 0 and its length and t is the length; the
        // authored last key is then used as it is.
        const float u = span > 0.0f ? (t - k1.t) / span : 0.0f;
        KeyPose out = k1;
        out.t = t;
        out.lift = spline(k0.lift, k1.lift, k2.lift, k3.lift, u);
        out.shift = spline(k0.shift, k1.shift, k2.shift, k3.shift, u);
        // Angles blend as plain numbers, without taking the short way round: keys at 350 and 10
        // degrees pass through 180.
        for (std::size_t b = 0; b < out.euler.size(); ++b)
            out.euler[b] = spline(k0.euler[b], k1.euler[b], k2.euler[b], k3.euler[b], u);
        return out;
    }
};

// How far the root must rise (negative: sink) for the lowest foot to touch the floor.
float groundOffset(const ClipRig& rig, const std::vector<plat::Quat>& turns) {
    // Filled in bone order, so a parent's matrix must be ready before its child asks for it.
    std::vector<plat::Mat4> world(rig.bones.size());
    float lowest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const ClipRig::Bone& b = rig.bones[i];
        const plat::Vec3 parentRest = b.parent < 0 ? plat::Vec3(0.0f) : rig.bones[static_cast<std::size_t>(b.parent)].rest;
        const plat::Mat4 parent = b.parent < 0 ? plat::Mat4(1.0f) : world[static_cast<std::size_t>(b.parent)];
        world[i] = parent * glm::translate(plat::Mat4(1.0f), b.rest - parentRest) * glm::mat4_cast(turns[i]);
        // Compares the turned contact with its own rest height, not with zero. A point resting at
        // 0.08 that ends at 0.03 counts as -0.05, and the root must rise by 0.05.
        for (const plat::Vec3& c : b.contacts) lowest = std::min(lowest, (world[i] * plat::Vec4(c - b.rest, 1.0f)).y - c.y);
    }
    // A rig without contacts is left at its rest height.
    return lowest == std::numeric_limits<float>::max() ? 0.0f : -lowest;
}

plat::AnimState buildState(const ClipRig& rig, const Clip& clip) {
    const Curve curve{clip};
    // One more sample than intervals: a length of 1 gives 31 samples, 1/30 apart. At least two are
    // needed, as the time below divides by samples - 1.
    const int samples = std::max(2, static_cast<int>(std::ceil(clip.length * kSampleRate)) + 1);
    plat::AnimClip out;
    out.length = clip.length;
    std::vector<plat::BoneTrack> turned(rig.bones.size());
    plat::BoneTrack root{rig.rootPath, {}, {}, {}};
    for (int s = 0; s < samples; ++s) {
        // Spread over the length so that the last sample falls on the end, where a loop is back at
        // its first pose.
        const float t = clip.length * static_cast<float>(s) / static_cast<float>(samples - 1);
        const KeyPose pose = curve.sample(t);
        std::vector<plat::Quat> turns(rig.bones.size());
        for (std::size_t b = 0; b < rig.bones.size(); ++b) turns[b] = plat::fromEuler(pose.euler[b]);
        // The offset is measured with the root at rest, so the lift is added afterwards and stays
        // the height above the floor.
        const float rise = (clip.ground ? groundOffset(rig, turns) : 0.0f) + pose.lift;
        root.positions.push_back({t, rig.rootRest + plat::Vec3(pose.shift.x, rise, pose.shift.y)});
        for (std::size_t b = 0; b < rig.bones.size(); ++b)
            if (rig.bones[b].animated) turned[b].rotations.push_back({t, turns[b]});
    }
    for (std::size_t b = 0; b < rig.bones.size(); ++b) {
        const ClipRig::Bone& bone = rig.bones[b];
        if (!bone.animated) continue;
        turned[b].path = bone.path;
        out.tracks.push_back(std::move(turned[b]));
        // Two identity keys hold the pose joint still for the whole clip, so a turn set on it does
        // not add to the clip's.
        if (!bone.restingPath.empty())
            out.tracks.push_back({bone.restingPath, {}, {{0.0f, plat::identityQuat()}, {clip.length, plat::identityQuat()}}, {}});
    }
    out.tracks.push_back(std::move(root));
    return {clip.name, std::move(out), clip.loop};
}

// Reads both lists by the same index, so the rig must come from this layout, in its order.
void markFeet(ClipRig& rig, const RigLayout& layout) {
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        ClipRig::Bone& b = rig.bones[i];
        if (!b.animated || b.rest.y >= kFootBand) continue;
        b.contacts.push_back(b.rest);
        // With both segment ends as contacts, a tipped foot is held up by whichever end is lower.
        if (const std::optional<RigSegment>& segment = layout.bones[i].segment) {
            b.contacts.push_back(segment->start);
            b.contacts.push_back(segment->end);
        }
    }
}

}  // namespace

int ClipRig::find(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

ClipRig humanClipRig(const RigLayout& layout) {
    ClipRig rig;
    rig.leftTag = "Left";
    rig.rightTag = "Right";
    std::vector<bool> finger;
    for (const RigBone& b : layout.bones) {
        ClipRig::Bone bone;
        bone.name = b.name;
        bone.parent = b.parent;
        bone.rest = b.position;
        // Uses the parent's finished path, so a parent must precede its children in the layout.
        const std::string parentPath = b.parent < 0 ? std::string() : rig.bones[static_cast<std::size_t>(b.parent)].path + "/";
        bone.restingPath = b.hasPoseJoint ? parentPath + "Rot_" + b.name : std::string();
        // A bone A with a pose joint is reached as "Rot_A/A", and its child B as
        // "Rot_A/A/Rot_B/B".
        bone.path = b.hasPoseJoint ? bone.restingPath + "/" + b.name : parentPath + b.name;
        // Passed down from the parent, so whatever hangs below a finger is left out of the clips
        // too.
        finger.push_back(b.finger || (b.parent >= 0 && finger[static_cast<std::size_t>(b.parent)]));
        bone.animated = b.hasPoseJoint && !finger.back();
        rig.bones.push_back(std::move(bone));
    }
    if (!layout.bones.empty()) {
        // The root is moved through its pose joint, while the bone below it takes the turns.
        rig.rootPath = rig.bones.front().restingPath;
        rig.rootRest = layout.bones.front().position;
    }
    markFeet(rig, layout);
    return rig;
}

ClipRig animalClipRig(const RigLayout& layout, const std::string& leftTag, const std::string& rightTag) {
    ClipRig rig;
    rig.leftTag = leftTag;
    rig.rightTag = rightTag;
    // The layout faces +X, so the two sides lie along z, and mirrored keys must keep turns about
    // z.
    rig.acrossAxis = 2;
    for (const RigBone& b : layout.bones) {
        ClipRig::Bone bone;
        bone.name = b.name;
        bone.parent = b.parent;
        bone.rest = b.position;
        bone.path = (b.parent < 0 ? std::string("RootHip") : rig.bones[static_cast<std::size_t>(b.parent)].path) + "/" + b.name;
        rig.bones.push_back(std::move(bone));
    }
    if (!layout.bones.empty()) {
        rig.rootPath = rig.bones.front().path;
        rig.rootRest = layout.bones.front().position;
    }
    markFeet(rig, layout);
    return rig;
}

plat::Asset<plat::AnimSet> buildClipSet(const ClipRig& rig, std::string_view fileText, const std::string& source) {
    // With exceptions off, bad syntax gives a discarded value, which is no object and ends in the
    // "not a clip file" branch.
    const Json file = Json::parse(fileText, nullptr, false);
    const Json clips = file.is_object() ? file.value("clips", Json()) : Json();
    if (!clips.is_array()) {
        fail(source, "not a clip file");
        return nullptr;
    }
    auto set = std::make_shared<plat::AnimSet>();
    for (const Json& j : clips) {
        const std::optional<Clip> clip = readClip(rig, j, source);
        // readClip has already logged the reason, so nothing is added here.
        if (!clip) return nullptr;
        set->states.push_back(buildState(rig, *clip));
    }
    if (std::optional<std::string> why = set->problem()) {
        fail(source, *why);
        return nullptr;
    }
    return set;
}

}  // namespace content
