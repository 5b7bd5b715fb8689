// Reset, mirror and lock per kind with their undo steps; the axis guides and the centre marker.
#include "panel_fixture.h"

using namespace plat;

namespace {

// Takes the whole name, since parts such as "LeftArm" also occur in twist joints. Empty references
// are skipped. The pointer does not own the node and is null when nothing matches.
Node* jointNamed(const std::vector<Ref<Node>>& list, const std::string& exact) {
    for (const Ref<Node>& j : list) {
        if (j && j->name() == exact) return j.get();
    }
    return nullptr;
}

// Counts one kind of step, so other kinds in the same list do not disturb the check.
int count(const std::vector<RecordedCall>& calls, const std::string& name) {
    int n = 0;
    for (const RecordedCall& c : calls) n += c.name == name ? 1 : 0;
    return n;
}

}  // namespace

// A click on the button causes both a handler call and a touch release, and their order may vary.
// Either order must leave a single undo step for the reset.
TEST_F(PanelTest, JointResetIsOneStepWhicheverRunsFirst) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "Rot_LeftForeArm");
    ASSERT_NE(arm, nullptr);
    arm->setLocalEuler({0, 0, 0});
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
    // The first four numbers are the X, Y, Z and W slider positions, with 0.5 as the middle where
    // an axis is not driven. Here X alone is pulled.
    hold(0.3f, 0.5f, 0.5f, 0.5f, 0.5);
    release();
    ASSERT_EQ(rec.calls.size(), 1u);

    // The handler first, then the release of the click on the button.
    panel().OnClickResetJoint();
    EXPECT_TRUE(sameRotation(arm->localRotation(), identityQuat()));
    release();
    // One step from the pull and one from the reset; the release after the handler added none.
    EXPECT_EQ(count(rec.calls, "rotateJoint"), 2);

    // The release first, then the handler.
    hold(0.5f, 0.3f, 0.5f, 0.5f, 0.5);
    release();
    // Taken after the second pull was recorded, so the difference below belongs to the reset
    // alone.
    const std::size_t before = rec.calls.size();
    panel().UpdateTouchUP();
    panel().OnClickResetJoint();
    EXPECT_EQ(rec.calls.size(), before + 1);
    // A further release finds nothing left to record.
    release();
    EXPECT_EQ(rec.calls.size(), before + 1);
}

TEST_F(PanelTest, TheRKeyResetsTheShownJointAndCtrlRAsksToResetTheFigure) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "Rot_LeftForeArm");
    ASSERT_NE(arm, nullptr);
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
    // No click opened the panel here, so the selection and the active panel are set by hand.
    manager->curSelectedModel = refOf(figure);
    panel().node().setActive(true);
    arm->setLocalEuler({0, 0, 30});
    harness.pressKey(input::Key::R);
    harness.frame();
    EXPECT_TRUE(sameRotation(arm->localRotation(), identityQuat()));
    EXPECT_EQ(count(rec.calls, "rotateJoint"), 1);

    // Control stays down through the frame that sees R and is let go in a frame of its own.
    harness.keyDown(input::Key::LeftControl);
    harness.pressKey(input::Key::R);
    harness.frame();
    harness.keyUp(input::Key::LeftControl);
    harness.frame();
    const gestoPopupController* popup = manager->popupManager.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->node().activeInTree()) << "the whole figure's reset asks first";
}

TEST_F(PanelTest, ResetOfAHandAlsoResetsTheHandPoseAndUnlocks) {
    gestoModelController& figure = addFigure();
    Node* hand = jointNamed(figure.myJointsList, "Rot_RightHand");
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), {}, {}, 0.0f, {}, kUp);
    // The reference is held through the whole test, so each check reads the same sprite after the
    // panel has changed it.
    const ui::Sprite& fill = *panel().lockFill->fillSprite.get();
    EXPECT_FALSE(fill.enabled());
    panel().OnClickLockJoint();
    ASSERT_TRUE(panel().isLockJoint);
    EXPECT_TRUE(fill.enabled()) << "the lock button shows the lock";
    // Showing the joint again must take the lock from the figure instead of starting unlocked.
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), {}, {}, 0.0f, {}, kUp);
    EXPECT_TRUE(fill.enabled()) << "and shows it again for the locked joint";
    // Gives the reset a scale to put back, besides the rotation.
    hand->setLocalScale(Vec3(1.4f));
    panel().OnClickResetJoint();
    EXPECT_EQ(hand->localScale(), Vec3(1.0f));
    EXPECT_FALSE(panel().isLockJoint);
    EXPECT_FALSE(fill.enabled());
    // The lock is gone from the figure too, not just from the panel's own flag.
    EXPECT_FALSE(figure.isJointLock(figure.GetJointArry(hand)));
    ASSERT_EQ(rec.calls.size(), 1u);
    // Rotation and scale of the hand go back in one combined step, not two.
    EXPECT_EQ(rec.calls[0].name, "rotateAndScaleJoint");
    ASSERT_EQ(rec.commands.size(), 1u);
    // The hand pose travels as a command, apart from the recorded step.
    EXPECT_EQ(rec.commands[0], "handPose 1 0");
}

