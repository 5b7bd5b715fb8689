/*
 * Switches a context menu's group button between its two looks, setting icon and text together,
 * and leaves a menu without that button alone.
 */
#include "editor/gesto_sub_menu_controller.h"

#include "platform/scene.h"
#include "shell/gesto_fixed_string.h"

PLAT_COMPONENT(GestoSubMenuController, "GestoSubMenuController");

void GestoSubMenuController::SetGroupState(bool isInFolder) {
    if (!objGroup) return;
    if (plat::ui::Sprite* icon = spriteGroupIcon.get()) {
        icon->setSprite(isInFolder ? "Img_GestoUI_Icon_GroupSub01" : "Img_GestoUI_Icon_GroupAdd01");
        icon->sizeToSprite();
    }
    plat::ui::Label* label = labelGroup.get();
    if (!label) return;
    const int text = isInFolder ? 403 : 402;
    // A label that already carries a GestoFixedString keeps it and takes the new index.
    if (GestoFixedString* fixed = label->node().component<GestoFixedString>()) {
        fixed->SetText(text);
    } else {
        GestoFixedString::attach(*label, text);
    }
}
