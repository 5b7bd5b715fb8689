#include "content/mannequin_mesh.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <numbers>

namespace content {
namespace {

using plat::Vec3;

// Up to two bones per vertex is all a mannequin needs; the rest of the four slots stays zero.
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

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Collects triangles, turning each one so that it faces away from its vertices' ring centres.
class MeshWriter {
public:
    explicit MeshWriter(plat::Mesh& mesh) : mesh_(mesh) {}

    std::uint32_t vertex(const Vec3& p, const Vec3& centre, const plat::BoneWeights& w, plat::Vec2 uv) {
        mesh_.positions.push_back(p);
        mesh_.uvs.push_back(uv);
        mesh_.skin.push_back(w);
        centres_.push_back(centre);
        return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
    }

    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3& pa = mesh_.positions[a];
        const Vec3& pb = mesh_.positions[b];
        const Vec3& pc = mesh_.positions[c];
        const Vec3 outward = (pa + pb + pc) / 3.0f - (centres_[a] + centres_[b] + centres_[c]) / 3.0f;
        if (plat::dot(plat::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    // Quads between two rings of equal size, and fans to a pole.
    void band(std::uint32_t ringA, std::uint32_t ringB, int n) {
        for (int k = 0; k < n; ++k) {
            const std::uint32_t k1 = static_cast<std::uint32_t>((k + 1) % n);
            triangle(ringA + k, ringB + k, ringB + k1);
            triangle(ringA + k, ringB + k1, ringA + k1);
        }
    }
    void fan(std::uint32_t pole, std::uint32_t ring, int n) {
        for (int k = 0; k < n; ++k) triangle(pole, ring + k, ring + static_cast<std::uint32_t>((k + 1) % n));
    }

private:
    plat::Mesh& mesh_;
    std::vector<Vec3> centres_;
};

struct Frame {
    Vec3 axis;
    Vec3 u;
    Vec3 v;  // the depth direction: forward where it can be, else up
};

Frame frameAlong(const Vec3& start, const Vec3& end) {
    Frame f;
    const Vec3 d = end - start;
    f.axis = plat::length(d) > 1e-6f ? plat::normalize(d) : plat::kUp;
    Vec3 v = plat::kForward - f.axis * plat::dot(plat::kForward, f.axis);
    if (plat::length(v) < 0.3f) v = plat::kUp - f.axis * plat::dot(plat::kUp, f.axis);
    f.v = plat::normalize(v);
    f.u = plat::normalize(plat::cross(f.v, f.axis));
    return f;
}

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

struct SegmentSkin {
    int own = 0;
    int parent = -1;  // blended in near the start when the segment starts at the bone
    int twist = -1;
    float twistFrom = 1.0f;
    // Chain bones by the share of the segment where they take over, and the half width of the blend.
    std::vector<std::pair<float, int>> chain;
    float chainBlend = 0.1f;

    plat::BoneWeights at(float t) const {
        if (!chain.empty()) return alongChain(t);
        if (twist >= 0 && t > twistFrom) {
            const float s = smoothstep(twistFrom, 1.0f, t);
            return blend(own, 1.0f - s, twist, s);
        }
        if (parent >= 0 && t < 0.2f) {
            const float p = 0.5f * (1.0f - smoothstep(0.0f, 0.2f, std::max(t, 0.0f)));
            return blend(own, 1.0f - p, parent, p);
        }
        return blend(own, 1.0f, -1, 0.0f);
    }

    // Each chain bone takes over from the one before it around the share where it sits.
    plat::BoneWeights alongChain(float t) const {
        int below = own;
        for (const auto& [from, bone] : chain) {
            if (t < from - chainBlend) break;
            if (t < from + chainBlend) {
                const float s = smoothstep(from - chainBlend, from + chainBlend, t);
                return blend(below, 1.0f - s, bone, s);
            }
            below = bone;
        }
        return blend(below, 1.0f, -1, 0.0f);
    }
};

SegmentSkin skinOf(const RigLayout& rig, int bone) {
    const RigBone& b = rig.bones[bone];
    SegmentSkin skin;
    skin.own = bone;
    if (b.parent >= 0 && plat::sameVector(b.segment->start, b.position)) skin.parent = distalBone(rig, b.parent);
    skin.twist = twistChild(rig, bone);
    if (skin.twist >= 0) skin.twistFrom = rig.bones[skin.twist].twistFrom;
    const Vec3 axis = b.segment->end - b.segment->start;
    const float length2 = std::max(plat::dot(axis, axis), 1e-8f);
    for (int c : b.segment->chain)
        skin.chain.emplace_back(plat::dot(rig.bones[c].position - b.segment->start, axis) / length2, c);
    skin.chainBlend = 0.035f / std::sqrt(length2);
    return skin;
}

ProfileKey mixKeys(const ProfileKey& a, const ProfileKey& b, float s) {
    return {a.t + (b.t - a.t) * s, a.width + (b.width - a.width) * s, a.front + (b.front - a.front) * s,
            a.back + (b.back - a.back) * s, a.square + (b.square - a.square) * s};
}

// The outline at share t: smooth through the keys (Catmull-Rom), held past the first and last.
ProfileKey outlineAt(const std::vector<ProfileKey>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().t) return keys.front();
    if (t >= keys.back().t) return keys.back();
    std::size_t i = 0;
    while (i + 2 < keys.size() && t > keys[i + 1].t) ++i;
    const ProfileKey& p1 = keys[i];
    const ProfileKey& p2 = keys[i + 1];
    const ProfileKey& p0 = i > 0 ? keys[i - 1] : p1;
    const ProfileKey& p3 = i + 2 < keys.size() ? keys[i + 2] : p2;
    const float u = (t - p1.t) / (p2.t - p1.t);
    auto spline = [u](float a, float b, float c, float d) {
        return 0.5f * (2.0f * b + (c - a) * u + (2.0f * a - 5.0f * b + 4.0f * c - d) * u * u +
                       (3.0f * b - a - 3.0f * c + d) * u * u * u);
    };
    ProfileKey k;
    k.t = t;
    k.width = std::max(spline(p0.width, p1.width, p2.width, p3.width), 0.05f);
    k.front = std::max(spline(p0.front, p1.front, p2.front, p3.front), 0.05f);
    k.back = std::max(spline(p0.back, p1.back, p2.back, p3.back), 0.05f);
    k.square = mixKeys(p1, p2, u).square;
    return k;
}

// A point of the outline at angle a, before the radius: x across, y in depth.
plat::Vec2 outlinePoint(const ProfileKey& k, float a) {
    const float c = std::cos(a), s = std::sin(a);
    const float e = 2.0f / k.square;
    const float x = std::copysign(std::pow(std::abs(c), e), c) * k.width;
    const float y = std::copysign(std::pow(std::abs(s), e), s) * (s > 0.0f ? k.front : k.back);
    return {x, y};
}

struct LoftDetail {
    int around = 12;
    int along = 5;
    int capRings = 2;
};

// The segment from share `from` to share `to` (caps only at the segment's own ends), drawn with its
// outline; the whole segment is 0..1.
void writeLoft(MeshWriter& out, const RigSegment& s, float inflate, const SegmentSkin& skin, const LoftDetail& d,
               float from = 0.0f, float to = 1.0f) {
    const Frame f = frameAlong(s.start, s.end);
    const float len = plat::length(s.end - s.start);
    const int around = d.around;
    auto radiusAt = [&](float t) { return (s.radiusStart + (s.radiusEnd - s.radiusStart) * std::clamp(t, 0.0f, 1.0f)) * inflate; };
    auto ring = [&](const Vec3& centre, float t, float shrink, float v) {
        const ProfileKey k = outlineAt(s.profile, t);
        const float r = radiusAt(t) * shrink;
        std::uint32_t first = 0;
        for (int i = 0; i < around; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(around);
            const plat::Vec2 q = outlinePoint(k, a);
            const Vec3 p = centre + f.u * (q.x * r) + f.v * (q.y * r * s.depth);
            const float tv = len > 1e-6f ? plat::dot(p - s.start, f.axis) / len : 0.0f;
            const std::uint32_t id = out.vertex(p, centre, skin.at(tv), {static_cast<float>(i) / around, v});
            if (i == 0) first = id;
        }
        return first;
    };
    std::uint32_t previous = 0;
    bool hasPrevious = false;
    auto addRing = [&](const Vec3& centre, float t, float shrink, float v) {
        const std::uint32_t r = ring(centre, t, shrink, v);
        if (hasPrevious) out.band(previous, r, around);
        previous = r;
        hasPrevious = true;
    };
    const float halfPi = std::numbers::pi_v<float> * 0.5f;
    const bool capStart = from <= 0.0f, capEnd = to >= 1.0f;
    std::uint32_t startPole = 0;
    if (capStart) {
        const float r0 = radiusAt(0.0f);
        startPole = out.vertex(s.start - f.axis * (r0 * s.capStart), s.start, skin.at(-1.0f), {0.5f, 0.0f});
        for (int i = 1; i < d.capRings; ++i) {
            const float phi = halfPi * static_cast<float>(i) / static_cast<float>(d.capRings);
            addRing(s.start - f.axis * (std::cos(phi) * r0 * s.capStart), 0.0f, std::sin(phi), 0.0f);
            if (i == 1) out.fan(startPole, previous, around);
        }
    }
    const int steps = std::max(1, static_cast<int>(std::ceil(static_cast<float>(d.along) * (to - from) - 1e-3f)));
    for (int j = 0; j <= steps; ++j) {
        const float t = from + (to - from) * static_cast<float>(j) / static_cast<float>(steps);
        const bool firstRing = !hasPrevious;
        addRing(s.start + f.axis * (len * t), t, 1.0f, t);
        if (firstRing && capStart) out.fan(startPole, previous, around);
    }
    if (capEnd) {
        const float r1 = radiusAt(1.0f);
        for (int i = d.capRings - 1; i >= 1; --i) {
            const float phi = halfPi * static_cast<float>(i) / static_cast<float>(d.capRings);
            addRing(s.end + f.axis * (std::cos(phi) * r1 * s.capEnd), 1.0f, std::sin(phi), 1.0f);
        }
        const std::uint32_t last = out.vertex(s.end + f.axis * (r1 * s.capEnd), s.end, skin.at(2.0f), {0.5f, 1.0f});
        out.fan(last, previous, around);
    }
}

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
    for (const RigBone& b : rig.bones) mesh->bindPoses.push_back(glm::translate(plat::Mat4(1.0f), -b.position));
    return mesh;
}

LoftDetail loftDetail(const RigLayout& rig, int bone) {
    const MeshDetail& d = rig.detail;
    if (rig.bones[bone].finger) return {d.fingerAround, d.fingerAlong, d.fingerCapRings};
    // Long pieces (a trunk in one piece) get a ring every few centimetres.
    const RigSegment& s = *rig.bones[bone].segment;
    const float len = plat::length(s.end - s.start);
    const int along = std::max(d.along, static_cast<int>(std::ceil(len / 0.035f)));
    return {d.around, std::min(along, d.along * 4), d.capRings};
}

void writeSegment(MeshWriter& out, const RigLayout& rig, int bone, float inflate, float from = 0.0f, float to = 1.0f) {
    writeLoft(out, *rig.bones[bone].segment, inflate, skinOf(rig, bone), loftDetail(rig, bone), from, to);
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

// The shares of a chained segment each of its bones' highlight parts covers, overlapping a little.
std::vector<std::tuple<int, float, float>> chainShares(const RigLayout& rig, int bone) {
    const SegmentSkin skin = skinOf(rig, bone);
    std::vector<std::tuple<int, float, float>> out;
    float from = 0.0f;
    int owner = bone;
    for (const auto& [t, next] : skin.chain) {
        out.emplace_back(owner, from, std::min(t + skin.chainBlend, 1.0f));
        from = std::max(t - skin.chainBlend, 0.0f);
        owner = next;
    }
    out.emplace_back(owner, from, 1.0f);
    return out;
}

}  // namespace

int highlightOwner(const RigLayout& rig, int bone) {
    while (bone >= 0) {
        const RigBone& b = rig.bones[bone];
        if (b.hasPoseJoint && !b.finger && b.twistFrom < 0.0f) return bone;
        bone = b.parent;
    }
    return -1;
}

MannequinMeshes buildMannequinMeshes(const RigLayout& rig, const std::set<std::string>& suitGroups) {
    MannequinMeshes out;
    out.body = emptySkinnedMesh(rig);
    out.suit = emptySkinnedMesh(rig);
    out.joints = emptySkinnedMesh(rig);
    MeshWriter body(*out.body);
    MeshWriter suit(*out.suit);
    MeshWriter joints(*out.joints);
    std::vector<bool> drawn(rig.bones.size(), false);
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        if (b.segment || b.ball > 0.0f || !b.blobs.empty()) drawn[i] = true;
        if (b.segment)
            for (int c : b.segment->chain) drawn[c] = true;
    }
    std::vector<int> highlightOf(rig.bones.size(), -1);
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const int owner = highlightOwner(rig, static_cast<int>(i));
        if (owner < 0 || !drawn[i]) continue;
        if (highlightOf[owner] < 0) {
            highlightOf[owner] = static_cast<int>(out.highlights.size());
            out.highlights.push_back({owner, emptySkinnedMesh(rig)});
        }
    }
    std::vector<MeshWriter> highlightWriters;
    highlightWriters.reserve(out.highlights.size());
    for (HighlightMesh& h : out.highlights) highlightWriters.emplace_back(*h.mesh);
    auto pickOf = [&](int bone) -> MeshWriter* {
        const int owner = highlightOwner(rig, bone);
        return owner >= 0 && highlightOf[owner] >= 0 ? &highlightWriters[highlightOf[owner]] : nullptr;
    };

