// preset_dragon_controller.h: the joint angles of a dragon preset copy, captured once from the
// dragon rig on the same object and applied with GestoDragonController::SetPresetPose.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"

#include <vector>

class PresetDragonController : public plat::Component {
public:
    std::vector<plat::Vec3> listJoints;
    bool isExportDone = false;

    PLAT_FIELDS(PresetDragonController, listJoints, isExportDone)

    void onStart() override;
};
