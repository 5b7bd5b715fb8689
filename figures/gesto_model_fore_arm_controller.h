// gesto_model_fore_arm_controller.h: marks a forearm node of a human figure, which holds the props
// that hang from the forearm rather than from the hand. No fields, no behaviour.
#pragma once

#include "platform/frame.h"
#include "platform/scene.h"

class GestoModelForeArmController : public plat::Component {
public:
    // Out of line, so the source file (and the type's registration) links wherever the type is used.
    ~GestoModelForeArmController() override;
};
