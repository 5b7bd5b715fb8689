/*
 * Passes each choice of the add menu on to the main manager. The menu closes first and the target
 * opens afterwards, so a missing manager still leaves the menu closed.
 */
#include "pickers/gesto_add_object_manager.h"

#include "editor/gesto_main_manager.h"

PLAT_COMPONENT(gestoAddObjectManager, "gestoAddObjectManager");

void gestoAddObjectManager::Open() { ShowPicker(false); }

void gestoAddObjectManager::OnClickAddModel() {
    OnClickClose();
    gestoMainManager* m = gestoMainManager::instance.get();
    // Both the manager and its model selector may be absent; then the click only closes the menu.
    if (gestoLoadModelPopupController* picker = m ? m->myPopupUI_ModelSelector.get() : nullptr) picker->openPopup(0, 0);
}

void gestoAddObjectManager::OnClickAddProps() {
    OnClickClose();
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->OnClickOpenObjectMode();
}

void gestoAddObjectManager::OnClickAddGroup() {
    OnClickClose();
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->OnClickCreateFolder();
}

void gestoAddObjectManager::OnClickClose() { HidePicker(false); }