TEST_F(PanelTest, LockAndResetIgnoreAMissingFigureOrJoint) {
    Ref<Node> loose = Node::create("Rot_LeftArm");
    loose->setLocalEuler({10, 0, 0});
    // No figure has the id 999, so the joint's index cannot be found and stays -1. Locking needs
    // that index and does nothing.
    panel().SetData(999, "LeftArm", loose, {}, {}, 0.0f, {}, kUp);
    EXPECT_EQ(panel().curSelectedJointArry, -1);
    panel().OnClickLockJoint();
    EXPECT_FALSE(panel().isLockJoint);
    panel().OnClickResetJoint();
    // The reset still works, because turning the node back needs no figure.
    EXPECT_TRUE(sameRotation(loose->localRotation(), identityQuat()));
}

// The same button is used for each kind in turn. The recorded steps are not cleared in between, so
// the indices 0, 1 and 2 follow the order of the parts.
TEST_F(PanelTest, ResetPerKindRecordsItsOwnStep) {
    // A free prop in move mode goes to the origin with one move step.
    Ref<Node> prop = Node::create("prop");
    prop->attach<gestoPropController>();
    prop->setLocalPosition({1, 2, 3});
    panel().modeTypePropControl = 0;
    panel().SetDataForGlobalProps(30, prop);
    panel().OnClickResetJoint();
    EXPECT_EQ(prop->localPosition(), Vec3(0.0f));
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].name, "moveProp");
    EXPECT_EQ(rec.calls[0].before, Vec3(1, 2, 3));
    // As with joints, the release that follows the click must not record the reset again.
    release();
    EXPECT_EQ(rec.calls.size(), 1u);

    // A dinosaur in rotate mode.
    auto& dino = makeRig<GestoDinoController>({"Dino_Neck"}, 40);
    dino.node().setActive(true);
    harness.frame();
    dino.node().setLocalEuler({0, 30, 0});
    rec.objectRoot = dino.nodeRef();
    panel().modeTypeDinoControl = 2;
    panel().SetDataForDino(dino);
    panel().OnClickResetJoint();
    EXPECT_TRUE(sameRotation(dino.node().localRotation(), identityQuat()));
    ASSERT_EQ(rec.calls.size(), 2u);
    // The step carries this name although only the rotation was changed.
    EXPECT_EQ(rec.calls[1].name, "moveDino");

    // The light: intensity 0.7 and its default angles, one direction step.
    Ref<Node> key = manager->lightDirection;
    key->setLocalEuler({10, 20, 0});
    // The angles {45, 177, 0} given here are the ones the reset returns to and records as the
    // step's after value.
    panel().SetDataForLight(key, manager->lightBack, {45, 177, 0}, {30, 1, 1});
    key->component<Light>()->setIntensity(0.2f);
    panel().OnClickResetJoint();
    // The intensity changes from 0.2 back to 0.7 without a step of its own; the count goes up by
    // one for the direction.
    EXPECT_FLOAT_EQ(key->component<Light>()->intensity(), 0.7f);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[2].name, "changeLight");
    EXPECT_EQ(rec.calls[2].after, Vec3(45, 177, 0));
    release();
    EXPECT_EQ(rec.calls.size(), 3u);

    // The camera cycles its view types.
    panel().SetDataForCamera("camera", render::mainCamera()->nodeRef(), {0, 180, 0});
    // Four clicks on three view types show the wrap: 0, 1, 2 and then 0 again.
    for (int i = 0; i < 4; ++i) panel().OnClickResetJoint();
    EXPECT_EQ(rec.commands, (std::vector<std::string>{"resetCamera 0", "resetCamera 1", "resetCamera 2", "resetCamera 0"}));
}

