// Children under a scaled and rotated folder: adding with fitting and taking out keep every kind's
// place, turn and size in the world; adding without fitting takes on the folder's scale; the
// pivot moves leave the children in place; a copy lies exactly over its source.
#include "folder_fixture.h"

using namespace plat;

namespace {

// Checks the arithmetic of moving objects between the world and a folder, mostly by comparing a
// scene snapshot taken before an operation with one taken after it. World values show whether an
// object appears to stay put, and local values show how the folder's scale was divided out or
// taken on. The pivot, reset and copy tests select the folder first, because those manager calls
// work on the selected folder and take no id.
class FolderTransformTest : public FolderTest {};

TEST_F(FolderTransformTest, EveryKindKeepsItsWorldPlacementInAndOut) {
    GestoFolderController& f = makeFolder({1, 0.5f, -1}, {0, 45, 0}, Vec3(2.0f));
    const FolderScene before = scene();
    for (const auto& [category, id] : everyObject()) m->AddChild_Folder(static_cast<int>(category), f.UniqueID, id, false, true);
    ASSERT_EQ(f.GetTotalObject(), 6);

    const FolderScene inside = scene();
    // Objects are paired by index, so scene() has to list them in the same order before and after
    // the adds.
    for (std::size_t i = 0; i < inside.objects.size(); ++i) {
        const auto& o = inside.objects[i];
        SCOPED_TRACE(o.key);
        EXPECT_EQ(o.folder, f.UniqueID);
        // The fields are compared one by one because the folder membership is meant to differ
        // between the two snapshots.
        EXPECT_TRUE(FolderScene::near(o.position, before.objects[i].position));
        EXPECT_TRUE(FolderScene::near(o.rotation, before.objects[i].rotation));
        EXPECT_TRUE(FolderScene::near(o.scale, before.objects[i].scale));
    }
    // The folder's scale is 2, so a world scale of 1 needs a local scale of 1 / 2 = 0.5.
    EXPECT_TRUE(FolderScene::near(dragon->node().localScale(), Vec3(0.5f))) << "a dragon is fitted like every kind";

    for (const auto& [category, id] : everyObject()) m->RemoveChild_Folder(static_cast<int>(category), f.UniqueID, id, false);
    EXPECT_EQ(f.GetTotalObject(), 0);
    EXPECT_EQ(scene().differenceTo(before), "");
    // Taking the dragon out multiplies the folder's scale back in: 0.5 * 2 = 1.
    EXPECT_TRUE(FolderScene::near(dragon->node().localScale(), Vec3(1.0f)));
}

TEST_F(FolderTransformTest, AddingWithoutFittingTakesOnTheFolderScale) {
    GestoFolderController& f = makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(2.0f));
    m->AddChild_Folder(static_cast<int>(ModelCategory::eProps), f.UniqueID, prop->uniqueID, false, false);
    EXPECT_TRUE(FolderScene::near(prop->node().localScale(), Vec3(1.0f)));
    // Without fitting the local scale stays 1, and the world scale becomes 1 * 2 = 2.
    EXPECT_TRUE(FolderScene::near(prop->node().worldScale(), Vec3(2.0f)));
}

TEST_F(FolderTransformTest, OnlyTopLevelObjectsOfKnownKindsGoIn) {
    GestoFolderController& a = makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    GestoFolderController& b = makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    m->AddChild_Folder(static_cast<int>(ModelCategory::eHorse), a.UniqueID, horse->uniqueID, true, true);
    // The horse is already in the first folder, and a second folder must not take it over.
    m->AddChild_Folder(static_cast<int>(ModelCategory::eHorse), b.UniqueID, horse->uniqueID, false, true);
    // Refused for an unknown kind; the next two calls fail on a folder id and a dino id that do
    // not exist.
    m->AddChild_Folder(7, a.UniqueID, horse->uniqueID, false, true);
    m->AddChild_Folder(static_cast<int>(ModelCategory::eDino), 77, dino->uniqueID, false, true);
    m->AddChild_Folder(static_cast<int>(ModelCategory::eDino), a.UniqueID, 999, false, true);
    EXPECT_EQ(a.GetTotalObject(), 1);
    EXPECT_EQ(b.GetTotalObject(), 0);
    EXPECT_EQ(horse->ParentFolderIndex, a.UniqueID);
    EXPECT_EQ(dino->ParentFolderIndex, -1);
    // The one step belongs to the first call, which alone passes true for its fourth argument.
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u);
}

