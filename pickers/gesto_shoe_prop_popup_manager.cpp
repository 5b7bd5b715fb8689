/*
 * Runs the shoe grid: the first opening builds the slots, a clicked slot calls back into
 * SelectItem, and SelectItemOnly moves the mark. SelectItem also sends the index to the main
 * manager, so the change is requested while the picker is still open; closing hides the picker and
 * then asks the manager to accept the result.
 */
#include "pickers/gesto_shoe_prop_popup_manager.h"

#include "editor/gesto_main_manager.h"
#include "pickers/head_prop_icons.h"

PLAT_COMPONENT(gestoShoePropPopupManager, "gestoShoePropPopupManager");

namespace {

constexpr int kShoeSlotType = 6;

}  // namespace

void gestoShoePropPopupManager::OpenPopup(plat::Ref<gestoModelController> target) {
    ShowPicker(true);
    plat::ui::Grid* grid = GridController.get();
    if (myPropList.empty() && grid) {
        for (int i = 0; i < pickers::kShoeSlots; ++i) {
            GestoUIHandElementConroller* slot = MakeWidget<GestoUIHandElementConroller>(kSlotTemplate, plat::refOf(grid->node()));
            if (!slot) break;
            slot->InitPropElement(plat::refOf(node()), 0, i, pickers::kShoeIcon);
            // Set after InitPropElement, which stores type 2 itself and would overwrite an earlier
            // value.
            slot->myType = kShoeSlotType;
            myPropList.push_back(plat::refOf(*slot));
        }
        grid->layOut();
    }
    if (plat::ui::ScrollView* scroll = scrollMain.get()) scroll->scrollToStart();
    const gestoModelController* figure = target.get();
    // Without a figure, slot 0 is marked. Marking goes through SelectItemOnly so that opening the
    // picker does not send a shoe change to the manager.
    curSelectedIndex = figure ? figure->myShoeIndex : 0;
    SelectItemOnly(curSelectedIndex);
}

void gestoShoePropPopupManager::SelectItem(int index) {
    SelectItemOnly(index);
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->SetChangeShoe(index);
}

void gestoShoePropPopupManager::SelectItemOnly(int index) {
    curSelectedIndex = index;
    for (const plat::Ref<GestoUIHandElementConroller>& s : myPropList) {
        if (GestoUIHandElementConroller* slot = s.get()) slot->SetSelect(slot->myIndex == index);
    }
}

void gestoShoePropPopupManager::onClickClose() {
    HidePicker(true);
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->SetChangeShoeAccept();
}
