// gesto_group_create_popup.h: the group popup, with three pages.
//
//   popup->InitPopup();             // main page: an empty folder, a saved group, a group preset
//   popup->InitPopup_SaveMode();    // saved-group page, saving the selected folder
//   popup->ShortcutPresetGroup();   // preset page straight away; Back closes the popup
//
// The saved-group page shows kGroupSlotCount slots with their thumbnails and descriptions; a
// slot choice offers load (a slot holding a group) or save. The preset page has one tab per
// listed preset category, the category's preset slots and a large preview of the chosen one. Loads
// and placements go through the manager's pack checks; the popup stays open after them. Opening
// hides the lower main menu, closing shows it and takes the dimmed background away. Escape
// released does what the preset page's Back does, unless a confirmation is open over the popup.
#pragma once

#include "platform/atlas.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_button.h"
#include "platform/ui_grid.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"
#include "platform/ui_sprite.h"
#include "platform/ui_texture_widget.h"

#include <string>
#include <vector>

enum class GroupPopupMode { eCreate_Or_LoadGroup = 0, eSaveOnly = 1 };
enum class GroupWorkMode { eMain = 0, eLoad = 1, ePresetLoad = 2, eSave = 3 };

// One slot: a group save slot (thumbnail and description) or a preset slot (icon).
class GroupSaveSlotController : public plat::Component {
public:
    static constexpr int kShownSide = 90;
    static constexpr float kPresetIconScale = 0.55f;

    plat::Ref<plat::ui::TextureWidget> texThumbnail;
    plat::Ref<plat::ui::Sprite> sprIcon;
    plat::Ref<plat::ui::Label> labelNoData;
    plat::Ref<plat::ui::Sprite> sprSelected;
    int myCategoryID = -1;
    int mySlotID = -1;
    plat::Ref<plat::Node> myParent;
    std::string descString;
    bool bHasData = false;
    bool isPreset = false;
    plat::Asset<plat::Atlas> atlas;

    void RefreshThisSlot(plat::Ref<plat::Node> popup, int slot);
    void RefreshPresetSlot(plat::Ref<plat::Node> popup, const std::string& prefix, int category, int slot,
                           plat::Asset<plat::Atlas> iconAtlas);
    void SelectThis();
    void DeselectThis();
    void ShowSelected(bool shown);
    std::string SpriteName() const;

    PLAT_FIELDS(GroupSaveSlotController, texThumbnail, sprIcon, labelNoData, sprSelected, myCategoryID, mySlotID,
                myParent, descString, bHasData, isPreset)
};

// One preset category tab.
class GroupPresetTabElement : public plat::Component {
public:
    plat::Ref<plat::ui::Sprite> sprBackground;
    plat::Ref<plat::ui::Label> labelTitle;
    plat::Ref<plat::Node> parent;
    int myIndex = -1;
    plat::Ref<plat::ui::Button> thisButton;

    void Init(plat::Ref<plat::Node> popup, int index, int captionText, bool selected);
    void SetSelect(bool selected);
    void OnClickThis();

    PLAT_FIELDS(GroupPresetTabElement, sprBackground, labelTitle, parent, myIndex, thisButton)
};

class GestoGroupCreatePopup : public plat::Component {
public:
    static constexpr int kGroupSlotCount = 15;
    static constexpr int kTextMainTitle = 425;
    static constexpr int kTextSaveTitle = 423;

    GroupPopupMode curMode = GroupPopupMode::eCreate_Or_LoadGroup;
    GroupWorkMode curState = GroupWorkMode::eMain;
    plat::Ref<plat::Node> depth0, depth1, depth2;
    plat::Ref<plat::Node> SlotGrid;
    std::vector<plat::Ref<GroupSaveSlotController>> mySlots;
    plat::Ref<plat::ui::Label> labelSelectedDesc;
    int curSelectedSlot = -1;
    plat::Ref<plat::Node> ButtonAcceptLoad, ButtonAcceptSave;
    plat::Ref<plat::ui::Label> labelTitle_Main, labelTitle_Depth1;
    plat::Ref<plat::ui::Grid> gridPresetSlots, gridPresetCategoryTab;
    plat::Ref<plat::ui::Sprite> sprSelectedThumbnail;
    plat::Ref<plat::Node> ButtonAcceptLoadPreset;
    std::vector<plat::Ref<GroupSaveSlotController>> myPresetSlots;
    std::vector<plat::Ref<GroupPresetTabElement>> myPresetTabs;
    int curSelectedPresetCategory = -1;
    int curSelectedPresetSlot = -1;
    bool isShortCutMode = false;

    // Builds data/ui/group_popup.json under options.parent with its kGroupSlotCount save slots
    // (data/ui/group_slot.json, slot i at index i); hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void InitPopup();
    void InitPopup_SaveMode();
    void ShortcutPresetGroup();
    void Close();
    bool isShown() const { return node().activeInTree(); }

    void OnClickEmptyGroup();
    void OnClickLoadGroupMode();
    void OnClickLoadPresetMode();
    void OnClickBack();
    void OnClickBackPreset();
    void OnClickLoad();
    // Saving over a slot that holds a group asks first; the Yes comes back as SaveSelectedSlot.
    void OnClickSave();
    void SaveSelectedSlot();
    void OnClickPresetLoad();
    void OnClickPresetTab(int category);
    void SelectSlot(int slot, bool hasData, const std::string& description);
    void SelectPresetSlot(int category, int slot, const std::string& spriteName, plat::Asset<plat::Atlas> iconAtlas);
    // Redraws the save slot of that number from the store.
    void RefreshSlotInfo(int slot);

    void InitPresetMode();
    void RefreshPresetCategory(int category);
    void DeletePresetTab();

    void onUpdate() override;

    PLAT_FIELDS(GestoGroupCreatePopup, curMode, curState, depth0, depth1, depth2, SlotGrid, mySlots, labelSelectedDesc,
                curSelectedSlot, ButtonAcceptLoad, ButtonAcceptSave, labelTitle_Main, labelTitle_Depth1,
                gridPresetSlots, gridPresetCategoryTab, sprSelectedThumbnail, ButtonAcceptLoadPreset, myPresetSlots,
                myPresetTabs, curSelectedPresetCategory, curSelectedPresetSlot, isShortCutMode)

private:
    void ShowPage(int page);
    void RedrawSaveSlots();
    void HidePresetChoice();
    GroupSaveSlotController* saveSlot(int slot) const;
};
