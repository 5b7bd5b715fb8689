// preset_horse_controller.h: the pose of a horse preset copy, captured once from the horse rig on
// the same object (joint angles and both stirrups) and applied with gestoHorseController::SetPresetPose.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"

#include <vector>

class PresetHorseController : public plat::Component {
public:
    std::vector<plat::Vec3> listJoints;
    plat::Vec3 StirrupPositionLeft{0.0f};
    plat::Vec3 StirrupPositionRight{0.0f};
    plat::Vec3 StirrupScaleLeft{1.0f};
    plat::Vec3 StirrupScaleRight{1.0f};
    bool isExportDone = false;

    PLAT_FIELDS(PresetHorseController, listJoints, StirrupPositionLeft, StirrupPositionRight, StirrupScaleLeft,
                StirrupScaleRight, isExportDone)

    void onStart() override;
};
