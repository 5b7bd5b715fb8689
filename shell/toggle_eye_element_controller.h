// toggle_eye_element_controller.h: one cell of the joint panel's 3 x 3 eye-direction grid, a
// radio-style choice. A click on a cell that is not selected selects it and sends
// "OnSelectedChild_EyeDirection" with its index to the parent's components; the parent then
// re-initializes all nine so that exactly the chosen one shows its selector.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_sprite.h"

class toggleEyeElementController : public plat::Component {
public:
    plat::Ref<plat::ui::Sprite> sprSelector;  // optional
    plat::Ref<plat::Node> parent;
    int myIndex = -1;
    bool isSelected = false;

    void Init(plat::Ref<plat::Node> _parent, int _index, bool _isOn);
    void SetToggle(bool _isOn);
    void OnClickThis();

    void onStart() override;

    PLAT_FIELDS(toggleEyeElementController, sprSelector, parent, myIndex, isSelected)
};
