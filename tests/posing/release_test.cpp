// Releases with scripted slider values: exactly the change made, once per release, none without a
// change; undo and redo refresh the before-state.
#include "panel_fixture.h"
#include "platform/ui_canvas.h"

using namespace plat;

namespace {

// Matches by substring and returns the first hit, so the choice of list matters: "LeftUpLeg" is
// also part of "LeftUpLegTwist", and the tests tell the two apart by searching myJointsList for
// the joint and mySubJointList for its twist. Null entries are skipped. The pointer is borrowed
// from the list's Ref. A name that isn't found gives null, which the callers dereference
// unchecked, so a test must ask for a joint the figure has.
Node* jointNamed(const std::vector<Ref<Node>>& list, const std::string& part) {
    for (const Ref<Node>& j : list) {
        if (j && j->name().find(part) != std::string::npos) return j.get();
    }
    return nullptr;
}

}  // namespace

// Covers the whole cycle on a joint whose twist takes a share of the turn (0.66): a change, a
// release without a change, then a second change. The recorder's call count after each release
// shows which releases produced a step.
TEST_F(PanelTest, ReleaseRecordsTheTurnOnceAndSnapsSlidersBack) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "LeftUpLeg");
    Node* twist = jointNamed(figure.mySubJointList, "LeftUpLegTwist");
    // Both rotations are copied by value before the drag, because the nodes themselves turn while
    // the sliders are held.
    const Quat armBefore = arm->localRotation();
    const Quat twistBefore = twist->localRotation();
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), refOf(twist), {}, 0.66f, {}, kUp);
    // The first four arguments are the X, Y, Z and W slider values. 0.5 is the rest position, so
    // this pulls X and Y and leaves Z and W alone.
    hold(0.3f, 0.3f, 0.5f, 0.5f, 1.0);
    letGo();  // while the sliders are still pulled
    EXPECT_EQ(panel().valueX(), 0.5f);
    EXPECT_EQ(panel().valueY(), 0.5f);
    // An assertion rather than an expectation, because the next line indexes the first call and
    // must not run on an empty list.
    ASSERT_EQ(rec.calls.size(), 1u);
    const RecordedCall& c = rec.calls[0];
    EXPECT_EQ(c.name, "rotateJoint");
    EXPECT_EQ(c.id, figure.uniqueID);
    EXPECT_EQ(c.joint.get(), arm);
    EXPECT_EQ(c.sub.get(), twist);
    // The step has to carry the rotations from before the drag for both nodes, since an undo needs
    // the twist put back along with the joint.
    EXPECT_TRUE(sameRotation(c.prev, armBefore));
    EXPECT_TRUE(sameRotation(c.prevSub, twistBefore));
    EXPECT_FALSE(panel().isChangeValue);

    release();
    EXPECT_EQ(rec.calls.size(), 1u) << "a release without a change adds nothing";
    // Pulls Z this time, so the joint leaves the pose where the first step ended.
    hold(0.5f, 0.5f, 0.2f, 0.5f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_FALSE(sameRotation(rec.calls[1].prev, armBefore)) << "the second step starts where the first ended";
}

// Y turns the hand and W, at 0.8, scales it within one hold. Both changes must end up in a single
// combined step, so that one undo takes back the whole gesture.
TEST_F(PanelTest, ScalablePartRecordsOneRotateAndScaleStep) {
    gestoModelController& figure = addFigure();
    Node* hand = jointNamed(figure.myJointsList, "LeftHand");
    Node* twist = jointNamed(figure.mySubJointList, "LeftHandTwist");
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), refOf(twist), {}, 0.6666f, {}, kUp);
    hold(0.5f, 0.3f, 0.5f, 0.8f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].name, "rotateAndScaleJoint");
    // The hand starts at unit scale, and a W value above 0.5 makes it grow. Only the direction of
    // the change is checked for the new scale, not its exact size.
    EXPECT_EQ(rec.calls[0].before, Vec3(1.0f));
    EXPECT_GT(rec.calls[0].after.x, 1.0f);
}

