// gesto_ui_button_controller_model_select.h: one model button of the model picker; a click
// hands its model number to the picker's SelectModel.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_sprite.h"

class gestoLoadModelPopupController;

class GestoUIButtonController_ModelSelect : public plat::Component {
public:
    plat::Ref<plat::ui::Label> labelModelName;
    plat::Ref<plat::ui::Sprite> spritePortrait;
    int myIndex = 0;
    plat::Ref<plat::Node> myParent;  // the model picker's object

    void onClickThis();

    void onCreate() override;

    PLAT_FIELDS(GestoUIButtonController_ModelSelect, labelModelName, spritePortrait, myIndex, myParent)
};
