// gesto_toggle_button_controller.h: an on/off or three-step toggle icon. The on-sprite is enabled
// while the toggle is on (or at steps 1 and 2); the optional step label shows the step while the
// toggle is three-step and hides when it is used as a two-state toggle. The last call decides.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_sprite.h"

class gestoToggleButtonController : public plat::Component {
public:
    plat::Ref<plat::ui::Sprite> spriteToggleOn;
    plat::Ref<plat::Node> myParent;  // not used by the toggle
    bool isOn = true;
    bool is3StepToggle = false;
    int curStep = 0;
    plat::Ref<plat::ui::Label> labelStep;

    void SetToggle();
    void SetToggle_Force(bool _isOn);
    void SetToggle_StepForced(int _step);
    // 2 -> 1 -> 0 -> 2.
    void SetToggle_Step();
    void OnClickThis() {}

    PLAT_FIELDS(gestoToggleButtonController, spriteToggleOn, myParent, isOn, is3StepToggle, curStep, labelStep)

private:
    void ShowOnSprite(bool on);
    void ShowStepLabel(bool on);
};
