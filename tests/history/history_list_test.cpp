// The history list: the cap of 80, the cursor, the dropped redo tail, undo and redo at the ends,
// the dragon editors' own undo and redo, and records whose object has gone.
#include "history_fixture.h"

#include <gmock/gmock.h>

using namespace plat;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Makes small changes to the scene, records each as a step, then walks the manager's history and
// checks the cursor, the list and the scene together. The cursor is the index of the last step in
// force: -1 when all are undone, size minus one when none is. Most tests use the key light, whose
// x angle starts at 0 and grows one degree a step, so the angle tells how many steps are applied.
// The others record joint, pose and move steps to see which undo accepts them and what happens
// once their target is gone.
class HistoryListTest : public HistoryTest {
protected:
    // Step i turns the key light from x = i to x = i + 1 degrees.
    void turnKeyLight(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Starting from the current angle lets calls follow an undo: with the light back at 3,
            // the next step records 3 to 4.
            const float from = m->lightDirection->localEuler().x;
            m->lightDirection->setLocalEuler({from + 1.0f, 0.0f, 0.0f});
            m->AddWork_ChangeLight(0, {from, 0.0f, 0.0f}, {from + 1.0f, 0.0f, 0.0f});
        }
    }
    float keyLightX() const { return m->lightDirection->localEuler().x; }

    void SetUp() override {
        // The base must run first, because it opens the scene and sets m. The light is then zeroed
        // without a record, so the history stays empty.
        HistoryTest::SetUp();
        m->lightDirection->setLocalEuler(Vec3(0.0f));
    }
};

TEST_F(HistoryListTest, CapKeepsTheLastEightySteps) {
    // Steps 0 to 80 are recorded and step 0 (0 to 1 degree) falls off, so the front step now
    // starts at 1. Of the 100 undos, 80 find a step and the other 20 do nothing. The light
    // therefore ends at 1 degree, not 0, as the dropped step can't be undone.
    turnKeyLight(81);
    ASSERT_EQ(m->myWorkHitoryList.size(), 80u);
    EXPECT_EQ(m->curHistoryCursor, 79);
    EXPECT_FLOAT_EQ(m->myWorkHitoryList.front().prevVectorPos.x, 1.0f);  // the first step is gone
    for (int i = 0; i < 100; ++i) m->UndoWork();
    EXPECT_EQ(m->curHistoryCursor, -1);
    EXPECT_NEAR(keyLightX(), 1.0f, 1e-3f);
}

TEST_F(HistoryListTest, NewStepAfterUndoDropsTheRedoTail) {
    turnKeyLight(5);
    m->UndoWork();
    m->UndoWork();
    // Five steps leave the cursor at 4 and two undos bring it to 2. Undo alone removes nothing, so
    // the list still holds 5.
    EXPECT_EQ(m->curHistoryCursor, 2);
    EXPECT_EQ(m->myWorkHitoryList.size(), 5u);
    EXPECT_NEAR(keyLightX(), 3.0f, 1e-3f);

    // Recording at cursor 2 drops steps 3 and 4 and appends one: 3 + 1 = 4 steps, cursor 3.
    turnKeyLight(1);
    EXPECT_EQ(m->myWorkHitoryList.size(), 4u);
    EXPECT_EQ(m->curHistoryCursor, 3);
    // The new step is the last, so redo has nothing to take; a surviving old tail would move the
    // cursor here.
    m->RedoWork();
    EXPECT_EQ(m->curHistoryCursor, 3);
    EXPECT_NEAR(keyLightX(), 4.0f, 1e-3f);
}

