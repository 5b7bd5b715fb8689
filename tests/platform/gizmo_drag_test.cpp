// Drag math per handle kind and space: a scripted drag, with the mouse and with a touch, moves,
// turns or scales the target by the amount the pointer travel stands for.
#include "gizmo_fixture.h"

#include <functional>

#include <glm/gtx/string_cast.hpp>

namespace plat::test {
namespace {

struct DragCase {
    const char* name;
    GizmoKind kind;
    Gizmo::Space space;
    Quat startRotation;
    Vec3 startScale;
    std::function<void(Gizmo&)> looks;  // visibility changes before the drag
    Vec2 from;
    Vec2 to;
    int handle;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

const float L = kLength;
const Quat kNone = identityQuat();
// 45 and 135 degrees round a ring of radius L seen face on.
const Vec2 kRing45 = kCentre + Vec2(std::cos(glm::radians(45.0f)), std::sin(glm::radians(45.0f))) * 100.0f;
const Vec2 kRing135 = kCentre + Vec2(std::cos(glm::radians(135.0f)), std::sin(glm::radians(135.0f))) * 100.0f;

std::vector<DragCase> dragCases() {
    const auto none = [](Gizmo&) {};
    return {
        {"move x slider, global", GizmoKind::Move, Gizmo::Space::Global, kNone, Vec3(1), none,
         kCentre + Vec2(50, 0), kCentre + Vec2(100, 0), gizmo::sliderId(0, 1), {50 * kPerPixel, 0, 0}, kNone, Vec3(1)},
        // Turned 90 degrees about Z, the local Y axis points along world -X.
        {"move y slider, local", GizmoKind::Move, Gizmo::Space::Local, angleAxis(90, kForward), Vec3(1), none,
         kCentre + Vec2(-50, 0), kCentre + Vec2(-80, 0), gizmo::sliderId(1, 1), {-30 * kPerPixel, 0, 0},
         angleAxis(90, kForward), Vec3(1)},
        {"move negative x cap", GizmoKind::Move, Gizmo::Space::Global, kNone, Vec3(1),
         [](Gizmo& g) { g.setCapVisible(0, -1, true); }, kCentre + Vec2(-92, 0), kCentre + Vec2(-52, 0),
         gizmo::capId(0, -1), {40 * kPerPixel, 0, 0}, kNone, Vec3(1)},
        {"move xy plane", GizmoKind::Move, Gizmo::Space::Global, kNone, Vec3(1), none, kCentre + Vec2(42, 42),
         kCentre + Vec2(62, 32), gizmo::planeId(Plane::XY), {20 * kPerPixel, -10 * kPerPixel, 0}, kNone, Vec3(1)},
        {"rotate z ring, global", GizmoKind::Rotate, Gizmo::Space::Global, kNone, Vec3(1), none, kRing45, kRing135,
         gizmo::ringId(2), {0, 0, 0}, angleAxis(90, kForward), Vec3(1)},
        // Turned 90 degrees about Y, the local X axis points along world -Z: its ring faces the camera.
        {"rotate x ring, local", GizmoKind::Rotate, Gizmo::Space::Local, angleAxis(90, kUp), Vec3(1), none, kRing45,
         kRing135, gizmo::ringId(0), {0, 0, 0}, angleAxis(90, kForward) * angleAxis(90, kUp), Vec3(1)},
        {"scale x slider outward by half its length", GizmoKind::Scale, Gizmo::Space::Global, kNone, {2, 1, 1}, none,
         kCentre + Vec2(50, 0), kCentre + Vec2(100, 0), gizmo::sliderId(0, 1), {0, 0, 0}, kNone, {3, 1, 1}},
        {"scale negative y slider outward", GizmoKind::Scale, Gizmo::Space::Global, kNone, Vec3(1),
         [](Gizmo& g) { g.setSliderVisible(1, -1, true); }, kCentre + Vec2(0, -50), kCentre + Vec2(0, -75),
         gizmo::sliderId(1, -1), {0, 0, 0}, kNone, {1, 1.25f, 1}},
        // Scale works on the target's own axes: turned 90 degrees about Z its X slider points up.
        {"scale x slider of a turned target", GizmoKind::Scale, Gizmo::Space::Global, angleAxis(90, kForward), Vec3(1),
         none, kCentre + Vec2(0, 50), kCentre + Vec2(0, 150), gizmo::sliderId(0, 1), {0, 0, 0},
         angleAxis(90, kForward), {2, 1, 1}},
        {"scale past the centre stops at zero", GizmoKind::Scale, Gizmo::Space::Global, kNone, {2, 1, 1}, none,
         kCentre + Vec2(50, 0), kCentre + Vec2(-70, 0), gizmo::sliderId(0, 1), {0, 0, 0}, kNone, {0, 1, 1}},
        {"uniform scale by right plus up travel", GizmoKind::Scale, Gizmo::Space::Global, kNone, {1, 2, 3}, none,
         kCentre, kCentre + Vec2(30, 20), gizmo::kUniformId, {0, 0, 0}, kNone, {1.5f, 3, 4.5f}},
    };
}

class GizmoDrag : public GizmoFixture {};

TEST_F(GizmoDrag, EachHandleKindAndSpaceChangesTheTargetByThePointerTravel) {
    for (const DragCase& c : dragCases()) {
        for (bool touch : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (touch ? " (touch)" : " (mouse)"));
            target->setWorldPosition(Vec3(0));
            target->setWorldRotation(c.startRotation);
            target->setLocalScale(c.startScale);
            Ref<Gizmo> g = make(c.kind, c.space);
            c.looks(*g.get());
            std::vector<int> began;
            g->onDragBegin.add([&](Gizmo&, int id) { began.push_back(id); });

            drag(c.from, c.to, touch);

            EXPECT_EQ(began, std::vector<int>{c.handle});
            EXPECT_LT(glm::distance(target->worldPosition(), c.position), 1e-4f * L)
                << glm::to_string(target->worldPosition());
            EXPECT_TRUE(sameRotation(target->worldRotation(), c.rotation)) << glm::to_string(target->worldEuler());
            EXPECT_LT(glm::distance(target->localScale(), c.scale), 1e-4f) << glm::to_string(target->localScale());
            gizmo::toolkit().destroy(g);
        }
    }
}

TEST_F(GizmoDrag, HandlesKeepTheirScreenSizeAndFollowTheSizeFactor) {
    Ref<Gizmo> g = make(GizmoKind::Move);
    ASSERT_TRUE(gizmo::toolkit().handleAt(kCentre + Vec2(95, 0)));
    // Twice as far away the arrow still ends 100 pixels out, not 50.
    target->setWorldPosition({0, 0, 10});
    EXPECT_TRUE(gizmo::toolkit().handleAt(kCentre + Vec2(95, 0)));
    EXPECT_FALSE(gizmo::toolkit().handleAt(kCentre + Vec2(110, 0)));
    g->setSize(1.5f);
    EXPECT_TRUE(gizmo::toolkit().handleAt(kCentre + Vec2(140, 0)));

    // The drag still follows the pointer on the far plane: 50 pixels at 20 m deep.
    drag(kCentre + Vec2(60, 0), kCentre + Vec2(110, 0), false);
    EXPECT_NEAR(target->worldPosition().x, 100 * kPerPixel, 1e-3f);
}

TEST_F(GizmoDrag, TwoGizmosOnOneTargetBothApplyAndFollowIt) {
    make(GizmoKind::Move);
    Ref<Gizmo> turn = make(GizmoKind::Rotate);
    turn->setRingVisible(0, false);
    turn->setRingVisible(1, false);
    // The ring (radius 100 px) and the x arrow cross at (100, 0); nearer the centre only the arrow.
    drag(kCentre + Vec2(60, 0), kCentre + Vec2(110, 0), false);
    ASSERT_NEAR(target->worldPosition().x, 50 * kPerPixel, 1e-4f);

    // The ring now stands round the moved target.
    const Vec2 moved = kCentre + Vec2(50, 0);
    drag(moved + (kRing45 - kCentre), moved + (kRing135 - kCentre), false);
    EXPECT_TRUE(sameRotation(target->worldRotation(), angleAxis(90, kForward)));
    EXPECT_NEAR(target->worldPosition().x, 50 * kPerPixel, 1e-4f) << "turning keeps the position";
}

}  // namespace
}  // namespace plat::test
