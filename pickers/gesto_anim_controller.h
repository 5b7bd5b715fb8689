// gesto_anim_controller.h: one clip entry of an animation category: the state its clip plays.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"

#include <string>

class GestoAnimController : public plat::Component {
public:
    int uniqueID = 0;
    int modelType = 0;
    std::string animName;

    PLAT_FIELDS(GestoAnimController, uniqueID, modelType, animName)
};
