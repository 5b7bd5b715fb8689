// promotion_prefab_rotate_controller.h: a showcase component that turns its object about curAngle,
// in the object's own frame, at _rotateSpeed degrees per second.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"

class Promotion_Prefab_Rotate_Controller : public plat::Component {
public:
    float _rotateSpeed = 20.0f;
    plat::Vec3 curAngle{0.0f, 0.0f, 1.0f};

    PLAT_FIELDS(Promotion_Prefab_Rotate_Controller, _rotateSpeed, curAngle)

    void onUpdate() override;
};
