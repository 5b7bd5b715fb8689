// gesto_shoe_prop_popup_manager.h: the shoe picker: eleven slots (0 no shoes) built on the first
// opening. Each opening marks the figure's shoes; a click puts shoes on at once; closing records
// one undo step when they changed (the manager's SetChangeShoeAccept).
//
//   picker->OpenPopup(figure);
#pragma once

#include "figures/gesto_model_controller.h"
#include "pickers/gesto_picker_base.h"
#include "pickers/gesto_ui_hand_element_conroller.h"

#include <vector>

class gestoShoePropPopupManager : public GestoPickerBase {
public:
    static constexpr const char* kSlotTemplate = "PrefabUI_HandPoseSlot";

    plat::Ref<plat::ui::Grid> GridController;
    plat::Ref<plat::ui::ScrollView> scrollMain;
    int curSelectedIndex = -1;
    std::vector<plat::Ref<GestoUIHandElementConroller>> myPropList;

    void OpenPopup(plat::Ref<gestoModelController> target);
    void SelectItem(int index);
    void SelectItemOnly(int index);
    void onClickClose();
    void onClickAccept() {}

    void ClosePicker() override { onClickClose(); }

    PLAT_FIELDS(gestoShoePropPopupManager, TapGrid, myTapList, isRefresh, reserveRefresh, GridController, scrollMain,
                curSelectedIndex, myPropList)

protected:
    plat::ui::Grid* slotGrid() const override { return GridController.get(); }
    plat::ui::ScrollView* slotScroll() const override { return scrollMain.get(); }
};
