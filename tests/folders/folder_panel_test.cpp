// The joint panel on a folder: its set-up, the sliders moving the whole folder or only its pivot,
// and the steps its releases record in the manager's history.
#include "folder_fixture.h"

#include "posing/gesto_joint_slider_controller.h"

using namespace plat;

namespace {

// Drives the joint panel while a folder is selected, through its sliders, its move gizmo and its
// reset button, and compares the scene and the history afterwards. The set-up puts every object
// into one folder and selects it, which points the panel at that folder. Moving, scaling and
// turning carry the children along, while pivot mode moves the folder and leaves them where they
// are in the world. A step is recorded when the motion is released, so each test ends its motion
// before it counts.
class FolderPanelTest : public FolderTest {
protected:
    static constexpr double kDt = 0.1;
    Ref<GestoJointSliderController> panelRef;
    GestoFolderController* folder = nullptr;

    void SetUp() override {
        FolderTest::SetUp();
        // Fixed slider options, so that the distance moved in a test does not depend on the
        // defaults.
        m->myOptionData.sliderPower = 5.0f;
        m->myOptionData.sliderAcce = 1.7f;
        panelRef = m->mainJointController;
        ASSERT_TRUE(panelRef);
        folder = &folderWithEverything();
        // Selecting the folder sets the scene's panel up for it.
        m->SetSelectFolder(folder->UniqueID, false, true);
        harness.frame();
    }

    GestoJointSliderController& panel() { return *panelRef.get(); }

    // Sets the sliders before each frame and then releases them, which is when the step is
    // recorded. The frame count is rounded: 0.5 seconds give 5 frames of 0.1, and 0.2 seconds give
    // 2. A value of 0.5 is the middle of a slider and means no motion.
    void hold(float x, float y, float z, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
            panel().sliderXAxis->setValue(x);
            panel().sliderYAxis->setValue(y);
            panel().sliderZAxis->setValue(z);
            harness.frame(kDt);
        }
        panel().UpdateTouchUP();
    }

    // Compares the objects alone by dropping the folders from copies of both pictures. The poses
    // are world values, so the result is true when a folder moved but its children did not.
    static bool sameChildren(const FolderScene& a, const FolderScene& b) {
        FolderScene x = a, y = b;
        x.folders.clear();
        y.folders.clear();
        return x.differenceTo(y).empty();
    }
};

TEST_F(FolderPanelTest, SetUpShowsTheFolderSwitchAndTheCentreMarker) {
    EXPECT_TRUE(panel().isFolderMover);
    EXPECT_EQ(panel().targetFolder.get(), folder);
    EXPECT_EQ(panel().curSelectedModelID, folder->UniqueID);
    EXPECT_TRUE(panel().objSwitchButtonFolder.node->ownActive());
    EXPECT_FALSE(panel().objSwitchButton.node->ownActive());
    ASSERT_TRUE(panel().GizmoCenter);
    // The marker hangs under the folder's node and so follows it as it moves.
    EXPECT_EQ(panel().GizmoCenter->parent(), &folder->node());
    EXPECT_TRUE(panel().GizmoCenter->ownActive());
    EXPECT_FALSE(panel().isJointMode());
}

TEST_F(FolderPanelTest, EachModeMovesTheFolderAndRecordsOneStep) {
    // In each row one slider is off its middle, and childrenStay is true only for the pivot.
    const struct {
        const char* name;
        int mode;
        float x, y, z;
        HistoryType kind;
        bool childrenStay;
    } cases[] = {
        {"move", 0, 0.2f, 0.5f, 0.5f, HistoryType::moveGroup, false},
        {"scale", 1, 0.5f, 0.5f, 0.8f, HistoryType::moveGroup, false},
        {"rotate", 2, 0.5f, 0.3f, 0.5f, HistoryType::moveGroup, false},
        {"pivot", 3, 0.2f, 0.5f, 0.5f, HistoryType::moveGroupCentral, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel().SetSwitchMode(c.mode);
        m->ClearHistoryBuffer();
        const FolderScene before = scene();
        hold(c.x, c.y, c.z, 0.5);
        const FolderScene after = scene();
        EXPECT_FALSE(before.differenceTo(after).empty());
        // Checks both directions: the children must move in the first three modes and must not in
        // the last.
        EXPECT_EQ(sameChildren(before, after), c.childrenStay);
        ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
        EXPECT_EQ(m->myWorkHitoryList.back().workType, c.kind);

        hold(0.5f, 0.5f, 0.5f, 0.2);
        EXPECT_EQ(m->myWorkHitoryList.size(), 1u) << "a release without motion records nothing";
        m->UndoWork();
        EXPECT_EQ(scene().differenceTo(before), "");
        // Undo and redo change the folder without going through the panel, so its remembered pose
        // is brought up to date before the next motion starts from it.
        panel().RefreshOldValueFolder();
        m->RedoWork();
        EXPECT_EQ(scene().differenceTo(after), "");
        panel().RefreshOldValueFolder();
    }
}

TEST_F(FolderPanelTest, APivotDragOfTheMoveGizmoRecordsOneStepFromWhereItBegan) {
    // Comes before the gizmo is fetched and dereferenced below.
    panel().InitVexa();
    panel().SetSwitchMode(3);
    m->ClearHistoryBuffer();
    Gizmo& move = *panel()._objectMoveGizmo.get();
    const Vec3 start = folder->node().worldPosition();
    FolderScene before = scene();
    panel().OnGizmoPostDragBegin(move, 0);
    // Two updates within one drag, to show that the children are put back after each and that the
    // final step still covers both.
    for (const Vec3 step : {Vec3(1, 0, 0), Vec3(0, 0.5f, 0)}) {
        folder->node().translate(step);  // where the toolkit puts it; the children ride along
        panel().OnGizmoPostDragUpdate(move, 0);
        EXPECT_TRUE(sameChildren(before, scene())) << "the children go back at once";
    }
    panel().OnGizmoPostDragEnd(move, 0);
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u) << "the drag end and the release make one step";
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::moveGroupCentral);
    // The step stores the way back, start minus end, and not the position where the drag began.
    EXPECT_TRUE(FolderScene::near(m->myWorkHitoryList.back().prevVectorPos, start - folder->node().worldPosition()));
    m->UndoWork();
    EXPECT_EQ(scene().differenceTo(before), "");
}

TEST_F(FolderPanelTest, ResetOfAFolderRecordsOneMove) {
    panel().SetSwitchMode(0);
    m->ClearHistoryBuffer();
    // The button records its step itself, so the release that follows finds nothing new to record.
    panel().OnClickResetJoint();
    EXPECT_TRUE(FolderScene::near(folder->node().localPosition(), Vec3(0.0f)));
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::moveGroup);
    panel().UpdateTouchUP();
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u);
}

}  // namespace
