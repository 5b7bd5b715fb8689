// gesto_head_prop_popup_manager.h: the head-prop picker: hair, glasses and hair accessories of the
// selected figure on three tabs (hair styles by the figure's model type, head_prop_icons.h). A click
// puts the item on at once; closing records one undo step per kind that changed (the manager's
// OnCloseHeadPropPopup). The tabs are built on the first opening; the slots on every opening and tab
// switch. A tab switch marks the figure's glasses type on whichever tab it opens.
//
//   picker->OpenPopup(figure);   // the hair tab, the figure's hair marked
#pragma once

#include "figures/gesto_model_controller.h"
#include "pickers/gesto_picker_base.h"
#include "pickers/gesto_ui_hand_element_conroller.h"

#include <vector>

class gestoHeadPropPopupManager : public GestoPickerBase {
public:
    static constexpr const char* kSlotTemplate = "PrefabUI_HandPoseSlot";

    plat::Ref<plat::ui::Grid> GridController;
    plat::Ref<plat::ui::ScrollView> scrollMain;
    int curSelectedTap = -1;
    int curSelectedIndex = -1;
    std::vector<plat::Ref<GestoUIHandElementConroller>> myPropList;
    plat::Ref<gestoModelController> targetModel;

    void OpenPopup(plat::Ref<gestoModelController> target);
    void Init(int selectedTap, int selectID, int selectModelType);
    void SelectTap(int tapIndex, int defaultSelect, int modelType);
    void onClickTap(int tapIndex);
    void SelectItem(int index);
    void SelectItemOnly(int index);
    void RefreshText();
    void RefreshList();
    void onClickClose();

    void ClosePicker() override { onClickClose(); }

    PLAT_FIELDS(gestoHeadPropPopupManager, TapGrid, myTapList, isRefresh, reserveRefresh, GridController, scrollMain,
                curSelectedTap, curSelectedIndex, myPropList, targetModel)

protected:
    plat::ui::Grid* slotGrid() const override { return GridController.get(); }
    plat::ui::ScrollView* slotScroll() const override { return scrollMain.get(); }
};
