// The edit history: one list of records with a cursor on the last applied one. A new step drops
// the redo tail and, past the cap, the oldest step; undo and redo re-apply one record each.
#include "editor/gesto_main_manager.h"

#include "platform/input.h"

#include <algorithm>

using namespace plat;

namespace {

// Keeps the undo list and its cursor in step: records up to the cursor are applied, those after it
// can be redone. Undo applies the record under the cursor and then steps back, while redo steps
// forward first and then applies, so both handle the same record. The dragon-only pair adds a test
// of kind and id before moving anything. After each step the visible joint panel re-reads its
// before state.
bool isDragonStep(const gestoWorkHistoryData& work) {
    return work.workType == HistoryType::rotateJointDragon || work.workType == HistoryType::setPresetDragon;
}

// The dragon editors undo only their own steps, and only on the dragon they edit.
bool isStepOfEditedDragon(const gestoWorkHistoryData& work, const GestoDragonController* edited) {
    return isDragonStep(work) && edited && edited->uniqueID == work.uniqueID;
}

}  // namespace

void gestoMainManager::RefreshPanelBeforeState() const {
    GestoJointSliderController* panel = mainJointController.get();
    if (panel && panel->node().activeInTree()) panel->RefreshOldValue_WorkHistory();
}

void gestoMainManager::AddWork(gestoWorkHistoryData work) {
    // With five records and the cursor at 2, kept is 3: records 3 and 4 go, the new one becomes
    // index 3 and the cursor follows. A cursor of -1 gives 0, which drops the whole list.
    const auto kept = static_cast<std::size_t>(curHistoryCursor + 1);
    if (kept < myWorkHitoryList.size()) myWorkHitoryList.erase(myWorkHitoryList.begin() + kept, myWorkHitoryList.end());
    myWorkHitoryList.push_back(std::move(work));
    // One pop is enough because each call adds one record. The cursor is set afterwards, from the
    // final size, as the pop shifts every index down by one.
    if (myWorkHitoryList.size() > static_cast<std::size_t>(kHistoryLimit)) myWorkHitoryList.pop_front();
    curHistoryCursor = static_cast<int>(myWorkHitoryList.size()) - 1;
}

void gestoMainManager::UndoWork() {
    if (curHistoryCursor < 0 || curHistoryCursor >= static_cast<int>(myWorkHitoryList.size())) return;
    SetWorkBuffer(myWorkHitoryList[curHistoryCursor], true);
    --curHistoryCursor;
    RefreshPanelBeforeState();
    if (GestoJointSliderController* panel = mainJointController.get()) panel->RefreshVexa();
}

void gestoMainManager::RedoWork() {
    const int next = std::max(curHistoryCursor + 1, 0);
    if (next >= static_cast<int>(myWorkHitoryList.size())) return;
    curHistoryCursor = next;
    SetWorkBuffer(myWorkHitoryList[curHistoryCursor], false);
    RefreshPanelBeforeState();
}

void gestoMainManager::UndoWorkOnlyDragon() {
    if (curHistoryCursor < 0 || curHistoryCursor >= static_cast<int>(myWorkHitoryList.size())) return;
    // A refused step leaves the cursor where it is, so a foreign record on top also blocks the
    // dragon steps beneath it.
    if (!isStepOfEditedDragon(myWorkHitoryList[curHistoryCursor], curSelectedDragon.get())) return;
    SetWorkBuffer(myWorkHitoryList[curHistoryCursor], true);
    --curHistoryCursor;
    RefreshPanelBeforeState();
}

void gestoMainManager::RedoWorkOnlyDragon() {
    const int next = std::max(curHistoryCursor + 1, 0);
    if (next >= static_cast<int>(myWorkHitoryList.size())) return;
    // The test looks at the next record before the cursor moves, so a refusal changes nothing.
    if (!isStepOfEditedDragon(myWorkHitoryList[next], curSelectedDragon.get())) return;
    curHistoryCursor = next;
    SetWorkBuffer(myWorkHitoryList[curHistoryCursor], false);
    RefreshPanelBeforeState();
}

// Returns true when the shortcut was pressed, even if there was nothing to undo or redo.
bool gestoMainManager::UpdateShortCut_History() {
    if (!input::keyHeld(leftCtrl)) return false;
    if (input::keyPressed(input::Key::Z)) {
        UndoWork();
        return true;
    }
    if (input::keyPressed(input::Key::Y)) {
        RedoWork();
        return true;
    }
    return false;
}

void gestoMainManager::ClearHistoryBuffer() {
    myWorkHitoryList.clear();
    // -1 means no step is applied, so undo stops at once and the next AddWork starts at index 0.
    curHistoryCursor = -1;
}

// The first selection found wins, so a figure comes before a prop and a folder comes last.
// ResetAllWork relies on the answer to dereference the matching pointer unchecked.
ModelCategory gestoMainManager::SelectedHistoryCategory() const {
    if (curSelectedModel) return ModelCategory::eHuman;
    if (curSelectedProp) return ModelCategory::eProps;
    if (curSelectedHorse) return ModelCategory::eHorse;
    if (curSelectedDragon) return ModelCategory::eDragon;
    if (curSelectedVehicle) return ModelCategory::eVehicle;
    if (curSelectedDino) return ModelCategory::eDino;
    if (curSelectedFolder) return ModelCategory::eFolders;
    return ModelCategory::eNone;
}
