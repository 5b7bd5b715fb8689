// The appearance and physics commands of the editing scene: the object list's status questions,
// the visibility switch per category and the equipment toggles, the skirt commands, the drag mode,
// the eye grid's undo steps, the dress change and the horse armour.
#include "../support/every_kind_fixture.h"

#include "figures/gesto_hair_style_controller.h"

using namespace plat;

namespace {

// Figure type whose costume has a simulated skirt. The skirt commands need it, since a costume
// alone is not enough for them.
constexpr int kCostumeWithSkirt = 18;
// Costume without a skirt but with two equipment sets, each stepping through 2, 1 and 0
// independently.
constexpr int kThreeStepCostume = 19;
// Costume whose equipment is only on or off, so it is driven by the ToggleExtendEquip overload
// that takes just an id.
constexpr int kTwoStepCostume = 20;

class AppearanceCommandsTest : public EditorTest {
protected:
    int steps(const gestoMainManager& m) const { return static_cast<int>(m.myWorkHitoryList.size()); }
    // The history must not be empty here, so callers assert the step count before they read the
    // last step.
    const gestoWorkHistoryData& lastStep(const gestoMainManager& m) const { return m.myWorkHitoryList.back(); }
};

TEST_F(AppearanceCommandsTest, StatusQueriesAnswerForListedObjectsAndRefuseUnknownIds) {
    gestoMainManager& m = open();
    gestoModelController& plain = addFigure(m, 1);
    gestoModelController& costume = addFigure(m, kCostumeWithSkirt);
    gestoModelController& equipped = addFigure(m, kThreeStepCostume);
    const int p = plain.uniqueID, c = costume.uniqueID, e = equipped.uniqueID;

    EXPECT_TRUE(m.GetModelVisibleStatus(p));
    EXPECT_TRUE(m.GetModelDressStatus(p));
    EXPECT_FALSE(m.isCostumeModel(p));
    EXPECT_TRUE(m.isCostumeModel(c));
    EXPECT_TRUE(m.isPhysicsCostumeModel(c));
    EXPECT_FALSE(m.isPhysicsCostumeModel(e)) << "a costume without a skirt";
    EXPECT_FALSE(m.GetModelSkirtPhysicsOn(c)) << "new figures start with the skirt simulation off";
    EXPECT_FALSE(m.isUniqueModel(p, true));
    // The second argument changes the question: with true a plain figure is refused, with false
    // the answer is the figure's isCompleteModel flag.
    EXPECT_EQ(m.isUniqueModel(p, false), plain.isCompleteModel);
    EXPECT_FALSE(m.hasExtendEquip(p));
    EXPECT_TRUE(m.hasExtendEquip(e));
    EXPECT_TRUE(m.is3StepExtendEquip(e));
    // The set number comes first and the figure id second. Both are plain ints, so swapped
    // arguments would still compile.
    EXPECT_EQ(m.Get3StepExtendState(0, e), 2);
    EXPECT_EQ(m.Get3StepExtendState(1, e), 2);

    plain.SetHairProp(0);
    // Three answers are possible: 1 for running, 0 for switched off and -1 where there is nothing
    // to switch. Code that treats the result as a bool would read -1 as on.
    EXPECT_EQ(m.GetModelHairPhysicsStatus(p), -1) << "no hair, no hair physics";

    // An id no loaded object has. Yes-or-no queries answer false for it and those returning a
    // number answer -1, so a step of 0 stays distinct from an unknown figure.
    const int nobody = 999;
    EXPECT_FALSE(m.GetModelVisibleStatus(nobody));
    EXPECT_FALSE(m.GetPropVisibleStatus(nobody));
    EXPECT_FALSE(m.GetFolderVisibleStatus(nobody));
    EXPECT_FALSE(m.GetModelDressStatus(nobody));
    EXPECT_FALSE(m.isCostumeModel(nobody));
    EXPECT_FALSE(m.ToggleExtendEquip(nobody));
    EXPECT_EQ(m.ToggleExtendEquip(0, nobody), -1);
    EXPECT_EQ(m.Get3StepExtendState(0, nobody), -1);
    EXPECT_EQ(m.GetModelHairPhysicsStatus(nobody), -1);
}

TEST_F(AppearanceCommandsTest, HairPhysicsStatusFollowsTheSwitchOfHairWithBones) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m, 1);
    m.SetSelectModel(figure.uniqueID, false, true);
    // Style 3 hangs its tails on spring bones.
    figure.SetHairProp(3);
    ASSERT_TRUE(figure.myHeadController->bHasPhysicsHair());
    EXPECT_EQ(m.GetModelHairPhysicsStatus(figure.uniqueID), 1);
    // Taken after the hair change, so only the two physics switches below fall into the
    // comparison.
    const int before = steps(m);
    m.SetPhysicsHair(false);
    EXPECT_EQ(m.GetModelHairPhysicsStatus(figure.uniqueID), 0);
    // The status alone could come from a stored flag. Looking at the hair's own manager shows that
    // the simulation itself has stopped.
    const gestoHairStyleController* hair = figure.myHeadController->myHair->component<gestoHairStyleController>();
    EXPECT_FALSE(hair->physicalManager->enabled());
    m.SetPhysicsHair(true);
    EXPECT_EQ(m.GetModelHairPhysicsStatus(figure.uniqueID), 1);
    EXPECT_EQ(steps(m), before) << "physics switches record nothing";
}

