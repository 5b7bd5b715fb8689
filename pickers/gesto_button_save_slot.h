// gesto_button_save_slot.h: one camera preset slot's button; a click reaches the slot row's
// GestoCameraPresetManager on myParent with the slot number. The slot object carries the button and,
// among its children, the label that shows the save date or "EMPTY".
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/scene.h"

class GestoButtonSaveSlot : public plat::Component {
public:
    int myIndex = 0;
    plat::Ref<plat::Node> myParent;

    void OnClickThis();

    // The button on the slot's own object calls OnClickThis.
    void onCreate() override;

    PLAT_FIELDS(GestoButtonSaveSlot, myIndex, myParent)
};
