/*
 * Records a horse's joint angles and stirrups into plain fields, with side 0 as the left and side
 * 1 as the right. Without a horse on the object nothing is written and isExportDone stays false.
 */
#include "figures/preset_horse_controller.h"

#include "common/rig_joint_angles.h"
#include "figures/gesto_horse_controller.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(PresetHorseController, "PresetHorseController");

void PresetHorseController::onStart() {
    if (isExportDone) return;
    const gestoHorseController* horse = node().component<gestoHorseController>();
    if (!horse) return;
    listJoints = rigs::jointAngles(horse->myJointList);
    StirrupPositionLeft = horse->GetStirrupPositionForPreset(0);
    StirrupPositionRight = horse->GetStirrupPositionForPreset(1);
    StirrupScaleLeft = horse->GetStirrupScaleForPreset(0);
    StirrupScaleRight = horse->GetStirrupScaleForPreset(1);
    isExportDone = true;
}
