// gesto_preset_load_popup_manager.h: the hand-pose-preset picker: one slot per hand-pose preset
// of the selected figure's family; a click poses the selected hand at once, closing records the
// visit as one hand step (from the pose the hand had when the picker opened).
//
//   picker->OpenPopup(1, figure.curRightHandPose);   // the right hand, its pose marked
#pragma once

#include "pickers/gesto_picker_base.h"
#include "pickers/gesto_ui_hand_element_conroller.h"

#include "platform/ui_label.h"

#include <vector>

class gestoPresetLoadPopupManager : public GestoPickerBase {
public:
    plat::Ref<plat::ui::Grid> GridController;
    plat::Ref<plat::ui::ScrollView> scrollMain;
    plat::Ref<plat::ui::Label> labelTitle;
    std::vector<plat::Ref<GestoUIHandElementConroller>> myPoseList;

    void OpenPopup(int curHandSide, int curHandPoseSelected);
    void Init();
    void SelectItem(int index);
    void onClickClose();
    void RefreshList() { Init(); }

    void ClosePicker() override { onClickClose(); }

    PLAT_FIELDS(gestoPresetLoadPopupManager, TapGrid, myTapList, isRefresh, reserveRefresh, GridController, scrollMain,
                labelTitle, myPoseList)

protected:
    plat::ui::Grid* slotGrid() const override { return GridController.get(); }
    plat::ui::ScrollView* slotScroll() const override { return scrollMain.get(); }
};
