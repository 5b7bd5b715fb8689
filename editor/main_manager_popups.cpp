// The manager's popups and pickers: one table says which of them take the keyboard while shown
// (tested in table order) and in which order ClosePopups closes them; the menu commands that open
// the pickers.
#include "editor/gesto_main_manager.h"

#include <algorithm>

using namespace plat;

namespace {

// A popup or layer of the editing scene: its object, and its own close operation when ClosePopups
// may close it (closeOrder 1 is closed first, equal orders in table order; 0: never).
struct PopupRow {
    int closeOrder;
    // Gives the node whose visibility counts, or null when the manager has no such popup. It is a
    // plain function pointer, so the table's lambdas cannot capture and get the manager as an
    // argument.
    const Node* (*object)(const gestoMainManager&);
    // Called only for a row that has just been found shown, which is why the lambdas use their Ref
    // without a test. A row with a closeOrder above 0 must have one; it is null where the order is
    // 0.
    void (*close)(gestoMainManager&);
};

// Leads from a component to its node. An empty ref gives null, which shown() takes as not shown.
template <class T>
const Node* objectOf(const Ref<T>& ref) {
    const T* c = ref.get();
    return c ? &c->node() : nullptr;
}

// Row position and closeOrder are separate rules. popupGroupManager stands near the end but closes
// with order 6, before StartPoseManager with 7 further up. Where orders are equal the position
// decides: headPropPopupManager and mySaveLoadPopup both have 5, and the first of them goes first.
const PopupRow kPopups[] = {
    {0, [](const gestoMainManager& m) { return objectOf(m.privacyPolicyPopup); }, nullptr},
    {0, [](const gestoMainManager& m) { return objectOf(m.startMenu); }, nullptr},
    {0, [](const gestoMainManager& m) { return objectOf(m.selectAccountPopup); }, nullptr},
    {0, [](const gestoMainManager& m) {
         // This popup hangs on the account manager, so two refs can be empty here, and either one
         // means not shown.
         const GestoUserAccountManager* accounts = m.userAccountManager.get();
         return accounts ? objectOf(accounts->popup) : nullptr;
     },
     nullptr},
    {1, [](const gestoMainManager& m) { return objectOf(m.modelPosePopupManager); },
     [](gestoMainManager& m) { m.modelPosePopupManager->onClickClose(); }},
    {2, [](const gestoMainManager& m) { return objectOf(m.myMainPropPopup); },
     [](gestoMainManager& m) { m.myMainPropPopup->onClickClose(); }},
    {3, [](const gestoMainManager& m) { return objectOf(m.myPopupUI_ModelSelector); },
     [](gestoMainManager& m) { m.myPopupUI_ModelSelector->closePopup(); }},
    {4, [](const gestoMainManager& m) { return objectOf(m.handPoseAndPropPopupManager); },
     [](gestoMainManager& m) { m.handPoseAndPropPopupManager->onClickClose(); }},
    {5, [](const gestoMainManager& m) { return objectOf(m.headPropPopupManager); },
     [](gestoMainManager& m) { m.headPropPopupManager->onClickClose(); }},
    {5, [](const gestoMainManager& m) { return objectOf(m.mySaveLoadPopup); },
     [](gestoMainManager& m) { m.mySaveLoadPopup->OnClickClose(); }},
    {7, [](const gestoMainManager& m) { return objectOf(m.StartPoseManager); },
     [](gestoMainManager& m) { m.StartPoseManager->OnClickClose(); }},
    {8, [](const gestoMainManager& m) { return objectOf(m.myColorPopup_skin); },
     [](gestoMainManager& m) { m.myColorPopup_skin->ClosePopup(); }},
    {8, [](const gestoMainManager& m) { return objectOf(m.myColorPopup_CompleteModel); },
     [](gestoMainManager& m) { m.myColorPopup_CompleteModel->ClosePopup(); }},
    {8, [](const gestoMainManager& m) { return objectOf(m.myColorPopup_prop); },
     [](gestoMainManager& m) { m.myColorPopup_prop->ClosePopup(); }},
    {8, [](const gestoMainManager& m) { return objectOf(m.myColorPopup_Animal); },
     [](gestoMainManager& m) { m.myColorPopup_Animal->ClosePopup(); }},
    {10, [](const gestoMainManager& m) { return objectOf(m.shoePropPopupManager); },
     [](gestoMainManager& m) { m.shoePropPopupManager->onClickClose(); }},
    // The finger editor holds the keys; it closes only through its own button.
    {0, [](const gestoMainManager& m) { return objectOf(m.FingerEditManager); }, nullptr},
    {0, [](const gestoMainManager& m) { return objectOf(m.popupManager); }, nullptr},
    {9, [](const gestoMainManager& m) { return objectOf(m.mainPopupManager); },
     [](gestoMainManager& m) { m.mainPopupManager->CloseButton(); }},
    // Not one of ClosePopups' popups; it holds the keys so that they reach it alone.
    {0, [](const gestoMainManager& m) { return objectOf(m.popupShortCutHelpManager); }, nullptr},
    {0, [](const gestoMainManager& m) -> const Node* { return m.groupLayer3.get(); }, nullptr},
    {12, [](const gestoMainManager& m) { return objectOf(m.popupAddObject); },
     [](gestoMainManager& m) { m.popupAddObject->OnClickClose(); }},
    {6, [](const gestoMainManager& m) { return objectOf(m.popupGroupManager); },
     [](gestoMainManager& m) { m.popupGroupManager->Close(); }},
    {7, [](const gestoMainManager& m) { return objectOf(m.popupFolderSelect); },
     [](gestoMainManager& m) { m.popupFolderSelect->OnClickClose(); }},
    {13, [](const gestoMainManager& m) { return objectOf(m.popupPresetGroupManager); },
     [](gestoMainManager& m) { m.popupPresetGroupManager->OnClickClose(); }},
    {14, [](const gestoMainManager& m) { return objectOf(m.shoulderPresetPopupManager); },
     [](gestoMainManager& m) { m.shoulderPresetPopupManager->onClickClose(); }},
};

bool shown(const gestoMainManager& m, const PopupRow& row) {
    const Node* n = row.object(m);
    // A popup counts only when it is active in the tree. One that exists but is switched off
    // neither holds the keys nor gets closed.
    return n && n->activeInTree();
}

}  // namespace

