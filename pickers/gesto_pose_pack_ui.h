// gesto_pose_pack_ui.h: a category button with a fixed icon (pose packs, animation categories).
//
//   pack->Setting(pickerNode, 7, 1, 203);   // human pose pack 7, caption text 203
//
// Types: 1 human pose pack, 2 animation category, 3 horse pose pack, 4 dragon pose pack. The icon
// comes from the table in the .cpp; a click reaches the owner's category handler for types 1 to 3.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_button.h"
#include "platform/ui_sprite.h"
#include "shell/gesto_fixed_string.h"

#include <string>

class GestoPosePackUI : public plat::Component {
public:
    plat::Ref<plat::ui::Button> button;
    plat::Ref<plat::ui::Sprite> buttonSprite;
    plat::Ref<plat::Node> selectedSprite;
    plat::Ref<GestoFixedString> stringSet;

    int _index = 0;
    int _type = 0;
    plat::Ref<plat::Node> _parentObject;

    void Setting(plat::Ref<plat::Node> parent, int index, int type, int title);
    void SetSelected(bool isSelected);
    void RefreshThis(int title);
    void OnClickThis();
    void RemoveSelf();

    // The icon name for a type and index; empty when the template's icon stays.
    static std::string IconName(int type, int index);

    void onCreate() override;

    PLAT_FIELDS(GestoPosePackUI, button, buttonSprite, selectedSprite, stringSet, _index, _type, _parentObject)
};