// Three releases in a row: untouched, Z pulled, X pulled. Z drives the intensity in this mode and
// leaves the direction as it was, so just the third release may add a step.
TEST_F(PanelTest, LightRecordsItsDirectionOnlyWhenItTurned) {
    panel().SetDataForLight(manager->lightDirection, manager->lightBack, {45, 177, 0}, {30, 1, 1});
    release();
    EXPECT_TRUE(rec.calls.empty()) << "a tap records nothing";
    hold(0.5f, 0.5f, 0.2f, 0.5f, 0.5);
    release();
    EXPECT_TRUE(rec.calls.empty()) << "the intensity is not recorded";
    // Read after the intensity drag and right before the turn, so it is the state the recorded
    // step must start from.
    const Vec3 before = manager->lightDirection->localEuler();
    hold(0.3f, 0.5f, 0.5f, 0.5f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 1u);
    // The light belongs to no figure or prop, and its step is recorded under id 0.
    EXPECT_EQ(rec.calls[0].id, 0);
    EXPECT_TRUE(sameVector(rec.calls[0].before, before));
    EXPECT_TRUE(sameVector(rec.calls[0].after, manager->lightDirection->localEuler()));
}

// Setting the angles on the node bypasses the panel, so its remembered before-state has to be read
// again. The closing release then compares the light with the restored angles and finds them
// equal; the count stays at the one step from the drag.
TEST_F(PanelTest, UndoInLightModeRereadsThePreviousAngles) {
    Ref<Node> key = manager->lightDirection;
    panel().SetDataForLight(key, manager->lightBack, {45, 177, 0}, {30, 1, 1});
    const Vec3 start = key->localEuler();
    hold(0.3f, 0.5f, 0.5f, 0.5f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 1u);
    key->setLocalEuler(start);  // what undo does to the light
    panel().RefreshOldValue_WorkHistory();
    release();
    EXPECT_EQ(rec.calls.size(), 1u) << "the next tap finds nothing changed";
}

TEST_F(PanelTest, FreePropMovedAndScaledInOneDragRecordsTwoSteps) {
    Ref<Node> prop = Node::create("prop");
    prop->attach<gestoPropController>().uniqueID = 21;
    // The stored mode is set before the set-up call, because the set-up opens the prop's sliders
    // in that mode.
    panel().modeTypePropControl = 0;
    panel().SetDataForGlobalProps(21, prop);
    hold(0.3f, 0.5f, 0.5f, 0.5f, 0.3);
    // Changes the scale from outside the panel's sliders while the move is still unreleased, so
    // one release has two kinds of change to find.
    prop->setLocalScale(Vec3(1.5f));  // the scale gizmo in the same drag
    release();
    ASSERT_EQ(rec.calls.size(), 2u);
    // The order is part of the expectation: the move comes first and the scale second, as separate
    // steps.
    EXPECT_EQ(rec.calls[0].name, "moveProp");
    EXPECT_EQ(rec.calls[0].id, 21);
    EXPECT_EQ(rec.calls[1].name, "scaleProp");
}

// With a fork among the bicycle's joints, the handlebar set-up gets a sub joint that the W slider
// moves. The recorded step must name the fork, not the bar that was selected.
TEST_F(PanelTest, BicycleForkSlideRecordsOneSubPositionStep) {
    Ref<Node> root = Node::create("bike");
    // The root stays inactive until the id and the joint list are filled in, so the controller
    // doesn't become active with an empty list. The frame after activation lets it settle before
    // the panel uses it.
    root->setActive(false);
    auto& bike = root->attach<GestoVehicleController>();
    // Must equal the id passed to SetDataVehicleJoint below.
    bike.uniqueID = 5;
    Ref<Node> bar = Node::create("HandleBar", root);
    Ref<Node> fork = Node::create("Fork", bar);
    Ref<Node> left = Node::create("LeftBreak", bar);
    Ref<Node> right = Node::create("RightBreak", bar);
    bike.myJointRotList = {bar, fork, left, right};
    root->setActive(true);
    harness.frame();
    panel().SetDataVehicleJoint(5, "HandleBar", bar, root);
    hold(0.5f, 0.5f, 0.5f, 0.2f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].name, "moveJointVehicleSub");
    EXPECT_EQ(rec.calls[0].joint, fork);
}

