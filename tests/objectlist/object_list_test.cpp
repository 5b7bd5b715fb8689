// The object list follows the scene: entries come and go with creation, deletion, copies, folders,
// undo and redo of every kind; a replaced figure's entry changes its type and picture; entries
// clicked in the list select (and on a double click focus) their object; folders open their
// children; ] and [ walk the list; the list opens from the top bar and scrolls within its window.
#include "object_list_fixture.h"

#include "platform/input.h"

#include <functional>

using namespace plat;

namespace {

// Changes the scene or the selection in small steps and checks that the object list agrees, for
// the most part through listMismatch, which runs a frame and then compares category, id and type.
// Changes enter through editor calls, widget clicks and keys; focus, panel, scrolling and toggles
// are read from the list's own fields. An Edit pairs an unrecorded preparation with the one
// recorded step under test, and the history is cleared between the two. Selection and the open
// folder persist from step to step, so a test selects its object before it acts on it.
struct Edit {
    const char* name;
    // May be null when the edit needs no preparation; the loop then skips it.
    std::function<void()> setup;  // not recorded
    // Must record exactly one step, because the loop undoes and redoes it with single calls.
    std::function<void()> edit;   // recorded
};

TEST_F(ObjectListTest, EntriesFollowEveryEditAndItsUndoAndRedo) {
    // Shared by the setups and openFolder; it stays -1 until a row makes its folder.
    int folderID = -1;
    // Deletes the current selection and answers the question directly by its code, without the
    // popup: 2 for a figure, 9 for a prop, 10 for a horse, 11 for a dragon, 12 for a vehicle and
    // 13 for a dinosaur.
    auto deleteSelected = [&](int code) {
        m->OnClickDeleteModel();
        m->OnPopupMessageYes(code);
    };
    // The folder shown in the sub list, as a click on its entry opens it.
    auto openFolder = [&] { list().OnClickElement(static_cast<int>(ModelCategory::eFolders), folderID); };
    // The lambdas capture by reference and read figure, prop and the others when they run, so a
    // row uses the objects held at that moment and not those present when the table was built.
    const Edit edits[] = {
        {"add a figure", nullptr, [&] { m->LoadNewModel(2, false, 0, 0, 1); }},
        {"add a prop", nullptr, [&] { m->LoadNewProp(kPropCategory, kPropIndex, false, 0); }},
        {"add a horse", nullptr, [&] { m->LoadNewHorse(1, false, false, 0); }},
        {"add a dragon", nullptr, [&] { m->LoadNewDragon(1, false, 0); }},
        {"add a dinosaur", nullptr, [&] { m->LoadNewDino(kDinoType, false, 0); }},
        {"add a vehicle", nullptr, [&] { m->LoadNewVehicle(kVehicleType, false, 0); }},
        {"delete the figure", [&] { m->SetSelectModel(figure->uniqueID, false, true); }, [&] { deleteSelected(2); }},
        {"delete the prop", [&] { m->SetSelectProp(prop->uniqueID, false, true); }, [&] { deleteSelected(9); }},
        {"delete the horse", [&] { m->SetSelectHorse(horse->uniqueID, false, true); }, [&] { deleteSelected(10); }},
        {"delete the dragon", [&] { m->SetSelectDragon(dragon->uniqueID, false, true); }, [&] { deleteSelected(11); }},
        {"delete the vehicle", [&] { m->SetSelectVehicle(vehicle->uniqueID, false, true); }, [&] { deleteSelected(12); }},
        {"delete the dinosaur", [&] { m->SetSelectDino(dino->uniqueID, false, true); }, [&] { deleteSelected(13); }},
        {"copy the figure", [&] { m->SetSelectModel(figure->uniqueID, false, true); }, [&] { m->CopySelectedObject(); }},
        {"copy the prop", [&] { m->SetSelectProp(prop->uniqueID, false, true); }, [&] { m->CopySelectedObject(); }},
        {"copy the horse", [&] { m->SetSelectHorse(horse->uniqueID, false, true); }, [&] { m->CopySelectedObject(); }},
        {"copy the vehicle", [&] { m->SetSelectVehicle(vehicle->uniqueID, false, true); }, [&] { m->CopySelectedObject(); }},
        {"replace the figure", [&] { m->SetSelectModel(figure->uniqueID, false, true); }, [&] { m->ChangeNewModel(3); }},
        {"create a folder", nullptr, [&] { m->CreateFolder(); }},
        {"group a prop", [&] { m->SetSelectProp(prop->uniqueID, false, true); }, [&] { m->OnClickGroup_Props(); }},
        {"ungroup an open folder",
         [&] {
             // The id has to be stored before openFolder runs, since openFolder reads it to find
             // the entry.
             folderID = folderWithEverything().UniqueID;
             openFolder();
         },
         [&] {
             // The first call asks and the second answers. Code 14 confirms the ungrouping, while
             // 15 in the next row confirms deleting the folder together with its children.
             m->OnClickGroupRealse();
             m->OnPopupMessageYes(14);
         }},
        {"delete an open folder with its children",
         [&] {
             folderID = folderWithEverything().UniqueID;
             openFolder();
         },
         [&] {
             m->OnClickGroupDelete();
             m->OnPopupMessageYes(15);
         }},
        {"delete a figure inside the open folder",
         [&] {
             folderID = folderWithEverything().UniqueID;
             openFolder();
             // Selected after the folder is opened, because a click on a folder entry selects the
             // folder and would replace an earlier selection.
             m->SetSelectModel(figure->uniqueID, false, true);
         },
         [&] { deleteSelected(2); }},
        {"copy a prop inside the open folder",
         [&] {
             folderID = folderWithEverything().UniqueID;
             openFolder();
             m->SetSelectProp(prop->uniqueID, false, true);
         },
         [&] { m->CopySelectedObject(); }},
        {"replace a figure inside the open folder",
         [&] {
             folderID = folderWithEverything().UniqueID;
             openFolder();
             m->SetSelectModel(figure->uniqueID, false, true);
         },
         [&] { m->ChangeNewModel(3); }},
        {"copy the open folder",
         [&] {
             folderID = folderWithEverything().UniqueID;
             // The copy call takes no id, so it depends on the folder selection that this click
             // leaves behind.
             openFolder();
         },
         [&] { m->OnClickGroupCopyPaste(); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        if (e.setup) e.setup();
        // Clearing after the setup makes the size check below count the edit alone and leaves
        // UndoWork nothing else to take back.
        m->ClearHistoryBuffer();
        // A mismatch left by the setup stops the test here instead of being blamed on the edit.
        ASSERT_EQ(listMismatch(), "") << "before";
        e.edit();
        // With no step there would be nothing to undo; with two, a single UndoWork would take back
        // only half of the edit.
        ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
        EXPECT_EQ(listMismatch(), "") << "after";
        // The second round starts from a scene that has already been undone and redone once, so it
        // also covers objects that those steps brought back.
        for (int round = 0; round < 2; ++round) {
            m->UndoWork();
            EXPECT_EQ(listMismatch(), "") << "undo " << round;
            m->RedoWork();
            EXPECT_EQ(listMismatch(), "") << "redo " << round;
        }
        // Each row starts from a fresh scene, so the deletions and folders of one row do not reach
        // the next.
        reset();
    }
}

TEST_F(ObjectListTest, ANewProjectAndALoadRebuildTheList) {
    // A folder with children and, next, a figure outside it, so the saved project fills both
    // levels.
    folderWithEverything();
    m->LoadNewModel(4, false, 0, 0, 1);
    ASSERT_EQ(listMismatch(), "");
    // The save has to come before the scene is emptied, as the load below must bring this state
    // back.
    m->SaveFile_AutoWorks();
    // Empties the project at once, whereas onClickNewProject would ask first.
    m->onProcessNewProject();
    EXPECT_EQ(listMismatch(), "");
    // The comparison above would also pass if scene and list had both kept their objects, so
    // emptiness is checked separately.
    EXPECT_TRUE(list().myChildren.empty());
    ASSERT_TRUE(m->LoadFile_ProjectData(-1));
    harness.frames(3);
    // An empty scene with an empty list would match as well; the folder count proves that the load
    // restored something.
    EXPECT_EQ(m->myLoadedFolderList.size(), 1u);
    EXPECT_EQ(listMismatch(), "");
}

TEST_F(ObjectListTest, AReplacedFigureShowsItsNewType) {
    openList();
    m->SetSelectModel(figure->uniqueID, false, true);
    // The type changes and the id stays, so the old type is noted for the undo and the id serves
    // to find the entry both times.
    const int before = figure->modelID, id = figure->uniqueID;
    ASSERT_TRUE(m->ChangeNewModel(9));
    harness.frame();
    const gestoTabElementController* e = entry(ModelCategory::eHuman, id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->myModelType, 9);
    EXPECT_EQ(e->spritePortrait->spriteName(), "Img_Icon_Model_09");
    // Type 9 has base icon 6; the figure is selected, so its entry is focused.
    EXPECT_EQ(e->myIcon->spriteName(), "Img_GestoUI_Icon_ModelSelected14");
    m->UndoWork();
    harness.frame();
    // Looked up again, since the entry found before the undo may have been replaced by it.
    e = entry(ModelCategory::eHuman, id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->myModelType, before);
}

TEST_F(ObjectListTest, TheTopBarButtonShowsAndHidesTheList) {
    EXPECT_FALSE(list().isShown());
    openList();
    // The button toggles, which is why openList() can be used only while the list is hidden: here
    // the same click hides it.
    ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer1.get(), "ButtonObjectList")));
    EXPECT_FALSE(list().isShown());
}

