// A touch that begins on a costume figure's skirt in skirt-drag mode locks the camera, so the
// finger drags the cloth and not the view.
#include "editor_fixture.h"

#include "editor/tactra_orbit_script.h"
#include "platform/cloth.h"
#include "platform/input.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {

class SkirtLockTest : public EditorTest {
protected:
    // The pixel of the skirt's front half way down (the hem sways across a ray aimed at it).
    static Vec2 skirtFront(const gestoModelController& rig) {
        const std::vector<Vec3> points = rig.mySkirtCloth->currentMesh()->positions;
        const auto [low, high] =
            std::minmax_element(points.begin(), points.end(), [](const Vec3& a, const Vec3& b) { return a.y < b.y; });
        const float middle = (low->y + high->y) * 0.5f;
        Vec3 front{0.0f, middle, -1.0f};
        for (const Vec3& p : points)
            if (std::abs(p.y - middle) < (high->y - low->y) * 0.2f && p.z > front.z) front = p;
        const Vec3 px = render::mainCamera()->worldToPixel(rig.mySkirtObject->localToWorldPoint(front));
        return {px.x, px.y};
    }
};

TEST_F(SkirtLockTest, TouchDownOnASkirtLocksTheCameraOnlyInDragMode) {
    gestoMainManager& m = open();
    gestoModelController& rig = addFigure(m, 18);
    ASSERT_TRUE(rig.mySkirtCloth);
    rig.ToggleSkirtPhysics(true);
    harness.frames(10);
    const Vec2 at = skirtFront(rig);
    for (bool dragMode : {true, false}) {
        m.skirtDragModeOn = dragMode;
        rig.ToggleSkirtDragMode(dragMode);
        input::backend().touchBegin(0, at);
        harness.frame();
        EXPECT_EQ(m.isTouchLock, dragMode) << "drag mode " << dragMode;
        EXPECT_EQ(m.gestureCameraConroller->isLockAllGesture, dragMode) << "drag mode " << dragMode;
        input::backend().touchEnd(0, at);
        harness.frames(2);
    }
}

}  // namespace
