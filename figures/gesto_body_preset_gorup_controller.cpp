#include "figures/gesto_body_preset_gorup_controller.h"

PLAT_COMPONENT(gestoBodyPresetGorupController, "gestoBodyPresetGorupController");

void gestoBodyPresetGorupController::onStart() {
    if (!myChildrenPose.empty()) return;
    myChildrenPose = node().children();
}
