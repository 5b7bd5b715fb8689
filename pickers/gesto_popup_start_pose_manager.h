// gesto_popup_start_pose_manager.h: the starting-pose picker. It follows the model picker when a
// human figure is added: one portrait per starting pose of the figure's family (the first keeps
// the model's own pose); a click creates the figure in that pose and autosaves, close goes back
// to the model picker.
//
//   manager->OpenSelectStartingPosePopup(9);   // shows it for figure type 9
#pragma once

#include "pickers/gesto_picker_base.h"
#include "pickers/start_pose_element_controller.h"

#include <vector>

class gestoPopupStartPoseManager : public GestoPickerBase, public plat::NamedCallReceiver {
public:
    int modelID = 0;
    std::vector<plat::Ref<StartPoseElementController>> myChild;
    plat::Ref<plat::ui::Grid> GridController;

    void OpenPopup(int _modelID);
    void OnClickChild(int index);
    void OnClickClose();

    void ClosePicker() override { OnClickClose(); }
    // The portraits report their clicks by name.
    void onNamedCall(const std::string& method, int value) override;

    PLAT_FIELDS(gestoPopupStartPoseManager, TapGrid, myTapList, isRefresh, reserveRefresh, modelID, myChild,
                GridController)

protected:
    plat::ui::Grid* slotGrid() const override { return GridController.get(); }
    plat::ui::ScrollView* slotScroll() const override { return nullptr; }
};
