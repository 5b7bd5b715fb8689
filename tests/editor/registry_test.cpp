// Scene objects: unique ids from the seeds, limits with their messages, the model-type catalogue,
// creation and replacement of figures, and removal that leaves no stale selection behind.
#include "editor_fixture.h"

using namespace plat;

namespace {

// Loads, replaces and removes figures through the manager, then checks its list, its selection and
// its lookups by ID. Figures are made with a type, a dress and an ID that is either taken from
// UniqueSeed or forced by the caller. Replacing one builds a new figure under the old ID and
// carries placement over, so references to the old figure must not be relied on afterwards. The
// catalogue and limit tests check plain return values, including those for arguments out of range.
class RegistryTest : public EditorTest {};

TEST_F(RegistryTest, HumanIdsArePreIncrementedAndForcedIdsLeaveTheSeed) {
    gestoMainManager& m = open();
    EXPECT_EQ(addFigure(m).uniqueID, 1);
    EXPECT_EQ(addFigure(m).uniqueID, 2);
    m.UniqueSeed = 3;
    // The arguments true and 7 force the ID, so the seed stays at 3 instead of being incremented.
    Ref<Node> forced = m.LoadNewModel(1, true, 7, 0, 1);
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->component<gestoModelController>()->uniqueID, 7);
    EXPECT_EQ(m.UniqueSeed, 3);

    // After a load the seed is raised above the loaded ids.
    m.RaiseUniqueSeedsAboveLoaded();
    // The highest loaded ID is the forced 7. The seed is raised to exactly that value, and the
    // increment before use then gives the next figure 8.
    EXPECT_EQ(m.UniqueSeed, 7);
    EXPECT_EQ(addFigure(m).uniqueID, 8);
    m.RaiseUniqueSeedsAboveLoaded();
    EXPECT_EQ(m.UniqueSeed, 8);

    // A type without a template still uses up its id.
    EXPECT_FALSE(m.LoadNewModel(30, false, 0, 0, 1));
    // The seed goes from 8 to 9 although no figure was made, so IDs may have gaps and cannot be
    // used to count figures.
    EXPECT_EQ(m.UniqueSeed, 9);
}

TEST_F(RegistryTest, FirstFigureIsSelectedTheSecondIsNot) {
    gestoMainManager& m = open();
    gestoModelController& first = addFigure(m);
    EXPECT_EQ(m.curSelectedModel.get(), &first);
    addFigure(m, 2);
    EXPECT_EQ(m.curSelectedModel.get(), &first);
    EXPECT_EQ(m.myLoadedModelList.size(), 2u);
}

TEST_F(RegistryTest, NewFigureStateAndTemplates) {
    gestoMainManager& m = open();
    struct Case {
        int type;
        int dress;
        bool made;
    };
    // Types 30, 31, 33, -1 and 1000 yield an empty reference here, while 32 has a template
    // although its neighbours do not.
    const Case cases[] = {
        {1, 0, true}, {1, 1, true}, {13, 0, true}, {18, 1, true}, {32, 1, true},
        {30, 1, false}, {31, 0, false}, {33, 1, false}, {-1, 1, false}, {1000, 0, false},
    };
    for (const Case& c : cases) {
        const Ref<Node> made = m.LoadNewModel(c.type, false, 0, 0, c.dress);
        ASSERT_EQ(static_cast<bool>(made), c.made) << "type " << c.type;
        if (!made) continue;
        const gestoModelController& rig = *made->component<gestoModelController>();
        EXPECT_EQ(rig.modelID, c.type);
        EXPECT_EQ(rig.EquipedDressID, c.dress);
        EXPECT_FALSE(rig.skirtPhysicsOn);
        EXPECT_EQ(made->localPosition(), Vec3(0.0f));
        EXPECT_EQ(made->localScale(), Vec3(1.0f));
        // Guarded because a template may come without a left eye; where there is one, it starts at
        // position 4.
        if (rig.leftEye) { EXPECT_EQ(rig.leftEye->myEyePosition, 4); }
        EXPECT_EQ(m.GetModelController(rig.uniqueID).get(), &rig);
        EXPECT_EQ(m.GetModelType(rig.uniqueID), c.type);
    }
    // Undressed and dressed variants of one type are different templates.
    const Ref<Node> nude = m.LoadModelPrefab(1, false);
    const Ref<Node> dressed = m.LoadModelPrefab(1, true);
    ASSERT_TRUE(nude && dressed);
    // Compares two booleans: exactly one of the variants must have a suit renderer.
    EXPECT_NE(nude->component<gestoModelController>()->suitRenderer.get() != nullptr,
              dressed->component<gestoModelController>()->suitRenderer.get() != nullptr);
    EXPECT_FALSE(m.GetModelController(555));
    // An unknown ID gives -1, which cannot be mistaken for type 0.
    EXPECT_EQ(m.GetModelType(555), -1);
}

