// Slider motion with scripted values and a fixed delta: the rate law, the axis each slider drives
// per target kind, clamps and step snap.
#include "panel_fixture.h"

using namespace plat;

namespace {

// The first entry in list order whose name contains `part` wins, and empty references are skipped.
// A substring is enough, so "LeftUpLeg" also fits "LeftUpLegTwist"; callers tell the two apart by
// the list they pass.
Node* jointNamed(const std::vector<Ref<Node>>& list, const std::string& part) {
    for (const Ref<Node>& j : list) {
        if (j && j->name().find(part) != std::string::npos) return j.get();
    }
    return nullptr;
}

// The angle of q about `axis` (q assumed to turn about that axis only).
::testing::AssertionResult turnedAbout(const Quat& q, const Vec3& axis, float degrees) {
    const Quat want = angleAxis(degrees, axis);
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between the two, so 0.99999 accepts an error of about half a degree, which
    // covers the rounding in expected values such as 16.25.
    if (std::abs(dot(q, want)) > 0.99999f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotation " << q.x << " " << q.y << " " << q.z << " " << q.w
                                         << " is not " << degrees << " degrees about " << axis.x << " " << axis.y
                                         << " " << axis.z;
}

}  // namespace

// The expected rates follow (|0.5 - v| * gain) ^ sliderAcce * sliderPower, positive below the
// centre and negative above it, with the 1.7 and 5 that the fixture sets. For v 0.3 at gain 10
// this is 2 ^ 1.7 * 5 = 16.25.
TEST_F(PanelTest, RateLawFollowsDeflectionGainAndOptions) {
    const struct {
        float v;
        float gain;
        float rate;
    } cases[] = {
        {0.0f, 10.0f, 77.13f}, {1.0f, 10.0f, -77.13f}, {0.25f, 10.0f, 23.74f}, {0.75f, 10.0f, -23.74f},
        {0.3f, 10.0f, 16.25f}, {0.5f, 10.0f, 0.0f},    {0.0f, 2.0f, 5.0f},     {0.0f, 14.0f, 136.66f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(panel().SliderRate(c.v, c.gain), c.rate, 0.01f) << "v " << c.v << " K " << c.gain;
    }
    // The law has no dead zone. A deflection of 0.0001 at gain 10 gives only about 0.00004, but it
    // must already carry the right sign.
    EXPECT_GT(panel().SliderRate(0.4999f, 10.0f), 0.0f);
    EXPECT_LT(panel().SliderRate(0.5001f, 10.0f), 0.0f);
    // With exponent 1 the law is linear: 0.25 * 10 * 5 = 12.5 and 0.5 * 10 * 5 = 25. The change
    // comes after the table because the table needs 1.7.
    manager->myOptionData.sliderAcce = 1.0f;
    EXPECT_NEAR(panel().SliderRate(0.25f, 10.0f), 12.5f, 1e-4f);
    EXPECT_NEAR(panel().SliderRate(0.0f, 10.0f), 25.0f, 1e-4f);
}

TEST_F(PanelTest, HumanJointTurnsAboutTheAxisOfEachSlider) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "LeftForeArm");
    ASSERT_NE(arm, nullptr);
    const struct {
        // Index into the v array below, in the order X, Y, Z, W. W is left out here because this
        // arm is given no sub joint.
        int slider;
        Vec3 axis;
        float v;
        float degrees;
    } cases[] = {{0, kRight, 0.3f, 16.25f}, {1, kUp, 0.3f, 16.25f}, {2, kForward, 0.3f, 16.25f},
                 {0, kRight, 0.7f, -16.25f}, {2, kForward, 0.0f, 77.13f}};
    for (const auto& c : cases) {
        // Each case starts from identity, since turnedAbout compares the whole rotation and not
        // the change. SetData follows the reset so that the panel takes its target in that state.
        arm->setLocalRotation(identityQuat());
        panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
        float v[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        v[c.slider] = c.v;
        // One second is ten frames, so the total turn in degrees equals the rate per second: 0.3
        // gives 16.25 and 0.7 gives -16.25.
        hold(v[0], v[1], v[2], v[3], 1.0);
        EXPECT_TRUE(turnedAbout(arm->localRotation(), c.axis, c.degrees)) << "slider " << c.slider << " at " << c.v;
        EXPECT_TRUE(panel().isChangeValue);
        release();
    }
}

TEST_F(PanelTest, SliderAtRestMovesNothingAndSetsNoFlag) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "LeftForeArm");
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
    const Quat before = arm->localRotation();
    // At exactly 0.5 the rate is zero, so ten frames must leave both the rotation and the change
    // flag alone. The flag matters as well as the pose, because the axis test shows it set after a
    // real turn.
    hold(0.5f, 0.5f, 0.5f, 0.5f, 1.0);
    EXPECT_TRUE(sameRotation(before, arm->localRotation()));
    EXPECT_FALSE(panel().isChangeValue);
}

