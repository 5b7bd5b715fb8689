// gesto_group_select_popup.h: the folder choice, one entry per folder of the scene with the icons
// of its first children, shown when an object is to go into a folder and there are two or more.
//
//   popup->OpenPopup();           // the manager's OpenPopupFolderSelect
//   popup->OnClickSelectGroup(4); // the object goes into folder 4, and the choice closes
//
// Entries exist only while the choice is open: every opening builds them again from
// myLoadedFolderList and closing destroys them. Escape released closes it as its Close does.
#pragma once

#include "editor/gesto_folder_controller.h"
#include "platform/atlas.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_grid.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"

#include <string>

class GestoGroupElementController : public plat::Component {
public:
    static constexpr int kShownChildren = 16;
    static constexpr int kTextCount = 408;
    static constexpr int kTextInsert = 402;

    plat::Ref<plat::Node> myParent;
    plat::Ref<plat::ui::Grid> myGrid;
    int groupUniqueID = -1;
    std::string groupName;
    int groupElementCount = 0;
    plat::Ref<plat::ui::Label> labelGroupName, labelElementsCount, labelInsertGroup;

    void InitGroup(plat::Ref<plat::Node> popup, int folderID, const std::string& folderName);
    // The icon of a child: its model portrait (figures, animals, vehicles) or its prop icon, with
    // the atlas that holds it; an empty name for a category with none.
    static std::string GetSpriteName(const GestoGroupItem& child, plat::Asset<plat::Atlas>& atlas);
    void OnClickInsert();

    PLAT_FIELDS(GestoGroupElementController, myParent, myGrid, groupUniqueID, groupName, groupElementCount,
                labelGroupName, labelElementsCount, labelInsertGroup)
};

class GestoGroupSelectPopup : public plat::Component {
public:
    plat::Ref<plat::ui::Grid> gridMyChildren;

    // Builds data/ui/group_select_popup.json under options.parent; hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void OpenPopup();
    void InitPopup();
    void RemoveAll();
    void OnClickSelectGroup(int folderID);
    void OnClickClose();
    bool isShown() const { return node().activeInTree(); }

    void onUpdate() override;

    PLAT_FIELDS(GestoGroupSelectPopup, gridMyChildren)
};