TEST_F(HistoryListTest, UndoAndRedoAtTheEndsChangeNothing) {
    m->UndoWork();
    m->RedoWork();
    EXPECT_EQ(m->curHistoryCursor, -1);

    turnKeyLight(2);
    m->RedoWork();
    EXPECT_EQ(m->curHistoryCursor, 1);
    EXPECT_NEAR(keyLightX(), 2.0f, 1e-3f);

    m->UndoWork();
    m->UndoWork();
    // One undo more than there are steps. The cursor must stop at -1, or the single redo below
    // would not land on step 0.
    m->UndoWork();
    EXPECT_EQ(m->curHistoryCursor, -1);
    EXPECT_NEAR(keyLightX(), 0.0f, 1e-3f);

    m->RedoWork();
    EXPECT_EQ(m->curHistoryCursor, 0);
    EXPECT_NEAR(keyLightX(), 1.0f, 1e-3f);

    // Clearing forgets the steps but leaves the scene as it is, so the light stays at 1 degree and
    // the undo that follows can't turn it back.
    m->ClearHistoryBuffer();
    EXPECT_TRUE(m->myWorkHitoryList.empty());
    EXPECT_EQ(m->curHistoryCursor, -1);
    m->UndoWork();
    EXPECT_NEAR(keyLightX(), 1.0f, 1e-3f);
}

TEST_F(HistoryListTest, DragonEditorsUndoOnlyTheirDragonsJointAndPoseSteps) {
    Node& head = jointOf(*dragon, "Head");
    // The id is a parameter so that a turn of this same head can be recorded under another
    // dragon's id.
    auto rotateHead = [&](int id) {
        const Quat before = head.localRotation();
        head.rotateLocal(kUp, 20.0f);
        m->AddWork_RotateJointDragon(id, before, identityQuat(), head, nullptr);
    };
    auto moveDragon = [&] {
        const Vec3 p = dragon->node().localPosition();
        dragon->node().setLocalPosition(p + Vec3(1.0f, 0.0f, 0.0f));
        m->AddWork_MoveDragon(dragon->uniqueID, p, dragon->node().localPosition(), Vec3(0.0f), Vec3(0.0f));
    };
    struct Case {
        const char* name;
        bool selectDragon;
        std::function<void()> record;
        bool undone;
    };
    const Case cases[] = {
        {"joint of the edited dragon", true, [&] { rotateHead(dragon->uniqueID); }, true},
        {"pose of the edited dragon", true,
         [&] { m->AddWork_DragonChangeFullPose(dragon->uniqueID, nullptr, nullptr); }, true},
        {"a move of the dragon", true, moveDragon, false},
        {"joint of another dragon", true, [&] { rotateHead(dragon->uniqueID + 100); }, false},
        {"no dragon edited", false, [&] { rotateHead(dragon->uniqueID); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty history, so its own step is the only one and the cursor
        // stands at 0 before the undo.
        m->ClearHistoryBuffer();
        if (c.selectDragon) {
            m->SetSelectDragon(dragon->uniqueID, false, false);
        } else {
            m->DeselectAllObjects();
        }
        c.record();
        m->UndoWorkOnlyDragon();
        // A refused step is not passed over: the cursor stays at 0 and the step remains for the
        // general undo.
        EXPECT_EQ(m->curHistoryCursor, c.undone ? -1 : 0);
        if (!c.undone) continue;
        m->RedoWorkOnlyDragon();
        EXPECT_EQ(m->curHistoryCursor, 0);
        m->RedoWorkOnlyDragon();  // at the last step
        EXPECT_EQ(m->curHistoryCursor, 0);
    }

    // The general undo takes what the dragon editors leave.
    m->SetSelectDragon(dragon->uniqueID, false, false);
    const Vec3 before = dragon->node().localPosition();
    moveDragon();
    // The dragon-only undo refuses the move even though this dragon is selected, so the position
    // must still differ from the starting one.
    m->UndoWorkOnlyDragon();
    EXPECT_NE(dragon->node().localPosition(), before);
    m->UndoWork();
    EXPECT_EQ(dragon->node().localPosition(), before);
}

TEST_F(HistoryListTest, StepOfAGoneObjectIsSkippedAndTheCursorStillMoves) {
    Node& arm = *figure->GetJointAtName("Rot_LeftArm").get();
    const Quat armBefore = arm.localRotation();
    arm.rotateLocal(kRight, 30.0f);
    m->AddWork_RotateJoint(figure->uniqueID, armBefore, identityQuat(), arm, nullptr);
    turnKeyLight(1);
    // The id is copied while the figure exists, since the pointer must not be read after the
    // removal.
    const int id = figure->uniqueID;
    m->RemoveSceneObject(m->GetModelController(id));
    harness.frame();
    ASSERT_FALSE(m->GetModelController(id));

    // Taken after the figure has gone, so the node counts can match. The light's undo and redo
    // cancel out, and the joint step has nothing to act on, which should leave this same scene.
    const SceneSnapshot gone = SceneSnapshot::take();
    ::testing::internal::CaptureStderr();
    m->UndoWork();  // the light
    m->UndoWork();  // the figure's joint
    EXPECT_EQ(m->curHistoryCursor, -1);
    m->RedoWork();
    m->RedoWork();
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), Not(HasSubstr("Error UndoBuffer")));
    EXPECT_EQ(m->curHistoryCursor, 1);
    EXPECT_EQ(SceneSnapshot::take().firstDifference(gone), "");
}

