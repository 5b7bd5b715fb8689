// gesto_sub_menu_controller.h: the group button of one object context menu: "Remove from group"
// for an object in a folder, "Add to group" for one outside folders.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_sprite.h"

class GestoSubMenuController : public plat::Component {
public:
    plat::Ref<plat::Node> objGroup;  // may be absent
    plat::Ref<plat::ui::Sprite> spriteGroupIcon;
    plat::Ref<plat::ui::Label> labelGroup;

    void SetGroupState(bool isInFolder);

    PLAT_FIELDS(GestoSubMenuController, objGroup, spriteGroupIcon, labelGroup)
};