TEST_F(PanelTest, TwistJointTakesItsShareOfYOrItsOwnW) {
    gestoModelController& figure = addFigure();
    Node* hand = jointNamed(figure.myJointsList, "LeftUpLeg");
    // The twist comes from the separate sub joint list. The same search in myJointsList would be
    // answered by the joints that the sliders turn directly.
    Node* twist = jointNamed(figure.mySubJointList, "LeftUpLegTwist");
    ASSERT_TRUE(hand && twist);
    hand->setLocalRotation(identityQuat());
    twist->setLocalRotation(identityQuat());
    // The 0.66 is the twist's share of the Y turn. With Y at 0.3 the main joint turns 16.25
    // degrees and the twist 16.25 * 0.66 = 10.7, while W is pushed to 0.2 to show that it adds
    // nothing.
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), refOf(twist), {}, 0.66f, {}, kUp);
    hold(0.5f, 0.3f, 0.5f, 0.2f, 1.0);
    EXPECT_TRUE(turnedAbout(hand->localRotation(), kUp, 16.25f));
    EXPECT_TRUE(turnedAbout(twist->localRotation(), kUp, 16.25f * 0.66f)) << "W does nothing with a share";
    release();

    twist->setLocalRotation(identityQuat());
    // With a share of zero the twist belongs to W and turns about the axis given last, here right
    // instead of up. Only the twist is reset to identity, as the main joint is not checked again.
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), refOf(twist), {}, 0.0f, {}, kRight);
    hold(0.5f, 0.5f, 0.5f, 0.3f, 1.0);
    EXPECT_TRUE(turnedAbout(twist->localRotation(), kRight, 16.25f));
}

TEST_F(PanelTest, LockedJointIgnoresEverySlider) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "LeftForeArm");
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
    panel().OnClickLockJoint();
    // Confirms that the click really locked this joint before stillness is taken as the result.
    ASSERT_TRUE(figure.isJointLock(figure.GetJointArry(arm)));
    const Quat before = arm->localRotation();
    // Full deflection on all four sliders: on an unlocked joint X or Z alone would give 77.13
    // degrees in this second, so a leak could not hide in the tolerance.
    hold(0.0f, 0.0f, 0.0f, 0.0f, 1.0);
    EXPECT_TRUE(sameRotation(before, arm->localRotation()));
}

TEST_F(PanelTest, ScalablePartStaysWithinTheSliderRange) {
    gestoModelController& figure = addFigure();
    Node* hand = jointNamed(figure.myJointsList, "LeftHand");
    ASSERT_NE(hand, nullptr);
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), {}, {}, 0.0f, {}, kUp);
    // SetData itself has to recognise the hand as a part that scales; the test passes nothing that
    // asks for it. W then changes the size.
    ASSERT_TRUE(panel().isScaleParts);
    // W below the centre shrinks and above it enlarges. Both holds are long enough to run into the
    // limits, and exact equality works because the result is set to the limit, not merely brought
    // near it.
    hold(0.5f, 0.5f, 0.5f, 0.0f, 3.0);
    EXPECT_EQ(hand->localScale(), Vec3(0.7f));
    hold(0.5f, 0.5f, 0.5f, 1.0f, 8.0);
    EXPECT_EQ(hand->localScale(), Vec3(2.5f));
    // A part scaled unevenly elsewhere is brought into the range on every axis.
    hand->setLocalScale({1.0f, 0.72f, 3.0f});
    // A single frame of slight W movement is enough: x, y and z are each checked against 0.7 and
    // 2.5, not just their average.
    hold(0.5f, 0.5f, 0.5f, 0.4f, 0.1);
    const Vec3 s = hand->localScale();
    EXPECT_GE(glm::min(s.x, glm::min(s.y, s.z)), 0.7f);
    EXPECT_LE(glm::max(s.x, glm::max(s.y, s.z)), 2.5f);
}

