// The orbit camera from scripted gestures, keys and the manager's locks and re-centring.
#include "camera_fixture.h"
#include "platform/ui_canvas.h"

#include <cmath>

using namespace plat;

namespace {

// One row of the table below: the direction number given to resetOrbitCamera and the world
// position where the camera must end up.
struct CentreCase {
    int type;
    Vec3 camera;
};

class CameraCentre : public CameraTest, public ::testing::WithParamInterface<CentreCase> {};

// Turn about world up in degrees, measured from +z towards +x: an offset of (0, 0, 5) gives 0 and
// (5, 0, 0) gives 90. Passing x before z to atan2 makes this the same angle as a yaw about +y, so
// it can be compared with yDegrees.
float horizontalAngle(const Vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }

}  // namespace

TEST_P(CameraCentre, NothingSelectedCentresOnTheOrigin) {
    m->resetOrbitCamera(GetParam().type);
    EXPECT_TRUE(sameVector(pivot().worldPosition(), {0.0f, 0.9f, 0.0f}));
    EXPECT_TRUE(sameVector(camera().worldPosition(), GetParam().camera));
    const Vec3 toPivot = glm::normalize(pivot().worldPosition() - camera().worldPosition());
    EXPECT_NEAR(glm::dot(camera().forward(), toPivot), 1.0f, 1e-5f) << "the camera looks at the pivot";
}

// In each row the camera stands 5.2 units from the pivot across the floor and 0.9 above it (1.8 -
// 0.9); type 0 puts it on +z, 1 on +x and 2 on -x.
INSTANTIATE_TEST_SUITE_P(Directions, CameraCentre,
                         ::testing::Values(CentreCase{0, {0.0f, 1.8f, 5.2f}}, CentreCase{1, {5.2f, 1.8f, 0.0f}},
                                           CentreCase{2, {-5.2f, 1.8f, 0.0f}}));