TEST_F(ObjectListTest, ClickingAnEntrySelectsAndADoubleClickFocusesTheCamera) {
    openList();
    const Vec3 pivotBefore = m->GetCameraPivotPos();
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eHorse, horse->uniqueID)));
    EXPECT_EQ(m->curSelectedHorse.get(), horse);
    EXPECT_EQ(list().GetSelectedCategory(), static_cast<int>(ModelCategory::eHorse));
    EXPECT_TRUE(entry(ModelCategory::eHorse, horse->uniqueID)->isFocused);
    EXPECT_FALSE(entry(ModelCategory::eHuman, figure->uniqueID)->isFocused);
    EXPECT_TRUE(list().curSelectInfo->activeInTree());
    EXPECT_EQ(list().labelSelectModelName->text(), m->GetXmlString(315));
    EXPECT_TRUE(FolderScene::near(m->GetCameraPivotPos(), pivotBefore)) << "a single click leaves the camera";

    // The two clicks on one entry have to follow each other directly to count as a double click.
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eDino, dino->uniqueID)));
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eDino, dino->uniqueID)));
    EXPECT_EQ(m->curSelectedDino.get(), dino);
    // Only x and z of the pivot are compared with the object below; its height is left open.
    const Vec3 pivot = m->GetCameraPivotPos();
    EXPECT_NEAR(pivot.x, dino->node().worldPosition().x, 1e-3f) << "a double click centres the camera on it";
    EXPECT_NEAR(pivot.z, dino->node().worldPosition().z, 1e-3f);

    // A pick in the scene marks the entry too.
    m->SetSelectVehicle(vehicle->uniqueID, false, true);
    // No frame is run after the pick, so the selection call itself has to move the focus from the
    // dinosaur to the vehicle.
    EXPECT_TRUE(entry(ModelCategory::eVehicle, vehicle->uniqueID)->isFocused);
    EXPECT_FALSE(entry(ModelCategory::eDino, dino->uniqueID)->isFocused);
}