TEST_F(PanelTest, RigJointWTurnsTheJawAboutForward) {
    auto& horse = makeRig<gestoHorseController>({"horse_Head", "horse_Jaw"}, 7);
    horse.node().setActive(true);
    // makeRig returns an inactive rig. It is switched on and given a frame before its joints are
    // looked up by name.
    harness.frame();
    Ref<Node> head = horse.GetJointAtName("horse_Head");
    Ref<Node> jaw = horse.GetMouseJoint();
    ASSERT_TRUE(head && jaw);
    panel().SetDataHorseJoint(7, "horse_Head", head, {}, horse.nodeRef());
    // The call above passes an empty sub joint, so the panel has to find the jaw by itself. W
    // could not turn it otherwise.
    EXPECT_EQ(panel().targetSubJoint, jaw);
    hold(0.5f, 0.5f, 0.5f, 0.3f, 1.0);
    EXPECT_TRUE(turnedAbout(jaw->localRotation(), kForward, 16.25f));
}

TEST_F(PanelTest, StirrupSlidesScalesOrTurnsByItsMode) {
    auto& horse = makeRig<gestoHorseController>({"horse_stirrup_left"}, 3);
    horse.node().setActive(true);
    harness.frame();
    Ref<Node> stirrup = horse.GetJointAtName("horse_stirrup_left");
    ASSERT_TRUE(stirrup);
    // The mode is set before the target is handed over, so the panel opens in it; later changes go
    // through SetSwitchMode. Mode 0 slides, 1 scales and 2 turns.
    panel().modeTypeHorseStirrup = 0;
    panel().SetDataHorseJoint(3, "horse_stirrup_left", stirrup, {}, horse.nodeRef());
    EXPECT_TRUE(panel().isHorseStirrupMode);
    hold(0.5f, 0.0f, 0.5f, 0.5f, 1.0);  // -right at gain 2: 5 units per second
    EXPECT_NEAR(stirrup->worldPosition().x, -5.0f, 1e-3f);
    release();
    panel().SetSwitchMode(1);
    // Z below the centre shrinks the stirrup evenly, and ten seconds are enough to stop at the
    // lower limit of 0.2.
    hold(0.5f, 0.5f, 0.0f, 0.5f, 10.0);
    EXPECT_EQ(stirrup->localScale(), Vec3(0.2f));
    release();
    panel().SetSwitchMode(3);
    const Vec3 p = stirrup->worldPosition();
    // All three of X, Y and Z are fully deflected, so a slide left over from mode 0 would show as
    // a change of position.
    hold(0.0f, 0.0f, 0.0f, 0.5f, 1.0);
    EXPECT_EQ(stirrup->worldPosition(), p) << "a stirrup mode above 2 does nothing";
}

