/*
 * Wires the first button found in the node's subtree to onClickThis, which looks up the model
 * picker on myParent at click time and passes it myIndex.
 */
#include "pickers/gesto_ui_button_controller_model_select.h"

#include "pickers/gesto_load_model_popup_controller.h"
#include "platform/scene.h"
#include "platform/ui_button.h"

PLAT_COMPONENT(GestoUIButtonController_ModelSelect, "GestoUIButtonController_ModelSelect");

void GestoUIButtonController_ModelSelect::onCreate() {
    if (auto* button = node().componentInSubtree<plat::ui::Button>(plat::Include::All)) {
        button->onClick.add([self = plat::refOf(*this)] {
            if (GestoUIButtonController_ModelSelect* b = self.get()) b->onClickThis();
        });
    }
}

void GestoUIButtonController_ModelSelect::onClickThis() {
    plat::Node* owner = myParent.get();
    // A missing owner, or an owner without the picker component, makes the click do nothing.
    if (auto* picker = owner ? owner->component<gestoLoadModelPopupController>() : nullptr) picker->SelectModel(myIndex);
}