TEST_F(RegistryTest, LimitsAndTheirMessages) {
    gestoMainManager& m = open();
    EXPECT_FALSE(m.isLimitLoadModel(99));
    EXPECT_TRUE(m.isLimitLoadModel(100));
    // A count of -1 asks about the figures now loaded, here none. Counts of 0 or more are tested
    // as given: 99 is still allowed and 100 is not.
    EXPECT_FALSE(m.isLimitLoadModel(-1));

    gestoModelController& rig = addFigure(m);
    // Fills the list up to the limit with repeated references to one figure, which avoids loading
    // that many.
    m.myLoadedModelList.assign(gestoMainManager::limitCountHuman, refOf(rig));
    EXPECT_TRUE(m.isLimitLoadModel(-1));
}

TEST_F(RegistryTest, ModelTypeCatalogue) {
    struct Row {
        int type, name, icon, base, startPose;
    };
    // Types outside the catalogue, such as 33 and -3, give the same row as type 0. Type 12 shares
    // icon, base and start pose with type 0 but has its own name, and type 30 has a name even
    // though no figure can be made from it.
    const Row rows[] = {
        {0, 117, 0, 0, 0},    {1, 118, 1, 1, 1},    {5, 152, 5, 4, 4},    {12, 325, 0, 0, 0},
        {22, 367, 6, 5, 0},   {29, 379, 5, 4, 4},   {30, 385, 0, 5, 5},   {32, 483, 0, 5, 5},
        {33, 117, 0, 0, 0},   {-3, 117, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(gestoMainManager::GetModelNameIndex(r.type), r.name) << r.type;
        EXPECT_EQ(gestoMainManager::GetBaseModelIconID(r.type), r.icon) << r.type;
        EXPECT_EQ(gestoMainManager::GetBaseModelIndex(r.type), r.base) << r.type;
        EXPECT_EQ(gestoMainManager::GetModelStartPoseIndex(r.type), r.startPose) << r.type;
    }
    EXPECT_EQ(gestoMainManager::GetHorseNameIndex(4), 315);
    EXPECT_EQ(gestoMainManager::GetDragonNameIndex(-1), 341);
}

TEST_F(RegistryTest, MaterialIndicesAreClamped) {
    gestoMainManager& m = open();
    m.bodyMaterials.clear();
    EXPECT_EQ(m.GetModelMaterial(0), nullptr);  // no table: none, not a crash
    m.bodyMaterials = {Material::create("a"), Material::create("b"), Material::create("c")};
    // With three materials, -5 gives the first and 1000 the last, so a stored index that no longer
    // fits still finds a material.
    EXPECT_EQ(m.GetModelMaterial(-5), m.bodyMaterials.front());
    EXPECT_EQ(m.GetModelMaterial(1), m.bodyMaterials[1]);
    EXPECT_EQ(m.GetModelMaterial(1000), m.bodyMaterials.back());
}

TEST_F(RegistryTest, ChangeNewModelRefusalsAndReplacement) {
    gestoMainManager& m = open();
    // The toast is cleared before each refusal whose text is checked, so that a message left from
    // the previous one cannot satisfy the check.
    clearToast(m);
    EXPECT_FALSE(m.ChangeNewModel(2));
    EXPECT_EQ(toastText(m), m.GetXmlString(1));

    gestoModelController& old = addFigure(m, 1);
    addFigure(m, 3);
    m.DeselectAllObjects();
    clearToast(m);
    // Figures exist but none is selected, which has its own message, distinct from the one for an
    // empty scene.
    EXPECT_FALSE(m.ChangeNewModel(2));
    EXPECT_EQ(toastText(m), m.GetXmlString(2));

    m.SetSelectModel(old.uniqueID, false, false);
    clearToast(m);
    // The selected figure already has type 1, so changing to the same type is refused as well.
    EXPECT_FALSE(m.ChangeNewModel(1));
    EXPECT_EQ(toastText(m), m.GetXmlString(14));
    EXPECT_FALSE(m.ChangeNewModel(30));  // no template: nothing changes
    EXPECT_EQ(m.curSelectedModel.get(), &old);

    old.node().setLocalPosition({1.0f, 0.0f, 2.0f});
    old.node().setLocalEuler({0.0f, 90.0f, 0.0f});
    old.GetJointAtName("Rot_LeftArm")->setLocalEuler({10.0f, 20.0f, 30.0f});
    old.EquipHairType = 4;
    // Copied while the old figure still exists; after the replacement, the old reference is not
    // read again.
    const int id = old.uniqueID;
    ASSERT_TRUE(m.ChangeNewModel(2));
    harness.frame();
    gestoModelController* now = m.curSelectedModel.get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->uniqueID, id);
    EXPECT_EQ(now->modelID, 2);
    // The old figure was first of two in the list, but its replacement is added at the end. List
    // order therefore changes, and the ID is the stable way to find a figure.
    EXPECT_EQ(m.myLoadedModelList.back().get(), now);
    EXPECT_EQ(m.myLoadedModelList.size(), 2u);
    EXPECT_EQ(m.prevHair, 4);
    EXPECT_EQ(now->node().localPosition(), Vec3(1.0f, 0.0f, 2.0f));
    EXPECT_NEAR(now->node().localEuler().y, 90.0f, 1e-3f);
    const Vec3 arm = now->GetJointAtName("Rot_LeftArm")->localEuler();
    EXPECT_NEAR(arm.x, 10.0f, 1e-3f);
    EXPECT_NEAR(arm.z, 30.0f, 1e-3f);
    EXPECT_EQ(m.GetModelController(id).get(), now);
}