// The partner is given to the panel by SetData, and having one is what this test expects to show
// the mirror button.
TEST_F(PanelTest, MirrorCopiesTheJointOntoItsPartner) {
    gestoModelController& figure = addFigure();
    Node* left = jointNamed(figure.myJointsList, "Rot_LeftForeArm");
    Node* right = jointNamed(figure.myJointsList, "Rot_RightForeArm");
    ASSERT_TRUE(left && right);
    left->setLocalEuler({10, 20, 30});
    panel().SetData(figure.uniqueID, left->name(), refOf(left), {}, refOf(right), 0.0f, {}, kUp);
    EXPECT_TRUE(panel().buttonMirrorJoint->node().ownActive());
    const Quat prev = right->localRotation();
    panel().OnClickMirrorJoint();
    const Quat q = left->localRotation();
    // Negating x and w gives the same rotation as negating y and z, because a quaternion and its
    // negative turn alike. So the turn about X keeps its sense, while those about Y and Z are
    // reversed.
    EXPECT_TRUE(sameRotation(right->localRotation(), quatXYZW(-q.x, q.y, q.z, -q.w)));
    ASSERT_EQ(rec.calls.size(), 1u);
    // The step belongs to the joint that was changed, the right one, and keeps its rotation from
    // before the click for the undo.
    EXPECT_EQ(rec.calls[0].joint.get(), right);
    EXPECT_TRUE(sameRotation(rec.calls[0].prev, prev));

    // A locked partner is left alone.
    figure.SetJointLock(figure.GetJointArry(right), true);
    left->setLocalEuler({40, 0, 0});
    panel().OnClickMirrorJoint();
    EXPECT_EQ(rec.calls.size(), 1u);
}

TEST_F(PanelTest, MirrorRespectsALockedTwistJoint) {
    gestoModelController& figure = addFigure();
    Node* left = jointNamed(figure.myJointsList, "Rot_LeftArm");
    Node* right = jointNamed(figure.myJointsList, "Rot_RightArm");
    Node* leftTwist = nullptr;
    Node* rightTwist = nullptr;
    int rightTwistIndex = -1;
    // The twist joints are found by part of their name. The right one's index is kept as well,
    // because SetSubJointLock takes an index and not a node.
    for (std::size_t i = 0; i < figure.mySubJointList.size(); ++i) {
        Node* n = figure.mySubJointList[i].get();
        if (n->name().find("LeftArmTwist") != std::string::npos) leftTwist = n;
        if (n->name().find("RightArmTwist") != std::string::npos) {
            rightTwist = n;
            rightTwistIndex = static_cast<int>(i);
        }
    }
    ASSERT_TRUE(left && right && leftTwist && rightTwist);
    figure.SetSubJointLock(rightTwistIndex, true);
    left->setLocalEuler({0, 20, 0});
    // A turn of 35 degrees on the left twist would show on the right one if the lock were ignored.
    leftTwist->setLocalEuler({0, 35, 0});
    const Quat twistBefore = rightTwist->localRotation();
    // The order is joint, its twist, the partner, and after the number the partner's twist.
    panel().SetData(figure.uniqueID, left->name(), refOf(left), refOf(leftTwist), refOf(right), 0.0f, refOf(rightTwist), kUp);
    panel().OnClickMirrorJoint();
    EXPECT_TRUE(sameRotation(rightTwist->localRotation(), twistBefore));
    // The lock holds back the twist alone: the arm itself still takes the mirrored 20 degrees.
    EXPECT_FALSE(sameRotation(right->localRotation(), identityQuat()));
}

TEST_F(PanelTest, RigMirrorAndFigureMirror) {
    auto& dino = makeRig<GestoDinoController>({"Dino_L_Arm", "Dino_R_Arm"}, 50);
    dino.node().setActive(true);
    harness.frame();
    Ref<Node> l = dino.GetJointAtName("Dino_L_Arm");
    Ref<Node> r = dino.GetJointAtName("Dino_R_Arm");
    l->setLocalEuler({10, 20, 30});
    panel().SetDataDinoJoint(50, "Dino_L_Arm", l, r, dino.nodeRef());
    panel().OnClickMirrorJoint();
    // A rig joint mirrors by another rule than a figure joint: the X and Y angles change sign and
    // Z stays, so {10, 20, 30} becomes {-10, -20, 30}.
    EXPECT_TRUE(sameRotation(r->localRotation(), fromEuler({-10, -20, 30})));
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].name, "dinoJointMirror");
    EXPECT_EQ(rec.calls[0].id, 50);

    gestoModelController& figure = addFigure();
    panel().SetDataForModel(figure, "");
    panel().OnClickMirrorJoint();
    // With the whole figure shown, the same button sends a command with the figure's id instead of
    // turning a single joint.
    EXPECT_EQ(rec.commands.back(), "mirrorModel " + std::to_string(figure.uniqueID));
}

