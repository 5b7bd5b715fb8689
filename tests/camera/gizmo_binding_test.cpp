// The joint panel's gizmos: sizes, what each binding shows, and what a drag does to the camera,
// the touch and the history.
#include "../posing/panel_fixture.h"
#include "editor/tactra_orbit_script.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/render.h"

#include <cmath>
#include <optional>

using namespace plat;

namespace {

// Checks which of the panel's six gizmos are enabled, which node each one targets and which
// handles it shows, then what a drag leaves behind. A binding comes either from a click on a joint
// or from a direct call to the panel. Drags also take two forms: dragRing() sends touches through
// hit testing and the camera lock, while other tests call the drag hooks by hand and change the
// node between them. Steps are read from rec, except where a test installs sceneRecorders and
// reads the manager's own list.
class GizmoBinding : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Without this option a click on a joint opens the panel but enables no gizmo, so nearly
        // everything below depends on it.
        manager->myOptionData.isGizmoToggle = true;
        // The scene binds the panel's gizmos to the manager and the orbit camera to its camera.
        ASSERT_TRUE(panel()._objectRotationGizmo);
        ASSERT_NE(panel().gizmoHooks, nullptr);
        orbit = manager->gestureCameraConroller;
        ASSERT_TRUE(orbit);
        harness.frame();
    }
    Gizmo& g(const Ref<Gizmo>& handle) { return *handle.get(); }
    // Lists the enabled gizmos in a fixed order, the three main ones before the sub ones.
    // Comparing the result with a one-element vector proves both that this gizmo is on and that
    // the other five are off.
    std::vector<Gizmo*> enabled() {
        std::vector<Gizmo*> out;
        for (const Ref<Gizmo>* h : {&panel()._objectRotationGizmo, &panel()._objectMoveGizmo, &panel()._objectScaleGizmo,
                                    &panel()._objectSubRotationGizmo, &panel()._objectSubScaleGizmo,
                                    &panel()._objectSubMoveGizmo}) {
            if (h->get()->enabled()) out.push_back(h->get());
        }
        return out;
    }
    // A pixel on the ring of `axis` of the gizmo drawn at `centre`, searched on circles about it.
    std::optional<Vec2> ringPixel(Vec2 centre, const Gizmo& gizmo, int axis) {
        // Tries radii from 20 to 196 pixels in steps of 4, each at 72 angles 5 degrees apart,
        // which is a full turn. The smallest radius that hits wins, and nullopt means no pixel
        // tried was on the ring.
        for (float r = 20.0f; r < 200.0f; r += 4.0f) {
            for (int i = 0; i < 72; ++i) {
                const float a = glm::radians(5.0f * i);
                const Vec2 p = centre + r * Vec2(std::cos(a), std::sin(a));
                // Rings cross on screen and other gizmos may be drawn nearby, so both the gizmo
                // and the handle id must match before a pixel is accepted.
                const auto hit = gizmo::toolkit().handleAt(p);
                if (hit && hit->first.get() == &gizmo && hit->second == gizmo::ringId(axis)) return p;
            }
        }
        return std::nullopt;
    }

    // A touch drag along the ring of `axis` of the rotation gizmo on `joint`, a quarter of a
    // circle of 40 pixels, checking the camera stays locked throughout.
    void dragRing(const Node& joint, int axis) {
        const Vec3 c = render::mainCamera()->worldToPixel(joint.worldPosition());
        const Vec2 centre(c.x, c.y);
        const std::optional<Vec2> on = ringPixel(centre, g(panel()._objectRotationGizmo), axis);
        ASSERT_TRUE(on.has_value());
        // Turning the unit vector (x, y) into (-y, x) gives the direction at right angles to it:
        // (1, 0) becomes (0, 1). The touch leaves the ring pixel along this straight line, 10
        // pixels a frame up to 40.
        const Vec2 radial = glm::normalize(*on - centre);
        const Vec2 tangent(-radial.y, radial.x);
        input::backend().touchBegin(3, *on);
        // A frame with the finger down and still lets the drag begin, so the lock is checked
        // before any movement could have reached the camera.
        harness.frame();
        EXPECT_TRUE(orbit->isLockAllGesture) << "locked from the drag's first frame";
        EXPECT_TRUE(manager->isTouchLock);
        for (int i = 1; i <= 4; ++i) {
            input::backend().touchMove(3, *on + tangent * (10.0f * i));
            harness.frame();
            EXPECT_TRUE(orbit->isLockAllGesture);
        }
        // Lifts at the point of the last move, so the release turns the joint no further. The
        // frame after it lets the release be handled before the caller checks the result.
        input::backend().touchEnd(3, *on + tangent * 40.0f);
        harness.frame();
    }

    Ref<TactraOrbitScript> orbit;
};

