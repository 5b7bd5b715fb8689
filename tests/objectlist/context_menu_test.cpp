// The object context menus, opened the ways a user opens them (a right click or a long press on an
// entry of the object list or on an object in the scene, the list's menu button), one menu per
// kind with its group button's state; their entries reach the same operations as the keys; the
// change-model entry opens the model picker in change mode and the list shows the new type.
#include "object_list_fixture.h"

#include "editor/gesto_object_selecter_sub_popup_manager.h"
#include "platform/format.h"
#include "platform/input.h"

using namespace plat;

namespace {

// Sends real input through the harness and compares the menu that is active in the tree with the
// one expected for the clicked kind. A test opens a menu with rightClick or a held touch, then
// reads the menu manager, the editor's selection and its object lists. Entries are found by node
// name and clicked; those that delete or ungroup first raise a question, which yes() answers. The
// menus, the selection and the question popup are shared by the steps of a test, so each step has
// to finish with them before the next one starts.
class ContextMenuTest : public ObjectListTest {
protected:
    GestoObjectSelecterSubPopupManager& menus() const { return *m->modelSubMenuManager.get(); }
    // Returns the first active menu in the fixed order of the array, so it cannot tell that a
    // second one is open as well. A null reference is skipped, and nullptr as the result means
    // that none of the seven is showing.
    Node* shown() const {
        for (const Ref<Node>* menu : {&menus().menuForModel, &menus().menuForCompleteModel, &menus().menuForProp,
                                      &menus().menuForAnimal, &menus().menuForVehicle, &menus().menuForDino,
                                      &menus().menuForGroup}) {
            if (menu->get() && (*menu)->activeInTree()) return menu->get();
        }
        return nullptr;
    }
    // A null widget means the lookup found no such entry. The ASSERT then leaves this helper
    // before the dereference, but the calling test goes on.
    void rightClick(const ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        harness.click(picker_road::centreOf(*w), 1);
    }
    // The search covers inactive buttons too and takes the first match, so a name has to be unique
    // across the menus: "PropDelete" and "DinoDelete", not a shared "Delete".
    void clickEntry(const std::string& name) {
        ASSERT_TRUE(clickWidget(buttonNamed(&menus().node(), name))) << name;
    }
    // Calls the popup's handler instead of clicking its button. The check before it proves that
    // the question was really asked.
    void yes() {
        ASSERT_TRUE(m->popupManager->node().activeInTree());
        m->popupManager->OnClickYes();
        harness.frame();
    }
};

TEST_F(ContextMenuTest, EachKindOpensItsMenuAndItsEntriesReachTheOperations) {
    openList();
    // Counted before the copy, so the check does not depend on how many figures the fixture loads.
    const std::size_t figures = m->myLoadedModelList.size();
    rightClick(entryWidget(ModelCategory::eHuman, figure->uniqueID));
    EXPECT_EQ(shown(), menus().menuForModel.get());
    EXPECT_EQ(m->curSelectedModel.get(), figure) << "the right click selects the object";
    EXPECT_FALSE(m->uiGroupWorkHistory->ownActive()) << "the undo buttons hide under the menu";
    clickEntry("ModelCopy");
    EXPECT_EQ(m->myLoadedModelList.size(), figures + 1);
    EXPECT_EQ(shown(), nullptr) << "an entry closes the menu";
    EXPECT_TRUE(m->uiGroupWorkHistory->ownActive());

    rightClick(entryWidget(ModelCategory::eHuman, figure->uniqueID));
    clickEntry("ModelColour");
    EXPECT_TRUE(m->myColorPopup_skin->node().activeInTree()) << "the colour entry opens the figure's colours";
    m->ClosePopups();
    harness.frame();

    rightClick(entryWidget(ModelCategory::eProps, prop->uniqueID));
    EXPECT_EQ(shown(), menus().menuForProp.get());
    // The entry only raises the question; the prop leaves its list after yes().
    clickEntry("PropDelete");
    yes();
    EXPECT_TRUE(m->myLoadedPropList.empty());

    // Horses and dragons share one menu.
    rightClick(entryWidget(ModelCategory::eHorse, horse->uniqueID));
    EXPECT_EQ(shown(), menus().menuForAnimal.get());
    // A mirror changes no list size, so the growth of the history by one step is the evidence that
    // the entry reached its operation.
    const std::size_t steps = m->myWorkHitoryList.size();
    clickEntry("AnimalMirror");
    EXPECT_EQ(m->myWorkHitoryList.size(), steps + 1);
    rightClick(entryWidget(ModelCategory::eDragon, dragon->uniqueID));
    EXPECT_EQ(shown(), menus().menuForAnimal.get());
    EXPECT_EQ(m->curSelectedDragon.get(), dragon);
    // With one menu for two kinds, the entry has to act on the current selection: the dragon list
    // grows to two.
    clickEntry("AnimalCopy");
    EXPECT_EQ(m->myLoadedDragonList.size(), 2u);

    rightClick(entryWidget(ModelCategory::eVehicle, vehicle->uniqueID));
    EXPECT_EQ(shown(), menus().menuForVehicle.get());
    clickEntry("VehicleFindGround");
    EXPECT_EQ(shown(), nullptr);

    rightClick(entryWidget(ModelCategory::eDino, dino->uniqueID));
    EXPECT_EQ(shown(), menus().menuForDino.get());
    clickEntry("DinoDelete");
    yes();
    EXPECT_TRUE(m->myLoadedDinoList.empty());
    EXPECT_EQ(listMismatch(), "");
}

TEST_F(ContextMenuTest, TheGroupButtonSaysWhetherTheObjectIsInAFolder) {
    openList();
    rightClick(entryWidget(ModelCategory::eHuman, figure->uniqueID));
    // Kept by reference and read again after the menu has closed and reopened, so the test relies
    // on the menu node staying the same.
    const GestoSubMenuController& group = *menus().menuForModel->component<GestoSubMenuController>();
    EXPECT_EQ(group.spriteGroupIcon->spriteName(), "Img_GestoUI_Icon_GroupAdd01");
    EXPECT_EQ(group.labelGroup->text(), m->GetXmlString(402));
    clickEntry("ModelGroup");
    ASSERT_EQ(m->myLoadedFolderList.size(), 1u);
    harness.frame();
    const int folderID = m->myLoadedFolderList[0]->UniqueID;
    EXPECT_EQ(listMismatch(), "");
    // A grouped figure has no entry in the main list any more. Opening the folder gives it one in
    // the sub list, which the last argument of the next lookup selects.
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eFolders, folderID)));
    rightClick(entryWidget(ModelCategory::eHuman, figure->uniqueID, true));
    EXPECT_EQ(shown(), menus().menuForModel.get());
    EXPECT_EQ(group.spriteGroupIcon->spriteName(), "Img_GestoUI_Icon_GroupSub01");
    EXPECT_EQ(group.labelGroup->text(), m->GetXmlString(403));

    // The folder's own menu: ungroup asks, then empties the folder.
    rightClick(entryWidget(ModelCategory::eFolders, folderID));
    EXPECT_EQ(shown(), menus().menuForGroup.get());
    EXPECT_EQ(m->curSelectedFolder->UniqueID, folderID);
    clickEntry("FolderUngroup");
    yes();
    // Ungrouping keeps the folder itself: it is still found by its id, with no children.
    EXPECT_TRUE(m->GetFolderController(folderID)->myChildrenList.empty());
    EXPECT_EQ(listMismatch(), "");
}

