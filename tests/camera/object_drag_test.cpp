// The object drag: the selected object follows a pan in model-move mode, in the plane facing the
// camera, and the drag that began the move records it once.
#include "camera_fixture.h"

using namespace plat;

namespace {

// Checks that a pan moves the selected figure in model-move mode and leaves one step in the
// history. This fixture sets the selection, the lock flag and the control mode by hand, which
// isolates the drag script; ModelMoveInTheScene reaches a similar state by a click and the Tab
// key, so selection and camera locking take part as well. Both clear the history at the end of
// their SetUp, which lets a test compare the list's size with zero or one directly.
class ObjectDrag : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        orbit->OrbitXSpeed = orbit->OrbitYSpeed = 0.0f;  // keep the view still while the object moves
        figure = &addFigure(*m);
        drag = figure->node().component<TactraPanRotateScaleScript>();
        ASSERT_NE(drag, nullptr) << "every figure carries its drag from creation";
        m->curSelectedModel = refOf(*figure);
        // The selection, this flag and the control mode must all be right for a drag to move the
        // figure. The blocked cases each spoil one of the last two.
        drag->isLockMover = false;
        m->curControlMode = gestoMainManager::ControlModeType::ModelMove;
        m->ClearHistoryBuffer();
    }
    Vec2 pixel(const Vec3& world) const {
        const Vec3 p = render::mainCamera()->worldToPixel(world);
        return {p.x, p.y};
    }
    // Drags over an empty part of the view, so that the touch selects nothing.
    void dragAcross() { harness.drag(kFrom, kFrom + kMove, 6); }

    // Over the six frames of dragAcross() this start and travel give 20 by 10 pixels a frame.
    static constexpr Vec2 kFrom{900.0f, 150.0f};
    static constexpr Vec2 kMove{120.0f, 60.0f};
    gestoModelController* figure = nullptr;
    TactraPanRotateScaleScript* drag = nullptr;
};

}  // namespace

TEST_F(ObjectDrag, SelectedObjectFollowsHalfThePanInTheScreenPlaneAndRecordsOneMove) {
    // Taken in local space because the history stores local positions, while the checks on the
    // plane and the screen use world space.
    const Vec3 start = figure->node().localPosition();
    const Vec2 startPixel = pixel(figure->node().worldPosition());
    // The distance from the eye measured along the view direction. It is the same for all points
    // of a plane facing the camera, so an unchanged value means the figure moved only sideways and
    // up or down in the view.
    const float depth = glm::dot(figure->node().worldPosition() - camera().worldPosition(), camera().forward());
    dragAcross();
    const Vec3 now = figure->node().worldPosition();
    EXPECT_NEAR(glm::dot(now - camera().worldPosition(), camera().forward()), depth, 1e-3f) << "stays in its plane";
    const Vec2 moved = pixel(now) - startPixel;
    // A pan of 120 by 60 pixels should carry the figure 60 by 30 on screen, within half a pixel.
    // This counts on the sensitivity of 1 set in CameraTest.
    EXPECT_NEAR(moved.x, kMove.x * 0.5f, 0.5f) << "z = distance × 0.5 × sensitivity halves the on-screen travel";
    EXPECT_NEAR(moved.y, kMove.y * 0.5f, 0.5f);

    ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
    const gestoWorkHistoryData& w = m->myWorkHitoryList.back();
    EXPECT_EQ(w.workType, HistoryType::moveModel);
    EXPECT_EQ(w.uniqueID, figure->uniqueID);
    EXPECT_TRUE(sameVector(w.prevVectorPos, start));
    EXPECT_TRUE(sameVector(w.changedVectorPos, figure->node().localPosition()));
}

