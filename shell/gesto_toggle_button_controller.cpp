/*
 * Drives one icon either as an on/off toggle or as a three-step one; both ways end in the same
 * sprite and label helpers. The two modes keep separate state: step calls leave isOn alone, and
 * on/off calls leave curStep alone.
 */
#include "shell/gesto_toggle_button_controller.h"

#include "platform/scene.h"

#include <string>

PLAT_COMPONENT(gestoToggleButtonController, "gestoToggleButtonController");

void gestoToggleButtonController::ShowOnSprite(bool on) {
    if (plat::ui::Sprite* s = spriteToggleOn.get()) s->setEnabled(on);
}

void gestoToggleButtonController::ShowStepLabel(bool on) {
    if (plat::ui::Label* label = labelStep.get()) label->node().setActive(on);
}

void gestoToggleButtonController::SetToggle() { SetToggle_Force(!isOn); }

void gestoToggleButtonController::SetToggle_Force(bool _isOn) {
    ShowStepLabel(false);
    isOn = _isOn;
    ShowOnSprite(isOn);
}

void gestoToggleButtonController::SetToggle_StepForced(int _step) {
    is3StepToggle = true;
    ShowStepLabel(true);
    curStep = _step;
    // An out-of-range step is still stored, but the sprite and the label text stay as they were.
    if (_step < 0 || _step > 2) return;
    ShowOnSprite(_step != 0);
    if (plat::ui::Label* label = labelStep.get()) label->setText(std::to_string(_step));
}

void gestoToggleButtonController::SetToggle_Step() {
    curStep = curStep - 1 == -1 ? 2 : curStep - 1;
    SetToggle_StepForced(curStep);
}