TEST_F(PanelTest, CarDoorSlidesItsPartAndWheelTurnsIt) {
    Ref<Node> root = Node::create("car");
    // The root stays inactive until the controller's fields, the joints and their sub joint links
    // are complete, because the controller must find them in place when it comes to life.
    root->setActive(false);
    auto& car = root->attach<GestoVehicleController>();
    car.bHas4WheelsVehicle = true;
    car.uniqueID = 4;
    Ref<Node> door = Node::create("Door_Front_Left", root);
    Ref<Node> slide = Node::create("DoorSlide", door);
    Ref<Node> wheel = Node::create("Wheel_Rear_Left", root);
    Ref<Node> hub = Node::create("Hub", wheel);
    // The link decides what moves: the door hands its X motion to the slide node, and the wheel
    // hands its turn to the hub.
    door->attach<GestoJointInfomation>().subJoint = slide;
    wheel->attach<GestoJointInfomation>().subJoint = hub;
    car.myJointRotList = {door, wheel};
    root->setActive(true);
    harness.frame();

    panel().SetDataVehicleJoint(4, "Door_Front_Left", door, root);
    EXPECT_EQ(panel()._vehicleJointType, GestoJointSliderController::VehicleJointType::eWithSubJointMover);
    // X at 0 runs at 77.13 per second, and a fiftieth of that over one second slides the part to z
    // = -1.54.
    hold(0.0f, 0.5f, 0.5f, 0.5f, 1.0);
    EXPECT_NEAR(slide->localPosition().z, -77.13f * 0.02f, 1e-3f) << "50 times slower than a wheel turns";
    hold(0.5f, 0.3f, 0.5f, 0.5f, 1.0);
    EXPECT_TRUE(turnedAbout(door->localRotation(), kUp, 16.25f));
    release();

    panel().SetDataVehicleJoint(4, "Wheel_Rear_Left", wheel, root);
    EXPECT_TRUE(panel().sliderXAxis->enabled());
    EXPECT_FALSE(panel().sliderYAxis->enabled()) << "a rear wheel only turns with X";
    EXPECT_FALSE(panel().sliderZAxis->enabled());
    // Z is pushed to its end although its slider is disabled, to show that it has no say. X turns
    // the hub by 16.25 degrees, and the wheel node above it keeps its own rotation.
    hold(0.3f, 0.5f, 0.0f, 0.5f, 1.0);
    EXPECT_TRUE(turnedAbout(hub->localRotation(), kRight, 16.25f));
    EXPECT_TRUE(sameRotation(wheel->localRotation(), identityQuat())) << "Z has no effect on car joints";
}

TEST_F(PanelTest, BicycleSeatForkAndLevers) {
    Ref<Node> root = Node::create("bike");
    root->setActive(false);
    auto& bike = root->attach<GestoVehicleController>();
    bike.uniqueID = 9;
    bike.BreakAxis = 1;
    Ref<Node> seat = Node::create("Seat", root);
    Ref<Node> bar = Node::create("HandleBar", root);
    // The fork and both brake levers are children of the bar, so their local transforms are
    // checked separately from the bar's own.
    Ref<Node> fork = Node::create("Fork", bar);
    Ref<Node> left = Node::create("LeftBreak", bar);
    Ref<Node> right = Node::create("RightBreak", bar);
    bike.myJointRotList = {seat, bar, fork, left, right};
    root->setActive(true);
    harness.frame();

    panel().SetDataVehicleJoint(9, "Seat", seat, root);
    hold(0.5f, 0.0f, 0.5f, 0.5f, 1.0);  // along -forward at gain 0.5
    // Full deflection at gain 0.5 gives 0.25 ^ 1.7 * 5, about 0.47 units in the second.
    EXPECT_NEAR(seat->localPosition().z, -std::pow(0.25f, 1.7f) * 5.0f, 1e-3f);
    release();

    panel().SetDataVehicleJoint(9, "HandleBar", bar, root);
    EXPECT_TRUE(panel().isForkHandle);
    // X and Y are deflected as well, yet the bar must stay at identity: while W is off centre the
    // fork's slide takes precedence over turning.
    hold(0.3f, 0.3f, 0.5f, 0.0f, 1.0);  // W slides the fork and nothing else turns
    EXPECT_NEAR(fork->localPosition().z, -std::pow(0.25f, 1.7f) * 5.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(bar->localRotation(), identityQuat()));
    // With W back at rest the same X and Y values take effect, one turning the bar about forward
    // and the other the left lever about right.
    hold(0.3f, 0.3f, 0.5f, 0.5f, 1.0);
    EXPECT_TRUE(turnedAbout(bar->localRotation(), kForward, 16.25f));
    EXPECT_TRUE(turnedAbout(left->localRotation(), kRight, 16.25f));
}

