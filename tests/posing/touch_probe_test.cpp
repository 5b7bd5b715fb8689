// The ring probe: which ring the first touch began on, and its log lines while held.
#include "panel_fixture.h"

#include "platform/physics.h"
#include "posing/touch_rotate_gizmo_controller.h"

using namespace plat;

TEST_F(PanelTest, TheRingProbeNotesTheRingUnderTheFirstTouchAndLogsWhileItIsHeld) {
    const Camera& camera = *render::mainCamera();
    // A point 3 units along the camera's forward, so the ray through its pixel passes through the
    // middle of the sphere placed there.
    const Vec3 ahead = camera.node().worldPosition() + camera.node().forward() * 3.0f;
    Ref<Node> ring = Node::create("Guide_RotateY");
    ring->setLayer(TouchRotateGizmoController::kRingLayer);
    ring->attach<HitShape>().setSphere(0.2f);
    ring->setWorldPosition(ahead);
    TouchRotateGizmoController& probe = Node::create("probe")->attach<TouchRotateGizmoController>();
    // Projecting the ring's own centre gives the pixel to touch, so no screen size is written into
    // the test.
    const Vec3 p = camera.worldToPixel(ahead);
    const Vec2 on(p.x, p.y);

    ::testing::internal::CaptureStderr();
    input::backend().touchBegin(2, on);
    harness.frame();
    // The finger stays down for a second frame, so the captured text covers both the start of the
    // touch and a held frame.
    input::backend().touchMove(2, on + Vec2(10.0f, 0.0f));
    harness.frame();
    const std::string held = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(probe.isTouchedGizmo);
    EXPECT_EQ(probe.touchDir, kUp);
    // The 10 pixel move must leave this alone: it keeps the place where the touch began.
    EXPECT_EQ(probe.FirstTouchDown, Vec3(on, 0.0f));
    EXPECT_NE(held.find("TouchDown RoateY"), std::string::npos) << held;
    EXPECT_NE(held.find("Touch Pos = "), std::string::npos) << held;

    input::backend().touchEnd(2, on + Vec2(10.0f, 0.0f));
    harness.frame();
    EXPECT_FALSE(probe.isTouchedGizmo);
    EXPECT_EQ(probe.lastTouchPosition, Vec3(on + Vec2(10.0f, 0.0f), 0.0f));

    ring->setLayer(30);  // off the probe's layer: a touch there holds nothing
    // Same pixel as the first touch; what has changed is the ring's layer.
    input::backend().touchBegin(2, on);
    harness.frame();
    EXPECT_FALSE(probe.isTouchedGizmo);
    input::backend().touchEnd(2, on);
    harness.frame();
}