// The panel's hand and figure commands reach the manager's operations, each one undo step.
TEST_F(PanelTest, InTheProgramAHandsMirrorAndResetButtonsMoveTheHandPoses) {
    panel().recorders = sceneRecorders;
    panel().commands = sceneCommands;
    gestoModelController& figure = addFigure();
    // The hands start with different poses, 2 on the left and 0 on the right, so the copy can be
    // seen.
    figure.SetHandPresetLeft(2);
    ASSERT_EQ(figure.curRightHandPose, 0);
    const Vec3 wrist = figure.GetJointAtName("Rot_LeftHand")->worldPosition();
    const Vec3 knuckle = figure.myFingerList[3]->worldPosition();
    // Halfway between wrist and knuckle lies on the palm; turned into a pixel, it is a spot where
    // a click should pick the hand.
    const Vec3 palm = render::mainCamera()->worldToPixel((wrist + knuckle) * 0.5f);
    harness.click({palm.x, palm.y});
    ASSERT_EQ(panel().targetJoint->name(), "Rot_LeftHand");
    ASSERT_TRUE(panel().buttonMirrorJoint->node().activeInTree());

    harness.click(screenPixel(*panel().buttonMirrorJoint.get()));
    EXPECT_EQ(figure.curRightHandPose, 2) << "the left hand's pose goes to the right hand";
    ASSERT_FALSE(manager->myWorkHitoryList.empty());
    // The step names the hand that changed, so mirroring from the left gives setRightHand.
    EXPECT_EQ(manager->myWorkHitoryList.back().workType, HistoryType::setRightHand);

    harness.click(screenPixel(*panel().buttonResetJoint.get()));
    EXPECT_EQ(figure.curLeftHandPose, 0) << "a hand's reset puts back hand pose 0";
    EXPECT_EQ(manager->myWorkHitoryList.back().workType, HistoryType::setLeftHand);
    // Takes back the newest step, the reset, and so brings pose 2 back to the left hand.
    manager->UndoWork();
    EXPECT_EQ(figure.curLeftHandPose, 2);
}