TEST_F(AppearanceCommandsTest, ThreeStepEquipmentGoesDownAndWraps) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m, kThreeStepCostume);
    const int id = figure.uniqueID;
    const int before = steps(m);
    // From the default step 2: element 1 only, nothing, then both again.
    EXPECT_EQ(m.ToggleExtendEquip(0, id), 1);
    EXPECT_FALSE(figure.ExtendEquips[0]->ownActive());
    EXPECT_TRUE(figure.ExtendEquips[1]->ownActive());
    EXPECT_EQ(m.ToggleExtendEquip(0, id), 0);
    EXPECT_FALSE(figure.ExtendEquips[1]->ownActive());
    EXPECT_EQ(m.ToggleExtendEquip(0, id), 2);
    EXPECT_TRUE(figure.ExtendEquips[0]->ownActive() && figure.ExtendEquips[1]->ownActive());
    EXPECT_EQ(m.Get3StepExtendState(0, id), 2);

    // The second set steps on its own: at step 0 it wraps to 2.
    EXPECT_EQ(m.ToggleExtendEquip(1, id), 1);
    EXPECT_EQ(m.ToggleExtendEquip(1, id), 0);
    EXPECT_EQ(m.Get3StepExtendState(1, id), 0);
    // Set 0 was left at 2 by its third toggle, so a 2 here while set 1 stands at 0 shows that the
    // sets share no counter.
    EXPECT_EQ(m.Get3StepExtendState(0, id), 2);
    EXPECT_EQ(m.ToggleExtendEquip(1, id), 2);
    EXPECT_EQ(steps(m), before);
}

TEST_F(AppearanceCommandsTest, PlainEquipmentTogglesToTheOppositeState) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m, kTwoStepCostume);
    const int id = figure.uniqueID;
    ASSERT_TRUE(m.hasExtendEquip(id));
    EXPECT_FALSE(m.is3StepExtendEquip(id));
    // The starting state is read and not assumed. Two toggles then pass through both states and
    // end where they began.
    const bool was = m.isOnExtendEquip(id);
    EXPECT_EQ(m.ToggleExtendEquip(id), !was);
    EXPECT_EQ(m.isOnExtendEquip(id), !was);
    EXPECT_EQ(m.ToggleExtendEquip(id), was);
    EXPECT_EQ(m.isOnExtendEquip(id), was);
}

TEST_F(AppearanceCommandsTest, VisibilityHidesTheSelectionOfTheListedCategory) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m, 1);
    ASSERT_TRUE(m.LoadNewProp(1, 1, false, 0));
    const int propID = m.myLoadedPropList.back()->uniqueID;
    GestoJointSliderController& panel = *m.mainJointController.get();

    // The whole figure moves (not joint mode): it hides and the panel stays.
    m.SetSelectModel(figure.uniqueID, false, true);
    ASSERT_TRUE(panel.isAlive());
    // The mode is set by hand, because whether hiding closes the panel depends on it: moving the
    // whole figure keeps the panel, joint mode does not.
    panel.isModelMover = true;
    ASSERT_FALSE(panel.isJointMode());
    m.SetVisibleModel(ModelCategory::eHuman, false);
    EXPECT_FALSE(m.GetModelVisibleStatus(figure.uniqueID));
    // The visible status and isVisible are separate. Hiding through SetVisibleModel changes what
    // the object list reports and leaves the flag alone, so one cannot stand in for the other.
    EXPECT_TRUE(figure.isVisible) << "the figure's own flag stays";
    EXPECT_TRUE(panel.isAlive());
    m.SetVisibleModel(ModelCategory::eHuman, true);
    EXPECT_TRUE(m.GetModelVisibleStatus(figure.uniqueID));

    // In joint mode the panel goes with the figure.
    panel.isModelMover = false;
    m.SetVisibleModel(ModelCategory::eHuman, false);
    EXPECT_FALSE(panel.isAlive());
    // Shown again so that the last check of this test can tell whether hiding the prop also hid
    // the figure.
    m.SetVisibleModel(ModelCategory::eHuman, true);

    // Another category than the selection's changes nothing.
    m.SetSelectProp(propID, false, true);
    // SetVisibleModel acts on the selection, and the category has to match it. A horse or no
    // category while a prop is selected must leave that prop visible.
    m.SetVisibleModel(ModelCategory::eHorse, false);
    m.SetVisibleModel(ModelCategory::eNone, false);
    EXPECT_TRUE(m.GetPropVisibleStatus(propID));
    ASSERT_TRUE(panel.isGlobalPropMode);
    m.SetVisibleModel(ModelCategory::eProps, false);
    EXPECT_FALSE(m.GetPropVisibleStatus(propID));
    EXPECT_FALSE(panel.isAlive());
    // The figure is no longer selected, so hiding the prop must not reach it.
    EXPECT_TRUE(m.GetModelVisibleStatus(figure.uniqueID));
}