TEST_F(PanelTest, WholeObjectMovesAlongItsOwnAxesAndTurnsYFirst) {
    gestoModelController& figure = addFigure();
    Node& root = figure.node();
    // A quarter turn separates the object's own right from the world's x axis, so a move along the
    // world axis would miss the expected point.
    root.setLocalEuler({0, 90, 0});
    root.setLocalPosition(Vec3(0.0f));
    panel().modeTypeModelControl = 0;
    panel().SetDataForModel(figure, "");
    const Vec3 right = root.right();
    hold(0.0f, 0.5f, 0.5f, 0.5f, 1.0);  // gain 2 at full deflection: 5 per second to the right
    EXPECT_NEAR(glm::distance(root.localPosition(), right * 5.0f), 0.0f, 1e-3f);
    release();

    root.setLocalRotation(identityQuat());
    panel().SetSwitchMode(2);
    // One frame only. Over several frames the Y and X turns would interleave, and the result would
    // no longer be a single product of two rotations. Each turn is 2.8 ^ 1.7 * 5 * 0.1, about 2.9
    // degrees.
    hold(0.3f, 0.3f, 0.5f, 0.5f, 0.1);
    const float r = std::pow(0.2f * 14.0f, 1.7f) * 5.0f * 0.1f;
    const Quat want = angleAxis(r, kUp) * angleAxis(r, kRight);
    EXPECT_GT(std::abs(dot(root.localRotation(), want)), 0.99999f);
}

TEST_F(PanelTest, ObjectScaleStaysBetweenLimitsAndBecomesUniform) {
    gestoModelController& figure = addFigure();
    Node& root = figure.node();
    panel().modeTypeModelControl = 1;
    panel().SetDataForModel(figure, "");
    root.setLocalScale({1.0f, 2.0f, 1.0f});
    // One frame of slight shrinking is enough to replace the uneven 1, 2, 1 with a single size for
    // every axis.
    hold(0.5f, 0.5f, 0.45f, 0.5f, 0.1);
    EXPECT_FLOAT_EQ(root.localScale().y, root.localScale().x);
    hold(0.5f, 0.5f, 0.0f, 0.5f, 4.0);
    EXPECT_EQ(root.localScale(), Vec3(0.2f));
    hold(0.5f, 0.5f, 1.0f, 0.5f, 8.0);
    EXPECT_EQ(root.localScale(), Vec3(3.0f));
}

