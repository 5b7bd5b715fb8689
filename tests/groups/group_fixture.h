// group_fixture.h: the folder scene with helpers that drive the group popup and the folder choice
// through their widgets, where the pointer finds them on the screen.
#pragma once

#include "../folders/folder_fixture.h"
#include "storage/group_slot.h"

#include <string>

class GroupTest : public FolderTest {
protected:
    // The first node of that name at or below `root`.
    static plat::Node* below(plat::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->name() == name) return root;
        for (const plat::Ref<plat::Node>& c : root->children())
            if (plat::Node* found = below(c.get(), name)) return found;
        return nullptr;
    }
    GestoGroupCreatePopup& popup() { return *m->popupGroupManager.get(); }

    void clickNode(const plat::Node* node) {
        ASSERT_NE(node, nullptr);
        const plat::ui::Widget* w = const_cast<plat::Node*>(node)->componentInSubtree<plat::ui::Button>(plat::Include::All);
        ASSERT_NE(w, nullptr) << node->name();
        ASSERT_TRUE(w->node().activeInTree()) << node->name() << " is not offered";
        const plat::Vec2 px = w->canvas()->uiToScreen(w->rect().centre());
        ASSERT_EQ(plat::ui::widgetAt(px), w) << node->name() << " is covered";
        harness.click(px);
    }
    void clickIn(const plat::Ref<plat::Node>& root, const std::string& name) {
        ASSERT_TRUE(root);
        clickNode(below(root.get(), name));
    }
    void clickPopup(const std::string& name) { clickIn(popup().nodeRef(), name); }
    bool offered(const std::string& name) {
        const plat::Node* n = below(&popup().node(), name);
        return n && n->activeInTree();
    }
    void clickSaveSlot(int slot) { clickNode(popup().mySlots.at(static_cast<std::size_t>(slot))->nodeRef().get()); }

    // The lower menu's add button, then the add menu's group entry.
    void openByRoad() {
        clickIn(m->underMainMenu, "ButtonAddModel");
        clickIn(m->popupAddObject->nodeRef(), "AddGroup");
        ASSERT_TRUE(popup().isShown());
    }
    // The selected folder's Save button, a slot and Save; then the frame of the thumbnail.
    void saveByRoad(const GestoFolderController& folder, int slot) {
        m->SetSelectFolder(folder.UniqueID, false, true);
        harness.frame();
        clickIn(m->groupLayer1, "ButtonSaveGroup");
        ASSERT_TRUE(popup().isShown());
        clickSaveSlot(slot);
        clickPopup("ButtonAcceptSave");
        harness.frame();
    }
    // The add menu's group entry, the saved groups, a slot and Load.
    void loadByRoad(int slot) {
        openByRoad();
        clickPopup("ButtonLoadGroupMode");
        clickSaveSlot(slot);
        clickPopup("ButtonAcceptLoad");
    }
    // The folder made last.
    GestoFolderController& lastFolder() { return *m->myLoadedFolderList.back().get(); }
};
