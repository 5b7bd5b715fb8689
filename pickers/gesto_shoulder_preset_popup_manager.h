// gesto_shoulder_preset_popup_manager.h: the shoulder-preset picker: fifteen shoulder-and-arm
// presets for one side of the selected figure. A click applies the preset to that side's
// shoulder, arm and arm twist at once; closing records one preset step when something was applied.
// The slots are built on the first opening and keep their marks between openings.
//
//   picker->OpenPopup(figure, 0);   // the left shoulder
#pragma once

#include "pickers/gesto_picker_base.h"
#include "pickers/gesto_ui_hand_element_conroller.h"

#include "figures/gesto_model_controller.h"

#include <vector>

class GestoShoulderPresetPopupManager : public GestoPickerBase {
public:
    static constexpr int kPresetCount = 15;

    plat::Ref<plat::ui::Grid> GridController;
    plat::Ref<plat::ui::ScrollView> scrollMain;
    int curSelectedIndex = -1;
    std::vector<plat::Ref<GestoUIHandElementConroller>> myPropList;
    int curSelectedSide = 0;
    bool isChangeData = false;

    void OpenPopup(plat::Ref<gestoModelController> targetModel, int side);
    void SelectItem(int index);
    void SelectItemOnly(int index);
    void onClickClose();
    void onClickAccept() {}

    void ClosePicker() override { onClickClose(); }

    PLAT_FIELDS(GestoShoulderPresetPopupManager, TapGrid, myTapList, isRefresh, reserveRefresh, GridController,
                scrollMain, curSelectedIndex, myPropList, curSelectedSide, isChangeData)

protected:
    plat::ui::Grid* slotGrid() const override { return GridController.get(); }
    plat::ui::ScrollView* slotScroll() const override { return scrollMain.get(); }

private:
    void markSlots(int index);
};