TEST_F(PanelTest, StepSnapMovesHalfUnitsWithAPause) {
    gestoModelController& figure = addFigure();
    Node& root = figure.node();
    root.setLocalPosition(Vec3(0.0f));
    root.setLocalRotation(identityQuat());
    panel().modeTypeModelControl = 0;
    panel().SetDataForModel(figure, "");
    panel().OnClickStepSnapMove();
    ASSERT_TRUE(panel().isStepSnapMove);
    // 5 per second into the accumulator: a step on the frame it reaches 0.5, then a 0.1 s pause.
    hold(0.0f, 0.5f, 0.5f, 0.5f, 0.1);
    EXPECT_FLOAT_EQ(root.localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(panel().stepSnapDelay, 0.1f);
    hold(0.0f, 0.5f, 0.5f, 0.5f, 0.1);
    EXPECT_FLOAT_EQ(root.localPosition().x, 0.5f) << "paused";
    hold(0.0f, 0.5f, 0.5f, 0.5f, 0.1);
    EXPECT_FLOAT_EQ(root.localPosition().x, 1.0f);
    // Letting go must clear both the accumulator and the pause, or a leftover part of a step would
    // shorten the next drag's first step.
    release();
    EXPECT_EQ(panel().stepSnapValue, 0.0f);
    EXPECT_EQ(panel().stepSnapDelay, 0.0f);

    panel().SetSwitchMode(2);
    // Turning has its own snap switch, apart from the one used for moving above.
    panel().OnClickStepSnap();
    hold(0.5f, 1.0f, 0.5f, 0.5f, 0.1);  // 136.59 per second: 15 degrees after two frames
    EXPECT_TRUE(sameRotation(root.localRotation(), identityQuat()));
    // The first frame collects about 13.7 degrees, short of a step. The second brings it to about
    // 27.3, which passes 15 and gives one step only, negative because Y is above the centre.
    hold(0.5f, 1.0f, 0.5f, 0.5f, 0.1);
    EXPECT_TRUE(turnedAbout(root.localRotation(), kUp, -15.0f));
}

TEST_F(PanelTest, PropMovesOnWorldAxesAndNeverScalesThroughZero) {
    Ref<Node> prop = Node::create("prop");
    auto& p = prop->attach<gestoPropController>();
    p.uniqueID = 11;
    panel().modeTypePropControl = 0;
    panel().SetDataForGlobalProps(11, prop);
    hold(0.5f, 0.5f, 0.0f, 0.5f, 1.0);  // Z below rest: +z in world space
    EXPECT_NEAR(prop->worldPosition().z, 5.0f, 1e-3f);
    release();
    panel().SetSwitchMode(1);
    EXPECT_TRUE(panel().sliderWAxis->node().ownActive()) << "a free prop scales per axis";
    // W alone is held at its end for ten seconds. The x size stops at 0.05, so it can neither
    // reach zero nor turn negative and mirror the prop.
    hold(0.5f, 0.5f, 0.5f, 0.0f, 10.0);
    EXPECT_FLOAT_EQ(prop->localScale().x, 0.05f);
    EXPECT_FLOAT_EQ(prop->localScale().y, 1.0f) << "W changes the x size only";
}

TEST_F(PanelTest, LightTurnsAndDimsWithinItsRange) {
    Ref<Node> key = manager->lightDirection;
    Ref<Node> back = manager->lightBack;
    panel().SetDataForLight(key, back, {45, 177, 0}, {30, 1, 1});
    Light* light = key->component<Light>();
    ASSERT_NE(light, nullptr);
    // Starting at 0.5 leaves room both ways: Z at 0 runs down to the floor of 0 and Z at 1 up to
    // the ceiling of 1.2.
    light->setIntensity(0.5f);
    hold(0.5f, 0.5f, 0.0f, 0.5f, 1.0);
    EXPECT_FLOAT_EQ(light->intensity(), 0.0f);
    EXPECT_FALSE(panel().isChangeValue) << "intensity alone is no change";
    hold(0.5f, 0.5f, 1.0f, 0.5f, 2.0);
    EXPECT_FLOAT_EQ(light->intensity(), 1.2f);
    const Quat before = key->localRotation();
    hold(0.3f, 0.5f, 0.5f, 0.5f, 1.0);
    // The light does not start at identity, so the earlier rotation is divided out first; what
    // remains is the turn about the light's own right axis. The gizmo must show the same rotation.
    EXPECT_TRUE(turnedAbout(inverse(before) * key->localRotation(), kRight, 16.25f));
    EXPECT_TRUE(sameRotation(panel().lightGizmo->localRotation(), key->localRotation()));
}

TEST_F(PanelTest, CameraPassesMovesPerSecondAndPansPerFrame) {
    panel().SetDataForCamera("camera", render::mainCamera()->nodeRef(), {0, 180, 0});
    hold(0.0f, 0.5f, 0.5f, 0.5f, 0.1);
    ASSERT_EQ(rec.cameraMoves.size(), 1u);
    // Gain 3 at full deflection gives 1.5 ^ 1.7 * 5 = 9.96 per second, so a move of one 0.1 s
    // frame passes 0.996.
    EXPECT_NEAR(rec.cameraMoves[0].x, std::pow(0.5f * 3.0f, 1.7f) * 5.0f * 0.1f, 1e-4f);
    panel().SetSwitchMode(1);
    // Moves and pans land in the same list, so the first entry is cleared before the pan is
    // counted.
    rec.cameraMoves.clear();
    hold(0.0f, 0.5f, 0.5f, 0.5f, 0.1);
    ASSERT_EQ(rec.cameraMoves.size(), 1u);
    // The pan value is the whole 9.96, not multiplied by the frame time, so it must not be scaled
    // again on the panel's side.
    EXPECT_NEAR(rec.cameraMoves[0].x, std::pow(0.5f * 3.0f, 1.7f) * 5.0f, 1e-3f);
}