// Sky above the figure, clear of the interface.
constexpr Vec2 kEmptySpace{20.0f, 700.0f};

// A screen size with the gizmo sizes expected on it. Both rows fit the short side divided by 720,
// times 1, 2 and 2.5: a width of 1080 gives 1.5, and so 1.5, 3 and 3.75.
struct SizeCase {
    int width, height;
    float rotate, move, scale;
};

class GizmoSizes : public GizmoBinding, public ::testing::WithParamInterface<SizeCase> {};

}  // namespace

TEST_P(GizmoSizes, MainGizmosScaleWithTheShortScreenSide) {
    const SizeCase c = GetParam();
    // The new size and a frame come before SetVexaScale(), so that the sizes are worked out from
    // this screen and not the earlier one.
    input::backend().resize(c.width, c.height);
    harness.frame();
    panel().SetVexaScale(1.0f);
    EXPECT_FLOAT_EQ(g(panel()._objectRotationGizmo).size(), c.rotate);
    EXPECT_FLOAT_EQ(g(panel()._objectMoveGizmo).size(), c.move);
    EXPECT_FLOAT_EQ(g(panel()._objectScaleGizmo).size(), c.scale);
    EXPECT_FLOAT_EQ(g(panel()._objectSubScaleGizmo).size(), 1.0f) << "sub gizmos keep the default size";
}

INSTANTIATE_TEST_SUITE_P(Screens, GizmoSizes,
                         ::testing::Values(SizeCase{1080, 2340, 1.5f, 3.0f, 3.75f}, SizeCase{720, 1280, 1.0f, 2.0f, 2.5f}));

TEST_F(GizmoBinding, OptionOffShowsNothingAndTheNextReleaseAfterTurningItOnBindsTheJoint) {
    gestoModelController& figure = addFigure();
    manager->myOptionData.isGizmoToggle = false;
    harness.click(pixelOf(figure, "Rot_LeftArm"));
    ASSERT_TRUE(panel().node().activeInTree());
    EXPECT_TRUE(enabled().empty());
    manager->myOptionData.isGizmoToggle = true;
    // The joint is not clicked again. The release has to bind the gizmo to the joint that the
    // first click left as the panel's target.
    letGo();
    ASSERT_EQ(enabled(), std::vector<Gizmo*>{panel()._objectRotationGizmo.get()});
    EXPECT_EQ(g(panel()._objectRotationGizmo).target().get(), figure.GetJointAtName("Rot_LeftArm").get());
    // The option is still on here, so a gizmo shows only while both the option and the panel's own
    // toggle allow it.
    panel().SetToggleGizmo();
    EXPECT_TRUE(enabled().empty()) << "the panel's own toggle hides it";
}

TEST_F(GizmoBinding, CarDoorShowsTheYRingAndAZOnlySlideWithoutPlanes) {
    Ref<Node> door = Node::create("door");
    Ref<Node> slide = Node::create("slide", door);
    // Set ahead of the SetVexaSub() call, so that the slide is bound with these axes: z shown, x
    // and y hidden.
    panel().bShowX_MoveGizmo = panel().bShowY_MoveGizmo = false;
    panel().bShowZ_MoveGizmo = true;
    panel().SetVexaSub(GestoJointSliderController::GizmoType::GizmoMove, slide, Gizmo::Space::Local, true);
    // The last three arguments match the rings expected below: x off, y on, z off. Binding the
    // main gizmo after the sub one must leave the sub one enabled, which is why two are counted.
    panel().SetVexa(GestoJointSliderController::GizmoType::GizmoRotate, door, Gizmo::Space::Local, true, false, true, false);
    Gizmo& ring = g(panel()._objectRotationGizmo);
    Gizmo& move = g(panel()._objectSubMoveGizmo);
    EXPECT_EQ(enabled().size(), 2u);
    EXPECT_FALSE(ring.ringVisible(0));
    EXPECT_TRUE(ring.ringVisible(1));
    EXPECT_FALSE(ring.ringVisible(2));
    EXPECT_EQ(move.target().get(), slide.get());
    EXPECT_FALSE(move.sliderVisible(0, 1));
    EXPECT_FALSE(move.sliderVisible(1, 1));
    EXPECT_TRUE(move.sliderVisible(2, 1));
    EXPECT_TRUE(move.capVisible(2, 1));
    for (Plane p : {Plane::XY, Plane::YZ, Plane::ZX}) EXPECT_FALSE(move.planeVisible(p));
}

