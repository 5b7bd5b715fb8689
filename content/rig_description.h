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

// A body segment drawn between two points, skinned to its bone.
struct RigSegment {
    plat::Vec3 start{0.0f};
    plat::Vec3 end{0.0f};
    float radiusStart = 0.0f;
    float radiusEnd = 0.0f;
    float depth = 1.0f;  // front-to-back ratio of the cross-section
    float capStart = 1.0f;
    float capEnd = 1.0f;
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

struct BodyFamily {
    int index = 0;
    std::string name;
    float all = 1.0f;
    std::map<std::string, GroupProportion> groups;

    GroupProportion proportion(const std::string& group) const;
};

std::optional<RigLayout> parseSkeleton(std::string_view jsonText);
std::optional<std::vector<BodyFamily>> parseFamilies(std::string_view jsonText);

// The skeleton in the family's proportions (not yet standing on the ground: see liftToGround).
RigLayout shapeFigure(const RigLayout& skeleton, const BodyFamily& family);

}  // namespace content
