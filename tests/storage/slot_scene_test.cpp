// The manager's project slots over the live scene: every kind comes back as saved with its ids and
// seeds and no undo steps, the thumbnail a frame later, the autosave slot without summary keys,
// empty and damaged slots, and a restart on the same data folder.
#include "slot_scene_fixture.h"

#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "storage/project_slot.h"

using namespace plat;

namespace {

TEST_F(SlotSceneTest, EveryKindComesBackAsSaved) {
    gestoMainManager& m = openWithPacks();
    populate(m);
    const std::vector<std::string> saved = sceneState(m);
    ASSERT_EQ(saved.size(), 7u);
    const int seeds[] = {m.UniqueSeed, m.curUniqueSeed_Prop, m.curUniqueSeed_Horse, m.curUniqueSeed_Dragon,
                         m.curUniqueSeed_Dino, m.curUniqueSeed_Vehicle};
    m.lightDirection->setLocalEuler({60.0f, 10.0f, 0.0f});
    ASSERT_TRUE(m.SaveFile_ProjectData(2));

    // Change everything, then load the slot back.
    turn(m.myLoadedModelList[0]->myJointsList, -80.0f);
    m.myLoadedHorseList[0]->node().setWorldPosition(Vec3(9.0f));
    m.RemoveSceneObject(m.myLoadedDragonList[0]);
    m.OpenSelectStartingPosePopup(1);
    m.lightDirection->setLocalEuler(Vec3(0.0f));
    m.AddWork_ChangeHair(m.myLoadedModelList[0]->uniqueID, 0, 1);
    harness.frame();
    ASSERT_TRUE(m.LoadFile_ProjectData(2));
    harness.frames(2);

    EXPECT_EQ(firstDifference(sceneState(m), saved), "");
    const int after[] = {m.UniqueSeed, m.curUniqueSeed_Prop, m.curUniqueSeed_Horse, m.curUniqueSeed_Dragon,
                         m.curUniqueSeed_Dino, m.curUniqueSeed_Vehicle};
    EXPECT_TRUE(std::equal(std::begin(seeds), std::end(seeds), std::begin(after)));
    EXPECT_TRUE(m.myWorkHitoryList.empty());
    EXPECT_EQ(m.curHistoryCursor, -1);
    EXPECT_EQ(m.curSelectedModel, m.myLoadedModelList[0]);
    EXPECT_LT(distance(m.lightDirection->localEuler(), Vec3(60.0f, 10.0f, 0.0f)), 1e-3f);
    // Both stirrups keep their own scale.
    EXPECT_EQ(m.myLoadedHorseList[0]->GetStirrupScale(0), Vec3(1.5f));
    EXPECT_EQ(m.myLoadedHorseList[0]->GetStirrupScale(1), Vec3(0.75f));
}

TEST_F(SlotSceneTest, UserSlotsGetADescriptionAndAThumbnailTheFrameAfter) {
    gestoMainManager& m = open();
    addFigure(m);
    ASSERT_TRUE(m.SaveFile_ProjectData(0));
    EXPECT_TRUE(prefs().readBytes(storage::slotKey(0, "SaveSlotThumbImage")).empty());
    EXPECT_FALSE(ui::cameraEnabled());  // the interface is left out of the captured frame
    harness.frame();
    EXPECT_TRUE(ui::cameraEnabled());
    const storage::SlotSummary s = storage::readSlotSummary(prefs(), 0);
    EXPECT_TRUE(s.hasData);
    EXPECT_EQ(s.description.size(), std::string("yyyy-MM-dd HH:mm:ss").size());
    ASSERT_TRUE(s.thumbnail);
    EXPECT_EQ(s.thumbnail->width(), m.texW);
    EXPECT_EQ(s.thumbnail->height(), m.texH);
    EXPECT_EQ(prefs().readInt(storage::slotKey(0, "SaveSlotThumbImageSize"), 0), 170);
    EXPECT_EQ(prefs().readInt(storage::slotKey(0, "SaveSlotThumbImageFormat"), 0), 1);
}

TEST_F(SlotSceneTest, TheAutosaveSlotHasNoSummaryKeys) {
    gestoMainManager& m = open();
    addFigure(m);
    ASSERT_TRUE(m.SaveFile_ProjectData(storage::kAutosaveSlot));
    EXPECT_TRUE(ui::cameraEnabled());
    harness.frames(2);
    EXPECT_EQ(prefs().readString("-1_SaveSlotDescription", "none"), "none");
    EXPECT_TRUE(prefs().readBytes("-1_SaveSlotThumbImage").empty());
    EXPECT_EQ(prefs().readInt("-1_SaveVersion", 0), storage::kProjectVersion);
}

TEST_F(SlotSceneTest, EmptyAndDeletedSlotsChangeNothing) {
    gestoMainManager& m = open();
    addFigure(m);
    ASSERT_TRUE(m.SaveFile_ProjectData(1));
    harness.frame();
    ASSERT_TRUE(m.DeleteProjectData(1));
    addFigure(m);
    const std::vector<std::string> before = sceneState(m);
    for (int slot : {storage::kAutosaveSlot, 1, 6}) {
        m.LoadFile_ProjectData(slot);
        harness.frames(2);
        EXPECT_EQ(firstDifference(sceneState(m), before), "") << "slot " << slot;
    }
}

// Damaged values load what they can: an unknown figure type and a prop without a prop id are
// skipped, a short joint list poses the joints it has, a huge joint count does not run away.
TEST_F(SlotSceneTest, ADamagedSlotLoadsWhatItCan) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    turn(figure.myJointsList, 40.0f);
    const Vec3 posed = figure.myJointsList[3]->localEuler();
    ASSERT_TRUE(m.SaveFile_ProjectData(3));
    SecurePrefs& p = prefs();
    p.writeInt(storage::slotKey(3, "ModelNum"), 3);
    p.writeInt(storage::objectKey(3, 1, "model_ModelID"), 999);
    p.writeInt(storage::objectKey(3, 1, "model_uniqueID"), 50);
    p.writeInt(storage::objectKey(3, 2, "model_ModelID"), 1);
    p.writeInt(storage::objectKey(3, 2, "model_uniqueID"), 51);
    p.writeInt(storage::objectKey(3, 2, "model_mainJoint_count"), 2);
    p.writeVec3(storage::objectKey(3, 2, "model_mainjoint_1_rot"), {0.0f, 0.0f, 25.0f});
    p.writeInt(storage::objectKey(3, 0, "model_subJoint_count"), 1 << 30);
    p.writeInt(storage::slotKey(3, "GlobalPropNum"), 1);
    p.writeVec3(storage::slotKey(3, "HorseModelNum"), Vec3(5.0f));  // a count of the wrong type
    p.writeInt(storage::slotKey(3, "DragonModelNum"), -4);
    ASSERT_TRUE(p.commit());
    m.LoadFile_ProjectData(3);
    harness.frames(2);
    ASSERT_EQ(m.myLoadedModelList.size(), 2u);
    EXPECT_LT(distance(m.myLoadedModelList[0]->myJointsList[3]->localEuler(), posed), 1e-3f);
    gestoModelController* damaged = m.GetModelController(51).get();
    ASSERT_NE(damaged, nullptr);
    EXPECT_LT(distance(damaged->myJointsList[1]->localEuler(), Vec3(0.0f, 0.0f, 25.0f)), 1e-3f);
    EXPECT_TRUE(m.myLoadedPropList.empty());
    EXPECT_TRUE(m.myLoadedHorseList.empty());
    EXPECT_GT(m.UniqueSeed, 50);
}

