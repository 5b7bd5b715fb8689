/*
 * Shows a tab in its selected or unselected look and forwards its clicks to the owner given at
 * initialisation. The button is wired once in onCreate; the two initialisers store owner, index
 * and type, which a later click hands to the dispatch. The type also decides whether SetSelect
 * tints the tab.
 */
#include "pickers/gesto_tap_element_controller.h"

#include "editor/gesto_main_manager.h"
#include "pickers/picker_dispatch.h"

PLAT_COMPONENT(GestoTapElementController, "GestoTapElementController");

namespace {
constexpr int kColourPickerTab = 5;
const plat::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void GestoTapElementController::onCreate() {
    if (plat::ui::Button* b = thisButton.get()) {
        // The handler keeps a handle and resolves it at click time, so it does nothing when the
        // tab can no longer be resolved.
        b->onClick.add([self = plat::refOf(*this)] {
            if (GestoTapElementController* tab = self.get()) tab->OnClickThis();
        });
    }
}

void GestoTapElementController::Init(plat::Ref<plat::Node> parent, const std::string& title, int index, bool bSelect,
                                     int type) {
    RefreshThis(title);
    InitWithoutString(std::move(parent), index, bSelect, type);
}

// Leaves the caption as it is. The type has to be stored before SetSelect runs, because SetSelect
// reads it to choose the colours.
void GestoTapElementController::InitWithoutString(plat::Ref<plat::Node> parent, int index, bool bSelect, int type) {
    myIndex = index;
    myParent = std::move(parent);
    myType = type;
    SetSelect(bSelect);
}

void GestoTapElementController::RefreshThis(const std::string& title) {
    if (plat::ui::Label* label = labelTitle.get()) label->setText(title);
}

void GestoTapElementController::SetSelect(bool bToggle) {
    const std::string name = bToggle ? "Img_GestoUI_TabBackground_01" : "Img_GestoUI_TabBackground_02";
    plat::ui::Sprite* back = background.get();
    plat::ui::Button* button = thisButton.get();
    if (back) back->setSprite(name);
    // The button's idle picture follows the background, so both name the same sprite for the
    // current state.
    if (button) button->setIdleSprite(name);
    // Tabs of other types change only their sprites and keep whatever colours they have.
    if (myType != kColourPickerTab) return;
    // Colour-picker tabs keep their tint through hover and press.
    const plat::Color tint = bToggle ? gestoMainManager::GetColor(255, 165, 0, 255) : kWhite;
    if (back) back->setColor(tint);
    if (button) button->setColors(tint, tint, tint, tint);
    if (plat::ui::Label* label = labelTitle.get()) {
        label->setColor(bToggle ? kWhite : gestoMainManager::GetColor(184, 184, 184, 255));
    }
}

void GestoTapElementController::SetAttachedIcon(int, bool bOn) {
    if (plat::ui::Sprite* icon = specialIcon.get()) icon->node().setActive(bOn);
}

void GestoTapElementController::OnClickThis() {
    // Without an owner the click is dropped.
    if (plat::Node* owner = myParent.get()) pickers::DispatchTab(*owner, myType, myIndex);
}
