// The file variant of the slots: the same scene saved as keys and as a project file loads back the
// same either way, the autosave file, the slot element's file reader, group files placed as new
// folders, and records that hold more than a scene can.
#include "slot_scene_fixture.h"

#include "platform/prefs.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/records.h"
#include "storage/slot_records.h"

using namespace plat;

namespace {

// Saves live scenes through the manager, changes them, loads them back and compares text snapshots
// taken before and after. Project slots go through both preference keys and record files, while a
// group file adds a new folder to the scene instead of replacing it. Most of the scene work comes
// from SlotSceneTest; folderState adds folder ids and children, since sceneState does not cover
// them. Saving and loading files are routines, so a test starts one and lets frames pass before it
// looks at the result.
std::vector<std::string> folderState(const gestoMainManager& m) {
    std::vector<std::string> out;
    for (const auto& f : m.myLoadedFolderList) {
        std::string s = "folder " + std::to_string(f->UniqueID);
        for (const GestoGroupItem& c : f->myChildrenList)
            s += " " + std::to_string(static_cast<int>(c.category)) + ":" + std::to_string(c.uniqueID);
        out.push_back(s);
    }
    return out;
}

class SlotFileTest : public SlotSceneTest {
protected:
    // The manager takes over the routine, and two frames let the saves and loads used here finish.
    // Checking results without those frames could see a half-done operation.
    void run(gestoMainManager& m, plat::Routine routine) {
        m.startRoutine(std::move(routine));
        harness.frames(2);
    }
    // A folder holding the horse and the prop, turned and moved away from the origin.
    int groupSome(gestoMainManager& m) {
        // Needs a populated scene, because the first horse and first prop are taken by index.
        // Children are added by category and id together.
        const int folder = m.OnCreateFolder(-1, {2.0f, 0.0f, 1.0f}, {0.0f, 45.0f, 0.0f}, Vec3(1.0f), false);
        m.AddChild_Folder(static_cast<int>(ModelCategory::eHorse), folder, m.myLoadedHorseList[0]->uniqueID, false, true);
        m.AddChild_Folder(static_cast<int>(ModelCategory::eProps), folder, m.myLoadedPropList[0]->uniqueID, false, true);
        return folder;
    }
};

TEST_F(SlotFileTest, TheSameSceneLoadsBackTheSameFromKeysAndFromAFile) {
    gestoMainManager& m = openWithPacks();
    populate(m);
    groupSome(m);
    // Lets a frame pass before the snapshot, so it is taken from a settled scene.
    harness.frame();
    const std::vector<std::string> saved = sceneState(m);
    const std::vector<std::string> folders = folderState(m);
    ASSERT_TRUE(m.SaveFile_ProjectData(2));
    // Both savers run on the same unchanged scene under slot number 2, so either load can be held
    // to one snapshot.
    run(m, m.SaveFile_ProjectData_Version2(2));
    ASSERT_TRUE(records::exists("ovProject_02.ovp"));

    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "file" : "keys");
        // Disturbs the scene in three ways before each load: a changed pose, a missing dragon and
        // an extra figure. A load that did nothing, or that added to the scene without clearing
        // it, would fail.
        turn(m.myLoadedModelList[0]->myJointsList, -70.0f);
        m.RemoveSceneObject(m.myLoadedDragonList[0]);
        m.LoadNewModel(1, false, 0, 0, 1);
        harness.frame();
        if (fromFile) {
            run(m, m.LoadFile_ProjectData_Core_V2(2));
        } else {
            ASSERT_TRUE(m.LoadFile_ProjectData(2));
            harness.frames(2);
        }
        // Returns the differing entry as text, so a failure shows it. Angles may differ by
        // rounding; the folder ids below must match exactly.
        EXPECT_EQ(firstDifference(sceneState(m), saved), "");
        EXPECT_EQ(folderState(m), folders);
        // Loading a project leaves no work steps, whatever the edits above recorded.
        EXPECT_TRUE(m.myWorkHitoryList.empty());
    }

    const std::optional<SaveSlotData> file = records::load<SaveSlotData>("ovProject_02.ovp");
    ASSERT_TRUE(file);
    // The file has its own version number. At 100 it still restores rotations and colours, which a
    // key slot stamped 100 would not.
    EXPECT_EQ(file->version, 100);
    // Two, not three: the extra figure was added after the file was written.
    EXPECT_EQ(file->numHumanModel, 2);
    EXPECT_EQ(file->screenshotSizeW, m.texW);
    EXPECT_FALSE(file->screenshotTexture.empty());
    for (const SaveSlotData_ModelInfo& f : file->myModels) {
        EXPECT_EQ(f.leftFingerJoints.size(), 15u);
        EXPECT_EQ(f.rightFingerJoints.size(), 15u);
    }
}

