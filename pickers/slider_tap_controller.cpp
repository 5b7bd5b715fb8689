/*
 * Connects a tab's button to its owner: a click marks the tab and sends the owner its id, which
 * Init must have set beforehand.
 */
#include "pickers/slider_tap_controller.h"

#include "platform/scene.h"
#include "platform/ui_button.h"

PLAT_COMPONENT(SliderTapController, "SliderTapController");

void SliderTapController::onCreate() {
    if (auto* button = node().componentInSubtree<plat::ui::Button>(plat::Include::All)) {
        // The handler holds a handle, not a raw pointer, and resolves it on each click, so a null
        // result skips the call.
        button->onClick.add([self = plat::refOf(*this)] {
            if (SliderTapController* tab = self.get()) tab->onClickThis();
        });
    }
}

void SliderTapController::Init(plat::Ref<plat::Node> owner, int id) {
    parent = std::move(owner);
    myID = id;
}

void SliderTapController::SetSelect(bool isOn) {
    if (plat::ui::Sprite* mark = sprSelector.get()) mark->setEnabled(isOn);
    const std::string name = isOn ? "Img_GestoUI_TabBackground_01" : "Img_GestoUI_TabBackground_02";
    if (plat::ui::Sprite* back = sprBackground.get()) back->setSprite(name);
    // The button's idle sprite is changed along with the background so the two agree.
    if (auto* button = node().componentInSubtree<plat::ui::Button>(plat::Include::All)) button->setIdleSprite(name);
}

void SliderTapController::onClickThis() {
    if (!isSelected) SetSelect(true);
    if (plat::Node* owner = parent.get()) owner->sendNamed("EyeControlSelectTap", myID);
}
