/*
 * Captures the dragon's joint angles on start, in myJointList order. Angles already stored are
 * kept, and without a dragon rig the flag stays unset.
 */
#include "figures/preset_dragon_controller.h"

#include "common/rig_joint_angles.h"
#include "figures/gesto_dragon_controller.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(PresetDragonController, "PresetDragonController");

void PresetDragonController::onStart() {
    if (isExportDone) return;
    const GestoDragonController* dragon = node().component<GestoDragonController>();
    if (!dragon) return;
    listJoints = rigs::jointAngles(dragon->myJointList);
    isExportDone = true;
}
