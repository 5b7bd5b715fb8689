// gesto_ui_selector_controller.h: the object list, the scene's outliner (the manager's
// myModels_UISelector). A main grid holds one entry per top-level object and folder; a sub grid
// shows the children of one open folder. A click on an entry selects its object, a double click
// also centres the camera on it; a folder entry opens its children and selects the whole folder.
// The name panel above shows the current entry's kind, name and toggles.
//
//   list->AddIcon(static_cast<int>(ModelCategory::eHuman), figure.modelID, figure.uniqueID);
//   list->DeleteIcon(static_cast<int>(ModelCategory::eHuman), figure.uniqueID);
//
// Removals empty their slot in myChildren / myChildrenSub at once; the grids are re-read and laid
// out again after the frame's updates (reserveRefreshChild, reserveRefreshChildSub). The current
// entry (curSelectedCategory, curSelectedUniqID) is what the manager's commands act on.
#pragma once

#include "editor/gesto_tab_element_controller.h"
#include "shell/gesto_toggle_button_controller.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_grid.h"
#include "platform/ui_label.h"
#include "platform/ui_scroll_view.h"
#include "platform/ui_sprite.h"

#include <vector>

class GestoUISelectorController : public plat::Component {
public:
    static constexpr const char* kElementTemplate = "PrefabUI_ObjectListElement";

    // The list's window; the component's own object stays active so that the list follows the
    // scene while the window is hidden.
    plat::Ref<plat::Node> listWindow;
    plat::Ref<plat::ui::Grid> myGrid;
    std::vector<plat::Ref<gestoTabElementController>> myChildren;
    plat::Ref<plat::ui::Grid> mySubGrid;
    std::vector<plat::Ref<gestoTabElementController>> myChildrenSub;
    plat::Ref<plat::Node> curSelectInfo;
    plat::Ref<plat::ui::Label> labelSelectModelName;
    plat::Ref<plat::ui::Sprite> spriteNameTagIcon;
    plat::Ref<plat::ui::Sprite> spriteNameTagColorBackground;
    plat::Ref<plat::ui::Sprite> spriteBackgroundScrollView;
    plat::Ref<plat::ui::Sprite> spriteBackgroundScrollViewSub;
    plat::Ref<plat::ui::ScrollView> main_scrollViewController;
    plat::Ref<plat::ui::ScrollView> sub_scrollViewController;
    plat::Ref<gestoToggleButtonController> toggleButtonVisible;
    plat::Ref<gestoToggleButtonController> toggleHairPhysics;
    plat::Ref<gestoToggleButtonController> toggleDressEquip;
    plat::Ref<gestoToggleButtonController> toggleEquipAnimals;
    plat::Ref<gestoToggleButtonController> toggleSkirtPhysics;
    plat::Ref<gestoToggleButtonController> toggleEquip;
    plat::Ref<gestoToggleButtonController> toggleEquip2;
    int curSelectedCategory = 0;
    int curSelectedUniqID = -1;
    int curSubGroupUniqueID = -1;
    bool _isOpenSubGroup = false;
    bool isSelectedFolderElement = false;
    bool reserveRefreshChild = false;
    bool reserveRefreshChildSub = false;

    // Called by the manager and other parts.
    void AddIcon(int category, int type, int uniqueID);
    void DeleteIcon(int category, int uniqueID);
    void AddIconSub(int category, int type, int uniqueID);
    void AddIconSub(int parentID, int category, int type, int uniqueID);
    void removeSubIcon(int parentUniqueID, int childUniqueID);
    void RefreshMyChildSub(int parentID);
    void RefreshModelType(int uniqueID, int type);
    void SetSelect(int category, int uniqueID);
    void RefreshNameTag();
    void SetNextElement();
    void SetPrevElement();
    void OnClickVisibleModel();
    void removeAll();
    void removeAllSub();
    int GetSelectedCategory() const { return curSelectedCategory; }
    int GetSElectedUniqueID() const { return curSelectedUniqID; }

    // Called by the entries and the name panel's buttons.
    void OnClickElement(int category, int uniqueID);
    void OnDoubleClickElement(int category, int uniqueID);
    void OnClickPhysicsHair();
    void OnClickSkirtPhysics();
    void OnClickModelUnderWear();
    void OnClickEquip1();
    void OnClickEquip2();
    void OnClickAnimalEquip();
    void DeselectAll();
    void hideSubScrollView();

    // The list as a whole: shown from the top menu's list button, which toggles it.
    bool isShown() const;
    void ToggleShow();

    void onStart() override;
    // The wheel over either grid's window scrolls that grid; a right click, or a long press held
    // still, on an entry selects its object and opens its context menu at the pointer.
    void onUpdate() override;
    void onAfterUpdate() override;

    PLAT_FIELDS(GestoUISelectorController, listWindow, myGrid, mySubGrid, curSelectInfo, labelSelectModelName, spriteNameTagIcon,
                spriteNameTagColorBackground, spriteBackgroundScrollView, spriteBackgroundScrollViewSub,
                main_scrollViewController, sub_scrollViewController, toggleButtonVisible, toggleHairPhysics,
                toggleDressEquip, toggleEquipAnimals, toggleSkirtPhysics, toggleEquip, toggleEquip2, curSelectedCategory,
                curSelectedUniqID, curSubGroupUniqueID, _isOpenSubGroup, isSelectedFolderElement)

private:
    gestoTabElementController* MakeElement(plat::ui::Grid* grid, int category, int type, int uniqueID);
    void DeleteIconSub(int category, int uniqueID);
    void SetGroup(int folderID, bool clear);
    void ShowSubGroup();
    void HideSubGroup();
    void ChangeFocus(int category, int uniqueID, bool isSub);
    void SetSelecteModel(int category, int uniqueID, bool cameraFocus);
    void StepElement(int step);
    void ShowName(int category, int uniqueID);
    void ShowToggles(int category, int uniqueID);
    void ShowHumanToggles(int uniqueID);
    void RefreshExtendEquip(int uniqueID);
    void HideAllButton();
    void ShowMainBackground(bool on);
    static std::vector<plat::Ref<gestoTabElementController>> ReadGrid(const plat::ui::Grid* grid);
    // The entry whose tile lies under a screen pixel, or none.
    static gestoTabElementController* EntryAt(plat::Vec2 px);
    void OpenEntryMenu(const gestoTabElementController& entry, plat::Vec2 px);
    void UpdateEntryMenuGestures();

    plat::Ref<gestoTabElementController> rightPressed_;
    plat::Ref<gestoTabElementController> longPressed_;
    plat::Vec2 longPressAt_{0.0f};
    double longPressSince_ = 0.0;
};