TEST_F(ObjectListTest, AFolderEntryOpensItsChildrenAndSelectsTheFolder) {
    GestoFolderController& folder = folderWithEverything();
    openList();
    harness.frame();
    // Establishes that the button is hidden before a folder is selected, so its later appearance
    // is due to the click.
    EXPECT_FALSE(m->buttonSaveGroup->activeInTree());
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eFolders, folder.UniqueID)));
    EXPECT_EQ(m->curSelectedFolder.get(), &folder);
    // The selection is read right after the click, but the button's visibility is read only after
    // a frame.
    harness.frame();
    EXPECT_TRUE(m->buttonSaveGroup->activeInTree()) << "a folder selected from the list can be saved as a group";
    EXPECT_TRUE(list()._isOpenSubGroup);
    EXPECT_TRUE(list().spriteBackgroundScrollViewSub->node().activeInTree());
    EXPECT_EQ(listMismatch(), "");
    // The comparison above would accept two empty sets; the count rules that out.
    EXPECT_EQ(list().myChildrenSub.size(), 6u);

    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eProps, prop->uniqueID, true)));
    EXPECT_EQ(m->curSelectedProp.get(), prop);
    // Two entries are focused at once: the folder in the main list and its child in the sub list.
    EXPECT_TRUE(entry(ModelCategory::eFolders, folder.UniqueID)->isFocused);
    EXPECT_TRUE(entry(ModelCategory::eProps, prop->uniqueID, true)->isFocused);
    EXPECT_TRUE(list().isSelectedFolderElement);

    // A top-level object closes the sub list again.
    m->LoadNewModel(2, false, 0, 0, 1);
    const int added = m->myLoadedModelList.back()->uniqueID;
    // The list takes in the new figure during a frame, so one has to pass before its entry can be
    // clicked.
    harness.frame();
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eHuman, added)));
    EXPECT_FALSE(list()._isOpenSubGroup);
    EXPECT_FALSE(list().spriteBackgroundScrollViewSub->node().activeInTree());
}

