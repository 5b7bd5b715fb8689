// gesto_model_preset_load_popup_manager.h: the pose-preset picker. Three levels: pose packs (the
// category buttons), preset groups (one tab per group of the chosen pack, from the manager's
// BodyPresetCategory or AnimalPresetCategory) and presets (the icon slots of the chosen group). A
// click applies the preset at once; closing records one undo step for the whole visit when
// something was applied. Human groups whose presets carry hand props offer the include-props
// toggle.
//
//   picker->OpenPopup(0);   // human figure (1 horse, any other value dragon)
#pragma once

#include "pickers/gesto_picker_base.h"
#include "pickers/gesto_pose_pack_ui.h"
#include "pickers/gesto_ui_hand_element_conroller.h"

#include "platform/atlas.h"

#include <vector>

class gestoModelPresetLoadPopupManager : public GestoPickerBase {
public:
    plat::Ref<plat::ui::Grid> mainGrid;
    plat::Ref<plat::ui::ScrollView> mainScrollView;
    plat::Ref<plat::ui::ScrollView> tabScrollView;
    plat::Ref<plat::ui::Grid> categoryGrid;
    plat::Ref<plat::ui::ScrollView> categoryScrollView;
    bool bChangeThisPopup = false;
    int curSelectCategory = -1;
    int curSelectedTap = -1;
    int curSelectedIndex = -1;
    std::vector<plat::Ref<GestoUIHandElementConroller>> myPoseList;
    std::vector<plat::Ref<GestoPosePackUI>> myCategoryList;
    plat::Ref<plat::Node> objToggleIncludeProps;
    bool isAttachedProps = true;
    std::vector<plat::Asset<plat::Atlas>> atlasList;
    int ModelType = 0;

    void OpenPopup(int type);
    void OnClickCategory(int selectCategory) { InitTap(selectCategory, 0); }
    void InitTap(int selectCategory, int selectedTap);
    void SelectTap(int tapIndex);
    void onClickTap(int tapIndex) { SelectTap(tapIndex); }
    void SelectItem(int index);
    void onClickAttachedProp();
    void onClickClose();
    void onClickAccept();
    void RefreshText();

    void ClosePicker() override { onClickClose(); }

    PLAT_FIELDS(gestoModelPresetLoadPopupManager, TapGrid, myTapList, isRefresh, reserveRefresh, mainGrid,
                mainScrollView, tabScrollView, categoryGrid, categoryScrollView, bChangeThisPopup, curSelectCategory,
                curSelectedTap, curSelectedIndex, myPoseList, myCategoryList, objToggleIncludeProps, isAttachedProps,
                atlasList, ModelType)

protected:
    plat::ui::Grid* slotGrid() const override { return mainGrid.get(); }
    plat::ui::ScrollView* slotScroll() const override { return mainScrollView.get(); }

private:
    void InitHuman(int selectCategory, int selectedTap);
    void InitAnimal(int selectCategory, int selectedTap, int packType, int caption);
    void AddPackButton(int index, int type, int caption);
    void SelectItemHuman(int index);
    void markSlots(int index);
};