TEST_F(PanelTest, InTheProgramTheWholeFiguresMirrorIsTheManagersMirrorStep) {
    panel().commands = sceneCommands;
    gestoModelController& figure = addFigure();
    Node* left = jointNamed(figure.myJointsList, "Rot_LeftArm");
    Node* right = jointNamed(figure.myJointsList, "Rot_RightArm");
    // Gives the arms different poses; between matching arms the mirror would leave nothing to see.
    left->setLocalEuler({0, 0, 40});
    const Quat rightBefore = right->localRotation();
    manager->SetSelectModel(figure.uniqueID, false, true);  // the whole figure, as the object list selects it
    // Tells that the whole figure is shown, so the mirror click below is not meant for one joint.
    ASSERT_TRUE(panel().isModelMover);
    panel().OnClickMirrorJoint();
    EXPECT_FALSE(sameRotation(right->localRotation(), rightBefore)) << "the right arm takes the left arm's pose";
    // One step covers the whole figure, however many joints it turned.
    ASSERT_EQ(manager->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(manager->myWorkHitoryList[0].workType, HistoryType::mirrorPose);
}

TEST_F(PanelTest, StepSnapTogglesAndFootSwitch) {
    panel().OnClickStepSnapMove();
    EXPECT_TRUE(panel().isStepSnapMove);
    panel().OnClickStepSnapMove();
    EXPECT_FALSE(panel().isStepSnapMove);

    gestoModelController& figure = addFigure();
    Node* foot = jointNamed(figure.myJointsList, "Rot_LeftFoot");
    panel().SetData(figure.uniqueID, foot->name(), refOf(foot), {}, {}, 0.0f, {}, kRight);
    // 1 switches the foot from turning to scaling, where W is the slider in use and X is turned
    // off; 0 switches back.
    panel().OnClickSwitchButton(1);
    EXPECT_TRUE(panel().isScaleParts);
    EXPECT_EQ(panel().labelWName.index, 172);
    EXPECT_FALSE(panel().sliderXAxis->enabled());
    EXPECT_TRUE(panel().sliderWAxis->enabled());
    // W pulled to its upper end makes the foot larger than its starting scale of 1.
    hold(0.5f, 0.5f, 0.5f, 1.0f, 1.0);
    EXPECT_GT(foot->localScale().x, 1.0f);
    panel().OnClickSwitchButton(0);
    EXPECT_FALSE(panel().isScaleParts);
    EXPECT_EQ(panel().labelWName.index, 46);
}

TEST_F(PanelTest, AxisGuideFollowsTheDrivenAxis) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "Rot_LeftArm");
    Node* twist = nullptr;
    for (const Ref<Node>& n : figure.mySubJointList) {
        if (n->name().find("LeftArmTwist") != std::string::npos) twist = n.get();
    }
    // With a twist joint given, the W slider drives that twist, and its guide is SubAxisGuide.
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), refOf(twist), {}, 0.0f, {}, kRight);
    Node& guide = *panel().AxisGuide.get();
    Node& sub = *panel().SubAxisGuide.get();
    // The guide hangs under the arm, so the local rotations in the table are relative to the arm.
    EXPECT_EQ(guide.parent(), arm);
    EXPECT_FALSE(guide.ownActive()) << "set-ups leave the guides hidden";
    // Each row holds four slider positions and the guides expected from them. The first row pulls
    // X and Z together and expects X's {0, 0, 90}, not the {90, 0, 0} of Z alone, so X goes first.
    // The last row, with all sliders in the middle, hides both guides.
    const struct {
        float x, y, z, w;
        bool guideShown;
        Vec3 euler;
        bool subShown;
    } cases[] = {
        {0.3f, 0.5f, 0.3f, 0.5f, true, {0, 0, 90}, false}, {0.5f, 0.5f, 0.3f, 0.5f, true, {90, 0, 0}, false},
        {0.5f, 0.2f, 0.5f, 0.5f, true, {0, 0, 0}, false},  {0.5f, 0.5f, 0.5f, 0.2f, false, {}, true},
        {0.5f, 0.5f, 0.5f, 0.5f, false, {}, false},
    };
    for (const auto& c : cases) {
        hold(c.x, c.y, c.z, c.w, 0.1);
        EXPECT_EQ(guide.ownActive(), c.guideShown);
        // A hidden guide's rotation is left unchecked, since nobody sees it.
        if (c.guideShown) { EXPECT_TRUE(sameRotation(guide.localRotation(), fromEuler(c.euler))); }
        EXPECT_EQ(sub.ownActive(), c.subShown);
    }
    EXPECT_TRUE(sameRotation(sub.localRotation(), fromEuler({0, 0, 90}))) << "the twist turns about right";

    // A scalable part pulled by W shows no guide; a locked joint leaves the guides as they were.
    Node* hand = jointNamed(figure.myJointsList, "Rot_LeftHand");
    // No twist is given for the hand, and W scales it, so there is no axis to show.
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), {}, {}, 0.0f, {}, kUp);
    hold(0.5f, 0.5f, 0.5f, 0.2f, 0.1);
    EXPECT_FALSE(guide.ownActive());
    EXPECT_FALSE(sub.ownActive());
    // Pulling X shows the guide before the lock is set. With all sliders in the middle an unlocked
    // joint would hide it again, so a guide still shown means the locked joint was skipped.
    hold(0.2f, 0.5f, 0.5f, 0.5f, 0.1);
    panel().OnClickLockJoint();
    hold(0.5f, 0.5f, 0.5f, 0.5f, 0.1);
    EXPECT_TRUE(guide.ownActive());
}