// A front door with a linked part has two motions: X slides the part and Y turns the door. Pulling
// both in one hold gives two steps, with the slide recorded before the turn.
TEST_F(PanelTest, CarDoorSlidAndTurnedRecordsPositionAndRotation) {
    Ref<Node> root = Node::create("car");
    root->setActive(false);
    auto& car = root->attach<GestoVehicleController>();
    car.bHas4WheelsVehicle = true;
    car.uniqueID = 6;
    Ref<Node> door = Node::create("DoorFrontLeft", root);
    Ref<Node> slide = Node::create("Slide", door);
    // This link is what gives the door its sliding part. A front door whose info component links
    // nothing is set up with the Y slider alone.
    door->attach<GestoJointInfomation>().subJoint = slide;
    car.myJointRotList = {door};
    root->setActive(true);
    harness.frame();
    panel().SetDataVehicleJoint(6, "DoorFrontLeft", door, root);
    hold(0.2f, 0.3f, 0.5f, 0.5f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].name, "moveJointVehicleSub");
    EXPECT_EQ(rec.calls[1].name, "rotateJointVehicle");
}

TEST_F(PanelTest, StirrupSlideRecordsOneStirrupStep) {
    auto& horse = makeRig<gestoHorseController>({"horse_stirrup_right"}, 8);
    horse.node().setActive(true);
    harness.frame();
    Ref<Node> stirrup = horse.GetJointAtName("horse_stirrup_right");
    // Chosen before the set-up call, which reads it. Mode 1 would open the stirrup with the rotate
    // gizmo instead of the position edit this test needs.
    panel().modeTypeHorseStirrup = 0;
    panel().SetDataHorseJoint(8, "horse_stirrup_right", stirrup, {}, horse.nodeRef());
    const Vec3 before = stirrup->localPosition();
    hold(0.5f, 0.3f, 0.5f, 0.5f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].name, "adjustHorseStirrup");
    EXPECT_TRUE(sameVector(rec.calls[0].before, before));
}

// After an undo the joint is back at its start, but the panel last remembered the end of the first
// drag. RefreshPrevValue hands it the restored rotation, so the next step begins there.
TEST_F(PanelTest, UndoOfTheJointShownRestartsTheBeforeState) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "LeftForeArm");
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
    const Quat start = arm->localRotation();
    hold(0.3f, 0.5f, 0.5f, 0.5f, 0.5);
    release();
    arm->setLocalRotation(start);  // undo
    // Asks whether the panel is showing this very figure and joint, with null standing for no sub
    // joint. The refresh is meaningful just in that case.
    ASSERT_TRUE(panel().CheckSelectedJoint(figure.uniqueID, arm, nullptr));
    // The second rotation is for the sub joint. None is bound here, so identity fills the place.
    panel().RefreshPrevValue(start, identityQuat());
    hold(0.5f, 0.5f, 0.3f, 0.5f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_TRUE(sameRotation(rec.calls[1].prev, start)) << "only what was changed after the undo";
}

