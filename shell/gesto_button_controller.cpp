/*
 * Hands a click's buttonIndex to the callback; without one, the click is dropped.
 */
#include "shell/gesto_button_controller.h"

#include "platform/scene.h"

PLAT_COMPONENT(GestoButtonController, "GestoButtonController");

void GestoButtonController::OnClickThis() {
    if (onMainMenuButton) onMainMenuButton(buttonIndex);
}