TEST_F(AppearanceCommandsTest, FoldersAndAnimalsHideAndTakeThePanelAlong) {
    gestoMainManager& m = open();
    m.CreateFolder();
    ASSERT_FALSE(m.myLoadedFolderList.empty());
    const int folderID = m.myLoadedFolderList.back()->UniqueID;
    m.SetSelectFolder(folderID, false, true);
    // A selected folder takes the panel with it without any joint mode being set up first, unlike
    // a figure.
    m.SetVisibleModel(ModelCategory::eFolders, false);
    EXPECT_FALSE(m.GetFolderVisibleStatus(folderID));
    EXPECT_FALSE(m.mainJointController->isAlive());
    // Hiding left the folder selected, so the same call finds it again and shows it, although the
    // panel is gone.
    m.SetVisibleModel(ModelCategory::eFolders, true);
    EXPECT_TRUE(m.GetFolderVisibleStatus(folderID));
}

TEST_F(AppearanceCommandsTest, SkirtPauseResumeReturnsTheNewStateAndTheResetRegenerates) {
    gestoMainManager& m = open();
    // The result is true only for paused, so without a figure it reads the same as a skirt that is
    // running.
    EXPECT_FALSE(m.ToggleSkirtPhysicsPauseResume()) << "no figure selected";
    gestoModelController& figure = addFigure(m, kCostumeWithSkirt);
    m.SetSelectModel(figure.uniqueID, false, true);
    // The simulation is off on a new figure and has to be switched on before a pause means
    // anything.
    m.SetSkirtPhysics(true);
    EXPECT_TRUE(m.GetModelSkirtPhysicsOn(figure.uniqueID));
    EXPECT_TRUE(m.ToggleSkirtPhysicsPauseResume());
    EXPECT_TRUE(figure.skirtPhysicsPaused);
    // The figure's flag and its solver must agree, otherwise the state shown and the cloth's
    // behaviour drift apart.
    EXPECT_TRUE(figure.myDrapaSolver->paused());
    EXPECT_FALSE(m.ToggleSkirtPhysicsPauseResume());
    EXPECT_FALSE(figure.skirtPhysicsPaused);

    // Kept only to compare addresses: the reset replaces the skirt object, so pointers to the old
    // one must not be used afterwards. The physics switch survives the replacement.
    const Node* skirt = figure.mySkirtObject.get();
    m.ResetSkirtPhysics();
    EXPECT_NE(figure.mySkirtObject.get(), skirt);
    EXPECT_TRUE(figure.skirtPhysicsOn);
    m.SetSkirtPhysics(false);
    EXPECT_FALSE(figure.mySkirtCloth->enabled());
}

TEST_F(AppearanceCommandsTest, DragModeWithNoFiguresShowsTheToastAndFlipsTheSwitch) {
    gestoMainManager& m = open();
    clearToast(m);
    m.OnClickSkirtDragButton();
    EXPECT_TRUE(m.skirtDragModeOn);
    EXPECT_EQ(toastText(m), m.GetXmlString(336));
    // Emptied again so that the text read after the second click can only come from that click.
    clearToast(m);
    m.OnClickSkirtDragButton();
    EXPECT_FALSE(m.skirtDragModeOn);
    EXPECT_EQ(toastText(m), "") << "switching off says nothing";
}

TEST_F(AppearanceCommandsTest, DragModeReachesOnlyFiguresWhoseSkirtRuns) {
    gestoMainManager& m = open();
    gestoModelController& running = addFigure(m, kCostumeWithSkirt);
    gestoModelController& still = addFigure(m, kCostumeWithSkirt);
    m.SetSelectModel(running.uniqueID, false, true);
    // Only the selected figure gets its simulation switched on. Both figures are of the same type,
    // so the running skirt is the one difference that decides who gets an enabled dragger.
    m.SetSkirtPhysics(true);
    m.OnClickSkirtDragButton();
    EXPECT_TRUE(running.mySkirtDragger->enabled());
    EXPECT_FALSE(still.mySkirtDragger->enabled());
    m.OnClickSkirtDragButton();
    EXPECT_FALSE(running.mySkirtDragger->enabled());
}

