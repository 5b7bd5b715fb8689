// mannequin_mesh.h: skinned meshes of a mannequin, generated from a rig layout.
//
// Every bone with a segment gets a smooth capsule of elliptic cross-section, skinned to the bone (with
// a soft blend into the bone it hangs from, and into its twist bone along the far part); every bone
// with a ball radius gets a joint ball. The skin's bone i is the layout's bone i, and the bind poses
// are those of the rest layout in the figure's frame.
//
//   RigLayout rig = shapeFigure(skeleton, family);
//   liftToGround(rig);
//   MannequinMeshes m = buildMannequinMeshes(rig, {"torso", "arm"});   // those groups go to the suit
#pragma once

#include "content/costume_look.h"
#include "content/rig_description.h"
#include "platform/mesh.h"

#include <set>
#include <string>
#include <vector>

namespace content {

struct HighlightMesh {
    int bone = -1;  // the layout bone whose pose joint the part belongs to
    plat::Asset<plat::Mesh> mesh;
};

struct MannequinMeshes {
    plat::Asset<plat::Mesh> body;    // skin-coloured segments
    plat::Asset<plat::Mesh> suit;    // segments of the suit groups (empty when none are given)
    plat::Asset<plat::Mesh> joints;  // joint balls (a skeleton's hollows)
    std::vector<HighlightMesh> highlights;
};

// The pose joint whose highlight part shows this bone: itself when it is a pose joint of its own
// (not a finger, not a twist bone), else the owner of its parent; -1 when none.
int highlightOwner(const RigLayout& rig, int bone);

// With a costume look the body has three ranges (skin, costume, second costume: the body renderer's
// slots) and the suit holds the look's suit pieces; a skeleton look draws the bones in the costume
// range and its hollows as the joints.
MannequinMeshes buildMannequinMeshes(const RigLayout& rig, const std::set<std::string>& suitGroups,
                                     const CostumeLook* look = nullptr);

// A rigid, unskinned shell that fits over a bone's segment from share `from` to its far end, grown
// by `inflate` and given relative to the bone (hair over the scalp); empty without a segment.
plat::Asset<plat::Mesh> segmentShell(const RigLayout& rig, int bone, float inflate, float from);

// Appends a bone's segment and forms, grown by `inflate` and skinned as the body is, to a mesh with
// the layout's bind poses (a shoe over the foot and toes).
void appendSegmentSurface(plat::Mesh& mesh, const RigLayout& rig, int bone, float inflate);

// Moves every bone and segment up or down so that the lowest point of the body is at y = 0.
void liftToGround(RigLayout& rig);

}  // namespace content