TEST_F(SlotFileTest, TheAutosaveFileHasNoThumbnailAndTheElementReadsUserFiles) {
    gestoMainManager& m = open();
    addFigure(m);
    // No frame is run here: the file has to exist as soon as startRoutine returns.
    m.startRoutine(m.SaveFile_ProjectData_Version2(-1));
    const std::optional<SaveSlotData> autosave = records::load<SaveSlotData>("ovProject_auto.ovp");
    ASSERT_TRUE(autosave) << "slot -1 is written at once";
    EXPECT_TRUE(autosave->screenshotTexture.empty());
    EXPECT_EQ(autosave->screenshotSizeW, 0);

    run(m, m.SaveFile_ProjectData_Version2(3));
    gestoSaveSlotElementController& element = *m.mySaveLoadPopup->myChildren.at(3).get();
    EXPECT_TRUE(element.LoadFile_ProjectData_Thumnail_Version2(true));
    EXPECT_TRUE(element.isSaveData());
    // The time varies, so just the length is checked, 19 characters.
    EXPECT_EQ(element.myDesc.size(), std::string("yyyy-MM-dd HH:mm:ss").size());
    gestoSaveSlotElementController& none = *m.mySaveLoadPopup->myChildren.at(4).get();
    // Slot 4 has no file, which gives false and the empty slot's text.
    EXPECT_FALSE(none.LoadFile_ProjectData_Thumnail_Version2(true));
    EXPECT_EQ(none.myDesc, "No Data");
}

TEST_F(SlotFileTest, AGroupFileIsPlacedAsANewFolderWithFreshIds) {
    gestoMainManager& m = openWithPacks();
    populate(m);
    const int folder = groupSome(m);
    // A hidden figure outside the folder, to show that saving a group does not alter the
    // visibility of the rest of the scene. The visible dragon checks the other direction.
    gestoModelController& hidden = *m.myLoadedModelList[1].get();
    hidden.isVisible = false;
    hidden.node().setActive(false);
    harness.frame();
    run(m, m.SaveGroupData_Version2(3, folder));
    const std::optional<saveGroupSlot> group = records::load<saveGroupSlot>("ovGroup_03.ovg");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->listHorses.size(), 1u);
    EXPECT_EQ(group->listProps.size(), 1u);
    EXPECT_EQ(group->cntObjects, 2);
    EXPECT_FALSE(hidden.node().activeInTree()) << "a hidden figure outside the folder stays hidden";
    EXPECT_TRUE(m.myLoadedDragonList[0]->node().activeInTree());

    const std::size_t horses = m.myLoadedHorseList.size();
    const std::size_t steps = m.myWorkHitoryList.size();
    // Placing the group twice shows that ids are fresh on repeated use: one horse becomes two,
    // then three.
    for (int placed = 1; placed <= 2; ++placed) {
        ASSERT_TRUE(m.LoadGroupData_Version2(3));
        // The new folder is expected at the end of the list.
        const GestoFolderController& made = *m.myLoadedFolderList.back().get();
        EXPECT_NE(made.UniqueID, folder);
        ASSERT_EQ(made.myChildrenList.size(), 2u);
        EXPECT_EQ(m.myLoadedHorseList.size(), horses + placed);
        for (const GestoGroupItem& c : made.myChildrenList) EXPECT_NE(c.uniqueID, m.myLoadedHorseList[0]->uniqueID);
    }
    // Placing a group adds work steps, whereas a project load empties them.
    EXPECT_GT(m.myWorkHitoryList.size(), steps);
    EXPECT_FALSE(m.LoadGroupData_Version2(9)) << "no file";
}

TEST_F(SlotFileTest, RecordsAreBoundedAndBadFilesChangeNothing) {
    SaveSlotData big;
    big.myHorses.resize(40);
    big.myModels.resize(1);
    big.myModels[0].listJoint.resize(5000);
    big.myModels[0].leftFingerJoints.resize(40);
    SaveSlotData_Folder& f = big.myFolders.emplace_back();
    // The three sizes disagree: a count of 9, two categories and one id. One complete pair exists,
    // so bounding must bring the count down to 1.
    f.cntChildren = 9;
    f.childrenCategory = {0, 1};
    f.childrenUniqueID = {1};
    // A result above zero reports that something was cut.
    EXPECT_GT(storage::boundRecord(big, storage::SlotLimits{}), 0);
    EXPECT_EQ(big.myHorses.size(), 32u);
    EXPECT_EQ(big.myModels[0].listJoint.size(), static_cast<std::size_t>(storage::kMaxSlotJoints));
    EXPECT_EQ(big.myModels[0].leftFingerJoints.size(), 15u);
    EXPECT_EQ(big.myFolders[0].cntChildren, 1);

    gestoMainManager& m = open();
    addFigure(m);
    SaveSlotData damaged;
    // f refers to the folder after bounding, so it is copied with its count of 1. Its child names
    // an object that this file does not contain.
    damaged.myFolders.push_back(f);
    damaged.myFolders[0].uniqueID = 0;
    ASSERT_TRUE(records::save("ovProject_05.ovp", damaged));
    run(m, m.LoadFile_ProjectData_Core_V2(5));
    // A readable file without figures still replaces the scene: the figure goes, and the folder is
    // made despite its unmatched child.
    EXPECT_TRUE(m.myLoadedModelList.empty());
    EXPECT_EQ(m.myLoadedFolderList.size(), 1u);

    addFigure(m);
    // Bytes that do not parse must leave the scene alone, so the figure added just above remains.
    files::writeAllBytes(app::userDataFolder() + "/ovProject_06.ovp", Bytes{'{', 'x'});
    run(m, m.LoadFile_ProjectData_Core_V2(6));
    EXPECT_EQ(m.myLoadedModelList.size(), 1u);
    // Slot numbers are padded to two digits: 7 gives 07 and 12 stays as it is.
    EXPECT_EQ(storage::projectFileName(12), "ovProject_12.ovp");
    EXPECT_EQ(storage::projectFileName(7), "ovProject_07.ovp");
    EXPECT_EQ(storage::groupFileName(0), "ovGroup_00.ovg");
}

}  // namespace