TEST_F(ObjectListTest, BracketKeysWalkTheListAndWrap) {
    openList();
    const auto selectedId = [&] { return list().GetSElectedUniqueID(); };
    const auto selectedCategory = [&] { return list().GetSelectedCategory(); };
    // Sets a known start. From the figure, ] goes to the prop, [ returns to the figure, [ again
    // wraps to the vehicle at the end, and ] wraps back to the figure.
    list().OnClickElement(static_cast<int>(ModelCategory::eHuman), figure->uniqueID);
    harness.pressKey(input::Key::RightBracket);
    harness.frame();
    EXPECT_EQ(selectedCategory(), static_cast<int>(ModelCategory::eProps));
    EXPECT_EQ(m->curSelectedProp.get(), prop);
    harness.pressKey(input::Key::LeftBracket);
    harness.frame();
    harness.pressKey(input::Key::LeftBracket);
    harness.frame();
    EXPECT_EQ(selectedCategory(), static_cast<int>(ModelCategory::eVehicle)) << "[ on the first entry selects the last";
    EXPECT_EQ(m->curSelectedVehicle.get(), vehicle);
    harness.pressKey(input::Key::RightBracket);
    harness.frame();
    EXPECT_EQ(selectedId(), figure->uniqueID) << "] on the last entry selects the first";

    // The removed current entry is no longer found: ] starts again at the first entry.
    m->SetSelectDino(dino->uniqueID, false, true);
    m->OnClickDeleteModel();
    m->popupManager->OnClickYes();
    // No separate frame is run after the deletion, so the walk has to cope with a current entry
    // that has only just gone.
    harness.pressKey(input::Key::RightBracket);
    harness.frame();
    EXPECT_EQ(selectedCategory(), static_cast<int>(ModelCategory::eHuman));
}

TEST_F(ObjectListTest, TheLastEntryGoingHidesThePanelAndTheBackground) {
    openList();
    m->onProcessNewProject();
    harness.frame();
    EXPECT_FALSE(list().spriteBackgroundScrollView->node().activeInTree());
    EXPECT_FALSE(list().curSelectInfo->activeInTree());
    // Adding to an empty list is a case of its own: with no current entry yet, the new one has to
    // take the focus and bring the background back.
    m->LoadNewProp(kPropCategory, kPropIndex, false, 0);
    harness.frame();
    EXPECT_TRUE(list().spriteBackgroundScrollView->node().activeInTree());
    ASSERT_EQ(list().myChildren.size(), 1u);
    EXPECT_TRUE(list().myChildren[0]->isFocused) << "the first entry becomes the current one";
    // The same prop type again, so the two entries are told apart by position: the older at 0 and
    // the newer at 1.
    m->LoadNewProp(kPropCategory, kPropIndex, false, 0);
    harness.frame();
    EXPECT_TRUE(list().myChildren[0]->isFocused) << "a second entry leaves the focus";
    EXPECT_FALSE(list().myChildren[1]->isFocused);
}

