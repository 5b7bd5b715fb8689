// promotion_model_preset_controller.h: a showcase component on a human figure: while the manager's
// showcase flag (isPromotionDebug) is set, every _duration_Once_pose seconds it applies the next
// pose preset of its category and it turns the figure about RotateDir. The counter wraps to the
// first preset after the last.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"

class Promotion_Model_Preset_Controller : public plat::Component {
public:
    int _targetPresetCategory = 0;
    int _targetPresetIndex = 0;
    float _duration_Once_pose = 3.0f;
    float _dt = 0.0f;
    bool _bAttachProp = true;
    plat::Vec3 RotateDir{0.0f, 1.0f, 0.0f};
    float _rotateSpeed = 100.0f;

    PLAT_FIELDS(Promotion_Model_Preset_Controller, _targetPresetCategory, _targetPresetIndex, _duration_Once_pose, _dt,
                _bAttachProp, RotateDir, _rotateSpeed)

    void onUpdate() override;
};
