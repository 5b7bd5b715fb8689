// Folders in project slots: a scene with a scaled, turned folder comes back from a slot with the
// same ids, places and children; damaged folder keys load what they can.
#include "folder_fixture.h"

#include "platform/prefs.h"
#include "storage/project_slot.h"

using namespace plat;

namespace {

// Checks that folders survive a project slot, entering the loading path at three points. One test
// saves and loads the whole scene, one writes raw preference keys and calls the folder reader, and
// one hands RestoreFolders a slot built in memory, so damaged values reach the code under test
// directly. The scene may be compared after load() returns, since it steps the frames in which the
// restore takes place.
class FolderSlotTest : public FolderTest {
protected:
    // Loads the slot as the app does and runs the frame in which the restore happens.
    void load(int slot) {
        ASSERT_TRUE(m->LoadFile_ProjectData(slot));
        harness.frame();
        harness.frame();
    }
};

TEST_F(FolderSlotTest, FoldersRoundTripThroughASlot) {
    GestoFolderController& f = folderWithEverything();
    // The dino has to leave the first folder before it can join the second, which leaves folders
    // of five, one and no children to save.
    m->RemoveChild_Folder(static_cast<int>(ModelCategory::eDino), f.UniqueID, dino->uniqueID, false);
    GestoFolderController& other = makeFolder({-4, 0, 2}, {0, -90, 0}, Vec3(0.5f));
    m->AddChild_Folder(static_cast<int>(ModelCategory::eDino), other.UniqueID, dino->uniqueID, false, true);
    makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));  // an empty one
    const FolderScene saved = scene();
    const int seed = m->curUniqueSeed_Folder;

    ASSERT_TRUE(m->SaveFile_AutoWorks());
    load(storage::kAutosaveSlot);
    EXPECT_EQ(scene().differenceTo(saved), "");
    EXPECT_EQ(m->curUniqueSeed_Folder, seed);
    EXPECT_TRUE(m->myWorkHitoryList.empty());
    for (const auto& folder : m->myLoadedFolderList) {
        EXPECT_EQ(folder->node().parent(), m->folderManager.get());
        EXPECT_EQ(folder->node().name(), "Group " + std::to_string(folder->UniqueID));
    }
}

TEST_F(FolderSlotTest, ReadsAreBoundedByTheLimits) {
    SecurePrefs& p = prefs();
    p.writeInt(storage::slotKey(3, "GroupFolderNum"), 1 << 30);
    p.writeInt(storage::objectKey(3, 0, "Group_elementCnt"), 1 << 30);
    storage::SlotLimits limits;
    storage::ProjectSlot into;
    storage::readSlotFolders(p, 3, limits, into);
    // Both counts were written as 1 << 30, so these sizes come from the default limits and not
    // from the slot.
    ASSERT_EQ(into.folders.size(), 100u);
    EXPECT_EQ(into.folders[0].children.size(), 1728u);
    // No id or category key was written, so the entries hold the defaults for missing values.
    EXPECT_EQ(into.folders[0].uniqueID, -1);
    EXPECT_EQ(into.folders[0].children[0].category, ModelCategory::eNone);

    p.writeInt(storage::slotKey(3, "GroupFolderNum"), -5);
    // The same struct still holds 100 folders here, so the read must drop old contents as well as
    // treat -5 as none.
    storage::readSlotFolders(p, 3, limits, into);
    EXPECT_TRUE(into.folders.empty());
}

TEST_F(FolderSlotTest, BadFolderValuesLoadWhatTheyCan) {
    storage::ProjectSlot slot;
    // The seed is behind the ids below. The highest folder kept is 6, so it must end at 6 + 1 = 7.
    slot.folderSeed = 0;
    auto folder = [](int id, std::vector<GestoGroupItem> children) {
        storage::SlotFolder f;
        f.uniqueID = id;
        f.children = std::move(children);
        return f;
    };
    slot.folders = {
        folder(-1, {{ModelCategory::eHorse, 0, horse->uniqueID}}),                     // no usable id
        folder(4, {{ModelCategory::eProps, 0, prop->uniqueID},                         // kept
                   {static_cast<ModelCategory>(9), 0, figure->uniqueID},               // unknown kind
                   {ModelCategory::eHuman, 0, 999}}),                                  // no such figure
        folder(4, {{ModelCategory::eDragon, 0, dragon->uniqueID}}),                    // the same id again
        folder(6, {{ModelCategory::eProps, 0, prop->uniqueID},                         // already in folder 4
                   {ModelCategory::eVehicle, 0, vehicle->uniqueID}}),
    };
    m->RestoreFolders(slot);
    // Of the four entries, the first folder 4 and folder 6 remain; folder 6 loses the prop, which
    // joined folder 4 earlier in the list.
    ASSERT_EQ(m->myLoadedFolderList.size(), 2u);
    EXPECT_EQ(prop->ParentFolderIndex, 4);
    EXPECT_EQ(vehicle->ParentFolderIndex, 6);
    for (const auto* o : {static_cast<const Component*>(figure), static_cast<const Component*>(horse),
                          static_cast<const Component*>(dragon)})
        EXPECT_EQ(o->node().parent(), nullptr);
    EXPECT_EQ(m->GetFolderController(4)->GetTotalObject(), 1);
    EXPECT_EQ(m->curUniqueSeed_Folder, 7) << "new folders never reuse a loaded id";
}

}  // namespace
