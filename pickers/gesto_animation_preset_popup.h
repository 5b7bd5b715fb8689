// gesto_animation_preset_popup.h: the clip panel of animation mode.
//
// One tab (a pose-pack button of type 2) per animation category that fits the kind in animation
// mode, and for the open tab one icon slot (type 5) per clip of that category. A slot click starts
// its clip at once through the manager's SetAnim and leaves the panel open; closing it (button or
// Escape) shows the control panel. Kinds: 1 human figure, 2 horse, 3 dragon, 4..9 dinosaur types
// 1..6 (the category tables are in the .cpp).
//
//   popup->OpenPopup(2);   // the horse's one category, no clip chosen
#pragma once

#include "pickers/gesto_pose_pack_ui.h"
#include "pickers/gesto_ui_hand_element_conroller.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_grid.h"
#include "platform/ui_label.h"
#include "platform/ui_scroll_view.h"

#include <vector>

class GestoAnimationPresetPopup : public plat::Component {
public:
    plat::Ref<plat::ui::Grid> gridTab;
    plat::Ref<plat::ui::ScrollView> tabScroll;
    plat::Ref<plat::ui::Grid> gridController;
    plat::Ref<plat::ui::ScrollView> mainScroll;
    std::vector<plat::Ref<GestoPosePackUI>> myTapList;
    std::vector<plat::Ref<GestoUIHandElementConroller>> myAnimationList;
    int curSelectedTap = -1;
    int curSelectedIndex = -1;
    bool reserveRefresh = false;
    int modelType = 0;
    plat::Ref<plat::ui::Label> descLabel;
    plat::Ref<plat::ui::Label> acceptLabel;

    void OpenPopup(int modelType);
    void Init(int selectedTap, int modelType);
    void RefreshText();
    void SelectTap(int tapIndex);
    void onClickTap(int tapIndex) { SelectTap(tapIndex); }
    void SelectItem(int index);
    void OnClickAccept();
    void OnClickClose();
    void RefreshThisCategory() { SelectTap(curSelectedTap); }
    void RefreshList() { Init(0, 0); }

    // The first category and the one after the last for a kind.
    static int FirstCategory(int modelType);
    static int EndCategory(int modelType);

    void onUpdate() override;
    void onAfterUpdate() override;

    PLAT_FIELDS(GestoAnimationPresetPopup, gridTab, tabScroll, gridController, mainScroll, myTapList, myAnimationList,
                curSelectedTap, curSelectedIndex, reserveRefresh, modelType, descLabel, acceptLabel)
};