bool gestoMainManager::isKeyboardBlocked() const {
    // The search stops at the first shown row. Rows with closeOrder 0 count as well, so a popup
    // that ClosePopups leaves alone still keeps the keys.
    return std::any_of(std::begin(kPopups), std::end(kPopups), [this](const PopupRow& row) { return shown(*this, row); });
}

// Closes at most one popup per call, the shown one with the lowest closeOrder. Several open popups
// take several calls, and with none shown nothing happens.
void gestoMainManager::ClosePopups() {
    const PopupRow* first = nullptr;
    for (const PopupRow& row : kPopups) {
        // The strict comparison keeps the earlier row on a tie. With StartPoseManager (7),
        // myColorPopup_skin (8) and popupFolderSelect (7) shown, the first is taken, 8 is not
        // lower, the second 7 is not lower either, and StartPoseManager closes.
        if (row.closeOrder > 0 && shown(*this, row) && (!first || row.closeOrder < first->closeOrder)) first = &row;
    }
    // Closing waits until the scan is over, so a close operation that shows or hides other popups
    // cannot alter the choice.
    if (first) first->close(*this);
}

// The undo group follows the lower menu, even when there is no lower menu to switch.
// VisibleUndoGroup can still be called alone.
void gestoMainManager::ShowUnderMainMenu(bool bOn) {
    if (underMainMenu) underMainMenu->setActive(bOn);
    VisibleUndoGroup(bOn);
}

void gestoMainManager::VisibleUndoGroup(bool bOn) {
    if (uiGroupWorkHistory) uiGroupWorkHistory->setActive(bOn);
}

void gestoMainManager::OnClickMainMenuButton(int index) {
    // Index 0 is the one button with an action here; other indices are ignored.
    if (index != 0) return;
    if (gestoAddObjectManager* menu = popupAddObject.get()) menu->Open();
}

void gestoMainManager::OnClickAddModel() {
    if (gestoAddObjectManager* menu = popupAddObject.get()) menu->OnClickClose();
    if (popupsBG) popupsBG->setActive(true);
    // The first argument is 0 when a figure is added and 2 in OnClickModelMenu_ChangeModel, which
    // opens the same picker for the selected figure.
    if (gestoLoadModelPopupController* picker = myPopupUI_ModelSelector.get()) picker->openPopup(0, 0);
}

void gestoMainManager::OnClickOpenObjectMode() {
    if (GestoMainPropPopupManager* picker = myMainPropPopup.get()) picker->OpenPopup();
    if (popupsBG) popupsBG->setActive(true);
}

void gestoMainManager::OnClickModelMenu_ChangeModel() {
    // Without a selected figure the command ends silently, with no toast and before the backdrop
    // is switched on.
    if (!curSelectedModel) return;
    if (popupsBG) popupsBG->setActive(true);
    if (gestoLoadModelPopupController* picker = myPopupUI_ModelSelector.get()) picker->openPopup(2, 0);
    if (GestoObjectSelecterSubPopupManager* menus = modelSubMenuManager.get()) menus->onClickCloseSubMenu();
}
