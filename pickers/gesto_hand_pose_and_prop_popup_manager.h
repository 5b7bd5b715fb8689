// gesto_hand_pose_and_prop_popup_manager.h: the hand popup of the selected hand of a figure: a
// hand-pose tab and five hand-prop tabs (data/pickers/hand_props.json), each a grid of icon slots.
// A slot tap poses the hand or puts the prop into it at once; closing makes the visit one hand-pose
// step (the manager's CloseHandPresetPopup). From the hand-pose tab the edit-finger button hands the
// hand over to the finger editor, which shows this popup again when it closes.
//
//   popup->OpenPopup(figure, 1);   // the right hand, its pose marked on the hand-pose tab
#pragma once

#include "figures/gesto_model_controller.h"
#include "pickers/gesto_picker_base.h"
#include "pickers/gesto_ui_hand_element_conroller.h"

#include "platform/ui_label.h"

#include <string>
#include <vector>

class GestoHandPoseAndPropPopupManager : public GestoPickerBase {
public:
    // One tab: its number, caption, slot count, icon prefix and the manager's atlas of its icons.
    struct gestoPopupTabInfo {
        int index = 0;
        int textStrIndex = -1;
        int count_Child = 0;
        std::string spriteName;
        int myAtlasType = 0;
        gestoPopupTabInfo(int index, int textStrIndex, int count_Child, std::string spriteName, int myAtlasType)
            : index(index), textStrIndex(textStrIndex), count_Child(count_Child), spriteName(std::move(spriteName)),
              myAtlasType(myAtlasType) {}
    };

    static constexpr int kTabType = 4;
    static constexpr int kSlotType = 4;

    plat::Ref<plat::ui::Grid> GridController;
    plat::Ref<plat::ui::ScrollView> scrollMain;
    plat::Ref<plat::ui::Label> labelTitle;
    // The edit-finger button's label; the button sits under it and shows with it.
    plat::Ref<plat::ui::Label> labelFingerEdit;
    int curSelectedTap = -1;
    int curSelectedIndex = -1;
    std::vector<plat::Ref<GestoUIHandElementConroller>> myPropList;
    std::vector<gestoPopupTabInfo> curTapInfo;
    plat::Ref<gestoModelController> targetModel;
    int curHandSide = 0;

    void OpenPopup(gestoModelController& _targetModel, int handSide);
    void Init(int _selectedTap, int _selectID);
    void SelectTap(int _tab, int _defaultSelect);
    void onClickTap(int _tapIndex);
    void SelectItem(int _index);
    void SelectItemOnly(int _index);
    void RefreshText();
    void onClickClose();
    void onClickEditFinger();
    // Back from the finger editor.
    void setVisible();

    void ClosePicker() override { onClickClose(); }
    // A figure that went away while the popup was open closes it.
    void onUpdate() override;

    PLAT_FIELDS(GestoHandPoseAndPropPopupManager, TapGrid, myTapList, isRefresh, reserveRefresh, GridController,
                scrollMain, labelTitle, labelFingerEdit, curSelectedTap, curSelectedIndex, myPropList, targetModel,
                curHandSide)

protected:
    plat::ui::Grid* slotGrid() const override { return GridController.get(); }
    plat::ui::ScrollView* slotScroll() const override { return scrollMain.get(); }

private:
    // The held prop's index when the hand holds one of that category, else -1.
    int heldPropOf(int category) const;
    int handPose() const;
};
