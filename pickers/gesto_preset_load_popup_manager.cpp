/*
 * Fills the hand-pose picker with one slot per pose the main manager counts, and applies the pose
 * that is selected. OpenPopup reuses the slots while their number still fits and otherwise calls
 * Init, then selects the current pose through the same SelectItem that sets it.
 */
#include "pickers/gesto_preset_load_popup_manager.h"

#include "editor/gesto_main_manager.h"
#include "shell/gesto_fixed_string.h"

PLAT_COMPONENT(gestoPresetLoadPopupManager, "gestoPresetLoadPopupManager");

namespace {

constexpr const char* kSlotTemplate = "PrefabUI_HandPoseSlot";
constexpr int kSlotType = 0;
constexpr int kTextLeftHand = 29;
constexpr int kTextRightHand = 30;

}  // namespace

void gestoPresetLoadPopupManager::OpenPopup(int curHandSide, int curHandPoseSelected) {
    ShowPicker(true);
    gestoMainManager* m = gestoMainManager::instance.get();
    // A figure of another family may offer another number of poses.
    if (myPoseList.empty() || !m || static_cast<int>(myPoseList.size()) != m->GetCountHandPreset()) {
        // With no manager this empties the list, since Init destroys the old slots before it looks
        // for one.
        Init();
    } else {
        for (const plat::Ref<GestoUIHandElementConroller>& s : myPoseList) {
            // The number fits, but the slots may still show another figure or hand, so they are
            // set up again under their old index.
            if (GestoUIHandElementConroller* slot = s.get()) slot->Init(plat::refOf(node()), slot->myIndex, kSlotType);
        }
    }
    if (plat::ui::Label* title = labelTitle.get()) {
        // A fixed-string component on the title takes the text number itself; a plain label needs
        // the text looked up first. Side 0 is the left hand, any other value the right.
        if (GestoFixedString* text = title->node().component<GestoFixedString>()) {
            text->SetText(curHandSide != 0 ? kTextRightHand : kTextLeftHand);
        } else if (m) {
            title->setText(m->GetXmlString(curHandSide != 0 ? kTextRightHand : kTextLeftHand));
        }
    }
    // Comes after the slots are built, or a new slot would miss its mark. It also sets the current
    // pose on the hand again.
    SelectItem(curHandPoseSelected);
    reserveRefresh = true;
}

void gestoPresetLoadPopupManager::Init() {
    DestroyWidgets(myPoseList);
    gestoMainManager* m = gestoMainManager::instance.get();
    plat::ui::Grid* grid = GridController.get();
    if (!m || !grid) return;
    const int count = m->GetCountHandPreset();
    for (int i = 0; i < count; ++i) {
        GestoUIHandElementConroller* slot = MakeWidget<GestoUIHandElementConroller>(kSlotTemplate, plat::refOf(grid->node()));
        if (!slot) break;
        slot->node().setLocalScale(plat::Vec3(1.0f));
        slot->Init(plat::refOf(node()), i, kSlotType);
        myPoseList.push_back(plat::refOf(*slot));
    }
    grid->layOut();
}

// The pose goes to the manager even if no slot has this index; the marks are then all cleared.
void gestoPresetLoadPopupManager::SelectItem(int index) {
    for (const plat::Ref<GestoUIHandElementConroller>& s : myPoseList) {
        if (GestoUIHandElementConroller* slot = s.get()) slot->SetSelect(slot->myIndex == index);
    }
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->SetHandPose(index);
}

void gestoPresetLoadPopupManager::onClickClose() {
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->CloseHandPresetPopup();
    // Told not to show the lower menu, so this call just hides the popup.
    HidePicker(false);
}
