// Objects re-created under their recorded ids, and poses and looks put back on the object a
// record names, by undo and redo.
#include "objects_fixture.h"

#include "editor/tactra_pan_rotate_scale_script.h"

using namespace plat;

namespace {

using AppliersTest = ObjectsTest;

// Puts steps into the manager's history, by real commands or by writing a record directly, then
// walks them with undo and redo and checks the result. Deleting or replacing an object ends its
// controller, so the tests keep the id and look the object up again instead of holding on to the
// old pointer. The helper here deletes whatever is selected and answers the confirmation with yes,
// so a selection must come before it. Whole poses are compared through scene snapshots, single
// looks through their getters.
void deleteSelected(gestoMainManager& m) {
    m.OnClickDeleteModel();
    m.popupManager->OnClickYes();
}

TEST_F(AppliersTest, AFigureComesBackWithItsIdScaleAndSkirtFlagAndTheSeedStays) {
    // Read before the deletion, because the fixture's figure pointer must not be used once the
    // object is gone.
    const int id = figure->uniqueID;
    const int seed = m->UniqueSeed;
    m->SetSelectModel(id, false, false);
    deleteSelected(*m);
    harness.frame();
    ASSERT_TRUE(m->myLoadedModelList.empty());

    m->UndoWork();
    gestoModelController* back = m->GetModelController(id).get();
    ASSERT_NE(back, nullptr);
    // The figure returns under its old id, so restoring it must not draw a new number from the
    // seed.
    EXPECT_EQ(m->UniqueSeed, seed);
    EXPECT_EQ(back->node().localScale(), Vec3(1.1f)) << "the deletion record carries the scale";
    EXPECT_TRUE(back->skirtPhysicsOn);
    EXPECT_EQ(m->curSelectedModel.get(), back) << "the only figure comes back selected";

    // With another figure in the scene the restored one is not selected.
    gestoModelController& other = addFigure(*m);
    m->SetSelectModel(id, false, false);
    deleteSelected(*m);
    // Selecting the other figure before the undo gives the restored one a selection it could
    // wrongly take over.
    m->SetSelectModel(other.uniqueID, false, false);
    m->UndoWork();
    EXPECT_TRUE(m->GetModelController(id));
    EXPECT_EQ(m->curSelectedModel.get(), &other);
}

TEST_F(AppliersTest, RedoingACopyOfAnUndressedFigureKeepsItUndressed) {
    gestoModelController& bare = *m->LoadNewModel(1, false, 0, 0, 0)->component<gestoModelController>();
    harness.frame();
    m->SetSelectModel(bare.uniqueID, false, false);
    m->OnClickModelMenu_CopyPaste();
    // Taken from the copy's record. After the undo the copy no longer exists, and the id is what
    // finds the object that redo creates.
    const int copy = last().uniqueID;
    m->UndoWork();
    harness.frame();
    EXPECT_FALSE(m->GetModelController(copy));
    m->RedoWork();
    ASSERT_TRUE(m->GetModelController(copy));
    EXPECT_EQ(m->GetModelController(copy)->EquipedDressID, 0);
}

TEST_F(AppliersTest, LoadsOfEveryKindUndoAndRedoUnderTheSameId) {
    // The load makes one object and one record, kind is the record type expected for it, and
    // exists looks for the id in that kind's own list.
    struct Case {
        const char* name;
        std::function<void()> load;
        HistoryType kind;
        std::function<bool(int)> exists;
    };
    // The lookups take an id and hold no object pointer, since redo builds the object anew.
    const Case cases[] = {
        {"figure", [&] { m->LoadNewModel(2, false, 0, 0, 1); }, HistoryType::loadNewModel,
         [&](int id) { return bool(m->GetModelController(id)); }},
        {"prop", [&] { m->LoadNewProp(1, 2, false, 0); }, HistoryType::loadNewGlobalProp,
         [&](int id) { return bool(m->GetPropController(id)); }},
        {"horse", [&] { m->LoadNewHorse(1, true, false, 0); }, HistoryType::loadNewHorse,
         [&](int id) { return bool(m->GetHorseController(id)); }},
        {"dragon", [&] { m->LoadNewDragon(1, false, 0); }, HistoryType::loadNewDragon,
         [&](int id) { return bool(m->GetDragonController(id)); }},
        {"dinosaur", [&] { m->LoadNewDino(dinoType, false, 0); }, HistoryType::loadNewDino,
         [&](int id) { return bool(m->GetDinoController(id)); }},
        {"vehicle", [&] { m->LoadNewVehicle(0, false, 0); }, HistoryType::loadNewVehicle,
         [&](int id) { return bool(m->GetVehicleController(id)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.load();
        harness.frame();
        ASSERT_FALSE(m->myWorkHitoryList.empty());
        EXPECT_EQ(last().workType, c.kind);
        const int id = last().uniqueID;
        // The panel is aimed at the fixture's figure and not at the object just loaded, so its
        // hiding cannot come from its own target being removed.
        panel->SetDataForModel(*figure, "");
        m->UndoWork();
        EXPECT_FALSE(c.exists(id));
        EXPECT_FALSE(panel->node().activeInTree()) << "undoing a load hides the joint panel, whatever it showed";
        harness.frame();
        m->RedoWork();
        EXPECT_TRUE(c.exists(id));
        harness.frame();
    }
}

TEST_F(AppliersTest, LooksGoBackOnTheEditedObjectNotTheSelectedOne) {
    gestoModelController& other = addFigure(*m);
    // The three functions keep apart what is tested: set changes the look, get reads it back, and
    // record writes the history step by hand with the old and new value.
    struct Case {
        const char* name;
        std::function<void(int)> set;
        std::function<int()> get;
        std::function<void(int, int)> record;  // previous, changed
    };
    gestoModelController& f = *figure;
    const int id = f.uniqueID;
    const Case cases[] = {
        {"body colour", [&](int v) { f.SetMaterial(v); }, [&] { return f.materialIndex; },
         [&](int a, int b) { m->AddWork_ChangeColor_ModelBody(id, a, b); }},
        {"hair colour", [&](int v) { f.ChangeMaterialHair(v); }, [&] { return f.materialIndex_Hair; },
         [&](int a, int b) { m->AddWork_ChangeColor_Hair(id, a, b); }},
        {"right eye colour", [&](int v) { f.ChangeMaterialEye(1, v); }, [&] { return f.GetEyeMaterial(1); },
         [&](int a, int b) { m->AddWork_ChangeColor_Eye(id, 1, a, b); }},
        {"right hand pose", [&](int v) { f.SetHandPresetRight(v); }, [&] { return f.curRightHandPose; },
         [&](int a, int b) { m->AddWork_ChangeHand(id, 1, a, b); }},
        {"prop colour", [&](int v) { prop->ChangeMaterial(v, true); }, [&] { return prop->materialIndex; },
         [&](int a, int b) { m->AddWork_ChangeColor_GlobalProp(prop->uniqueID, a, b); }},
        {"horse colour", [&](int v) { horse->ChangeMaterial(v); }, [&] { return horse->GetMaterialIndex(); },
         [&](int a, int b) { m->AddWork_ChangeColor_Horse(horse->uniqueID, a, b); }},
        {"dragon colour", [&](int v) { dragon->ChangeMaterial(v); }, [&] { return dragon->GetMaterialIndex(); },
         [&](int a, int b) { m->AddWork_ChangeColor_Dragon(dragon->uniqueID, a, b); }},
        {"dinosaur colour", [&](int v) { dino->ChangeMaterial(v); }, [&] { return dino->GetMaterialIndex(); },
         [&](int a, int b) { m->AddWork_ChangeColor_Dino(dino->uniqueID, a, b); }},
        {"vehicle colour", [&](int v) { vehicle->ChangeMaterial(v); }, [&] { return vehicle->GetMaterialIndex(); },
         [&](int a, int b) { m->AddWork_ChangeColor_Vehicle(vehicle->uniqueID, a, b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.get();
        // Picks a value that differs from the present one: 0 becomes 1, and 1 becomes 3. With
        // equal values undo and redo would pass without doing anything.
        const int changed = before == 1 ? 3 : 1;
        c.set(changed);
        ASSERT_EQ(c.get(), changed);
        c.record(before, changed);
        // The selection moves to another figure between the record and the undo, so an undo that
        // worked on the selection would leave the edited object changed.
        m->SetSelectModel(other.uniqueID, false, false);
        const int otherColour = other.materialIndex;
        m->UndoWork();
        EXPECT_EQ(c.get(), before);
        EXPECT_EQ(other.materialIndex, otherColour);
        m->RedoWork();
        EXPECT_EQ(c.get(), changed);
    }
}

TEST_F(AppliersTest, ResetPoseUndoesToTheRecordedStateAndRedoesToTheDefault) {
    const int id = figure->uniqueID;
    m->SetSelectModel(id, false, false);
    const SceneState posed = captureScene(*m);
    m->OnClickModelMenu_ResetPose();
    ASSERT_TRUE(m->popupManager->node().activeInTree());
    // The popup's index tells which question is open; 1 is the one for resetting a pose.
    EXPECT_EQ(m->popupManager->curIndex, 1);
    m->popupManager->OnClickYes();
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(last().workType, HistoryType::resetTPose);
    // The second snapshot is taken as the argument is evaluated, so it holds the reset pose before
    // the helper undoes anything.
    expectUndoAndRedoBetween(posed, captureScene(*m));
}

TEST_F(AppliersTest, PresetPosesOfAnimalsGoBackAndForth) {
    struct Case {
        const char* name;
        std::function<void()> select;
    };
    const Case cases[] = {
        {"horse", [&] { m->SetSelectHorse(horse->uniqueID, false, false); }},
        {"dragon", [&] { m->SetSelectDragon(dragon->uniqueID, false, false); }},
        {"dinosaur", [&] { m->SetSelectDino(dino->uniqueID, false, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        const SceneState posed = captureScene(*m);
        // The same call serves the three animals and takes its target from the selection, so
        // select has to run first.
        m->ResetAllWork();
        expectUndoAndRedoBetween(posed, captureScene(*m));
    }
}

TEST_F(AppliersTest, ModelChangeUndoRestoresTheTypeAndHeadProps) {
    const int id = figure->uniqueID;
    figure->SetHairProp(2);
    // Read back from the figure, so the check after the undo uses the value the figure really
    // held.
    const int hair = figure->EquipHairType;
    m->SetSelectModel(id, false, false);
    ASSERT_TRUE(m->ChangeNewModel(2));
    ASSERT_EQ(last().workType, HistoryType::changeModel);
    harness.frame();

    m->UndoWork();
    harness.frame();
    ASSERT_TRUE(m->GetModelController(id));
    EXPECT_EQ(m->GetModelController(id)->modelID, 1);
    EXPECT_EQ(m->GetModelController(id)->EquipHairType, hair);
    m->RedoWork();
    harness.frame();
    EXPECT_EQ(m->GetModelController(id)->modelID, 2);
    // The hair prop does not pass to the new type: the change leaves hair type 0, and only the
    // undo brings the earlier one back.
    EXPECT_EQ(m->GetModelController(id)->EquipHairType, 0);
}

TEST_F(AppliersTest, AReplacedFigureKeepsItsLooksAndStaysTheDraggableSelection) {
    // Replaces the source of body materials before SetMaterial is called. Index 2 then yields a
    // material named "body 2", so the test can tell from the renderer which colour is really
    // shown.
    figures::partServices().modelMaterial = [](int i) { return Material::create("body " + std::to_string(i)); };
    figure->SetMaterial(2);
    // The mode is set on the manager as well as on the figure, because newly made objects take
    // theirs from the manager.
    m->curModelVisibleMode = 2;
    figure->ChangeVisibleMode(2);
    figure->SetChangeShoe(1);
    figure->SetChangeShoeMaterial(3);
    figure->ChangeMaterialEye(0, 2);
    figure->SetEyeDirection(1, 7);
    const int id = figure->uniqueID;
    m->SetSelectModel(id, false, false);
    // Control stays down through the frame that handles the key; releasing it earlier would leave
    // a plain Z or Y.
    auto ctrl = [&](input::Key key) {
        harness.keyDown(input::Key::LeftControl);
        harness.pressKey(key);
        harness.frame();
        harness.keyUp(input::Key::LeftControl);
        harness.frame();
    };
    // Looks the figure up by id at each call, because the replacement has a controller of its own.
    // An ASSERT that fails in here leaves just this lambda, so the later steps of the test still
    // run.
    auto expectCarried = [&](const char* what) {
        SCOPED_TRACE(what);
        const gestoModelController& f = *m->GetModelController(id).get();
        EXPECT_EQ(f.materialIndex, 2);
        ASSERT_TRUE(f.bodyRenderer);
        // The index alone could be right while the replacement's renderer still showed another
        // material.
        EXPECT_EQ(f.bodyRenderer->materialAsset(0)->name(), "body 2") << "the body colour is shown";
        ASSERT_TRUE(f.bodyRendererBox);
        EXPECT_TRUE(f.bodyRendererBox->node().ownActive()) << "visible mode 2 shows the box body";
        EXPECT_EQ(f.myShoeIndex, 1);
        EXPECT_EQ(f.myShoeMaterialIndex, 3);
        EXPECT_EQ(f.GetEyeMaterial(0), 2);
        EXPECT_EQ(f.GetEyeDirection(1), 7);
        EXPECT_EQ(m->curSelectedModel.get(), &f);
        const TactraPanRotateScaleScript* drag = f.node().component<TactraPanRotateScaleScript>();
        ASSERT_NE(drag, nullptr);
        EXPECT_FALSE(drag->isLockMover) << "the selection may be dragged";
        EXPECT_EQ(m->cursorController->myParent.get(), &f.node()) << "the ground mark follows it";
    };
    // The steps build on one another: type 1 becomes 0, undo returns to 1, redo gives 0 again, and
    // the dress change then starts from that redone figure. Looks lost at one step would stay lost
    // in the next.
    ASSERT_TRUE(m->ChangeNewModel(0));
    expectCarried("new model type");
    ctrl(input::Key::Z);
    expectCarried("model change undone");
    ctrl(input::Key::Y);
    expectCarried("model change redone");
    ASSERT_TRUE(m->ChangeDress(id, 0));
    expectCarried("dress changed");
}

}  // namespace