// Every collider vertex of a rig's pick parts, in world space.
template <class Rig>
std::vector<Vec3> colliderCorners(const Rig& rig) {
    std::vector<Vec3> out;
    for (const Ref<GestoHighlightController>& part : rig.HighlightArrys) {
        const HitShape* shape = part ? part->node().template component<HitShape>() : nullptr;
        if (!shape || !shape->mesh()) continue;
        for (const Vec3& p : shape->mesh()->positions) out.push_back(part->node().localToWorldPoint(p));
    }
    return out;
}

// Bakes the rig's colliders afresh and tells whether they were already where the bake puts them.
template <class Rig>
::testing::AssertionResult bakedAtItsPose(Rig& rig) {
    const std::vector<Vec3> loaded = colliderCorners(rig);
    rig.RefreshHighlightMesh();
    const std::vector<Vec3> fresh = colliderCorners(rig);
    if (loaded.empty() || loaded.size() != fresh.size())
        return ::testing::AssertionFailure() << loaded.size() << " collider vertices, " << fresh.size() << " baked afresh";
    for (std::size_t i = 0; i < loaded.size(); ++i)
        if (distance(loaded[i], fresh[i]) > 1e-4f) return ::testing::AssertionFailure() << "vertex " << i << " is off";
    return ::testing::AssertionSuccess();
}

