// rig_description.h: the human mannequin's skeleton and body families, read from data/rigs.
//
// A skeleton is a tree of real bones at standard proportions (human_skeleton.json); a body family
// stretches and thickens groups of bones (human_families.json). shapeFigure() combines the two into
// the rest layout the mesh generator and the template builder work from:
//
//   auto skeleton = parseSkeleton(text);          // none, with one log line, on malformed input
//   auto families = parseFamilies(otherText);
//   RigLayout rig = shapeFigure(*skeleton, (*families)[2]);
//   liftToGround(rig);                             // mannequin_mesh.h
//
// Positions are in the figure's frame (metres, Y up, facing +Z, left side at -X); every bone's rest
// rotation is the identity, so a bone's bind pose is the inverse of its translation.
#pragma once

#include "platform/math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The cross-section of a segment at share t of its length, as multiples of the radius there: the
// half width, the half depth in front (towards the segment's depth direction) and behind, and how
// square the outline is (2 an ellipse, higher boxier).
struct ProfileKey {
    float t = 0.0f;
    float width = 1.0f;
    float front = 1.0f;
    float back = 1.0f;
    float square = 2.0f;
};

// A small rounded form on a bone (nose, ear, toe, bust): an ellipsoid, skinned to the bone.
struct RigBlob {
    plat::Vec3 centre{0.0f};  // in the figure's frame
    plat::Vec3 radii{0.0f};
};

// A body segment drawn between two points, skinned to its bone.
struct RigSegment {
    plat::Vec3 start{0.0f};
    plat::Vec3 end{0.0f};
    float radiusStart = 0.0f;
    float radiusEnd = 0.0f;
    float depth = 1.0f;  // front-to-back ratio of the cross-section
    float capStart = 1.0f;
    float capEnd = 1.0f;
    // The outline along the segment; empty: round, the radius tapering evenly.
    std::vector<ProfileKey> profile;
    // Bones further up the segment that take over its skin where their positions are passed (a trunk
    // drawn in one piece over the spine), in order along the segment.
    std::vector<int> chain;
};

struct RigBone {
    std::string name;              // the real bone's name; its pose joint is "Rot_" + name
    int parent = -1;               // index into RigLayout::bones, -1 for the root
    bool hasPoseJoint = true;
    bool finger = false;           // part of a finger chain (finger segments use the finger detail)
    std::string group;
    plat::Vec3 position{0.0f};     // rest position in the figure's frame
    std::optional<RigSegment> segment;
    float ball = 0.0f;             // radius of the joint ball at the bone, 0 for none
    float twistFrom = -1.0f;       // >= 0: takes its parent's segment from this share on
    std::vector<RigBlob> blobs;
};

struct MeshDetail {
    int around = 12;
    int along = 5;
    int capRings = 2;
    int fingerAround = 6;
    int fingerAlong = 1;
    int fingerCapRings = 1;
    int ballAround = 10;
    int ballRings = 6;
    int blobAround = 10;
    int blobRings = 6;
    float highlightInflate = 1.04f;
};

// Bones in pre-order (each bone before its children, children in order).
struct RigLayout {
    std::vector<RigBone> bones;
    MeshDetail detail;

    int find(std::string_view name) const;
};

struct GroupProportion {
    plat::Vec3 scale{1.0f};
    float thick = 1.0f;
};

// A form a family adds to a bone (in the standard skeleton's frame, shaped like the bone's own).
struct FamilyBlob {
    std::string bone;
    RigBlob blob;
};

struct BodyFamily {
    int index = 0;
    std::string name;
    float all = 1.0f;
    std::map<std::string, GroupProportion> groups;
    std::vector<FamilyBlob> blobs;

    GroupProportion proportion(const std::string& group) const;
};

std::optional<RigLayout> parseSkeleton(std::string_view jsonText);
std::optional<std::vector<BodyFamily>> parseFamilies(std::string_view jsonText);

// The skeleton in the family's proportions (not yet standing on the ground: see liftToGround).
RigLayout shapeFigure(const RigLayout& skeleton, const BodyFamily& family);

}  // namespace content
