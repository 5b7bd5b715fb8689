/*
 * Turns clicks on a list entry into calls on the owning list and paints the entry's look. Init
 * must run first: it stores the key and type that the click handlers and the SetFocus methods
 * read. The entry does not change its own focus on a click; the list decides and calls SetFocus
 * back.
 */
#include "editor/gesto_tab_element_controller.h"

#include "common/gesto_kinds.h"
#include "editor/gesto_main_manager.h"
#include "editor/gesto_ui_selector_controller.h"
#include "editor/object_list_icons.h"
#include "platform/format.h"

PLAT_COMPONENT(gestoTabElementController, "gestoTabElementController");

namespace {
const plat::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const plat::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

void gestoTabElementController::onCreate() {
    if (plat::ui::Button* b = myIcon.get()) {
        // The handler holds a Ref rather than this, so a click that arrives after the entry is
        // gone does nothing.
        b->onClick.add([self = plat::refOf(*this)] {
            if (gestoTabElementController* e = self.get()) e->OnButtonClick();
        });
    }
}

void gestoTabElementController::OnButtonClick() {
    const double now = plat::clock::realtime();
    // Clicks at 10.0 and 10.3 s make a double click. The time then goes back to -1, so a third
    // click at 10.5 s counts as a single one and cannot pair with the second.
    const bool second = lastClickAt_ >= 0.0 && now - lastClickAt_ <= kDoubleClickSeconds;
    lastClickAt_ = second ? -1.0 : now;
    if (second) {
        OnDoubleClick();
    } else {
        OnClickThis();
    }
}

void gestoTabElementController::Init(plat::Ref<GestoUISelectorController> _parent, int _category, int _type,
                                     int _uniqueID) {
    myParent = std::move(_parent);
    Category = _category;
    myModelType = _type;
    uniqueID = _uniqueID;
    if (plat::ui::Label* label = labelNumber.get()) label->node().setActive(false);
    if (plat::ui::Sprite* portrait = spritePortrait.get()) {
        const objectlist::Portrait p = objectlist::portraitOf(_category, _type, _uniqueID);
        portrait->setAtlas(p.atlas);
        portrait->setSprite(p.sprite);
        portrait->node().setActive(p.atlas != nullptr);
    }
    // Has to follow the assignments above, since SetFocus picks the sprite from Category and
    // myModelType. It also drops any earlier focus, which a caller that runs Init again must
    // restore.
    SetFocus(false);
}

void gestoTabElementController::SetFocus(bool bOn) {
    isFocused = bOn;
    switch (static_cast<ModelCategory>(Category)) {
        case ModelCategory::eHuman: SetFocusModel(); break;
        case ModelCategory::eProps: SetFocusProps(); break;
        case ModelCategory::eHorse: SetFocusHorse(); break;
        case ModelCategory::eDragon: SetFocusDragon(); break;
        case ModelCategory::eVehicle: SetFocusVehicle(); break;
        case ModelCategory::eDino: SetFocusDino(); break;
        case ModelCategory::eFolders: SetFocusFolder(); break;
        default: break;
    }
}

void gestoTabElementController::ShowLook(const std::string& sprite) {
    plat::ui::Button* icon = myIcon.get();
    if (!icon) return;
    icon->setIdleSprite(sprite);
    icon->sizeToSprite();
}

void gestoTabElementController::SetFocusModel() {
    const int icon = gestoMainManager::GetBaseModelIconID(myModelType);
    // Each icon ID owns two neighbouring sprites, the even number for focused: ID 3 gives 08
    // focused and 09 unfocused.
    ShowLook(plat::format("Img_GestoUI_Icon_ModelSelected{0:00}", 2 * icon + (isFocused ? 2 : 3)));
}
void gestoTabElementController::SetFocusProps() {
    ShowLook(isFocused ? "Img_GestoUI_Icon_SelectedObject01" : "Img_GestoUI_Icon_SelectedObject02");
}
void gestoTabElementController::SetFocusHorse() {
    ShowLook(isFocused ? "Img_GestoUI_Icon_Animal_01" : "Img_GestoUI_Icon_Animal_02");
}
void gestoTabElementController::SetFocusDragon() {
    ShowLook(isFocused ? "Img_GestoUI_Icon_Animal_01" : "Img_GestoUI_Icon_Animal_02");
}
void gestoTabElementController::SetFocusVehicle() {
    ShowLook(isFocused ? "Img_GestoUI_Icon_ModelSelected27" : "Img_GestoUI_Icon_ModelSelected28");
}
void gestoTabElementController::SetFocusDino() {
    ShowLook(isFocused ? "Img_GestoUI_Icon_ModelSelected32" : "Img_GestoUI_Icon_ModelSelected33");
}
void gestoTabElementController::SetFocusFolder() {
    ShowLook(isFocused ? "Img_GestoUI_Icon_ModelSelected30" : "Img_GestoUI_Icon_ModelSelected31");
    if (plat::ui::Label* label = labelNumber.get()) label->setColor(isFocused ? kWhite : kGrey);
}

void gestoTabElementController::OnClickThis() {
    if (GestoUISelectorController* list = myParent.get()) list->OnClickElement(Category, uniqueID);
}

// The first click of the pair has already run OnClickThis, so the list gets a plain selection
// first and this call second.
void gestoTabElementController::OnDoubleClick() {
    if (GestoUISelectorController* list = myParent.get()) list->OnDoubleClickElement(Category, uniqueID);
}

void gestoTabElementController::OnClickCheck() {
    isChecked = !isChecked;
    if (plat::ui::Sprite* check = toggleOnOffSprite.get()) check->node().setActive(isChecked);
}
