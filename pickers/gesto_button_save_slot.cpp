/*
 * Passes a click on the slot's button, with myIndex, to the manager component found on myParent;
 * without one the click does nothing.
 */
#include "pickers/gesto_button_save_slot.h"

#include "pickers/gesto_camera_preset_manager.h"
#include "platform/ui_button.h"

PLAT_COMPONENT(GestoButtonSaveSlot, "GestoButtonSaveSlot");

void GestoButtonSaveSlot::OnClickThis() {
    plat::Node* parent = myParent.get();
    if (GestoCameraPresetManager* presets = parent ? parent->component<GestoCameraPresetManager>() : nullptr)
        presets->OnClickSaveSlot(myIndex);
}

void GestoButtonSaveSlot::onCreate() {
    if (plat::ui::Button* b = node().component<plat::ui::Button>()) {
        // Holds a Ref and looks the slot up at click time, not a raw pointer.
        b->onClick.add([self = plat::refOf(*this)] {
            if (GestoButtonSaveSlot* slot = self.get()) slot->OnClickThis();
        });
    }
}