TEST_F(ContextMenuTest, MenusOpenOneAtATimeAndCloseByEscapeOrAClickOnTheScene) {
    openList();
    rightClick(entryWidget(ModelCategory::eHorse, horse->uniqueID));
    rightClick(entryWidget(ModelCategory::eProps, prop->uniqueID));
    EXPECT_EQ(shown(), menus().menuForProp.get());
    // Checked directly because shown() looks at the prop menu before the animal menu and would
    // report the prop menu even if both were open.
    EXPECT_FALSE(menus().menuForAnimal->activeInTree()) << "the first menu closed";
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_FALSE(menus().isOpenPopup());
    EXPECT_TRUE(m->uiGroupWorkHistory->ownActive());

    // The list's menu button opens the menu of its current entry.
    ASSERT_TRUE(clickWidget(buttonNamed(list().listWindow.get(), "ButtonObjectMenu")));
    EXPECT_EQ(shown(), menus().menuForProp.get());
    // The point has to lie outside the open menu; a change of layout may call for another one.
    harness.click({1100.0f, 150.0f});
    EXPECT_FALSE(menus().isOpenPopup()) << "a click beside the menu closes it";
}

TEST_F(ContextMenuTest, ARightClickOrALongPressOnAnObjectInTheSceneOpensItsMenu) {
    // The figure alone in front of the camera.
    for (Node* other : {&prop->node(), &horse->node(), &dragon->node(), &dino->node(), &vehicle->node()}) {
        other->setWorldPosition({60, 0, 60});
    }
    // Nothing is selected beforehand, so the selection seen after the click must come from the
    // click.
    m->DeselectAllObjects();
    harness.frames(2);
    const Vec2 head = pixelOf(*figure, "Rot_Head");
    // Picking is checked on its own first, which separates a missed figure from a menu that failed
    // to open.
    ASSERT_EQ(m->ObjectAtPixel(head), (std::pair{ModelCategory::eHuman, figure->uniqueID}));
    harness.click(head, 1);
    EXPECT_EQ(shown(), menus().menuForModel.get());
    EXPECT_EQ(m->curSelectedModel.get(), figure);
    harness.pressKey(input::Key::Escape);
    harness.frame();
    // A menu left open here would let the long-press check below pass without a long press.
    ASSERT_FALSE(menus().isOpenPopup());

    // A touch held still for the long-press time.
    m->DeselectAllObjects();
    input::backend().touchBegin(0, head);
    harness.frame();
    // With the frame above, the touch rests for 46 frames. The menu is checked before the release,
    // so the hold alone must open it.
    for (int i = 0; i < 45; ++i) harness.frame();
    EXPECT_EQ(shown(), menus().menuForModel.get());
    input::backend().touchEnd(0, head);
    harness.frame();
    harness.frame();
    EXPECT_TRUE(menus().isOpenPopup()) << "the release selects nothing and leaves the menu";
}

