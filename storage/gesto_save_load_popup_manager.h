// gesto_save_load_popup_manager.h: the project save/load popup, a grid of kSaveSlotCount slots.
//
//   popup->InitPopup(true);   // load mode: a slot holding a project offers load and delete
//   popup->InitPopup(false);  // save mode: every slot offers save
//
// Opening hides the lower main menu, withdraws the buttons until a slot is clicked and refreshes
// the slots over several frames: the first decoded thumbnail at the end of the opening frame, then
// at most eight per frame; thumbnails already shown stay. Load, delete and overwrite go through the
// manager's confirmations; saving into an empty slot saves at once. Escape released closes the
// popup unless the confirmation popup is open. The popup answers the manager through `owner`.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/ui_grid.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"
#include "platform/ui_sprite.h"
#include "storage/gesto_save_slot_element_controller.h"

#include <vector>

// What the popup asks of the manager.
class GestoSaveLoadOwner {
public:
    virtual ~GestoSaveLoadOwner() = default;
    virtual void ShowUnderMainMenu(bool show) = 0;
    virtual void ConfirmLoadFile(int targetSlot) = 0;
    virtual void ConfirmSaveFile(int targetSlot) = 0;
    virtual void ConfirmDeleteFile(int targetSlot) = 0;
    virtual bool SaveFile_ProjectData(int slotNumber) = 0;
    virtual bool isConfirmationShown() const = 0;
};

class GestoSaveLoadPopupManager : public plat::Component {
public:
    // The user's project slots, 0 to kSaveSlotCount - 1.
    static constexpr int kSaveSlotCount = 20;
    static constexpr int kTextSave = 34;
    static constexpr int kTextLoad = 35;

    bool bModeLoad = true;
    plat::Ref<plat::ui::Label> labelTitle;
    plat::Ref<plat::ui::Sprite> iconTitle;
    plat::Ref<plat::ui::Label> labelClose;
    plat::Ref<plat::ui::Label> labelDeleteCurrent;
    plat::Ref<plat::ui::Label> labelLoadCurrent;
    plat::Ref<plat::ui::Label> labelSaveCurrent;
    plat::Ref<plat::ui::Label> labelDescription;
    plat::Ref<plat::ui::Grid> rootGrid;
    std::vector<plat::Ref<gestoSaveSlotElementController>> myChildren;
    int curSelectedID = -1;
    // A component implementing GestoSaveLoadOwner (the manager).
    plat::Ref<plat::Component> owner;

    // Builds data/ui/save_load_popup.json under options.parent with kSaveSlotCount slot elements
    // (data/ui/save_slot_element.json), element i serving slot i; hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void InitPopup(bool isLoadMode);
    int GetCountSaveSlot() const { return static_cast<int>(myChildren.size()); }
    void OnClickSlot(int slotID);
    void ShowLoadButton(bool bShow);
    void OnClickLoadSelectedSlot();
    void OnClickDeleteSelectSlot();
    void OnClickSaveSelectedSlot();
    void RefreshAll();
    void RefreshSlotInfo(int slot);
    void OnClickClose();
    bool isShown() const { return node().activeInTree(); }

    void onUpdate() override;

    PLAT_FIELDS(GestoSaveLoadPopupManager, bModeLoad, labelTitle, iconTitle, labelClose, labelDeleteCurrent,
                labelLoadCurrent, labelSaveCurrent, labelDescription, rootGrid, myChildren, curSelectedID, owner)

private:
    plat::Routine RefreshRoutine();
    gestoSaveSlotElementController* element(int slot) const;
    GestoSaveLoadOwner* ownerOf() const;
    bool selectedHoldsProject() const;
};
