// gesto_preset_group_manager.h: the small chooser in front of the pose-preset picker: preset poses
// (the picker) or preset groups (the group popup's preset page).
//
//   chooser->Open();   // the manager's OnClickOpenPresetPosesAndGroup
#pragma once

#include "pickers/gesto_picker_base.h"

class GestoPresetGroupManager : public GestoPickerBase {
public:
    plat::Ref<plat::Node> buttonPresetGroups;

    void Open();
    void OnClickOpenPresetPoses();
    void OnClickOpenPresetGroups();
    void OnClickClose();

    void ClosePicker() override { OnClickClose(); }

    PLAT_FIELDS(GestoPresetGroupManager, TapGrid, myTapList, isRefresh, reserveRefresh, buttonPresetGroups)

protected:
    plat::ui::Grid* slotGrid() const override { return nullptr; }
    plat::ui::ScrollView* slotScroll() const override { return nullptr; }
};
