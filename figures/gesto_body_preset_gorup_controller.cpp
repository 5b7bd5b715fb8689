/*
 * Copies the child list once at start, so children added later are not listed.
 */
#include "figures/gesto_body_preset_gorup_controller.h"

#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoBodyPresetGorupController, "gestoBodyPresetGorupController");

void gestoBodyPresetGorupController::onStart() {
    if (!myChildrenPose.empty()) return;
    myChildrenPose = node().children();
}
