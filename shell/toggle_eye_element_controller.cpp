/*
 * Keeps a selected flag and a selector sprite in step: SetToggle changes both, and onStart applies
 * a flag set beforehand to the sprite.
 */
#include "shell/toggle_eye_element_controller.h"

#include "platform/scene.h"

using namespace plat;

PLAT_COMPONENT(toggleEyeElementController, "toggleEyeElementController");

void toggleEyeElementController::onStart() {
    if (ui::Sprite* selector = sprSelector.get()) selector->setEnabled(isSelected);
}

void toggleEyeElementController::Init(Ref<Node> _parent, int _index, bool _isOn) {
    parent = std::move(_parent);
    myIndex = _index;
    SetToggle(_isOn);
}

void toggleEyeElementController::SetToggle(bool _isOn) {
    isSelected = _isOn;
    if (ui::Sprite* selector = sprSelector.get()) selector->setEnabled(_isOn);
}

void toggleEyeElementController::OnClickThis() {
    // Clicking the selected cell sends nothing, so a choice cannot be clicked away.
    if (isSelected) return;
    SetToggle(true);
    if (Node* owner = parent.get()) owner->sendNamed("OnSelectedChild_EyeDirection", myIndex);
}
