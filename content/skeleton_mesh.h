// skeleton_mesh.h: a figure drawn as its bones: long bones with knobbed ends (two in the forearm
// and the shin), spine, ribs and breastbone, pelvis, shoulder blades, finger and foot bones, and a
// skull whose sockets, nose and mouth are dark hollows. Every piece is skinned as the body is, so
// the skeleton poses as the mannequin does.
//
//   loft::MeshWriter bones(*boneMesh), hollows(*hollowMesh);
//   writeSkeleton(bones, hollows, rig);
#pragma once

#include "content/loft_mesh.h"
#include "content/rig_description.h"

namespace content {

void writeSkeleton(loft::MeshWriter& bones, loft::MeshWriter& hollows, const RigLayout& rig);

// The layout with the limbs as thin as their bones and no joint balls or forms: what picking a
// skeleton should hit (the trunk and the head keep their volume: rib cage and skull).
RigLayout skeletalLayout(const RigLayout& rig);

}  // namespace content