TEST_F(GizmoBinding, AHeadShowsItsAxisScaleHandlesOnlyAfterAScaleModeClearedTheLimit) {
    gestoModelController& figure = addFigure();
    const Vec2 head = pixelOf(figure, "Rot_Head");
    harness.click(head);
    Gizmo& scale = g(panel()._objectSubScaleGizmo);
    ASSERT_TRUE(scale.enabled());
    EXPECT_EQ(scale.target().get(), figure.GetJointAtName("Rot_Head").get());
    for (int axis = 0; axis < 3; ++axis) EXPECT_FALSE(scale.sliderVisible(axis, 1)) << "only the uniform handle";

    Ref<Node> prop = Node::create("prop");
    prop->attach<gestoPropController>().uniqueID = 21;
    panel().SetDataForGlobalProps(21, prop);
    panel().OnClickSwitchButton(1);  // a free prop's scale mode shows every axis
    EXPECT_TRUE(g(panel()._objectScaleGizmo).enabled());
    // The same head pixel is clicked as before and the same gizmo is bound, but now with its three
    // axis sliders. Handle visibility carries over from the prop's scale mode, so what a head
    // shows depends on what was edited before it.
    harness.click(head);
    ASSERT_TRUE(scale.enabled());
    for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(scale.sliderVisible(axis, 1));
}

TEST_F(GizmoBinding, AClickedJointCarriesTheRingsItsDragIsOneUndoStepAndHidingThePanelTakesThemAway) {
    // Sends the steps to the manager's history in place of rec. UndoWork() needs a real entry
    // there to take back.
    panel().recorders = sceneRecorders;
    gestoModelController& figure = addFigure();
    Node* arm = figure.GetJointAtName("Rot_LeftArm").get();
    harness.click(pixelOf(figure, "Rot_LeftArm"));
    Gizmo& ring = g(panel()._objectRotationGizmo);
    ASSERT_EQ(enabled(), std::vector<Gizmo*>{&ring});
    EXPECT_EQ(ring.target().get(), arm);
    for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(ring.ringVisible(axis));

    const Quat before = arm->localRotation();
    dragRing(*arm, 2);
    EXPECT_FALSE(sameRotation(arm->localRotation(), before)) << "the ring turned the joint";
    ASSERT_EQ(manager->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(manager->myWorkHitoryList[0].workType, HistoryType::rotateJoint);
    EXPECT_TRUE(ring.enabled()) << "the release rebinds it to the joint";
    manager->UndoWork();
    // The undo must restore the rotation from before the whole drag, not the one from its last
    // frame, and must leave the ring on the joint.
    EXPECT_TRUE(sameRotation(arm->localRotation(), before));
    EXPECT_EQ(ring.target().get(), arm);

    harness.click(kEmptySpace);
    EXPECT_FALSE(panel().node().activeInTree());
    EXPECT_TRUE(enabled().empty());
}

TEST_F(GizmoBinding, TheFootSwitchAndAResetRebindAtOnce) {
    gestoModelController& figure = addFigure();
    Node* foot = figure.GetJointAtName("Rot_LeftFoot").get();
    // Clicks halfway between the foot and the toe base, and the assertion after it confirms that
    // this point picks the foot joint.
    const Vec3 instep = (foot->worldPosition() + figure.GetJointAtName("Rot_LeftToeBase")->worldPosition()) * 0.5f;
    const Vec3 px = render::mainCamera()->worldToPixel(instep);
    harness.click({px.x, px.y});
    ASSERT_EQ(panel().targetJoint.get(), foot);
    ASSERT_EQ(enabled(), std::vector<Gizmo*>{panel()._objectRotationGizmo.get()});
    panel().OnClickSwitchButton(1);
    ASSERT_EQ(enabled(), std::vector<Gizmo*>{panel()._objectScaleGizmo.get()});
    EXPECT_EQ(g(panel()._objectScaleGizmo).target().get(), foot);
    // Switched off by hand, so that finding it on again proves the reset bound it anew.
    panel()._objectScaleGizmo->setEnabled(false);
    panel().OnClickResetJoint();
    EXPECT_TRUE(g(panel()._objectScaleGizmo).enabled());
}

TEST_F(GizmoBinding, RingDragLocksTheCameraSelectsNothingAndRecordsOneTurn) {
    gestoModelController& figure = addFigure();
    Node* arm = figure.GetJointAtName("Rot_LeftArm").get();
    panel().SetVexaScale(1.0f);
    harness.click(pixelOf(figure, "Rot_LeftArm"));
    // Drops whatever the click recorded, so the one call counted below comes from the drag.
    rec.calls.clear();
    const Quat before = arm->localRotation();
    dragRing(*arm, 2);
    EXPECT_FALSE(sameRotation(arm->localRotation(), before)) << "the ring turned the joint";
    ASSERT_EQ(rec.calls.size(), 1u) << "drag end and the panel's release step make one step";
    EXPECT_EQ(rec.calls[0].name, "rotateJoint");
    // The recorded start is the rotation before the touch, so a single undo covers all the frames
    // of the drag.
    EXPECT_TRUE(sameRotation(rec.calls[0].prev, before));
    EXPECT_EQ(panel().targetJoint.get(), arm) << "a touch that ends a gizmo drag selects nothing";
    EXPECT_FALSE(orbit->isLockAllGesture) << "released after the frame of the touch-up";
    EXPECT_FALSE(manager->isTouchLock);
}

TEST_F(GizmoBinding, ScaleDragEndingAtZeroLeavesTheMinimumAndRecordsOneStep) {
    Ref<Node> prop = Node::create("prop");
    prop->attach<gestoPropController>().uniqueID = 21;
    panel().SetDataForGlobalProps(21, prop);
    panel().OnClickSwitchButton(1);
    Gizmo& scale = g(panel()._objectScaleGizmo);
    ASSERT_TRUE(scale.enabled());
    EXPECT_EQ(scale.target().get(), prop.get());
    // The hooks run in the order a drag would call them, with the scale changed in between. That
    // gives the recorded step a start and an end that differ.
    panel().OnGizmoPostDragBegin(scale, gizmo::kUniformId);
    prop->setLocalScale({0.0f, 1.2f, 0.0f});  // where the toolkit left it
    panel().OnGizmoPostDragEnd(scale, gizmo::kUniformId);
    // The minimum of 0.05 is applied to each axis separately: x and z rise from 0 to 0.05 while y
    // keeps its 1.2.
    EXPECT_TRUE(sameVector(prop->localScale(), {0.05f, 1.2f, 0.05f}));
    release();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].name, "scaleProp");
    // The step holds the scale after the minimum was applied, so a redo would not bring the zeros
    // back.
    EXPECT_TRUE(sameVector(rec.calls[0].after, {0.05f, 1.2f, 0.05f}));
}

