#include "content/mannequin_mesh.h"

#include "content/loft_mesh.h"
#include "content/skeleton_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

namespace content {
namespace {

using plat::Vec3;
using namespace loft;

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

// One pick mesh per pose joint that owns something drawn.
std::vector<HighlightMesh> emptyHighlights(const RigLayout& rig) {
    std::vector<bool> drawn(rig.bones.size(), false);
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        if (b.segment || b.ball > 0.0f || !b.blobs.empty()) drawn[i] = true;
        if (b.segment)
            for (int c : b.segment->chain) drawn[c] = true;
    }
    std::vector<HighlightMesh> out;
    std::vector<bool> owned(rig.bones.size(), false);
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const int owner = highlightOwner(rig, static_cast<int>(i));
        if (owner < 0 || !drawn[i] || owned[owner]) continue;
        owned[owner] = true;
        out.push_back({owner, emptySkinnedMesh(rig)});
    }
    return out;
}

class HighlightWriters {
public:
    HighlightWriters(const RigLayout& rig, std::vector<HighlightMesh>& meshes) : rig_(rig), of_(rig.bones.size(), -1) {
        writers_.reserve(meshes.size());
        for (HighlightMesh& h : meshes) {
            of_[h.bone] = static_cast<int>(writers_.size());
            writers_.emplace_back(*h.mesh);
            meshes_.push_back(h.mesh.get());
        }
    }
    // The pick mesh that shows a bone; none when no pose joint owns it.
    MeshWriter* of(int bone) {
        const int owner = highlightOwner(rig_, bone);
        return owner >= 0 && of_[owner] >= 0 ? &writers_[of_[owner]] : nullptr;
    }
    plat::Mesh* meshOf(int bone) {
        const int owner = highlightOwner(rig_, bone);
        return owner >= 0 && of_[owner] >= 0 ? meshes_[of_[owner]] : nullptr;
    }

private:
    const RigLayout& rig_;
    std::vector<int> of_;
    std::vector<MeshWriter> writers_;
    std::vector<plat::Mesh*> meshes_;
};

// Where cloth covers the body: the skin there is left out, and so are the joint balls and forms
// under it.
class Covering {
public:
    Covering(const RigLayout& rig, const CostumeLook* look) : rig_(rig), hidden_(rig.bones.size()) {
        if (!look || look->skeleton) return;
        for (const CostumePiece& p : look->pieces) {
            if (!p.hides) continue;
            for (const std::string& name : p.bones) {
                const int bone = rig.find(name);
                if (bone >= 0 && rig.bones[bone].segment) hidden_[bone].emplace_back(p.from, p.to);
            }
        }
        for (auto& spans : hidden_) std::sort(spans.begin(), spans.end());
    }

    // The shares of a bone's segment left bare, each reaching a little under the cloth.
    std::vector<std::pair<float, float>> bare(int bone) const {
        constexpr float kTuck = 0.03f;
        std::vector<std::pair<float, float>> out;
        float cursor = 0.0f;
        auto start = [&] { return cursor > 0.0f ? std::max(cursor - kTuck, 0.0f) : 0.0f; };
        for (const auto& [a, b] : hidden_[bone]) {
            if (a > cursor) out.emplace_back(start(), std::min(a + kTuck, 1.0f));
            cursor = std::max(cursor, b);
        }
        if (cursor < 1.0f) out.emplace_back(start(), 1.0f);
        return out;
    }

    bool hiddenAt(int bone, float t) const {
        for (const auto& [a, b] : hidden_[bone])
            if (t >= a - 0.02f && t <= b + 0.02f) return true;
        return false;
    }

    bool ballHidden(int bone) const {
        const RigBone& b = rig_.bones[bone];
        if (b.segment && hiddenAt(bone, 0.0f)) return true;
        if (b.parent < 0) return false;
        const auto& up = rig_.bones[b.parent].segment;
        return up && plat::sameVector(up->end, b.position) && hiddenAt(b.parent, 1.0f);
    }