    const float inflate = rig.detail.highlightInflate;
    const MeshDetail& d = rig.detail;
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        const int bone = static_cast<int>(i);
        MeshWriter& surface = suitGroups.count(b.group) ? suit : body;
        if (b.segment) {
            writeSegment(surface, rig, bone, 1.0f);
            for (const auto& [owner, from, to] : chainShares(rig, bone))
                if (MeshWriter* pick = pickOf(owner)) writeSegment(*pick, rig, bone, inflate, from, to);
        }
        for (const RigBlob& blob : b.blobs) {
            writeBlob(surface, blob, bone, 1.0f, d.blobAround, d.blobRings);
            if (MeshWriter* pick = pickOf(bone)) writeBlob(*pick, blob, bone, inflate, d.blobAround, d.blobRings);
        }
        if (b.ball > 0.0f) {
            writeBoneBall(joints, rig, bone, 1.0f);
            if (MeshWriter* pick = pickOf(bone)) writeBoneBall(*pick, rig, bone, inflate);
        }
    }
    out.body->recalculateNormals();
    out.suit->recalculateNormals();
    out.joints->recalculateNormals();
    for (HighlightMesh& h : out.highlights) h.mesh->recalculateNormals();
    return out;
}

plat::Asset<plat::Mesh> segmentShell(const RigLayout& rig, int bone, float inflate, float from) {
    auto mesh = plat::Mesh::create();
    if (bone < 0 || !rig.bones[bone].segment) return mesh;
    MeshWriter out(*mesh);
    LoftDetail d = loftDetail(rig, bone);
    d.along *= 2;
    writeLoft(out, *rig.bones[bone].segment, inflate, skinOf(rig, bone), d, from, 1.0f);
    for (Vec3& p : mesh->positions) p -= rig.bones[bone].position;
    mesh->skin.clear();
    mesh->recalculateNormals();
    return mesh;
}

void appendSegmentSurface(plat::Mesh& mesh, const RigLayout& rig, int bone, float inflate) {
    if (bone < 0) return;
    MeshWriter out(mesh);
    const RigBone& b = rig.bones[bone];
    if (b.segment) writeSegment(out, rig, bone, inflate);
    for (const RigBlob& blob : b.blobs) writeBlob(out, blob, bone, inflate, rig.detail.blobAround, rig.detail.blobRings);
}

void liftToGround(RigLayout& rig) {
    const MannequinMeshes meshes = buildMannequinMeshes(rig, {});
    float lowest = meshes.body->bounds().min.y;
    if (!meshes.joints->positions.empty()) lowest = std::min(lowest, meshes.joints->bounds().min.y);
    const Vec3 shift(0.0f, -lowest, 0.0f);
    for (RigBone& b : rig.bones) {
        b.position += shift;
        if (b.segment) {
            b.segment->start += shift;
            b.segment->end += shift;
        }
        for (RigBlob& blob : b.blobs) blob.centre += shift;
    }
}

}  // namespace content
