// anim_clips.h: the preset animation clips, authored as key poses in data/animations and turned
// into animation sets that the rigs' players play.
//
// A clip file holds {"clips": [{"name": "Walk01", "length": 1.1, "loop": true, "ground": true,
// "mirrorHalf": true, "keys": [{"t": 0, "lift": 0, "shift": [x, z], "rot": {"LeftUpLeg": [x, y, z]}}]}]}.
// Rotations are Euler degrees (fromEuler) of bones from their rest; a bone a key leaves out is at
// rest in that key. Between keys the pose follows a smooth curve through them, sampled kSampleRate
// times a second; a looping clip comes back to its first key at its length, so its loop closes.
// "mirrorHalf": the keys give the first half, the second half is the same with the sides swapped
// (a walk written for one step). "ground": at every sample the rig's root rises or sinks so that
// its lowest foot just touches the floor, "lift" above it (a jump's flight), so feet never pass
// through the floor; otherwise the root only takes "lift" and "shift".
//
//   std::optional<ClipRig> rig = humanClipRig(*content::humanRigLayout(0));
//   plat::Asset<plat::AnimSet> set = buildClipSet(*rig, fileText, "human_basic");
#pragma once

#include "content/rig_description.h"

#include "platform/anim.h"
#include "platform/handle.h"
#include "platform/scene.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr float kSampleRate = 30.0f;

// How a rig's bones are reached by a player on its root, and what stands on the floor.
struct ClipRig {
    struct Bone {
        std::string name;
        int parent = -1;
        plat::Vec3 rest{0.0f};     // rest position in the rig's frame
        std::string path;          // the node the clip turns
        std::string restingPath;   // a node the clip holds at rest (a pose joint), or empty
        bool animated = true;      // fingers and eyes keep what the user gave them
        // Points of a foot (rest positions in the rig's frame) that touch the floor when each is
        // at its rest height: the bone itself and the ends of its segment.
        std::vector<plat::Vec3> contacts;
    };
    std::vector<Bone> bones;
    std::string rootPath;      // the node the clip moves (the hip)
    plat::Vec3 rootRest{0.0f}; // its rest local position
    // Bone-name pairs of the two sides, for mirrorHalf ("Left"/"Right"), and the axis across the
    // body (0: x for the human figure, 2: z for the animals, which are written facing +X).
    std::string leftTag;
    std::string rightTag;
    int acrossAxis = 0;

    int find(std::string_view name) const;
};

// The human figure's clip rig from its rest layout: pose joints held at rest, real bones turned.
ClipRig humanClipRig(const RigLayout& rig);
// An animal's: every bone is a joint below "RootHip", the rig written facing +X.
ClipRig animalClipRig(const RigLayout& rig, const std::string& leftTag, const std::string& rightTag);

// Every clip of the file as one state each; none (one log line naming `source`) for a malformed
// file or a key naming a bone the rig lacks.
plat::Asset<plat::AnimSet> buildClipSet(const ClipRig& rig, std::string_view fileText, const std::string& source);

}  // namespace content