    // The segment a form on `bone` sits on (its own, or the trunk's it is chained into), and the share.
    std::pair<int, float> carrier(int bone, const Vec3& at) const {
        int seg = rig_.bones[bone].segment ? bone : -1;
        for (std::size_t i = 0; i < rig_.bones.size() && seg < 0; ++i) {
            const auto& s = rig_.bones[i].segment;
            if (s && std::find(s->chain.begin(), s->chain.end(), bone) != s->chain.end()) seg = static_cast<int>(i);
        }
        if (seg < 0) return {-1, 0.0f};
        const RigSegment& s = *rig_.bones[seg].segment;
        const Vec3 axis = s.end - s.start;
        // A form past the segment's end (the toes past the toe base) is under what covers that end.
        return {seg, std::min(plat::dot(at - s.start, axis) / std::max(plat::dot(axis, axis), 1e-8f), 1.0f)};
    }

    bool blobHidden(int bone, const RigBlob& blob) const {
        const auto [seg, t] = carrier(bone, blob.centre);
        return seg >= 0 && hiddenAt(seg, t);
    }

private:
    const RigLayout& rig_;
    std::vector<std::vector<std::pair<float, float>>> hidden_;
};

float radiusAt(const RigSegment& s, float t) { return s.radiusStart + (s.radiusEnd - s.radiusStart) * t; }

// A flat ring face between the outline at two radii, facing along the segment (`facing` +1) or back.
void writeRim(MeshWriter& out, const RigSegment& s, const SegmentSkin& skin, int around, float t, float outer,
              float inner, float facing) {
    const Frame f = frameAlong(s.start, s.end);
    const Vec3 centre = s.start + (s.end - s.start) * t;
    const Vec3 inside = centre - f.axis * (0.05f * facing);
    const std::uint32_t a = writeRing(out, s, skin, around, t, outer, centre, inside, t);
    const std::uint32_t b = writeRing(out, s, skin, around, t, inner, centre, inside, t);
    out.band(a, b, around);
}

// Overlapping plates, each a shell with a rim at both edges so that it reads as a plate.
void writePlates(MeshWriter& out, const RigLayout& rig, int bone, const CostumePiece& p) {
    constexpr float kThick = 0.006f;
    const RigSegment& s = *rig.bones[bone].segment;
    // A plate is stiff: it does not stretch towards the bone above as skin does.
    SegmentSkin skin = skinOf(rig, bone);
    skin.parent = -1;
    // Plates are near flat along the bone: half the rings of the skin do.
    LoftDetail d = loftDetail(rig, bone);
    d.along = std::max(2, d.along / 2);
    const float step = (p.to - p.from) / static_cast<float>(p.plates);
    // A plate reaching the segment's far end closes over it (a helmet over the head).
    const Growth grow{p.grow, p.flare, true, p.to < 1.0f};
    for (int k = 0; k < p.plates; ++k) {
        const float a = std::max(p.from, p.from + step * (static_cast<float>(k) - 0.3f));
        const float b = p.from + step * static_cast<float>(k + 1);
        writeLoft(out, s, grow, skin, d, a, b);
        const float outerA = radiusAt(s, a) * grow.at(0.0f), outerB = radiusAt(s, b) * grow.at(1.0f);
        // An edge tucked under the next plate needs no rim.
        if (k == 0 || p.flare <= 0.0f)
            writeRim(out, s, skin, d.around, a, outerA, std::max(outerA - kThick, radiusAt(s, a)), -1.0f);
        if ((k == p.plates - 1 || p.flare >= 0.0f) && b < 1.0f)
            writeRim(out, s, skin, d.around, b, outerB, std::max(outerB - kThick, radiusAt(s, b)), 1.0f);
    }
}

// What hangs on past a segment's start keeps the outline at its widest there and a little more,
// so that a coat's skirts fall round both thighs instead of narrowing into them.
RigSegment hangingOutline(const RigSegment& s) {
    constexpr float kRoom = 1.15f, kDepthRoom = 1.4f;
    RigSegment out = s;
    if (out.profile.empty()) return out;
    ProfileKey widest = out.profile.front();
    for (const ProfileKey& k : out.profile)
        if (k.t <= 0.3f && k.width > widest.width) widest = k;
    // The room in depth fades out above the widest outline, where the skirts meet the body of the coat.
    const float fade = widest.t + 0.2f;
    for (ProfileKey& k : out.profile) {
        if (k.t >= fade) break;
        const float room = 1.0f + (kDepthRoom - 1.0f) * std::min((fade - k.t) / 0.2f, 1.0f);
        if (k.t <= widest.t) k.width = std::max(k.width, widest.width);
        k.front = std::max(k.front, widest.front) * room;
        k.back = std::max(k.back, widest.back) * room;
    }
    out.profile.insert(out.profile.begin(), {widest.t - 0.2f, widest.width * kRoom, widest.front * kDepthRoom, widest.back * kDepthRoom, widest.square});
    return out;
}

