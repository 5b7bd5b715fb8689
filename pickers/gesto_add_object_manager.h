// gesto_add_object_manager.h: the add-object menu: a figure (the model picker), a prop (the props
// picker) or a group (the group popup). It leaves the lower main menu as it is.
#pragma once

#include "pickers/gesto_picker_base.h"

class gestoAddObjectManager : public GestoPickerBase {
public:
    // Shows the menu (the manager's lower-menu button).
    void Open();
    void OnClickAddModel();
    void OnClickAddProps();
    void OnClickAddGroup();
    void OnClickClose();

    void ClosePicker() override { OnClickClose(); }

    PLAT_FIELDS(gestoAddObjectManager, TapGrid, myTapList, isRefresh, reserveRefresh)

protected:
    plat::ui::Grid* slotGrid() const override { return nullptr; }
    plat::ui::ScrollView* slotScroll() const override { return nullptr; }
};