TEST_F(CameraTest, ReCentresOnTheSelectedObjectAndPresetsRoundTrip) {
    gestoModelController& figure = addFigure(*m);
    figure.node().setLocalPosition({3.0f, 0.0f, -2.0f});
    // The selection is written directly, so the reset alone moves the camera. The pivot is the
    // figure's position raised by 0.9, and the camera keeps the type 0 offset from it: z = -2 +
    // 5.2 = 3.2.
    m->curSelectedModel = refOf(figure);
    m->resetOrbitCamera(0);
    EXPECT_TRUE(sameVector(pivot().worldPosition(), {3.0f, 0.9f, -2.0f}));
    EXPECT_TRUE(sameVector(camera().worldPosition(), {3.0f, 1.8f, 3.2f}));

    // A selection that asks for focus re-centres the same way; one that does not leaves the camera.
    m->SetSelectModel(figure.uniqueID, false, true);
    EXPECT_TRUE(sameVector(camera().worldPosition(), {3.0f, 1.8f, 3.2f}));
    // With the figure still where the camera was centred, a re-centre would change nothing to see.
    // Moving it to x = -1 first separates the two outcomes: 3.0 if the camera stays, -1.0 if it
    // follows.
    figure.node().setLocalPosition({-1.0f, 0.0f, 0.0f});
    m->SetSelectModel(figure.uniqueID, false, true);
    EXPECT_TRUE(sameVector(camera().worldPosition(), {3.0f, 1.8f, 3.2f}));
    m->SetSelectModel(figure.uniqueID, true, true);
    EXPECT_TRUE(sameVector(pivot().worldPosition(), {-1.0f, 0.9f, 0.0f}));
    EXPECT_TRUE(sameVector(camera().worldPosition(), {-1.0f, 1.8f, 5.2f}));

    m->SetCameraState({1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(sameVector(m->GetCameraPos(), {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(sameVector(m->GetCameraPivotPos(), {0.0f, 1.0f, 0.0f}));
}

TEST_F(CameraTest, OneFingerDragOrbitsAboutThePivotAndReverseDragFlipsOnlyTheHorizontal) {
    const float distance = glm::distance(camera().worldPosition(), pivot().worldPosition());
    harness.drag({400.0f, 360.0f}, {600.0f, 400.0f}, 8);
    const float yaw = orbit->yDegrees;
    const float pitch = orbit->xDegrees;
    EXPECT_LT(yaw, 0.0f) << "OrbitYSpeed -30 turns a rightward drag negative";
    EXPECT_LT(pitch, 0.0f);
    EXPECT_NEAR(glm::distance(camera().worldPosition(), pivot().worldPosition()), distance, 1e-3f);
    const Vec3 offset = camera().worldPosition() - pivot().worldPosition();
    EXPECT_NEAR(horizontalAngle(offset), yaw, 0.5f) << "the horizontal orbit turns about world up";

    // Clears what the first drag left behind: the velocity would go on turning the camera, and the
    // old angles would hide the sign of the second drag.
    orbit->panVelocity = Vec2(0.0f);
    orbit->xDegrees = orbit->yDegrees = 0.0f;
    m->myOptionData.bReverseDragMode = true;
    harness.drag({400.0f, 360.0f}, {600.0f, 400.0f}, 8);
    EXPECT_GT(orbit->yDegrees, 0.0f);
    EXPECT_LT(orbit->xDegrees, 0.0f) << "the vertical direction does not change";
}

TEST_F(CameraTest, AFlingCoastsWithAVelocityShrinkingByTheInertiaEachFrame) {
    harness.drag({300.0f, 360.0f}, {700.0f, 360.0f}, 4);
    // Read after the drag has returned, so one frame of decay lies between this and the check: a
    // velocity of 100 would have to fall to 92.5.
    const Vec2 v0 = orbit->panVelocity;
    ASSERT_GT(std::abs(v0.x), 0.0f);
    const float yaw0 = orbit->yDegrees;
    harness.frame();
    EXPECT_NEAR(orbit->panVelocity.x, v0.x * 0.925f, std::abs(v0.x) * 1e-4f);
    EXPECT_NE(orbit->yDegrees, yaw0) << "the camera keeps turning after the release";
}

TEST_F(CameraTest, LockedGesturesNeitherOrbitNorCoastButManualVelocityStillTurns) {
    orbit->SetAllGestureLock(true);
    const Vec3 before = camera().worldPosition();
    harness.drag({300.0f, 360.0f}, {700.0f, 360.0f}, 4);
    EXPECT_TRUE(sameVector(camera().worldPosition(), before));
    // An exact zero matters: velocity gathered during the locked drag would make the camera coast
    // in a later frame.
    EXPECT_EQ(orbit->panVelocity, Vec2(0.0f));

    orbit->SetMenualPanVelocity(50.0f, 0.0f, 0.0f);
    harness.frame();
    EXPECT_FALSE(sameVector(camera().worldPosition(), before)) << "manual moves ignore the locks";
}

TEST_F(CameraTest, TwoFingerMoveCarriesCameraAndPivotWithTheTouches) {
    const Vec3 cam = camera().worldPosition();
    const Vec3 piv = pivot().worldPosition();
    const Vec3 right = camera().right();
    // The touches travel 640 pixels, which carries both points 3 units. The sign is negative
    // because the camera goes left as the fingers go right, so the scene follows them.
    twoFingerDrag({300.0f, 360.0f}, {940.0f, 360.0f}, 6);  // half the 1280-pixel width
    EXPECT_TRUE(sameVector(camera().worldPosition(), cam - right * 3.0f));
    EXPECT_TRUE(sameVector(pivot().worldPosition(), piv - right * 3.0f));
}

TEST_F(CameraTest, PinchZoomsAlongTheViewUnlessTheStepIsTooLarge) {
    const float distance = glm::distance(camera().worldPosition(), pivot().worldPosition());
    // The fingers stay symmetric about x = 640, so their midpoint stands still and only the gap
    // changes. It opens from 80 to 100 and then by 20 a frame up to 200, with multipliers falling
    // from 1.25 to about 1.11, far from the 4 tried afterwards.
    in().touchBegin(1, {600.0f, 360.0f});
    in().touchBegin(2, {680.0f, 360.0f});
    harness.frame();
    for (float gap = 100.0f; gap <= 200.0f; gap += 20.0f) {
        in().touchMove(1, {640.0f - gap / 2, 360.0f});
        in().touchMove(2, {640.0f + gap / 2, 360.0f});
        harness.frame();
    }
    const float zoomed = glm::distance(camera().worldPosition(), pivot().worldPosition());
    EXPECT_LT(zoomed, distance - 1.0f) << "spreading the fingers moves the camera in";

    in().touchMove(1, {640.0f - 400.0f, 360.0f});  // 200 -> 800 pixels: a multiplier of 4
    in().touchMove(2, {640.0f + 400.0f, 360.0f});
    harness.frame();
    EXPECT_NEAR(glm::distance(camera().worldPosition(), pivot().worldPosition()), zoomed, 1e-4f);
    in().touchEnd(1, {240.0f, 360.0f});
    in().touchEnd(2, {1040.0f, 360.0f});
    harness.frame();
}

TEST_F(CameraTest, ModelMoveLocksTheTwoFingerMoveAndZoomUntilTheTouchEnds) {
    m->curControlMode = gestoMainManager::ControlModeType::ModelMove;
    const Vec3 cam = camera().worldPosition();
    // Both fingers shift by the same amount and stay 100 pixels apart, so this is a pure
    // two-finger move of 400 pixels, which would carry the camera if the lock failed.
    const Vec2 half(50.0f, 0.0f);
    in().touchBegin(1, Vec2(300.0f, 360.0f) - half);
    in().touchBegin(2, Vec2(300.0f, 360.0f) + half);
    harness.frame();
    EXPECT_TRUE(orbit->isLockMove);
    EXPECT_TRUE(orbit->isLockScale);
    for (int i = 1; i <= 4; ++i) {
        in().touchMove(1, Vec2(300.0f + 100.0f * i, 360.0f) - half);
        in().touchMove(2, Vec2(300.0f + 100.0f * i, 360.0f) + half);
        harness.frame();
    }
    EXPECT_TRUE(sameVector(camera().worldPosition(), cam));
    in().touchEnd(1, Vec2(700.0f, 360.0f) - half);
    in().touchEnd(2, Vec2(700.0f, 360.0f) + half);
    harness.frame();
    EXPECT_FALSE(orbit->isLockMove) << "released after the frame of the touch-up";
    EXPECT_FALSE(orbit->isLockScale);
}

TEST_F(CameraTest, CameraKeysAndTheWheelMoveThroughTheManualMove) {
    const Vec3 cam = camera().worldPosition();
    const Vec3 piv = pivot().worldPosition();
    const Vec3 up = camera().up();
    harness.keyDown(input::Key::W);
    harness.frame(0.1);
    harness.keyUp(input::Key::W);
    harness.frame(0.1);
    // W is y = -1: both move by -(up * -1 * 0.1 * 4) each frame W was held.
    const Vec3 moved = camera().worldPosition() - cam;
    EXPECT_GT(glm::dot(moved, up), 0.0f);
    EXPECT_TRUE(sameVector(moved, pivot().worldPosition() - piv)) << "camera and pivot move together";
    const float step = glm::length(moved);
    // The number of frames that count W as held is left open; the move only has to be a whole
    // multiple of 0.4. The added 1e-4 keeps a step just short of a multiple from leaving a
    // remainder near 0.4: 0.39999 becomes 0.40009 and leaves 0.00009.
    EXPECT_NEAR(std::fmod(step + 1e-4f, 0.4f), 1e-4f, 1e-3f) << "whole frames of 0.4 units";

    const float distance = glm::distance(camera().worldPosition(), pivot().worldPosition());
    in().scrollWheel({0.0f, 1.0f});
    harness.frame(0.1);
    harness.frame(0.1);
    const float zoom = 1.0f * 4.0f * 0.1f * 4.0f;  // wheel × 4 × sensitivity, × dt × 4
    EXPECT_NEAR(glm::distance(camera().worldPosition(), pivot().worldPosition()), distance - zoom, 1e-3f);
}

TEST_F(CameraTest, TheCameraStaysLockedWhileAPanelSliderIsHeld) {
    gestoModelController& figure = addFigure(*m);
    m->SetSelectModel(figure.uniqueID, false, true);
    harness.frame();
    const ui::Slider& slider = *m->mainJointController->sliderXAxis.get();
    const ui::Canvas* canvas = slider.canvas();
    // The rectangle's centre is measured from the middle of the canvas in canvas units; the scale
    // turns it into pixels and half the screen size shifts it to screen coordinates. A centre of
    // (0, 0) thus maps to the middle of the screen.
    const Vec2 centre = slider.rect().centre() * canvas->scale() + canvas->screenSize() * 0.5f;
    const Vec3 cam = camera().worldPosition();
    const Vec3 placed = figure.node().worldPosition();
    // Empties the history so that the count at the end covers the drag alone: six moves under one
    // press must leave one entry.
    m->ClearHistoryBuffer();

    in().moveMouse(centre);
    in().pressButton(0);
    harness.frame();
    for (int i = 1; i <= 6; ++i) {
        in().moveMouse(centre - Vec2(10.0f * static_cast<float>(i), 0.0f));
        harness.frame();
        EXPECT_TRUE(orbit->isLockAllGesture) << "frame " << i;
    }
    EXPECT_TRUE(sameVector(camera().worldPosition(), cam)) << "the drag on the slider did not orbit";
    EXPECT_FALSE(sameVector(figure.node().worldPosition(), placed)) << "the slider moved the figure";
    in().releaseButton(0);
    harness.frame();
    EXPECT_FALSE(orbit->isLockAllGesture) << "unlocked after the frame of the release";
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u);
}
