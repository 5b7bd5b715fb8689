// loft_mesh.h: the pieces the figure meshes are written from: rings of a segment's outline lofted
// along it, balls and ellipsoids, each vertex skinned as the body is there (to its bone, blended
// into its parent near the start and into its twist bone along the far part).
//
//   plat::Asset<plat::Mesh> mesh = loft::emptySkinnedMesh(rig);
//   loft::MeshWriter out(*mesh);
//   loft::writeSegment(out, rig, rig.find("LeftArm"), 1.05f, 0.0f, 0.6f);   // a sleeve
//   mesh->recalculateNormals();
#pragma once

#include "content/rig_description.h"
#include "platform/mesh.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace content::loft {

// Up to two bones per vertex is all a mannequin needs; the rest of the four slots stays zero.
plat::BoneWeights blend(int a, float wa, int b, float wb);
float smoothstep(float e0, float e1, float x);

// Collects triangles, turning each one so that it faces away from its vertices' centres. The mesh may
// already hold vertices (a shoe is written piece by piece): the centres kept here are those of the
// vertices this writer adds.
class MeshWriter {
public:
    explicit MeshWriter(plat::Mesh& mesh) : mesh_(mesh), base_(static_cast<std::uint32_t>(mesh.positions.size())) {}

    std::uint32_t vertex(const plat::Vec3& p, const plat::Vec3& centre, const plat::BoneWeights& w, plat::Vec2 uv);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Quads between two rings of equal size, and fans to a pole.
    void band(std::uint32_t ringA, std::uint32_t ringB, int n);
    void fan(std::uint32_t pole, std::uint32_t ring, int n);

private:
    plat::Mesh& mesh_;
    std::uint32_t base_;
    std::vector<plat::Vec3> centres_;
};

struct Frame {
    plat::Vec3 axis;
    plat::Vec3 u;
    plat::Vec3 v;  // the depth direction: forward where it can be, else up
};

Frame frameAlong(const plat::Vec3& start, const plat::Vec3& end);

struct SegmentSkin {
    int own = 0;
    int parent = -1;  // blended in near the start when the segment starts at the bone
    int twist = -1;
    float twistFrom = 1.0f;
    // Chain bones by the share of the segment where they take over, and the half width of the blend.
    std::vector<std::pair<float, int>> chain;
    float chainBlend = 0.1f;

    plat::BoneWeights at(float t) const;
    plat::BoneWeights alongChain(float t) const;
};

SegmentSkin skinOf(const RigLayout& rig, int bone);

// The outline at share t: smooth through the keys, held past the first and last.
ProfileKey outlineAt(const std::vector<ProfileKey>& keys, float t);
// A point of the outline at angle a, before the radius: x across, y in depth.
plat::Vec2 outlinePoint(const ProfileKey& k, float a);

struct LoftDetail {
    int around = 12;
    int along = 5;
    int capRings = 2;
};

LoftDetail loftDetail(const RigLayout& rig, int bone);

// How a loft is grown: by `inflate` times the radius, plus `flare` more towards its far end
// (flare > 0) or its near end (flare < 0); caps at the segment's own ends unless left open.
struct Growth {
    float inflate = 1.0f;
    float flare = 0.0f;
    bool openStart = false;
    bool openEnd = false;
    float at(float u) const { return inflate + (flare > 0.0f ? flare * u : -flare * (1.0f - u)); }
};

// The segment from share `from` to share `to`; the whole segment is 0..1.
void writeLoft(MeshWriter& out, const RigSegment& s, Growth grow, const SegmentSkin& skin, const LoftDetail& d,
               float from = 0.0f, float to = 1.0f);
void writeSegment(MeshWriter& out, const RigLayout& rig, int bone, float inflate, float from = 0.0f, float to = 1.0f);

// A ring of the outline of segment `s` at share t, `radius` metres per unit of outline, centred
// at `centre` and seen from `inside` (the point the faces turn away from); its first vertex.
std::uint32_t writeRing(MeshWriter& out, const RigSegment& s, const SegmentSkin& skin, int around, float t,
                        float radius, const plat::Vec3& centre, const plat::Vec3& inside, float v);

void writeBall(MeshWriter& out, const plat::Vec3& centre, float radius, int bone, int around, int rings);
void writeBoneBall(MeshWriter& out, const RigLayout& rig, int bone, float inflate);
// An ellipsoid: the unit ball's rings scaled by the radii.
void writeBlob(MeshWriter& out, const RigBlob& blob, int bone, float inflate, int around, int rings);

// A mesh with the layout's bind poses and no triangles yet.
plat::Asset<plat::Mesh> emptySkinnedMesh(const RigLayout& rig);

}  // namespace content::loft
