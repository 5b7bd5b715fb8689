// slider_tap_controller.h: a small tab that reports its id to its owner by method name
// ("EyeControlSelectTap"), as the joint panel's two eye tabs do.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_sprite.h"

class SliderTapController : public plat::Component {
public:
    plat::Ref<plat::ui::Sprite> sprSelector;
    plat::Ref<plat::ui::Sprite> sprBackground;
    // Read by the click; nothing here sets it.
    bool isSelected = false;
    plat::Ref<plat::Node> parent;
    int myID = 0;

    void Init(plat::Ref<plat::Node> parent, int myID);
    void SetSelect(bool isOn);
    void onClickThis();

    void onCreate() override;

    PLAT_FIELDS(SliderTapController, sprSelector, sprBackground, isSelected, parent, myID)
};
