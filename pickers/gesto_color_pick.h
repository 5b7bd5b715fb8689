// gesto_color_pick.h: one swatch of the colour picker: a button showing a colour, its index and the
// popup type it belongs to, and a selection marker. A click hands (type, index) to its callback;
// the popup adds its ColorPick when it builds the swatch from "PrefabUI_ColorPickButton".
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/ui_button.h"
#include "platform/ui_sprite.h"

#include <functional>

class GestoColorPick : public plat::Component {
public:
    plat::Ref<plat::ui::Button> button;
    plat::Ref<plat::ui::Sprite> colockPick;
    int popupType = 0;
    int id = 0;
    plat::Ref<plat::Node> seletedObj;
    // Every swatch starts with a callback that does nothing.
    std::function<void(int, int)> onClickDelegate = [](int, int) {};

    // The shown colour, also the button's normal, hover and pressed colour.
    void ChangeColor(float r, float g, float b, float a);
    void OnClickColorPick();
    void Init(int type, int index);

    void onCreate() override;

    PLAT_FIELDS(GestoColorPick, button, colockPick, popupType, id, seletedObj)
};
