// gesto_main_prop_popup_manager.h: the props picker. Eight tabs, one per prop category, built once;
// each fills the slot grid with one icon slot per prop of the catalogue (data/pickers/props.json).
// The user marks a prop and confirms with the accept control; the picker stays open, so several
// props can be added in a row. Categories that live in a content pack ask for it on accept.
//
//   picker->OpenPopup();      // tab 0, nothing marked
#pragma once

#include "pickers/gesto_picker_base.h"
#include "pickers/gesto_ui_hand_element_conroller.h"

#include "platform/ui_label.h"

#include <vector>

class GestoMainPropPopupManager : public GestoPickerBase {
public:
    std::vector<plat::Ref<plat::ui::Grid>> GridController;
    plat::Ref<plat::ui::Label> labelAccept;
    plat::Ref<plat::ui::ScrollView> scrollMain;
    int curSelectedTap = -1;
    int curSelectedIndex = -1;
    std::vector<plat::Ref<GestoUIHandElementConroller>> myPropList;

    void OpenPopup();
    void Init(int selectedTap, int selectID);
    void SelectTap(int tapIndex, int defaultSelect);
    void onClickTap(int tapIndex) { SelectTap(tapIndex, 0); }
    void SelectItem(int index);
    void SelectItemOnly(int index);
    void onClickAccept();
    void onClickClose();
    void RefreshText();
    void RefreshList() { Init(curSelectedTap, 0); }

    void ClosePicker() override { onClickClose(); }

    PLAT_FIELDS(GestoMainPropPopupManager, TapGrid, myTapList, isRefresh, reserveRefresh, GridController, labelAccept,
                scrollMain, curSelectedTap, curSelectedIndex, myPropList)

protected:
    plat::ui::Grid* slotGrid() const override;
    plat::ui::ScrollView* slotScroll() const override { return scrollMain.get(); }

private:
    void markSlots(int index);
    void showAccept(bool shown);
};
