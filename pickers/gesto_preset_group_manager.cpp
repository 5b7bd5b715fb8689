#include "pickers/gesto_preset_group_manager.h"

#include "editor/gesto_main_manager.h"

PLAT_COMPONENT(GestoPresetGroupManager, "GestoPresetGroupManager");

void GestoPresetGroupManager::Open() { ShowPicker(false); }

void GestoPresetGroupManager::OnClickOpenPresetPoses() {
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->OnClickOpenModelPresetPopup();
}

void GestoPresetGroupManager::OnClickOpenPresetGroups() {
    // Closed first: closing shows the lower menu again, which the group popup hides.
    OnClickClose();
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->OnClickOpenPresetGroup();
}

void GestoPresetGroupManager::OnClickClose() { HidePicker(false); }
