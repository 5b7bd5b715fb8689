// cloth_touch.h: whether a touch that has just begun lands on a cloth, through the cloth picker's
// collider filled with the cloth's current surface. Mouse presses do not count, nor touches over
// the user interface. The collider is disabled again after the test, hit or miss.
#pragma once

#include "platform/cloth.h"

namespace figures {

bool isTouchOnCloth(plat::cloth::Picker& picker, const plat::cloth::Cloth& cloth);

}  // namespace figures
