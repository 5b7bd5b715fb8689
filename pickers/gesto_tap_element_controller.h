// gesto_tap_element_controller.h: the captioned tab of a picker or editor.
//
//   tab->Init(pickerNode, GetXmlString(167), 0, false, 2);   // a props-picker tab
//
// A click looks up, on the owner object, the component that the tab's dispatch type names and
// calls its tab handler with the tab's index (the table is in the .cpp); any other type does
// nothing. Made from the "PoseTabElement" template (pickers/picker_templates.h).
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_button.h"
#include "platform/ui_label.h"
#include "platform/ui_sprite.h"

#include <string>

class GestoTapElementController : public plat::Component {
public:
    plat::Ref<plat::ui::Sprite> background;
    plat::Ref<plat::ui::Label> labelTitle;
    plat::Ref<plat::ui::Button> thisButton;
    int myIndex = 0;
    plat::Ref<plat::Node> myParent;
    int myType = 0;
    plat::Ref<plat::ui::Sprite> specialIcon;

    void Init(plat::Ref<plat::Node> parent, const std::string& title, int index, bool bSelect, int type);
    void InitWithoutString(plat::Ref<plat::Node> parent, int index, bool bSelect, int type);
    void RefreshThis(const std::string& title);
    void SetSelect(bool bToggle);
    // type is not used.
    void SetAttachedIcon(int type, bool bOn);
    void OnClickThis();

    void onCreate() override;

    PLAT_FIELDS(GestoTapElementController, background, labelTitle, thisButton, myIndex, myParent, myType, specialIcon)
};