TEST_F(HistoryListTest, UndoOfAGoneSlidingJointLogs) {
    Node& seat = *vehicle->GetPositionJointAtName("Seat").get();
    const Vec3 before = seat.localPosition();
    seat.setLocalPosition(before + Vec3(0.0f, 0.2f, 0.0f));
    m->AddWork_MoveJointPosVehicle(vehicle->uniqueID, before, &seat, true);
    // The joint is looked up by name, so renaming it makes the lookup fail while the vehicle is
    // still there.
    seat.setName("SeatReplaced");

    ::testing::internal::CaptureStderr();
    m->UndoWork();
    // Reading the captured text also ends the capture, so a new one has to be started before the
    // redo.
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("Error UndoBuffer"));
    EXPECT_EQ(m->curHistoryCursor, -1);
    // The failed undo still moves the cursor to -1, but the seat keeps its raised position.
    EXPECT_NE(seat.localPosition(), before);

    ::testing::internal::CaptureStderr();
    // Redo passes over the missing joint without logging, unlike undo, and the cursor returns to
    // 0.
    m->RedoWork();
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), Not(HasSubstr("Error UndoBuffer")));
    EXPECT_EQ(m->curHistoryCursor, 0);

    // With the vehicle itself gone nothing is looked up and nothing is logged.
    m->RemoveSceneObject(m->GetVehicleController(vehicle->uniqueID));
    harness.frame();
    ::testing::internal::CaptureStderr();
    m->UndoWork();
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), Not(HasSubstr("Error UndoBuffer")));
    EXPECT_EQ(m->curHistoryCursor, -1);
}

}  // namespace

namespace {

TEST_F(HistoryListTest, ControlZUndoesAndControlYRedoes) {
    turnKeyLight(2);
    // The manager's frame step reads the keys.
    struct Case {
        bool control;
        input::Key key;
        int cursor;
    };
    // The rows run in order on one history of two steps, each starting from the cursor the row
    // before left: 1, then 0, -1, 0, 0, 0, 1. Z without Control and Control with K must leave it
    // alone.
    const Case cases[] = {
        {true, input::Key::Z, 0}, {true, input::Key::Z, -1}, {true, input::Key::Y, 0},
        {false, input::Key::Z, 0}, {true, input::Key::K, 0}, {true, input::Key::Y, 1},
    };
    for (const Case& c : cases) {
        // Control goes down before the key and is held through the frame that reads both. The
        // extra frame after its release keeps it from carrying over into the next row.
        if (c.control) harness.keyDown(input::Key::LeftControl);
        harness.pressKey(c.key);
        harness.frame();
        if (c.control) harness.keyUp(input::Key::LeftControl);
        harness.frame();
        EXPECT_EQ(m->curHistoryCursor, c.cursor) << static_cast<int>(c.key) << " control " << c.control;
    }
    EXPECT_NEAR(keyLightX(), 2.0f, 1e-3f);
}

}  // namespace
