/*
 * Runs the model picker: a tab shows one of several button lists, and a chosen button adds a model
 * or replaces the selected one. openPopup stores the mode and rebuilds the tabs, SelectTap
 * switches the visible list together with the scroll area, and SelectModel sends the choice to the
 * handler of the current tab. The number it passes on means different things: a model type for
 * figures and vehicles, but a button position for animals. Work that needs a content pack is
 * handed to LoadWithPack as a callback, which looks up the manager again when it runs.
 */
#include "pickers/gesto_load_model_popup_controller.h"

#include "editor/gesto_main_manager.h"
#include "online/dlc_asset_index.h"
#include "shell/gesto_fixed_string.h"

#include <algorithm>
#include <array>

PLAT_COMPONENT(gestoLoadModelPopupController, "gestoLoadModelPopupController");

namespace {

constexpr int kTabType = 7;
enum Tab { kHuman = 0, kCostume = 1, kPremiumCostume = 2, kAnimal = 3, kVehicle = 4, kCollaboration = 5 };
// Captions: human, costume, further costumes, animal, vehicle, collaboration.
constexpr std::array<int, gestoLoadModelPopupController::kTabCount> kTabTitles = {321, 329, 388, 322, 350, 368};
// The collaboration tab, which gets an attached icon on each opening.
constexpr int kMarkedTab = 5;
constexpr int kLimitToast = 116;
// Animal buttons: 0 horse, 1 dragon, 2 to 7 the dinosaur types 1 to 6.
constexpr int kLastAnimal = 7;
// Vehicle buttons from this position on are cars.
constexpr int kFirstCar = 7;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

// The position of the first button carrying that model number, or -1.
int positionOf(const gestoLoadModelPopupController::Buttons& buttons, int myIndex) {
    // Empty references are skipped but still count as positions, so a gap does not shift the
    // buttons behind it.
    const auto it = std::find_if(buttons.begin(), buttons.end(), [myIndex](const auto& b) { return b && b->myIndex == myIndex; });
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

}  // namespace

// Each tab has its own scroll area, so the answer comes from whichever one the ScrollColider has
// current.
plat::ui::ScrollView* gestoLoadModelPopupController::slotScroll() const {
    const ScrollColider* drag = scrollColider.get();
    return drag ? drag->current() : nullptr;
}

void gestoLoadModelPopupController::openPopup(int mode, int selectedTap) {
    // Makes SelectTap apply the requested tab even if it was already current before this opening.
    isRefresh = true;
    currentMode = mode;
    ShowPicker(true);
    gestoMainManager* m = manager();
    RebuildTabs(kTabCount, [m](int i) { return m ? m->GetXmlString(kTabTitles[static_cast<std::size_t>(i)]) : std::string(); },
                kTabType);
    if (kMarkedTab < static_cast<int>(myTapList.size())) {
        if (GestoTapElementController* tab = myTapList[kMarkedTab].get()) tab->SetAttachedIcon(1, true);
    }
    SelectTap(selectedTap);
    if (plat::ui::Label* title = labelPopupName.get()) {
        if (auto* fixed = title->node().component<GestoFixedString>()) fixed->SetText(isAddMode() ? 31 : 33);
    }
    if (plat::ui::Sprite* icon = spriteIcon.get()) {
        icon->setSprite(isAddMode() ? "Img_GestoUI_Icon_ImportModel02" : "Img_GestoUI_Icon_ModelChange01");
        icon->sizeToSprite();
    }
}

void gestoLoadModelPopupController::SelectTap(int tapIndex) {
    // An invalid number returns before isRefresh is cleared, so the pending rebuild still applies
    // to the next valid tab.
    if (tapIndex < 0 || tapIndex >= kTabCount) return;
    if (!isRefresh && tapIndex == curSelectedTap) return;
    isRefresh = false;
    curSelectedTap = tapIndex;
    for (int i = 0; i < static_cast<int>(lists.size()); ++i) {
        if (plat::Node* list = lists[static_cast<std::size_t>(i)].get()) list->setActive(i == tapIndex);
    }
    if (ScrollColider* drag = scrollColider.get()) {
        switch (tapIndex) {
        case kHuman: drag->SetHuman(); break;
        case kCostume: drag->SetCostume(); break;
        case kPremiumCostume: drag->SetPremiumCostume(); break;
        case kAnimal: drag->SetAnimal(); break;
        case kVehicle: drag->SetVehicle(); break;
        // The range test above leaves only the collaboration tab for this branch.
        default: drag->SetCollabo(); break;
        }
    }
    MarkTab(tapIndex);
}

void gestoLoadModelPopupController::OnClickTap(int index) { SelectTap(index); }

void gestoLoadModelPopupController::SelectModel(int modelIndex) {
    switch (curSelectedTap) {
    case kHuman: chooseFigure(modelIndex, true); break;
    case kCostume:
    case kPremiumCostume: chooseFigure(modelIndex, false); break;
    case kAnimal: chooseAnimal(modelIndex); break;
    case kVehicle: chooseVehicle(modelIndex); break;
    case kCollaboration: chooseCollaboration(modelIndex); break;
    default: break;
    }
}

void gestoLoadModelPopupController::closePopup() { HidePicker(true); }

void gestoLoadModelPopupController::chooseFigure(int modelType, bool humanTab) {
    gestoMainManager* m = manager();
    if (!m) return;
    // The limit matters only when a figure is added; a replacement skips it. It is tested before
    // the pack, so a full scene shows the toast and no download question.
    if (isAddMode() && m->isLimitLoadModel(-1)) {
        m->ShowToast(kLimitToast, 2.0f);
        return;
    }
    int pack = eNone;
    // For the human tab the pack test is short-circuited and pack stays eNone, which is never used
    // because ready is then true.
    const bool ready = humanTab || m->isDLCModelReady(modelType, pack);
    const plat::Ref<gestoLoadModelPopupController> self = plat::refOf(*this);
    // May run after a download, so it holds a reference to the picker and checks it again instead
    // of capturing a bare pointer. The mode is also read at that moment, not when the button was
    // pressed.
    const auto choose = [self, modelType, humanTab] {
        gestoLoadModelPopupController* picker = self.get();
        gestoMainManager* mm = manager();
        if (!picker || !mm) return;
        if (!picker->isAddMode()) {
            mm->ChangeNewModel(modelType);
            // A costume change leaves the picker open, so another costume can be tried at once.
            if (humanTab) picker->closePopup();
            return;
        }
        picker->HidePicker(false);
        mm->OpenSelectStartingPosePopup(modelType);
    };
    if (ready) {
        choose();
    } else {
        m->LoadWithPack(pack, choose);
    }
}

void gestoLoadModelPopupController::chooseAnimal(int position) {
    gestoMainManager* m = manager();
    // Animals can only be added, so change mode ignores the click, as it does positions outside 0
    // to 7.
    if (!m || !isAddMode() || position < 0 || position > kLastAnimal) return;
    if (position == 0) {
        m->LoadWithPack(eHorsePack, [] { if (gestoMainManager* mm = manager()) mm->LoadNewHorse(1, false, false, 0); });
    } else if (position == 1) {
        m->LoadWithPack(eDragonPack, [] { if (gestoMainManager* mm = manager()) mm->LoadNewDragon(1, false, -1); });
    } else {
        m->LoadWithPack(eDinoPack, [position] {
            // Dinosaur types start at 1 and their buttons at 2, so position 5 loads type 4.
            if (gestoMainManager* mm = manager()) mm->LoadNewDino(position - 1, false, -1);
        });
    }
}

void gestoLoadModelPopupController::chooseVehicle(int vehicleType) {
    gestoMainManager* m = manager();
    const int position = positionOf(myVehicles, vehicleType);
    if (!m || !isAddMode() || position < 0) return;
    // The pack follows from the button's place in myVehicles, not from the vehicle type: positions
    // 0 to 6 use the vehicle pack and 7 onward the car pack. Reordering the list therefore changes
    // which pack is requested.
    m->LoadWithPack(position < kFirstCar ? eVehiclePack1 : eCarPack1, [vehicleType] {
        if (gestoMainManager* mm = manager()) mm->LoadNewVehicle(vehicleType, false, -1);
    });
}

void gestoLoadModelPopupController::chooseCollaboration(int modelType) {
    gestoMainManager* m = manager();
    // The mode is not tested here, so a collaboration figure is loaded as a new model in change
    // mode too. A type without a button in myCollaboModels is ignored.
    if (!m || positionOf(myCollaboModels, modelType) < 0) return;
    const plat::Ref<gestoLoadModelPopupController> self = plat::refOf(*this);
    m->LoadWithPack(eCollaboration1, [self, modelType] {
        if (gestoMainManager* mm = manager()) mm->LoadNewModel(modelType, false, 0, 0, 1);
        // The picker closes only once the callback runs, so it is not closed here while a download
        // is still pending.
        if (gestoLoadModelPopupController* picker = self.get()) picker->closePopup();
    });
}