TEST_F(GizmoBinding, OneLightDragRecordsOneChangeLight) {
    panel().SetDataForLight(manager->lightDirection, manager->lightBack, {45, 177, 0}, {30, 1, 1});
    Gizmo& ring = g(panel()._objectRotationGizmo);
    ASSERT_EQ(enabled(), std::vector<Gizmo*>{&ring});
    // The ring turns a separate node, not the light itself. The update hook then copies that
    // node's rotation to the light.
    EXPECT_EQ(ring.target().get(), panel().lightGizmo.get());
    // Read after SetDataForLight(), which is given the angles, so this is the light's state just
    // before the drag.
    const Vec3 before = manager->lightDirection->localEuler();
    panel().OnGizmoPostDragBegin(ring, gizmo::ringId(1));
    // The new turn stands on the left, so it is 25 degrees about the world's up axis and not the
    // node's own.
    panel().lightGizmo->setWorldRotation(angleAxis(25.0f, kUp) * panel().lightGizmo->worldRotation());
    panel().OnGizmoPostDragUpdate(ring, gizmo::ringId(1));
    EXPECT_TRUE(sameRotation(manager->lightDirection->worldRotation(), panel().lightGizmo->worldRotation()))
        << "the light follows during the drag";
    panel().OnGizmoPostDragEnd(ring, gizmo::ringId(1));
    release();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].name, "changeLight");
    EXPECT_TRUE(sameVector(rec.calls[0].before, before));
    EXPECT_TRUE(sameVector(rec.calls[0].after, manager->lightDirection->localEuler()));
}

TEST_F(GizmoBinding, InLightModeACameraOrbitRebindsEveryFrameButTheFirstAfterADrag) {
    panel().SetDataForLight(manager->lightDirection, manager->lightBack, {45, 177, 0}, {30, 1, 1});
    Gizmo& ring = g(panel()._objectRotationGizmo);
    harness.frame();
    // No drag was begun; ending one is enough to set up the single skipped refresh. The calls are
    // cleared after it because this test looks only at the binding.
    panel().OnGizmoPostDragEnd(ring, gizmo::ringId(1));
    rec.calls.clear();
    auto orbitOneFrame = [&] {
        // The camera has to move in each of these frames, since a still camera would give the
        // panel nothing to refresh for.
        ring.setEnabled(false);  // a rebinding enables it again
        orbit->SetMenualPanVelocity(20.0f, 0.0f, 0.0f);
        harness.frame();
        return ring.enabled();
    };
    // The skip is used up by one camera change: the three frames give false, true, true.
    EXPECT_FALSE(orbitOneFrame()) << "the first camera change after a drag skips the refresh";
    EXPECT_TRUE(orbitOneFrame());
    EXPECT_TRUE(orbitOneFrame());
}
