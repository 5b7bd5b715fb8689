#include "content/mannequin_mesh.h"

#include <cmath>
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

    plat::BoneWeights at(float t) const {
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
};

SegmentSkin skinOf(const RigLayout& rig, int bone) {
    const RigBone& b = rig.bones[bone];
    SegmentSkin skin;
    skin.own = bone;
    if (b.parent >= 0 && plat::sameVector(b.segment->start, b.position)) skin.parent = distalBone(rig, b.parent);
    skin.twist = twistChild(rig, bone);
    if (skin.twist >= 0) skin.twistFrom = rig.bones[skin.twist].twistFrom;
    return skin;
}

void writeCapsule(MeshWriter& out, const RigSegment& s, float inflate, const SegmentSkin& skin, int around,
                  int along, int capRings) {
    const Frame f = frameAlong(s.start, s.end);
    const float len = plat::length(s.end - s.start);
    const float r0 = s.radiusStart * inflate;
    const float r1 = s.radiusEnd * inflate;
    auto ring = [&](const Vec3& centre, float radius, float v) {
        std::uint32_t start = 0;
        for (int k = 0; k < around; ++k) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(around);
            const Vec3 p = centre + f.u * (std::cos(a) * radius) + f.v * (std::sin(a) * radius * s.depth);
            const float t = len > 1e-6f ? plat::dot(p - s.start, f.axis) / len : 0.0f;
            const std::uint32_t id =
                out.vertex(p, centre, skin.at(t), {static_cast<float>(k) / static_cast<float>(around), v});
            if (k == 0) start = id;
        }
        return start;
    };
    auto pole = [&](const Vec3& p, const Vec3& centre, float t, float v) {
        return out.vertex(p, centre, skin.at(t), {0.5f, v});
    };

    const Vec3 startPole = s.start - f.axis * (r0 * s.capStart);
    const std::uint32_t first = pole(startPole, s.start, -1.0f, 0.0f);
    std::uint32_t previous = 0;
    bool hasPrevious = false;
    auto addRing = [&](const Vec3& centre, float radius, float v) {
        const std::uint32_t r = ring(centre, radius, v);
        if (hasPrevious) out.band(previous, r, around); else out.fan(first, r, around);
        previous = r;
        hasPrevious = true;
    };
    const float halfPi = std::numbers::pi_v<float> * 0.5f;
    for (int i = 1; i < capRings; ++i) {
        const float phi = halfPi * static_cast<float>(i) / static_cast<float>(capRings);
        addRing(s.start - f.axis * (std::cos(phi) * r0 * s.capStart), std::sin(phi) * r0, 0.0f);
    }
    for (int j = 0; j <= along; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(along);
        addRing(s.start + f.axis * (len * t), r0 + (r1 - r0) * t, t);
    }
    for (int i = capRings - 1; i >= 1; --i) {
        const float phi = halfPi * static_cast<float>(i) / static_cast<float>(capRings);
        addRing(s.end + f.axis * (std::cos(phi) * r1 * s.capEnd), std::sin(phi) * r1, 1.0f);
    }
    const Vec3 endPole = s.end + f.axis * (r1 * s.capEnd);
    const std::uint32_t last = pole(endPole, s.end, 2.0f, 1.0f);
    out.fan(last, previous, around);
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

void writeSegment(MeshWriter& out, const RigLayout& rig, int bone, float inflate) {
    const RigBone& b = rig.bones[bone];
    const MeshDetail& d = rig.detail;
    if (b.finger) writeCapsule(out, *b.segment, inflate, skinOf(rig, bone), d.fingerAround, d.fingerAlong, d.fingerCapRings);
    else writeCapsule(out, *b.segment, inflate, skinOf(rig, bone), d.around, d.along, d.capRings);
}

void writeBoneBall(MeshWriter& out, const RigLayout& rig, int bone, float inflate) {
    const RigBone& b = rig.bones[bone];
    writeBall(out, b.position, b.ball * inflate, bone, rig.detail.ballAround, rig.detail.ballRings);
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
    std::vector<int> highlightOf(rig.bones.size(), -1);
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const int owner = highlightOwner(rig, static_cast<int>(i));
        const RigBone& b = rig.bones[i];
        if (owner < 0 || (!b.segment && b.ball <= 0.0f)) continue;
        if (highlightOf[owner] < 0) {
            highlightOf[owner] = static_cast<int>(out.highlights.size());
            out.highlights.push_back({owner, emptySkinnedMesh(rig)});
        }
    }
    std::vector<MeshWriter> highlightWriters;
    highlightWriters.reserve(out.highlights.size());
    for (HighlightMesh& h : out.highlights) highlightWriters.emplace_back(*h.mesh);

    const float inflate = rig.detail.highlightInflate;
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        const int bone = static_cast<int>(i);
        const int owner = highlightOwner(rig, bone);
        MeshWriter* pick = owner >= 0 && highlightOf[owner] >= 0 ? &highlightWriters[highlightOf[owner]] : nullptr;
        if (b.segment) {
            writeSegment(suitGroups.count(b.group) ? suit : body, rig, bone, 1.0f);
            if (pick) writeSegment(*pick, rig, bone, inflate);
        }
        if (b.ball > 0.0f) {
            writeBoneBall(joints, rig, bone, 1.0f);
            if (pick) writeBoneBall(*pick, rig, bone, inflate);
        }
    }
    out.body->recalculateNormals();
    out.suit->recalculateNormals();
    out.joints->recalculateNormals();
    for (HighlightMesh& h : out.highlights) h.mesh->recalculateNormals();
    return out;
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
    }
}

}  // namespace content
