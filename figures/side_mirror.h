// side_mirror.h: the mirror of the dragon and dinosaur rigs, whose sides are named with "L_"/"_L"
// and "R_"/"_R".
//
// Each right joint and its left partner exchange their angles reflected through the centre plane
// (x and y negated); every other joint except the pelvis is reflected in place. Applying it twice
// gives back the pose it started from.
#pragma once

#include "platform/scene.h"

#include <string>
#include <vector>

namespace figures {

// The partner of one joint for the joint panel: the first of "_L", "L_", "_R", "R_" that the name
// contains, every occurrence turned to the other side; "" when it has none.
std::string sidePartnerName(const std::string& name);

// `pelvis` keeps its rotation; a right joint without its partner is logged and keeps its angles.
void mirrorSides(const std::vector<plat::Ref<plat::Node>>& joints, const plat::Node* pelvis);

}  // namespace figures
