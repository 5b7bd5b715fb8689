// rest_animation.h: the animation player a posable rig template carries.
//
// The player starts disabled; the rig's SetStartAnim turns it on when the animation layer opens.
// Until clips are picked, its set holds one looping state, "Rest": the given bones held at their
// template pose (rotations of `turned`, positions of `moved`), keyed by their paths below `root`.
//
//   content::attachRestAnimation(*builder.root(), skeleton.realBones, {hip});
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"

#include <vector>

namespace content {

inline constexpr const char* kRestState = "Rest";

void attachRestAnimation(plat::Node& root, const std::vector<plat::Ref<plat::Node>>& turned,
                         const std::vector<plat::Ref<plat::Node>>& moved);

}  // namespace content