TEST_F(AppearanceCommandsTest, DressChangeRebuildsAndRecordsEvenWithoutAChange) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m, 1);
    // The dress change rebuilds the figure, so the checks below go by id and do not use the
    // reference again.
    const int id = figure.uniqueID;
    m.SetSelectModel(id, false, true);
    ASSERT_TRUE(m.GetModelDressStatus(id));
    const int before = steps(m);
    // The figure is already dressed, yet a step is recorded. It stores 0 as the previous value and
    // 1 as the new one, so the previous value is not the state the figure really had.
    m.SetModelDressUp(true);
    ASSERT_EQ(steps(m), before + 1);
    EXPECT_EQ(lastStep(m).workType, HistoryType::changeDress);
    EXPECT_EQ(lastStep(m).prevIntValue, 0);
    EXPECT_EQ(lastStep(m).changedIntValue, 1);
    EXPECT_EQ(m.curSelectedModel->uniqueID, id);

    m.SetModelDressUp(false);
    EXPECT_FALSE(m.GetModelDressStatus(id));
    // Takes back only the undressing. The earlier step, which dressed a dressed figure, stays in
    // the history.
    m.UndoWork();
    EXPECT_TRUE(m.GetModelDressStatus(id));

    m.DeselectAllObjects();
    const int now = steps(m);
    m.SetModelDressUp(false);
    EXPECT_EQ(steps(m), now) << "nothing without a selected figure";
}

TEST_F(AppearanceCommandsTest, HorseArmourFollowsTheSwitchWithoutAStep) {
    gestoMainManager& m = open();
    rig_packs::registerDecoder(1);
    rig_packs::load(harness, m, 1, 0, "vehicle");
    Ref<Node> made = m.LoadNewHorse(1, true, false, 0);
    ASSERT_TRUE(made);
    gestoHorseController& horse = *made->component<gestoHorseController>();
    m.SetSelectHorse(horse.uniqueID, false, true);
    const int before = steps(m);
    // Off comes first and then on, so both directions are exercised on the selected horse, and
    // neither may add to the history.
    m.SetHorseEquip(false);
    EXPECT_FALSE(horse.isEquip());
    m.SetHorseEquip(true);
    EXPECT_TRUE(horse.isEquip());
    EXPECT_EQ(steps(m), before);
}

// The eye grid of the joint panel, reached by clicking the head and switching to the eyes.
TEST_F(AppearanceCommandsTest, EyeGridRecordsADirectionOnlyWhenItChanged) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m, 1);
    m.DeselectAllObjects();
    harness.frame();
    // The head is clicked in the picture because the eye grid is reached through the joint panel,
    // which must be showing the head before its switch button leads to the eyes.
    harness.click(pixelOf(figure, "Rot_Head"));
    ASSERT_EQ(m.curSelectedModel.get(), &figure);
    GestoJointSliderController& panel = *m.mainJointController.get();
    ASSERT_TRUE(clickWidget(panel.objSwitchButtonEyeOrHead.node->component<ui::Button>()));
    ASSERT_TRUE(panel.groupEyeDirController->activeInTree());
    // With the eyes uncoupled a click turns a single eye, and the step has to say which one. That
    // is what prevIntValue2 holds.
    panel.isSameEyeControl = false;
    // Cleared after the clicks that lead to the grid, so that the counts below belong to the grid
    // alone.
    m.ClearHistoryBuffer();

    // Cell 4 is the direction both eyes start with, so this click must be dropped. Cell 2 then
    // gives one step from 4 to 2.
    ASSERT_TRUE(clickWidget(panel.dirEyeControllers[4]->node().component<ui::Button>()));
    EXPECT_EQ(steps(m), 0) << "the eye already looks straight ahead";
    ASSERT_TRUE(clickWidget(panel.dirEyeControllers[2]->node().component<ui::Button>()));
    ASSERT_EQ(steps(m), 1);
    EXPECT_EQ(lastStep(m).workType, HistoryType::changePos_Eye);
    EXPECT_EQ(lastStep(m).prevIntValue, 4);
    EXPECT_EQ(lastStep(m).changedIntValue, 2);
    EXPECT_EQ(m.GetCurrentModel_EyeDir(lastStep(m).prevIntValue2), 2);
    m.UndoWork();
    // Both eyes are checked, so the result holds whichever of them the click had turned.
    EXPECT_EQ(figure.GetEyeDirection(0), 4);
    EXPECT_EQ(figure.GetEyeDirection(1), 4);
}

}  // namespace
