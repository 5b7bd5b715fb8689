// gesto_load_model_popup_controller.h: the model picker. Six tabs (human figures, costumes,
// further costumes, animals, vehicles, collaboration figures); in add mode (0) a choice adds an
// object, in change mode (any other) a human or costume choice replaces the selected figure.
//
//   picker->openPopup(0, 0);      // add mode on the human tab
//
// Human and costume choices in add mode go on to the starting-pose road; animals, vehicles and
// collaboration figures are made at once. A model whose content pack is not on the device opens
// the download question; the object is made once the download has arrived.
#pragma once

#include "pickers/gesto_picker_base.h"
#include "pickers/gesto_ui_button_controller_model_select.h"
#include "pickers/scroll_colider.h"

#include "platform/ui_label.h"
#include "platform/ui_sprite.h"

#include <vector>

class gestoLoadModelPopupController : public GestoPickerBase {
public:
    using Buttons = std::vector<plat::Ref<GestoUIButtonController_ModelSelect>>;

    static constexpr int kTabCount = 6;

    plat::Ref<plat::ui::Label> labelPopupName;
    plat::Ref<plat::ui::Sprite> spriteIcon;
    int currentMode = 0;
    int curSelectedTap = -1;
    Buttons myChildren;
    Buttons myCostumes;
    Buttons myPremiumCostumes;
    Buttons myAnimal;
    Buttons myVehicles;
    Buttons myCollaboModels;
    plat::Ref<ScrollColider> scrollColider;
    std::vector<plat::Ref<plat::Node>> lists;

    void openPopup(int mode, int selectedTap);
    void SelectTap(int tapIndex);
    void OnClickTap(int index);
    void SelectModel(int modelIndex);
    void closePopup();

    void ClosePicker() override { closePopup(); }

    PLAT_FIELDS(gestoLoadModelPopupController, TapGrid, myTapList, isRefresh, reserveRefresh, labelPopupName, spriteIcon,
                currentMode, curSelectedTap, myChildren, myCostumes, myPremiumCostumes, myAnimal, myVehicles,
                myCollaboModels, scrollColider, lists)

protected:
    plat::ui::Grid* slotGrid() const override { return nullptr; }
    plat::ui::ScrollView* slotScroll() const override;

private:
    bool isAddMode() const { return currentMode == 0; }
    // A human or costume figure of that type: replaced in change mode, the starting-pose road in add
    // mode (after the human limit). The human tab tests no pack and closes after a change.
    void chooseFigure(int modelType, bool humanTab);
    void chooseAnimal(int position);
    void chooseVehicle(int vehicleType);
    void chooseCollaboration(int modelType);
};
