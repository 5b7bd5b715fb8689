#include "pickers/gesto_preset_group_manager.h"

#include "editor/gesto_main_manager.h"

PLAT_COMPONENT(GestoPresetGroupManager, "GestoPresetGroupManager");

void GestoPresetGroupManager::Open() {
    if (plat::Node* groups = buttonPresetGroups.get()) groups->setActive(static_cast<bool>(openPresetGroups));
    ShowPicker(false);
}

void GestoPresetGroupManager::OnClickOpenPresetPoses() {
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->OnClickOpenModelPresetPopup();
}

void GestoPresetGroupManager::OnClickOpenPresetGroups() {
    if (openPresetGroups) openPresetGroups();
    OnClickClose();
}

void GestoPresetGroupManager::OnClickClose() { HidePicker(false); }