TEST_F(PanelTest, LiftingOrCancellingTheSliderFingerEndsTheEdit) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "LeftForeArm");
    // The same drag runs twice, ended once by lifting and once by cancelling. Each pass sets the
    // joint up again and clears the recorder, so the expected count is one in both.
    for (const bool cancel : {false, true}) {
        panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
        rec.calls.clear();
        ui::Slider& x = *panel().sliderXAxis.get();
        const ui::RectF r = x.rect();
        const float scale = x.canvas()->scale();
        const Vec2 screen = x.canvas()->screenSize();
        // Turns a canvas position, measured from the screen centre, into pixels, 40 canvas units
        // left of the slider's middle. With a scale of 2, a screen 1000 wide and a slider centred
        // at x = 100, that is (100 - 40) * 2 + 500 = 620.
        const Vec2 at{(r.centre().x - 40.0f) * scale + screen.x * 0.5f, r.centre().y * scale + screen.y * 0.5f};
        // The slider finger drags while a second finger rests on the view, then the first goes.
        auto& in = input::backend();
        in.touchBegin(0, at);
        harness.frame(kDt);
        in.touchBegin(1, {1200.0f, 600.0f});
        in.touchMove(0, at + Vec2(-2.0f, 0.0f));
        harness.frames(3, kDt);
        EXPECT_LT(x.value(), 0.5f);
        if (cancel) {
            in.touchCancel(0);
        } else {
            in.touchEnd(0, at);
        }
        // The touch change is handled in the next frame. Finger 1 is still down at that point, so
        // the edit must end with its own finger and not wait for the last one.
        harness.frame(kDt);
        EXPECT_EQ(x.value(), 0.5f) << (cancel ? "cancelled" : "lifted");
        EXPECT_EQ(rec.calls.size(), 1u) << (cancel ? "cancelled" : "lifted");
        // Lifts the resting finger too, so that the second pass starts with no touch left over.
        in.touchEnd(1, {1200.0f, 600.0f});
        harness.frames(2, kDt);
    }
}

// Hiding clears the gizmo target and detaches the axis guide from the joint, but leaves the mode
// flag set. The final check pulls X fully to one side, which would turn the joint if the hidden
// panel still ran its frame step.
TEST_F(PanelTest, HiddenPanelKeepsItsModeAndDropsTheGizmo) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "LeftForeArm");
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
    panel().SetHideAll();
    EXPECT_FALSE(panel().isAlive());
    EXPECT_TRUE(panel().isModelJoint);
    EXPECT_FALSE(panel().gizmoTarget);
    EXPECT_TRUE(panel().bGizmoScale_OnlyTotal);
    EXPECT_FALSE(panel().AxisGuide->parent());
    const Quat before = arm->localRotation();
    panel().sliderXAxis->setValue(0.0f);
    harness.frames(3, kDt);
    EXPECT_TRUE(sameRotation(before, arm->localRotation())) << "no frame step while hidden";
}

TEST_F(PanelTest, TouchDownIsThePressOfTheMouseOrTheFirstTouchInItsFrame) {
    EXPECT_FALSE(panel().isTouchDown());
    // The press is visible for exactly one frame: the frame after the button goes down reports it,
    // and the following one doesn't.
    input::backend().moveMouse({900.0f, 150.0f});
    input::backend().pressButton(0);
    harness.frame();
    EXPECT_TRUE(panel().isTouchDown());
    harness.frame();
    EXPECT_FALSE(panel().isTouchDown()) << "held is not pressed";
    input::backend().releaseButton(0);
    harness.frame();
    // Uses touch id 4 to show that the first finger counts whatever its id, not just id 0.
    input::backend().touchBegin(4, {900.0f, 150.0f});
    harness.frame();
    EXPECT_TRUE(panel().isTouchDown());
    input::backend().touchEnd(4, {900.0f, 150.0f});
    harness.frame();
    EXPECT_FALSE(panel().isTouchDown());
}

// The panel's captions follow a language change as every registered label does.
TEST_F(PanelTest, TheCaptionsAreReTextedWhenTheLanguageChanges) {
    gestoModelController& figure = addFigure();
    // Set before the click, so the captions are filled in English and the later switch has
    // something to change.
    manager->myOptionData.curLanguage = 1;  // English
    harness.click(pixelOf(figure, "Rot_Head"));
    ASSERT_EQ(panel().labelXName.index, 42);
    EXPECT_EQ(panel().labelXName.label->text(), manager->GetXmlString(42));
    manager->myOptionData.curLanguage = 0;  // Korean
    const std::string korean = manager->GetXmlString(42);
    // Guards the test itself: if both languages had the same text, the comparison after the
    // refresh would pass even with nothing re-texted.
    ASSERT_NE(korean, panel().labelXName.label->text());
    manager->RefreshAllText();
    EXPECT_EQ(panel().labelXName.label->text(), korean);
    EXPECT_EQ(panel().labelWName.label->text(), manager->GetXmlString(panel().labelWName.index));
    EXPECT_EQ(panel().labelJointName.label->text(), "Rot_Head") << "a joint's name is no text id";
}