struct BlockedCase {
    const char* name;
    bool cameraMode;
    bool lockedMover;
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

class ObjectDragBlocked : public ObjectDrag, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(ObjectDragBlocked, NothingMovesAndNothingIsRecorded) {
    // Changes one condition and leaves the other as SetUp made it, so each case shows that its own
    // condition is enough to stop the drag.
    if (GetParam().cameraMode) m->curControlMode = gestoMainManager::ControlModeType::CameraMove;
    drag->isLockMover = GetParam().lockedMover;
    const Vec3 start = figure->node().worldPosition();
    dragAcross();
    EXPECT_TRUE(sameVector(figure->node().worldPosition(), start));
    EXPECT_TRUE(m->myWorkHitoryList.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectDragBlocked,
                         ::testing::Values(BlockedCase{"camera_move_mode", true, false},
                                           BlockedCase{"not_the_selection", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectDrag, ADragBegunInCameraModeRecordsNothingAfterTheModeChanges) {
    m->curControlMode = gestoMainManager::ControlModeType::CameraMove;
    m->prevMoveModelPos = Vec3(50.0f);  // a stale start from some earlier drag
    const Vec3 start = figure->node().worldPosition();
    // The touch is sent step by step because harness.drag() leaves no point at which to change the
    // mode with the finger still down.
    in().touchBegin(0, kFrom);
    harness.frame();
    in().touchMove(0, kFrom + Vec2(40.0f, 0.0f));
    harness.frame();
    m->curControlMode = gestoMainManager::ControlModeType::ModelMove;
    // This move arrives in model-move mode, yet the figure stays put: the mode at the start of the
    // touch decides for the whole of it.
    in().touchMove(0, kFrom + kMove);
    harness.frame();
    in().touchEnd(0, kFrom + kMove);
    harness.frame();
    EXPECT_TRUE(sameVector(figure->node().worldPosition(), start));
    EXPECT_TRUE(m->myWorkHitoryList.empty());
}

TEST_F(ObjectDrag, LeftControlMouseDragMovesTheCameraAndTheObjectInsteadOfOrbiting) {
    // SetUp sets these speeds to zero. They are put back here, since otherwise the check for no
    // orbit would pass whatever the Control key did.
    orbit->OrbitXSpeed = orbit->OrbitYSpeed = -30.0f;
    const Vec3 piv = pivot().worldPosition();
    const Vec3 start = figure->node().worldPosition();
    // The key goes down a frame before the mouse and comes up only after the drag, so it is held
    // for the whole gesture.
    harness.keyDown(input::Key::LeftControl);
    harness.frame();
    harness.mouseDrag(kFrom, kFrom + kMove, 6);
    harness.keyUp(input::Key::LeftControl);
    harness.frame();
    EXPECT_EQ(orbit->yDegrees, 0.0f) << "no orbit";
    EXPECT_FALSE(sameVector(pivot().worldPosition(), piv)) << "the camera move carries the pivot";
    EXPECT_FALSE(sameVector(figure->node().worldPosition(), start));
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u);
}

TEST_F(ObjectDrag, RemoveMeUnhooksTheDrag) {
    figure->RemoveMe();
    // Taken after the removal, so only a movement caused by the drag could make the comparison
    // fail.
    const Vec3 start = figure->node().worldPosition();
    dragAcross();
    EXPECT_TRUE(sameVector(figure->node().worldPosition(), start));
    EXPECT_TRUE(m->myWorkHitoryList.empty());
}

// The program's own road: a click selects the figure, Tab switches to moving models.
class ModelMoveInTheScene : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        figure = &addFigure(*m);
        // Naming the same joint twice makes the midpoint the joint itself, so this clicks the
        // head.
        harness.click(between("Rot_Head", "Rot_Head"));
        ASSERT_EQ(m->curSelectedModel.get(), figure);
        m->ClearHistoryBuffer();
    }
    // The pixel halfway between two joints: on the bone between them.
    Vec2 between(const char* a, const char* b) const {
        const Vec3 p = (figure->GetJointAtName(a)->worldPosition() + figure->GetJointAtName(b)->worldPosition()) * 0.5f;
        const Vec3 px = render::mainCamera()->worldToPixel(p);
        return {px.x, px.y};
    }
    void tab() {
        harness.pressKey(input::Key::Tab);
        harness.frame();
    }
    gestoModelController* figure = nullptr;
};

TEST_F(ModelMoveInTheScene, ADragBeginningOnTheSelectionMovesItAndLeavesTheCameraStill) {
    tab();
    ASSERT_TRUE(m->isModelMoveMode());
    // The orbit speeds are left as the scene has them in this fixture, so a still camera here is
    // the work of the gesture lock.
    const Vec3 eye = camera().worldPosition();
    const Quat look = camera().worldRotation();
    const Vec3 start = figure->node().worldPosition();
    // On the thigh, away from the head's gizmo.
    const Vec2 thigh = between("Rot_LeftUpLeg", "Rot_LeftLeg");
    // Confirms that the touch will begin on the figure. If it began on empty space, the drag would
    // orbit the camera instead.
    ASSERT_NE(partAt(thigh), nullptr);
    harness.drag(thigh, thigh + Vec2(120.0f, 40.0f), 6);
    EXPECT_FALSE(sameVector(figure->node().worldPosition(), start)) << "the figure follows";
    EXPECT_TRUE(sameVector(camera().worldPosition(), eye)) << "no orbit";
    EXPECT_TRUE(sameRotation(camera().worldRotation(), look));
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u);
    EXPECT_FALSE(orbit->isLockAllGesture) << "the lock goes with the touch";

    // Begun on empty space, the drag orbits as before.
    harness.drag({900.0f, 150.0f}, {1020.0f, 190.0f}, 6);
    // The travel is again 120 by 40 pixels in the same mode, so the place where the touch begins
    // is what makes the difference.
    EXPECT_FALSE(sameVector(camera().worldPosition(), eye));
}

TEST_F(ModelMoveInTheScene, AfterTabTabTheSelectedJointIsHighlightedAgain) {
    // The click in SetUp selected this joint. Its number must survive both mode switches, because
    // the highlight and the joint panel are brought back from it.
    const int joint = figure->curSelectedJoint;
    ASSERT_GE(joint, 0);
    ASSERT_EQ(shownParts(*figure), 1);
    tab();
    EXPECT_EQ(shownParts(*figure), static_cast<int>(figure->HighlightArrys.size())) << "the whole figure in model mode";
    tab();
    EXPECT_FALSE(m->isModelMoveMode());
    EXPECT_EQ(shownParts(*figure), 1);
    EXPECT_EQ(figure->curSelectedJoint, joint);
    EXPECT_EQ(m->mainJointController->targetJoint.get(), figure->GetSelectedJoint().get());
}