TEST_F(RegistryTest, ReplacingAFigureInAFolderKeepsItThere) {
    gestoMainManager& m = open();
    gestoModelController& old = addFigure(m, 1);
    Ref<Node> folder = Node::create("Group 0", m.folderManager);
    // The folder sits away from the origin so that local and world positions differ: local (0.5,
    // 0, -1) is (3.5, 0, -1) in the world. A replacement placed by its world position would fail
    // the checks below.
    folder->setLocalPosition({3.0f, 0.0f, 0.0f});
    old.node().setParent(folder, Keep::Local);
    old.node().setLocalPosition({0.5f, 0.0f, -1.0f});
    old.node().setLocalScale(Vec3(2.0f));
    old.ParentFolderIndex = 0;

    ASSERT_TRUE(m.ChangeDress(old.uniqueID, 0));
    gestoModelController* undressed = m.curSelectedModel.get();
    ASSERT_NE(undressed, nullptr);
    EXPECT_EQ(undressed->node().parent(), folder.get());
    EXPECT_EQ(undressed->node().localPosition(), Vec3(0.5f, 0.0f, -1.0f));
    EXPECT_EQ(undressed->node().localScale(), Vec3(2.0f));
    EXPECT_EQ(undressed->ParentFolderIndex, 0);
    EXPECT_EQ(undressed->EquipedDressID, 0);
    EXPECT_EQ(undressed->suitRenderer.get(), nullptr);

    // Replaces the figure a second time, now by type instead of dress, and the folder and local
    // position must survive this path too.
    ASSERT_TRUE(m.ChangeNewModel(3));
    EXPECT_EQ(m.curSelectedModel->node().parent(), folder.get());
    EXPECT_EQ(m.curSelectedModel->node().localPosition(), Vec3(0.5f, 0.0f, -1.0f));
}

TEST_F(RegistryTest, ChangeDressAndUndoChangeNothingWhenTheFigureOrTemplateIsMissing) {
    gestoMainManager& m = open();
    gestoModelController& rig = addFigure(m, 1);
    EXPECT_FALSE(m.ChangeDress(99, 0));
    EXPECT_FALSE(m.ChangeModel_Undo(99, 2, 0, 0, 0));
    EXPECT_FALSE(m.ChangeModel_Undo(rig.uniqueID, 30, 0, 0, 0));
    // Gives any removal put off to the end of a frame the chance to happen, so the list is checked
    // in its settled state.
    harness.frame();
    ASSERT_EQ(m.myLoadedModelList.size(), 1u);
    EXPECT_EQ(m.myLoadedModelList[0].get(), &rig);
    EXPECT_EQ(rig.EquipedDressID, 1);
}

TEST_F(RegistryTest, UndoingAModelChangeLeavesAnotherSelectionAlone) {
    gestoMainManager& m = open();
    gestoModelController& first = addFigure(m, 1);
    gestoModelController& second = addFigure(m, 3);
    // Gives the selected figure a recognisable pose. Undoing the change of the other figure must
    // neither take over the selection nor write a pose to this one.
    second.GetJointAtName("Rot_Head")->setLocalEuler({0.0f, 25.0f, 0.0f});
    m.SetSelectModel(second.uniqueID, false, false);
    ASSERT_TRUE(m.ChangeModel_Undo(first.uniqueID, 2, 0, 0, 0));
    EXPECT_EQ(m.curSelectedModel.get(), &second);
    EXPECT_NEAR(second.GetJointAtName("Rot_Head")->localEuler().y, 25.0f, 1e-3f);
    EXPECT_EQ(m.GetModelType(first.uniqueID), 2);

    // Undoing the change of the selected figure selects its replacement.
    const int id = second.uniqueID;
    ASSERT_TRUE(m.ChangeModel_Undo(id, 4, 0, 0, 0));
    ASSERT_TRUE(m.curSelectedModel);
    EXPECT_EQ(m.curSelectedModel->uniqueID, id);
    EXPECT_EQ(m.curSelectedModel->modelID, 4);
}

TEST_F(RegistryTest, RemovalForgetsTheFigureEverywhere) {
    gestoMainManager& m = open();
    gestoModelController& rig = addFigure(m, 1);
    const Ref<Node> node = rig.nodeRef();
    // Puts the manager in the state it has while this figure is being touched; removal must reset
    // the remembered ID to -1 as well as the selection.
    m.curTouchModelUniqID = rig.uniqueID;
    m.curTouchType = gestoMainManager::TouchedModelType::eHumanModel;
    m.RemoveSceneObject(refOf(rig));
    EXPECT_FALSE(m.curSelectedModel);
    EXPECT_TRUE(m.myLoadedModelList.empty());
    EXPECT_EQ(m.curTouchModelUniqID, -1);
    harness.frame();
    // The reference turns empty once the node is destroyed, which is checked after a frame has
    // passed.
    EXPECT_FALSE(node);
}

}  // namespace
