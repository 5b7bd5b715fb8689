// gesto_button_controller.h: a button of the lower main menu that hands its index to the manager
// (OnClickMainMenuButton). The manager side is a callback so that the shell needs no editor.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_sprite.h"

#include <functional>

class GestoButtonController : public plat::Component {
public:
    plat::Ref<plat::ui::Label> labelIconName;
    plat::Ref<plat::ui::Sprite> spriteIcon;
    int buttonIndex = -1;
    // Where the index goes: the manager's OnClickMainMenuButton.
    std::function<void(int)> onMainMenuButton;

    void OnClickThis();

    PLAT_FIELDS(GestoButtonController, labelIconName, spriteIcon, buttonIndex)
};
