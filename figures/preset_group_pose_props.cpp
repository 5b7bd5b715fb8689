/*
 * Snapshots a prop into plain fields. isWorkDone is set last, so a start that finds no prop leaves
 * the fields and the flag untouched.
 */
#include "figures/preset_group_pose_props.h"

#include "figures/gesto_prop_controller.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(PresetGroupPose_Props, "PresetGroupPose_Props");

void PresetGroupPose_Props::onStart() {
    if (isWorkDone) return;
    const gestoPropController* prop = node().component<gestoPropController>();
    if (!prop) return;
    // Scale is local to the parent, but rotation and position are in world space.
    myScale = node().localScale();
    myRotate = node().worldEuler();
    myPosition = node().worldPosition();
    MaterialIndex = prop->materialIndex;
    propID = prop->propID;
    propCategory = prop->propCategory;
    isWorkDone = true;
}