TEST_F(PanelTest, CentreMarkerShowsTheGuideOfItsFocus) {
    GizmoController& g = *panel().GizmoCenter->component<GizmoController>();
    using GT = GizmoController::GizmoType;
    // Reads the node's own flag and not its ancestors', so the marker need not be visible itself.
    const auto active = [](const Ref<Node>& n) { return n->ownActive(); };
    g.SetGizmo(GT::eRotate, kUp);
    EXPECT_TRUE(active(g.gizmoRotation) && active(g.GuideRotateY));
    EXPECT_FALSE(active(g.GuideRotateX) || active(g.GuideRotateZ) || active(g.gizmoNormal) || active(g.gizmoTranslate));
    // Changing the type must also hide the rotate group left on by the call before. In this group
    // kForward goes with GuideTranslateX.
    g.SetGizmo(GT::eTranslate, kForward);
    EXPECT_TRUE(active(g.gizmoTranslate) && active(g.GuideTranslateX));
    EXPECT_FALSE(active(g.gizmoRotation) || active(g.GuideTranslateY));
    // A zero axis shows the group without any of its three guides.
    g.SetGizmo(GT::eRotate, Vec3(0.0f));
    EXPECT_TRUE(active(g.gizmoRotation));
    EXPECT_FALSE(active(g.GuideRotateX) || active(g.GuideRotateY) || active(g.GuideRotateZ));
    g.SetGizmo(GT::eNone, kUp);
    // With no type chosen the new focus is remembered, but nothing is shown for it.
    g.RefreshFocus(kRight);
    EXPECT_FALSE(active(g.gizmoNormal) || active(g.gizmoRotation) || active(g.gizmoTranslate));
    EXPECT_EQ(g._curFocusGuide, kRight);
    // Puts a known group on first, so that the unknown type below has something it could wrongly
    // hide.
    g.SetGizmo(GT::eNormal, Vec3(0.0f));
    g.SetGizmo(static_cast<GT>(7), kUp);
    EXPECT_TRUE(active(g.gizmoNormal)) << "an unknown type changes nothing shown";
    // The unknown value is still stored, although the shown group stays.
    EXPECT_EQ(g._curGizmoType, static_cast<GT>(7));
}

TEST_F(PanelTest, EyeGridRedrawsOnTabsAndRecordsRealChanges) {
    // The two eyes start with different directions, so a tab that wrote to the wrong eye would be
    // noticed.
    rec.eyeDir[0] = 2;
    rec.eyeDir[1] = 6;
    // With the toggle off, a choice goes to the eye of the open tab only.
    panel().isSameEyeControl = false;
    panel().EyeControlSelectTap(1);
    // Tab 1 takes over the direction that eye 1 already has.
    EXPECT_EQ(panel().currentEyeDirection, 6);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(rec.eyeDir[0], 2) << "showing a tab changes no eye";
    // Tab 1 is open, so eye 1 goes from 6 to 0 and eye 0 keeps its 2.
    panel().OnSelectedChild_EyeDirection(0);
    EXPECT_EQ(rec.eyeDir[1], 0);
    EXPECT_EQ(rec.eyeDir[0], 2);
    EXPECT_EQ(rec.calls.size(), 1u);
    panel().onClickEyeControl_Same();
    EXPECT_EQ(rec.eyeDir[0], 0) << "both eyes follow once the toggle is on";
    EXPECT_EQ(rec.calls.size(), 1u) << "without an undo step";
    panel().OnSelectedChild_EyeDirection(8);
    // Both eyes go from 0 to 8, which adds two steps to the one before.
    EXPECT_EQ(rec.calls.size(), 3u) << "one step per eye changed";
}

TEST_F(PanelTest, TheVisorButtonFlipsTheSelectedFiguresExtendJointWithoutAStep) {
    Ref<Node> made = manager->LoadNewModel(22, false, 0, 0, 1);
    ASSERT_TRUE(made);
    harness.frame();
    gestoModelController& armour = *made->component<gestoModelController>();
    ASSERT_TRUE(armour.ExtendJoint);
    // Emptied after loading and before selecting, so the last check is not disturbed by earlier
    // steps.
    manager->ClearHistoryBuffer();
    manager->SetSelectModel(armour.uniqueID, false, false);
    // Fixes the starting state, because each click flips it: the first click leads to true and
    // angle 0, the second to 72 degrees about X.
    panel().curEquipState = false;
    panel().OnClickEquip();
    EXPECT_TRUE(panel().curEquipState);
    EXPECT_TRUE(sameVector(armour.ExtendJoint->localEuler(), Vec3(0.0f)));
    panel().OnClickEquip();
    EXPECT_TRUE(sameVector(armour.ExtendJoint->localEuler(), {72.0f, 0.0f, 0.0f}));
    // Looks in both places where a step could land, the panel's recorder and the manager's
    // history.
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(manager->myWorkHitoryList.empty());
}