TEST_F(ContextMenuTest, ChangeModelOpensThePickerInChangeModeAndTheEntryTakesTheNewType) {
    openList();
    // The figure is looked up by this id after the change, not through the old pointer, because
    // the change replaces the model and keeps the id.
    const int id = figure->uniqueID;
    rightClick(entryWidget(ModelCategory::eHuman, id));
    clickEntry("ModelChangeModel");
    gestoLoadModelPopupController& picker = *m->myPopupUI_ModelSelector.get();
    ASSERT_TRUE(picker.isShown());
    EXPECT_NE(picker.currentMode, 0);
    EXPECT_EQ(picker.labelPopupName->text(), m->GetXmlString(33));
    EXPECT_FALSE(menus().isOpenPopup());
    // Read before the click closes the picker; the index of the ninth button is expected to become
    // the figure's modelID.
    const int type = picker.myChildren[8]->myIndex;
    ASSERT_TRUE(clickWidget(picker_road::modelButton(picker.myChildren, 8)));
    EXPECT_FALSE(picker.isShown());
    ASSERT_EQ(m->GetModelController(id)->modelID, type);
    harness.frame();
    const gestoTabElementController* e = entry(ModelCategory::eHuman, id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->myModelType, type);
    // The type is padded to two digits, so type 9 gives "Img_Icon_Model_09".
    EXPECT_EQ(e->spritePortrait->spriteName(), plat::format("Img_Icon_Model_{0:00}", type));
    EXPECT_EQ(listMismatch(), "");
}

TEST_F(ContextMenuTest, ALongPressOnAListEntryOpensItsMenu) {
    openList();
    const Vec2 at = picker_road::centreOf(*entryWidget(ModelCategory::eVehicle, vehicle->uniqueID));
    input::backend().touchBegin(0, at);
    harness.frame();
    for (int i = 0; i < 45; ++i) harness.frame();
    EXPECT_EQ(shown(), menus().menuForVehicle.get());
    EXPECT_EQ(m->curSelectedVehicle.get(), vehicle);
    input::backend().touchEnd(0, at);
    harness.frames(2);
}

}  // namespace

// The same question is answered both ways over one open menu. No has to come first, since Yes
// closes the menu and would leave nothing to check.
TEST_F(ContextMenuTest, AYesAnswerClosesTheOpenMenuAndANoLeavesIt) {
    openList();
    rightClick(entryWidget(ModelCategory::eProps, prop->uniqueID));
    ASSERT_EQ(shown(), menus().menuForProp.get());
    m->onClickNewProject();
    ASSERT_TRUE(m->popupManager->node().activeInTree());
    m->popupManager->OnClickNo();
    harness.frame();
    EXPECT_EQ(shown(), menus().menuForProp.get());
    m->onClickNewProject();
    yes();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(m->uiGroupWorkHistory->ownActive());
}