TEST_F(ObjectListTest, ALongListScrollsWithinItsWindow) {
    // Thirty props on top of the fixture's objects make the list longer than its window.
    for (int i = 0; i < 30; ++i) m->LoadNewProp(kPropCategory, kPropIndex, false, 0);
    openList();
    harness.frame();
    // Pivot and orbiter position are both kept, since a wheel turn that reached the camera could
    // show in either.
    const Vec3 pivot = m->GetCameraPivotPos();
    const Vec3 cameraAt = m->gestureCameraConroller->Orbiter->localPosition();
    const ui::Widget* last = list().myChildren.back()->myIcon.get();
    // Converts the centre of the last entry from canvas to screen coordinates. Its rectangle still
    // exists below the window, so only a hit test at that pixel shows whether clipping keeps it
    // from being clicked.
    const Vec2 lastPx = last->canvas()->uiToScreen(last->rect().centre());
    EXPECT_NE(ui::widgetAt(lastPx), last) << "entries below the window are clipped away";
    const ui::ScrollView& scroll = *list().main_scrollViewController.get();
    // The wheel event carries no position, so the pointer has to be over the list before it is
    // sent.
    input::backend().moveMouse(picker_road::centreOf(scroll));
    // A negative y scrolls down, which raises scrollAmount() from the top of the list.
    input::backend().scrollWheel({0.0f, -3.0f});
    harness.frame();
    EXPECT_GT(scroll.scrollAmount(), 100.0f) << "the wheel over the list scrolls it";
    EXPECT_TRUE(FolderScene::near(m->GetCameraPivotPos(), pivot)) << "and leaves the camera";
    // Compared exactly, unlike the pivot: not even a slight zoom may get through.
    EXPECT_EQ(m->gestureCameraConroller->Orbiter->localPosition(), cameraAt);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the toggle tests a suite name of their own.
class ObjectListToggleTest : public ObjectListTest {};

TEST_F(ObjectListToggleTest, TheVisibilitySwitchHidesAndShowsTheSelectedEntry) {
    openList();
    // A row joins the key of a list entry with the scene node whose own active flag the switch is
    // expected to change.
    const struct {
        const char* name;
        ModelCategory category;
        int id;
        plat::Node* object;
    } kinds[] = {{"figure", ModelCategory::eHuman, figure->uniqueID, &figure->node()},
                 {"prop", ModelCategory::eProps, prop->uniqueID, &prop->node()},
                 {"horse", ModelCategory::eHorse, horse->uniqueID, &horse->node()},
                 {"dragon", ModelCategory::eDragon, dragon->uniqueID, &dragon->node()},
                 {"vehicle", ModelCategory::eVehicle, vehicle->uniqueID, &vehicle->node()},
                 {"dinosaur", ModelCategory::eDino, dino->uniqueID, &dino->node()}};
    // Looked up once, because a single switch serves all kinds and acts on whichever entry is
    // selected.
    const plat::ui::Widget* eye = buttonNamed(list().listWindow.get(), "ToggleVisible");
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(clickWidget(entryWidget(k.category, k.id)));
        EXPECT_TRUE(list().toggleButtonVisible->isOn);
        ASSERT_TRUE(clickWidget(eye));
        // ownActive() reads the node's own flag. The folder part below depends on the difference
        // between it and activeInTree(), which also takes the parents into account.
        EXPECT_FALSE(k.object->ownActive());
        EXPECT_FALSE(list().toggleButtonVisible->isOn);
        // V does the same while the list shows.
        harness.pressKey(plat::input::Key::V);
        harness.frame();
        EXPECT_TRUE(k.object->ownActive());
        EXPECT_TRUE(list().toggleButtonVisible->isOn);
        // Leaves the object hidden on purpose: the horse check after the loop needs an object that
        // is off when its entry is chosen.
        ASSERT_TRUE(clickWidget(eye));
    }
    // Hidden objects keep their entries; the toggle shows each one's own state when it is chosen.
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eHorse, horse->uniqueID)));
    EXPECT_FALSE(list().toggleButtonVisible->isOn);
    EXPECT_EQ(listMismatch(), "");
    // A folder hides with its children; a child keeps its own flag.
    GestoFolderController& folder = makeFolder({0, 0, 0}, {0, 0, 0}, plat::Vec3(1.0f));
    m->AddChild_Folder(static_cast<int>(ModelCategory::eProps), folder.UniqueID, prop->uniqueID, false, true);
    // The loop left the prop hidden. Without switching it on again, its absence from the tree
    // below would prove nothing about the folder.
    prop->node().setActive(true);
    harness.frame();
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eFolders, folder.UniqueID)));
    ASSERT_TRUE(clickWidget(eye));
    EXPECT_FALSE(folder.node().ownActive());
    // The prop's own flag is still on, so it is inactive only because the folder above it is off.
    EXPECT_FALSE(prop->node().activeInTree());
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eProps, prop->uniqueID, true)));
    // The toggle shows the prop's own flag and is therefore on, although the hidden folder keeps
    // the prop out of sight.
    EXPECT_TRUE(list().toggleButtonVisible->isOn);
}