// The share along a segment of a point.
float shareAlong(const RigSegment& s, const Vec3& p) {
    const Vec3 axis = s.end - s.start;
    return plat::dot(p - s.start, axis) / std::max(plat::dot(axis, axis), 1e-8f);
}

// Below the trunk the skirts swing with the thigh on their side, more towards the hem and the side.
void hangFromTrunk(plat::Mesh& mesh, std::uint32_t first, const RigLayout& rig, int bone, const RigSegment& s, float hem) {
    const int legs[2] = {rig.find("LeftUpLeg"), rig.find("RightUpLeg")};
    if (legs[0] < 0 || legs[1] < 0) return;
    const float half = s.radiusStart * 0.6f;
    for (std::uint32_t i = first; i < mesh.positions.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        const float t = shareAlong(s, p);
        if (t >= 0.0f) continue;
        const float across = p.x - s.start.x;
        const float w = 0.95f * smoothstep(0.0f, 0.3f, t / hem) * smoothstep(0.0f, half, std::abs(across));
        mesh.skin[i] = blend(bone, 1.0f - w, legs[across < 0.0f ? 0 : 1], w);
    }
}

// Keeps only the triangles written since `first` whose middle is on one side of x = `middle`.
void keepSide(plat::Mesh& mesh, std::size_t first, float middle, bool left) {
    std::vector<std::uint32_t> kept(mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = first; i + 2 < mesh.indices.size(); i += 3) {
        const float x = (mesh.positions[mesh.indices[i]].x + mesh.positions[mesh.indices[i + 1]].x +
                         mesh.positions[mesh.indices[i + 2]].x) / 3.0f;
        if ((x < middle) == left) kept.insert(kept.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                              mesh.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    mesh.indices = std::move(kept);
}

// The skirts below the trunk are picked as the thigh behind them, each half its own side's.
void writeHangingPicks(HighlightWriters& picks, const RigLayout& rig, int bone, const RigSegment& s,
                       const CostumePiece& p, float reach) {
    const char* legs[2] = {"LeftUpLeg", "RightUpLeg"};
    for (int side = 0; side < 2; ++side) {
        const int leg = rig.find(legs[side]);
        MeshWriter* pick = leg >= 0 ? picks.of(leg) : nullptr;
        plat::Mesh* mesh = leg >= 0 ? picks.meshOf(leg) : nullptr;
        if (!pick || !mesh) continue;
        const auto vertices = static_cast<std::uint32_t>(mesh->positions.size());
        const std::size_t indices = mesh->indices.size();
        writeLoft(*pick, s, {reach * 1.02f, p.flare, true, true}, skinOf(rig, bone), loftDetail(rig, bone), p.from, 0.0f);
        hangFromTrunk(*mesh, vertices, rig, bone, s, p.from);
        keepSide(*mesh, indices, s.start.x, side == 0);
    }
}

// A cloth piece: a loft a little off the body, with hems at its open edges when it has them.
void writeCloth(MeshWriter& out, const RigLayout& rig, int bone, const RigSegment& s, const CostumePiece& p) {
    const SegmentSkin skin = skinOf(rig, bone);
    const LoftDetail d = loftDetail(rig, bone);
    const Growth grow{p.grow, p.flare, p.from < 0.0f, false};
    writeLoft(out, s, grow, skin, d, p.from, p.to);
    if (!p.rim) return;
    if (p.to < 1.0f) {
        const float outer = radiusAt(s, p.to) * grow.at(1.0f);
        writeRim(out, s, skin, d.around, p.to, outer, radiusAt(s, p.to), 1.0f);
    }
    if (p.from != 0.0f) {
        const float base = radiusAt(s, std::max(p.from, 0.0f));
        const float outer = base * grow.at(0.0f);
        writeRim(out, s, skin, d.around, p.from, outer, p.from < 0.0f ? outer * 0.94f : base, -1.0f);
    }
}

// A band round a segment that climbs across it (a strap over the chest): its edges lie at shares
// `from` and `to` on the figure's left side and `tilt` further along on its right.
void writeStrap(MeshWriter& out, const RigLayout& rig, int bone, const RigSegment& s, const CostumePiece& p) {
    const SegmentSkin skin = skinOf(rig, bone);
    const int around = loftDetail(rig, bone).around * 2;
    const Frame f = frameAlong(s.start, s.end);
    const float len = plat::length(s.end - s.start);
    std::array<std::uint32_t, 2> edges{};
    for (std::size_t e = 0; e < edges.size(); ++e) {
        for (int i = 0; i < around; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(around);
            // The frame's first axis points to the figure's left: cos(a) is 1 there and -1 on its right.
            const float t = (e == 0 ? p.from : p.to) + p.tilt * 0.5f * (1.0f - std::cos(a));
            const plat::Vec2 q = outlinePoint(outlineAt(s.profile, t), a);
            const float r = radiusAt(s, t) * p.grow;
            const Vec3 centre = s.start + f.axis * (len * t);
            const std::uint32_t id = out.vertex(centre + f.u * (q.x * r) + f.v * (q.y * r * s.depth), centre, skin.at(t), {});
            if (i == 0) edges[e] = id;
        }
    }
    out.band(edges[0], edges[1], around);
}

// Each piece takes its colour of the slot's set from where it sits on the slot's colour map.
void paint(plat::Mesh& mesh, std::uint32_t first, int colour) {
    const plat::Vec2 uv((static_cast<float>(colour) + 0.5f) / 4.0f, 0.5f);
    for (std::uint32_t i = first; i < mesh.uvs.size(); ++i) mesh.uvs[i] = uv;
}

// A piece over each of its bones, and what stands off the body in the pick meshes too.
void writePiece(MeshWriter& out, plat::Mesh& mesh, HighlightWriters& picks, const RigLayout& rig, const CostumePiece& p,
                const Covering& covered) {
    const MeshDetail& d = rig.detail;
    const float reach = p.grow + std::abs(p.flare);
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const std::string& name : p.bones) {
        const int bone = rig.find(name);
        if (bone < 0 || !rig.bones[bone].segment) continue;
        const bool hangs = p.from < 0.0f;
        const RigSegment s = hangs ? hangingOutline(*rig.bones[bone].segment) : *rig.bones[bone].segment;
        const auto before = static_cast<std::uint32_t>(mesh.positions.size());
        if (p.plates > 0) writePlates(out, rig, bone, p);
        else if (p.tilt != 0.0f) writeStrap(out, rig, bone, s, p);
        else writeCloth(out, rig, bone, s, p);
        if (hangs) {
            hangFromTrunk(mesh, before, rig, bone, s, p.from);
            writeHangingPicks(picks, rig, bone, s, p, reach);
        }
        for (std::size_t i = before; i < mesh.positions.size(); ++i) mesh.positions[i] += p.shift;
        // Cloth over a joint bends round it as the body's joint ball does.
        if (p.hides && p.from <= 0.0f && rig.bones[bone].ball > 0.0f)
            writeBall(out, rig.bones[bone].position, rig.bones[bone].ball * 0.9f * p.grow, bone, d.ballAround, d.ballRings);
        // Forms under cloth (a bust) are worn over, grown as much as the cloth stands off.
        for (std::size_t i = 0; i < rig.bones.size() && p.hides; ++i) {
            for (const RigBlob& blob : rig.bones[i].blobs) {
                const auto [seg, t] = covered.carrier(static_cast<int>(i), blob.centre);
                if (seg != bone || t < p.from || t > p.to) continue;
                const float off = radiusAt(*rig.bones[bone].segment, t) * (p.grow - 1.0f);
                writeBlob(out, {blob.centre, blob.radii + Vec3(off)}, static_cast<int>(i), 1.0f, d.blobAround, d.blobRings);
            }
        }
        if (reach <= d.highlightInflate) continue;
        for (const auto& [owner, from, to] : chainShares(rig, bone)) {
            const float lo = std::max(from, p.from), hi = std::min(to, p.to);
            MeshWriter* pick = picks.of(owner);
            plat::Mesh* picked = picks.meshOf(owner);
            if (!pick || !picked || lo >= hi) continue;
            const std::size_t start = picked->positions.size();
            writeLoft(*pick, s, {reach * 1.02f}, skinOf(rig, bone), loftDetail(rig, bone), lo, hi);
            for (std::size_t i = start; i < picked->positions.size(); ++i) picked->positions[i] += p.shift;
        }
    }
    paint(mesh, first, p.colour);
}

// One mesh of the ranges in order, each range a sub-mesh (the renderer's material slots).
plat::Asset<plat::Mesh> joinRanges(const RigLayout& rig, const std::array<plat::Asset<plat::Mesh>, 3>& ranges) {
    auto out = emptySkinnedMesh(rig);
    for (const auto& r : ranges) {
        const auto base = static_cast<std::uint32_t>(out->positions.size());
        const auto first = static_cast<std::uint32_t>(out->indices.size());
        out->positions.insert(out->positions.end(), r->positions.begin(), r->positions.end());
        out->uvs.insert(out->uvs.end(), r->uvs.begin(), r->uvs.end());
        out->skin.insert(out->skin.end(), r->skin.begin(), r->skin.end());
        for (std::uint32_t i : r->indices) out->indices.push_back(base + i);
        out->subMeshes.push_back({first, static_cast<std::uint32_t>(out->indices.size()) - first});
    }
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

MannequinMeshes buildMannequinMeshes(const RigLayout& rig, const std::set<std::string>& suitGroups,
                                     const CostumeLook* look) {
    MannequinMeshes out;
    const bool skeleton = look && look->skeleton;
    const RigLayout bones = skeleton ? skeletalLayout(rig) : RigLayout{};
    // A skeleton is picked by its bones, not by the body it no longer has.
    const RigLayout& picked = skeleton ? bones : rig;
    out.highlights = emptyHighlights(picked);
    HighlightWriters picks(picked, out.highlights);
    out.suit = emptySkinnedMesh(rig);
    out.joints = emptySkinnedMesh(rig);
    std::array<plat::Asset<plat::Mesh>, 3> ranges = {emptySkinnedMesh(rig), emptySkinnedMesh(rig), emptySkinnedMesh(rig)};
    MeshWriter skin(*ranges[0]);
    MeshWriter suit(*out.suit);
    MeshWriter joints(*out.joints);
    const Covering covered(rig, look);

    const float inflate = rig.detail.highlightInflate;
    const MeshDetail& d = rig.detail;
    for (std::size_t i = 0; i < picked.bones.size(); ++i) {
        const RigBone& b = picked.bones[i];
        const int bone = static_cast<int>(i);
        if (b.segment) {
            for (const auto& [owner, from, to] : chainShares(picked, bone))
                if (MeshWriter* pick = picks.of(owner)) writeSegment(*pick, picked, bone, inflate, from, to);
        }
        for (const RigBlob& blob : b.blobs)
            if (MeshWriter* pick = picks.of(bone)) writeBlob(*pick, blob, bone, inflate, d.blobAround, d.blobRings);
        if (b.ball > 0.0f)
            if (MeshWriter* pick = picks.of(bone)) writeBoneBall(*pick, picked, bone, inflate);
    }
    if (skeleton) {
        MeshWriter drawnBones(*ranges[1]);
        writeSkeleton(drawnBones, joints, rig);
    }
    for (std::size_t i = 0; i < rig.bones.size() && !skeleton; ++i) {
        const RigBone& b = rig.bones[i];
        const int bone = static_cast<int>(i);
        MeshWriter& surface = suitGroups.count(b.group) ? suit : skin;
        if (b.segment)
            for (const auto& [from, to] : covered.bare(bone)) writeSegment(surface, rig, bone, 1.0f, from, to);
        for (const RigBlob& blob : b.blobs)
            if (!covered.blobHidden(bone, blob)) writeBlob(surface, blob, bone, 1.0f, d.blobAround, d.blobRings);
        if (b.ball > 0.0f && !covered.ballHidden(bone)) writeBoneBall(joints, rig, bone, 1.0f);
    }
    if (look && !skeleton) {
        // One writer per mesh: a writer keeps what it needs of every vertex it wrote.
        MeshWriter costume(*ranges[1]), second(*ranges[2]);
        std::array<MeshWriter*, 4> layers = {nullptr, &costume, &second, &suit};
        std::array<plat::Mesh*, 4> meshes = {nullptr, ranges[1].get(), ranges[2].get(), out.suit.get()};
        for (const CostumePiece& piece : look->pieces) {
            const auto layer = static_cast<std::size_t>(piece.layer);
            writePiece(*layers[layer], *meshes[layer], picks, rig, piece, covered);
        }
    }
    out.body = look ? joinRanges(rig, ranges) : ranges[0];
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
    writeLoft(out, *rig.bones[bone].segment, {inflate}, skinOf(rig, bone), d, from, 1.0f);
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
