/*
 * Offers shoulder presets for the side given at opening and remembers in isChangeData whether a
 * slot was clicked. OpenPopup clears that flag and stores the side; SelectItem moves the mark,
 * raises the flag and passes preset and side to the main manager; onClickClose asks for the accept
 * step only when the flag is up.
 */
#include "pickers/gesto_shoulder_preset_popup_manager.h"

#include "editor/gesto_main_manager.h"

PLAT_COMPONENT(GestoShoulderPresetPopupManager, "GestoShoulderPresetPopupManager");

namespace {

constexpr const char* kSlotTemplate = "PrefabUI_HandPoseSlot";
constexpr const char* kIconName = "Img_GestoUI_Icon_Posepreset_Shoulder";
constexpr int kSlotType = 7;
constexpr float kIconScale = 1.8f;

}  // namespace

void GestoShoulderPresetPopupManager::OpenPopup(plat::Ref<gestoModelController>, int side) {
    isChangeData = false;
    ShowPicker(true);
    curSelectedSide = side;
    plat::ui::Grid* grid = GridController.get();
    if (myPropList.empty() && grid) {
        for (int i = 0; i < kPresetCount; ++i) {
            GestoUIHandElementConroller* slot = MakeWidget<GestoUIHandElementConroller>(kSlotTemplate, plat::refOf(grid->node()));
            if (!slot) break;
            slot->InitPropElement(plat::refOf(node()), 0, i, kIconName);
            slot->myType = kSlotType;
            // Scales the size that InitPropElement has just taken from the sprite, so it must come
            // after that call: an icon 33 wide becomes 59, the fraction being dropped.
            slot->SetScaleIcon(kIconScale);
            myPropList.push_back(plat::refOf(*slot));
        }
        grid->layOut();
    }
    if (plat::ui::ScrollView* scroll = scrollMain.get()) scroll->scrollToStart();
}

void GestoShoulderPresetPopupManager::SelectItem(int index) {
    curSelectedIndex = index;
    markSlots(index);
    isChangeData = true;
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->SetShoulderPreset(index, curSelectedSide);
}

// Marks without applying: neither the manager nor isChangeData is touched, so a mark set this way
// does not make closing record a step.
void GestoShoulderPresetPopupManager::SelectItemOnly(int index) {
    curSelectedIndex = index;
    markSlots(index);
}

void GestoShoulderPresetPopupManager::onClickClose() {
    gestoMainManager* m = gestoMainManager::instance.get();
    HidePicker(true);
    if (m && isChangeData) m->SetChangePresetShoulderAccept();
}

void GestoShoulderPresetPopupManager::markSlots(int index) {
    for (const plat::Ref<GestoUIHandElementConroller>& s : myPropList) {
        if (GestoUIHandElementConroller* slot = s.get()) slot->SetSelect(slot->myIndex == index);
    }
}