TEST_F(ObjectListToggleTest, ThePanelShowsTheTogglesOfEachKind) {
    openList();
    // Collects the names of the active buttons in the order of the subtree. The comparisons below
    // use vectors, so moving a toggle in the panel fails them just as a missing one does.
    const auto shownToggles = [&] {
        std::vector<std::string> names;
        for (plat::ui::Button* b : list().curSelectInfo->componentsInSubtree<plat::ui::Button>(plat::Include::ActiveOnly)) {
            names.push_back(b->node().name());
        }
        return names;
    };
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eHorse, horse->uniqueID)));
    EXPECT_EQ(shownToggles(), (std::vector<std::string>{"ButtonObjectMenu", "ToggleVisible", "ToggleEquipAnimals"}));
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eProps, prop->uniqueID)));
    EXPECT_EQ(shownToggles(), (std::vector<std::string>{"ButtonObjectMenu", "ToggleVisible"}));
    ASSERT_TRUE(clickWidget(entryWidget(ModelCategory::eHuman, figure->uniqueID)));
    // Counted by name instead of compared whole, because the set depends on the figure: a hair
    // physics status of -1 means no hair toggle, and any other value means exactly one.
    const std::vector<std::string> human = shownToggles();
    EXPECT_EQ(std::count(human.begin(), human.end(), "ToggleDress"), 1) << "a plain figure can take its dress off";
    EXPECT_EQ(std::count(human.begin(), human.end(), "ToggleHairPhysics"),
              m->GetModelHairPhysicsStatus(figure->uniqueID) == -1 ? 0 : 1);

    // The dress toggle: off and on again, each as one step; a costume colour keeps the dress on.
    // Each change rebuilds the figure under its id.
    const int id = figure->uniqueID;
    // The starting state is read and not assumed, so the checks hold for a figure that starts
    // dressed or undressed.
    const bool dressed = m->GetModelDressStatus(id);
    const plat::ui::Widget* dress = buttonNamed(list().listWindow.get(), "ToggleDress");
    // Makes the counts of 1 and 2 below stand for these two clicks alone; taking the dress off and
    // putting it on must not merge into one step.
    m->ClearHistoryBuffer();
    ASSERT_TRUE(clickWidget(dress));
    EXPECT_NE(m->GetModelDressStatus(id), dressed);
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u);
    ASSERT_TRUE(clickWidget(dress));
    EXPECT_EQ(m->GetModelDressStatus(id), dressed);
    EXPECT_EQ(m->myWorkHitoryList.size(), 2u);
    // Set directly on the controller, which is fetched by id because the two toggles above have
    // rebuilt the figure.
    m->GetModelController(id)->materialIndex = 2;
    // Removes any earlier message, so the text read below comes from the next click.
    clearToast(*m);
    ASSERT_TRUE(clickWidget(dress));
    // After two toggles the figure is back in its starting state. If it was dressed, the click
    // tries to undress it and is refused with message 216; if not, the click dresses it. Both ways
    // it ends up dressed.
    if (dressed) {
        EXPECT_EQ(toastText(*m), m->GetXmlString(216));
        EXPECT_TRUE(m->GetModelDressStatus(id));
    } else {
        EXPECT_TRUE(m->GetModelDressStatus(id)) << "putting the dress on is always allowed";
    }
}

}  // namespace