TEST_F(FolderTransformTest, PivotMovesLeaveChildrenInPlace) {
    GestoFolderController& f = folderWithEverything();
    const Vec3 pivot = f.node().worldPosition();
    FolderScene before = scene();
    m->AdjustFolderCenter(f.UniqueID, {1, 0, 0});
    EXPECT_TRUE(FolderScene::near(f.node().worldPosition(), pivot + Vec3(1, 0, 0)));
    FolderScene after = scene();
    // The folder itself moved by 1 along x, so the folders are left out and just the objects are
    // compared.
    before.folders.clear();
    after.folders.clear();
    EXPECT_EQ(after.differenceTo(before), "");

    m->SetSelectFolder(f.UniqueID, false, true);
    m->endAdjustCenter(pivot);
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
    // The step holds the way back from the present pivot to the one passed in: pivot - (pivot +
    // (1, 0, 0)) = (-1, 0, 0).
    EXPECT_TRUE(FolderScene::near(m->myWorkHitoryList.back().prevVectorPos, Vec3(-1, 0, 0)));
    m->endAdjustCenter(f.node().worldPosition());
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u) << "an unmoved pivot records nothing";
}

TEST_F(FolderTransformTest, ResetRecordsNothingAndMovesChildrenAlong) {
    GestoFolderController& f = folderWithEverything();
    m->SetSelectFolder(f.UniqueID, false, true);
    const Vec3 local = prop->node().localPosition();
    m->OnClickGroupReset();
    EXPECT_TRUE(FolderScene::near(f.node().worldPosition(), Vec3(0.0f)));
    EXPECT_TRUE(FolderScene::near(f.node().localScale(), Vec3(1.0f)));
    // An unchanged local position under a folder that went to the origin means the prop moved in
    // the world with it.
    EXPECT_TRUE(FolderScene::near(prop->node().localPosition(), local));
    EXPECT_TRUE(m->myWorkHitoryList.empty());
}

TEST_F(FolderTransformTest, ACopyLiesOverItsSourceWithFolderRelativeScales) {
    GestoFolderController& f = folderWithEverything();
    m->SetSelectFolder(f.UniqueID, false, true);
    m->OnClickGroupCopyPaste();
    ASSERT_EQ(m->myLoadedFolderList.size(), 2u);
    const GestoFolderController& copy = *m->myLoadedFolderList.back().get();
    EXPECT_EQ(m->curSelectedFolder.get(), &f) << "the selection stays";
    ASSERT_EQ(copy.myChildrenList.size(), f.myChildrenList.size());
    // Children are paired by index, so the copy has to keep the source's order.
    for (std::size_t i = 0; i < f.myChildrenList.size(); ++i) {
        const GestoGroupItem& a = f.myChildrenList[i];
        const GestoGroupItem& b = copy.myChildrenList[i];
        SCOPED_TRACE(static_cast<int>(a.category));
        EXPECT_EQ(a.category, b.category);
        EXPECT_NE(a.uniqueID, b.uniqueID);
        const Node& src = *f.GetFolderChildObject(a.uniqueID, a.category).get();
        const Node& dst = *copy.GetFolderChildObject(b.uniqueID, b.category).get();
        EXPECT_TRUE(FolderScene::near(src.worldPosition(), dst.worldPosition()));
        EXPECT_TRUE(FolderScene::near(src.worldRotation(), dst.worldRotation()));
        // The scale is compared locally because a copy that stored the world scale here would be
        // scaled a second time by its folder.
        EXPECT_TRUE(FolderScene::near(src.localScale(), dst.localScale()));
    }
}

}  // namespace