// The pick colliders of a loaded project are baked when the rebuild is done, at each object's
// stored pose: right after the load they are what a fresh bake gives, and a ray through a part
// of the posed figure hits the figure.
TEST_F(SlotSceneTest, LoadedObjectsArePickedWhereTheyAreDrawn) {
    gestoMainManager& m = openWithPacks();
    populate(m);
    ASSERT_TRUE(m.SaveFile_ProjectData(2));
    turn(m.myLoadedModelList[0]->myJointsList, -80.0f);
    m.myLoadedModelList[0]->RefreshHighlightMesh();
    harness.frame();
    ASSERT_TRUE(m.LoadFile_ProjectData(2));
    harness.frame();  // the slot is rebuilt at the end of this frame

    ASSERT_EQ(m.myLoadedModelList.size(), 2u);
    gestoModelController& figure = *m.myLoadedModelList[0].get();
    const Ref<GestoHighlightController> part = figure.HighlightArrys.front();
    ASSERT_TRUE(part);
    // Along the view, from just in front of the part (the dinosaur stands between it and the camera).
    const Vec3 centre = part->node().component<HitShape>()->worldBounds().center();
    const Vec3 view = normalize(centre - render::mainCamera()->node().worldPosition());
    const std::optional<RayHit> hit = physics::castRay(Ray{centre - 0.4f * view, view}, kInfinity, layerBit(30));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->componentInAncestors<gestoModelController>(), &figure);

    for (const auto& f : m.myLoadedModelList) EXPECT_TRUE(bakedAtItsPose(*f.get())) << "figure " << f->uniqueID;
    EXPECT_TRUE(bakedAtItsPose(*m.myLoadedHorseList.front().get()));
    EXPECT_TRUE(bakedAtItsPose(*m.myLoadedDragonList.front().get()));
    EXPECT_TRUE(bakedAtItsPose(*m.myLoadedDinoList.front().get()));
    EXPECT_TRUE(bakedAtItsPose(*m.myLoadedVehicleList.front().get()));
}

// What a second run of the app sees: the autosave slot loaded on the same data folder.
TEST_F(SlotSceneTest, TheAutosaveSlotSurvivesARestart) {
    gestoMainManager& first = openWithPacks();
    populate(first);
    const std::vector<std::string> saved = sceneState(first);
    ASSERT_TRUE(first.SaveFile_ProjectData(storage::kAutosaveSlot));
    gestoMainManager& second = restart();
    // The start loads slot -1 by itself; loading it again once the packs are in brings the animals.
    loadPacks(second);
    second.LoadFile_ProjectData(storage::kAutosaveSlot);
    harness.frames(2);
    EXPECT_EQ(firstDifference(sceneState(second), saved), "");
}

}  // namespace
