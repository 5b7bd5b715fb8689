// Set-ups: sliders, captions, buttons and wanted gizmos per joint name and target kind, and the
// modes each kind reopens in.
#include "panel_fixture.h"

using namespace plat;

namespace {

// Returns the first joint whose name contains the text, skipping null entries, or null if there is
// none. Because it is a substring match, the order of the list decides between several candidates.
Node* jointNamed(const std::vector<Ref<Node>>& list, const std::string& part) {
    for (const Ref<Node>& j : list) {
        if (j && j->name().find(part) != std::string::npos) return j.get();
    }
    return nullptr;
}

// Reads the widget's own active flag and ignores its parents, so it tells what a set-up chose for
// that widget even if the panel around it is hidden. A null reference counts as not shown.
template <class T>
bool shown(const Ref<T>& w) {
    return w && w->node().ownActive();
}

}  // namespace

// Runs one set-up per joint name on the same panel, so each row also proves that nothing from the
// row before it lingers.
TEST_F(PanelTest, HumanJointLayoutFollowsTheJointName) {
    gestoModelController& figure = addFigure();
    // Set by hand, because SetData is called here without going through a selection in the
    // manager.
    manager->curSelectedModel = refOf(figure);
    // In a row, a caption of -1 means the caption isn't checked. For the hand side, 0 is left, 1
    // is right and -1 is neither. The foot has a caption of 46 although its W slider is hidden,
    // since no sub joint is passed.
    const struct {
        const char* joint;
        bool yEnabled;
        bool wShown;
        int wCaption;
        bool scaleParts;
        int handSide;
    } cases[] = {
        {"LeftLeg", false, false, -1, false, -1}, {"LeftUpLeg", true, false, -1, false, -1},
        {"LeftHand", true, true, 199, true, 0},   {"RightHand", true, true, 199, true, 1},
        {"Head", true, true, 199, true, -1},      {"RightFoot", true, false, 46, false, -1},
    };
    for (const auto& c : cases) {
        Node* j = nullptr;
        for (const Ref<Node>& n : figure.myJointsList) {
            // Compares the full name instead of using jointNamed, so that a row can't pick up a
            // longer name containing the same text.
            if (n && n->name() == std::string("Rot_") + c.joint) j = n.get();
        }
        ASSERT_NE(j, nullptr) << c.joint;
        // The name is given without the "Rot_" prefix, while other tests pass the node's full
        // name.
        panel().SetData(figure.uniqueID, c.joint, refOf(j), {}, {}, 0.0f, {}, kUp);
        EXPECT_TRUE(panel().isModelJoint) << c.joint;
        EXPECT_EQ(panel().sliderYAxis->enabled(), c.yEnabled) << c.joint;
        EXPECT_EQ(panel().bShowY_Gizmo, c.yEnabled) << c.joint;
        EXPECT_EQ(shown(panel().sliderWAxis), c.wShown) << c.joint;
        if (c.wCaption >= 0) { EXPECT_EQ(panel().labelWName.index, c.wCaption) << c.joint; }
        EXPECT_EQ(panel().isScaleParts, c.scaleParts) << c.joint;
        EXPECT_EQ(manager->curSelectedHandSide, c.handSide) << c.joint;
        EXPECT_EQ(panel().gizmoType, GestoJointSliderController::GizmoType::GizmoRotate);
        EXPECT_EQ(panel().gizmoTarget.get(), j);
        // Hands and the head can be scaled as well as turned, so they get a second gizmo for
        // scaling next to the rotate gizmo.
        if (c.scaleParts) {
            EXPECT_EQ(panel().gizmoSubTarget.get(), j) << "the scale gizmo sits on the part itself";
            EXPECT_EQ(panel().gizmoSubType, GestoJointSliderController::GizmoType::GizmoScale);
        }
    }
    // Relies on the foot being the last row. Adding a row after it would break these two checks.
    EXPECT_TRUE(panel().isFootRot_or_ScaleMode) << "the last case was a foot";
    EXPECT_TRUE(shown(panel().buttonShoeProp));
}

// The finger edit flag is read during the set-up, which is why the same joint is set up again
// after the flag changes.
TEST_F(PanelTest, HandPoseButtonStaysHiddenWhileEditingFingers) {
    gestoModelController& figure = addFigure();
    Node* hand = jointNamed(figure.myJointsList, "LeftHand");
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), {}, {}, 0.0f, {}, kUp);
    EXPECT_TRUE(shown(panel().buttonHandPose));
    manager->isFingerEditMode = true;
    panel().SetData(figure.uniqueID, hand->name(), refOf(hand), {}, {}, 0.0f, {}, kUp);
    EXPECT_FALSE(shown(panel().buttonHandPose));
}

// The share decides who turns the twist joint. At 0.66 it follows the arm and W stays hidden; at 0
// it gets the W slider, its own caption and an axis guide attached to the twist node.
TEST_F(PanelTest, TwistJointWithoutShareGetsItsOwnSliderAndGuide) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "LeftArm");
    Node* twist = jointNamed(figure.mySubJointList, "LeftArmTwist");
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), refOf(twist), {}, 0.66f, {}, kUp);
    EXPECT_FALSE(shown(panel().sliderWAxis));
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), refOf(twist), {}, 0.0f, {}, kUp);
    EXPECT_TRUE(shown(panel().sliderWAxis));
    EXPECT_EQ(panel().labelWName.index, 45);
    EXPECT_EQ(panel().SubAxisGuide->parent(), twist);
    EXPECT_TRUE(shown(panel().buttonShoulderPreset));
    EXPECT_EQ(panel().curSelectedHandSide, 0);
}

// The same head is set up twice, with the figure's eye control on and then off. The second pass
// shows that the switch goes away again, not merely that it can appear.
TEST_F(PanelTest, HeadWithEyeControlShowsTheEyeSwitch) {
    gestoModelController& figure = addFigure();
    manager->curSelectedModel = refOf(figure);
    Node* head = jointNamed(figure.myJointsList, "Head");
    figure.isAvaliable_EyeControl = true;
    panel().SetData(figure.uniqueID, head->name(), refOf(head), {}, {}, 0.0f, {}, kUp);
    EXPECT_TRUE(panel().isHead_or_EyeMode);
    EXPECT_TRUE(panel().objSwitchButtonEyeOrHead.node->ownActive());
    figure.isAvaliable_EyeControl = false;
    panel().SetData(figure.uniqueID, head->name(), refOf(head), {}, {}, 0.0f, {}, kUp);
    EXPECT_FALSE(panel().isHead_or_EyeMode);
    EXPECT_FALSE(panel().objSwitchButtonEyeOrHead.node->ownActive());
}

// Uses two joints whose titles differ in length and compares where the text begins.
TEST_F(PanelTest, TheTitleStartsBesideItsIconWhateverItsLength) {
    auto& horse = makeRig<gestoHorseController>({"horse_Spine1", "horse_stirrup_left"}, 2);
    horse.node().setActive(true);
    harness.frame();
    float starts[2];
    const char* joints[] = {"horse_Spine1", "horse_stirrup_left"};
    for (int i = 0; i < 2; ++i) {
        panel().SetDataHorseJoint(2, joints[i], horse.GetJointAtName(joints[i]), {}, horse.nodeRef());
        const ui::Label& title = *panel().labelJointName.label.get();
        const ui::Sprite& icon = *panel().spriteTitleIcon.get();
        // A label without width would make the position checks below meaningless.
        ASSERT_GT(title.width(), 0);
        // The label is centred on its position, so its left edge is x minus half the width: at x =
        // 20 and width 100 it starts at -30. The icon's right edge is found the same way with a
        // plus.
        starts[i] = title.node().localPosition().x - static_cast<float>(title.width()) * 0.5f;
        EXPECT_GT(starts[i], icon.node().localPosition().x + static_cast<float>(icon.width()) * 0.5f) << joints[i];
    }
    EXPECT_FLOAT_EQ(starts[0], starts[1]);
}

// Takes one panel through horse and dragon joints in turn. The rigs have different ids, 2 and 3,
// and each set-up call must pass the id of its own rig.
TEST_F(PanelTest, RigJointSetUps) {
    auto& horse = makeRig<gestoHorseController>({"horse_Spine1", "horse_stirrup_left"}, 2);
    horse.node().setActive(true);
    auto& dragon = makeRig<GestoDragonController>({"Dragon_L_Foot", "Wing_L_Finger_Group", "Dragon_Neck"}, 3);
    dragon.node().setActive(true);
    harness.frame();

    panel().SetDataHorseJoint(2, "horse_Spine1", horse.GetJointAtName("horse_Spine1"), {}, horse.nodeRef());
    // The title drops the "horse_" prefix of the joint name.
    EXPECT_EQ(panel().labelJointName.label->text(), "Spine1");
    EXPECT_TRUE(panel().isHorseJoint);
    EXPECT_FALSE(panel().isModelJoint);
    EXPECT_FALSE(shown(panel().buttonMirrorJoint));

    // Stored before the set-up, which opens the stirrup in this mode: the switch shows 1, the
    // three axis sliders are usable and the gizmo rotates.
    panel().modeTypeHorseStirrup = 1;
    panel().SetDataHorseJoint(2, "horse_stirrup_left", horse.GetJointAtName("horse_stirrup_left"), {}, horse.nodeRef());
    EXPECT_TRUE(panel().isHorseStirrupMode);
    // -102 is the x that SetButtonXPosition gives to slot 2, so changing the slot positions
    // changes this number too.
    EXPECT_EQ(panel().objSwitchButton.node->localPosition().x, -102.0f) << "the switch sits at slot 2";
    EXPECT_EQ(panel().objSwitchButton.value, 1);
    EXPECT_TRUE(panel().sliderXAxis->enabled() && panel().sliderYAxis->enabled() && panel().sliderZAxis->enabled());
    EXPECT_EQ(panel().gizmoType, GestoJointSliderController::GizmoType::GizmoRotate);

    panel().SetDataDragonJoint(3, "Dragon_L_Foot", dragon.GetJointAtName("Dragon_L_Foot"), {}, dragon.nodeRef());
    EXPECT_TRUE(shown(panel().buttonDragonFoot));
    EXPECT_EQ(manager->curDragonFootType, 1);
    EXPECT_EQ(manager->curDragonFootSide, 0);

    // This joint isn't edited on the panel: the set-up hides it and sends a command instead, with
    // 0 for the left wing.
    panel().SetDataDragonJoint(3, "Wing_L_Finger_Group", dragon.GetJointAtName("Wing_L_Finger_Group"), {},
                               dragon.nodeRef());
    EXPECT_FALSE(panel().isAlive()) << "the wing editor takes over";
    // Stops the test if no command came, because back() on an empty container is undefined.
    ASSERT_FALSE(rec.commands.empty());
    EXPECT_EQ(rec.commands.back(), "wingEdit 0");
}

// Checks how a car joint's name and its linked part together decide the vehicle joint type, the
// usable sliders and the visible gizmo rings.
TEST_F(PanelTest, CarJointTable) {
    Ref<Node> root = Node::create("car");
    root->setActive(false);
    auto& car = root->attach<GestoVehicleController>();
    car.bHas4WheelsVehicle = true;
    car.uniqueID = 1;
    // The rows below refer to these names by index, so the order must stay as it is.
    const char* names[] = {"Door_Front_Right", "DoorRight01", "WheelFrontLeft", "WheelRearRight", "Hood", "DoorFrontLeft"};
    std::vector<Ref<Node>> joints;
    for (const char* n : names) {
        Ref<Node> j = Node::create(n, root);
        joints.push_back(j);
        car.myJointRotList.push_back(j);
    }
    // The first four joints get an info component with a linked part. The hood gets no component,
    // and the last door gets one without a part.
    for (int i = 0; i < 4; ++i) joints[i]->attach<GestoJointInfomation>().subJoint = Node::create("part", joints[i]);
    joints[5]->attach<GestoJointInfomation>();  // a front door linking no part
    root->setActive(true);
    harness.frame();
    using VT = GestoJointSliderController::VehicleJointType;
    // x and y are the enabled sliders, ringX and ringY the rotate rings. They can differ: the
    // first door has X enabled but no X ring, because X slides its part, which has the sub gizmo.
    const struct {
        int joint;
        VT type;
        bool x, y;
        bool ringX, ringY;
        bool subGizmo;
    } cases[] = {
        {0, VT::eWithSubJointMover, true, true, false, true, true},
        {1, VT::eSingle, false, true, false, true, false},
        {2, VT::eWithSubJointRot, true, true, false, true, false},
        {3, VT::eWithSubJointRot, true, false, true, false, false},
        {5, VT::eSingle, false, true, false, true, false},
    };
    // Two rows show that neither name nor link is enough alone: DoorRight01 has a part yet counts
    // as single, and DoorFrontLeft is a front door yet counts as single for lack of a part. Front
    // wheels take both sliders, rear wheels just X.
    for (const auto& c : cases) {
        panel().SetDataVehicleJoint(1, names[c.joint], joints[c.joint], root);
        EXPECT_TRUE(panel().is4WheelVehicle);
        EXPECT_EQ(panel()._vehicleJointType, c.type) << names[c.joint];
        EXPECT_EQ(panel().sliderXAxis->enabled(), c.x) << names[c.joint];
        EXPECT_EQ(panel().sliderYAxis->enabled(), c.y) << names[c.joint];
        EXPECT_FALSE(panel().sliderZAxis->enabled());
        EXPECT_EQ(panel().bShowX_Gizmo, c.ringX) << names[c.joint];
        EXPECT_EQ(panel().bShowY_Gizmo, c.ringY) << names[c.joint];
        EXPECT_EQ(panel().bShowSubGizmo, c.subGizmo) << names[c.joint];
    }
    panel().SetDataVehicleJoint(1, "Hood", joints[4], root);
    EXPECT_FALSE(panel().sliderXAxis->enabled() || panel().sliderYAxis->enabled());
    EXPECT_FALSE(panel().gizmoTarget) << "a joint of any other name binds no gizmo";
    // Pulls X and Y to their ends, the strongest input there is, so even a slight effect on the
    // hood would show up.
    hold(0.0f, 0.0f, 0.5f, 0.5f, 0.5);
    EXPECT_TRUE(sameRotation(joints[4]->localRotation(), identityQuat())) << "no info component, no motion";
}

// Visits the seat, pedals, handlebar and front wheel on one panel without a reset, so leftovers
// from an earlier joint would be caught.
TEST_F(PanelTest, BicycleJointTable) {
    Ref<Node> root = Node::create("bike");
    root->setActive(false);
    auto& bike = root->attach<GestoVehicleController>();
    bike.uniqueID = 2;
    // Picks the axis of the brake levers; with 2 the handlebar set-up is expected to choose the up
    // direction.
    bike.BreakAxis = 2;
    std::vector<Ref<Node>> all;
    // The checks use positions in this list: 0 is the seat, 1 the pedal set, 2 and 3 the pedals, 5
    // the handlebar and 8 the front wheel. There is deliberately no fork.
    for (const char* n : {"Seat", "PedalSet", "LeftPedal", "RightPedal", "Body", "HandleBar", "LeftBreak", "RightBreak",
                          "FrontWheel"}) {
        all.push_back(Node::create(n, root));
    }
    bike.myJointRotList = all;
    root->setActive(true);
    harness.frame();

    panel().SetDataVehicleJoint(2, "Seat", all[0], root);
    EXPECT_TRUE(panel().isVehiclePositionMode);
    EXPECT_EQ(panel().gizmoType, GestoJointSliderController::GizmoType::GizmoMove);
    // The seat moves along Z alone, although its caption is the one on the Y slider.
    EXPECT_TRUE(panel().bShowZ_MoveGizmo && !panel().bShowX_MoveGizmo && !panel().bShowY_MoveGizmo);
    EXPECT_EQ(panel().labelYName.index, 357);

    panel().SetDataVehicleJoint(2, "PedalSet", all[1], root);
    EXPECT_TRUE(panel().isVehiclePedalMode);
    // The left and right pedals are bound as a pair beside the pedal set itself.
    EXPECT_EQ(panel().targetJointLeft, all[2]);
    EXPECT_EQ(panel().targetJointRight, all[3]);

    panel().SetDataVehicleJoint(2, "HandleBar", all[5], root);
    EXPECT_TRUE(panel().isVehicleHandleMode);
    EXPECT_FALSE(panel().targetSubJoint) << "no fork";
    // W belongs to the fork, so without one both the slider and the sub gizmo stay away.
    EXPECT_FALSE(shown(panel().sliderWAxis));
    EXPECT_FALSE(panel().bShowSubGizmo);
    EXPECT_EQ(panel().VehicleBreakDir, kUp);
    EXPECT_TRUE(panel().bShowZ_Gizmo && !panel().bShowX_Gizmo);

    panel().SetDataVehicleJoint(2, "FrontWheel", all[8], root);
    EXPECT_TRUE(panel().sliderXAxis->enabled());
    EXPECT_FALSE(panel().sliderYAxis->enabled());
    // The pair of side joints is shared by pedals and brake levers, so a wheel has to find it
    // empty.
    EXPECT_FALSE(panel().targetJointLeft) << "a new set-up clears the levers";
}

// Gives the horse mode 1 and the figure mode 2, then opens each again. The horse coming back in
// mode 1 after the figure was set to 2 proves that the kinds don't share one stored mode.
TEST_F(PanelTest, EachKindReopensInItsLastMode) {
    gestoModelController& figure = addFigure();
    auto& horse = makeRig<gestoHorseController>({"horse_Spine1"}, 2);
    horse.node().setActive(true);
    harness.frame();
    panel().SetDataForHorse(horse);
    panel().OnClickSwitchButton(1);
    panel().SetDataForModel(figure, "");
    panel().OnClickSwitchButton(2);
    panel().SetDataForHorse(horse);
    EXPECT_EQ(panel().gizmoType, GestoJointSliderController::GizmoType::GizmoScale);
    EXPECT_EQ(panel().objSwitchButton.value, 1);
    EXPECT_TRUE(panel().sliderZAxis->enabled() && !panel().sliderXAxis->enabled()) << "only Z scales";
    EXPECT_EQ(panel().labelZName.index, 172);
    panel().SetDataForModel(figure, "");
    EXPECT_EQ(panel().gizmoType, GestoJointSliderController::GizmoType::GizmoRotate);
    EXPECT_EQ(panel().labelXName.index, 42);
    EXPECT_TRUE(panel().isJointMode() == false) << "a figure moved as a whole is not joint mode";
}

// With stored mode 2, the held prop's gizmo and sliders disagree on purpose: the gizmo moves while
// the captions are those of rotation. A free prop opened in the same mode gets the rotate gizmo.
TEST_F(PanelTest, HeldPropStartsWithTheMoveGizmoWhateverItsMode) {
    gestoModelController& figure = addFigure();
    Ref<Node> held = Node::create("held");
    auto& prop = held->attach<gestoPropController>();
    prop.propType = GestoPropsType::global;
    // Ties the prop to the figure, whose id the panel then reports as the selected model.
    prop.parentModelUniqueID = figure.uniqueID;
    panel().modeTypePropControl = 2;
    panel().SetDataForHandProps(prop);
    EXPECT_EQ(panel().gizmoType, GestoJointSliderController::GizmoType::GizmoMove);
    EXPECT_EQ(panel().labelXName.index, 42) << "the sliders follow the stored mode";
    EXPECT_EQ(panel().curSelectedHandSide, 1) << "a held prop marked global counts as right-handed";
    EXPECT_EQ(panel().curSelectedModelID, figure.uniqueID);

    Ref<Node> free = Node::create("free");
    free->attach<gestoPropController>();
    panel().SetDataForGlobalProps(12, free);
    EXPECT_EQ(panel().gizmoType, GestoJointSliderController::GizmoType::GizmoRotate);
    EXPECT_TRUE(panel().isJointMode());
}

// Opens the panel on the directional light, switches to the back light, then changes to the
// camera, which has no gizmo.
TEST_F(PanelTest, LightAndCameraPanels) {
    panel().SetDataForLight(manager->lightDirection, manager->lightBack, {45, 177, 0}, {30, 1, 1});
    EXPECT_EQ(panel().labelJointName.index, 16);
    // The gizmo is bound to a separate node instead of the light. That node takes over the
    // rotation of whichever light is being edited, as the check after the switch shows.
    EXPECT_EQ(panel().gizmoTarget, panel().lightGizmo);
    EXPECT_EQ(panel().gizmoAxisSpace, Gizmo::Space::Global);
    EXPECT_TRUE(panel().bShowX_Gizmo && panel().bShowY_Gizmo && !panel().bShowZ_Gizmo);
    EXPECT_EQ(panel().labelZName.index, 134);
    panel().OnClickSwitchButton(1);
    EXPECT_EQ(panel().labelJointName.index, 17);
    EXPECT_TRUE(sameRotation(panel().lightGizmo->localRotation(), manager->lightBack->localRotation()));

    panel().SetDataForCamera("camera", render::mainCamera()->nodeRef(), {0, 180, 0});
    EXPECT_EQ(panel().labelJointName.index, 411);
    EXPECT_EQ(panel().labelXName.index, 124);
    EXPECT_EQ(panel().labelZName.index, 141);
    EXPECT_FALSE(panel().gizmoTarget);
}

// Checks the fixed slot positions, the two panel sizes and the conversion from an angle or amount
// to a slider value.
TEST_F(PanelTest, LayoutHelpers) {
    const struct {
        int slot;
        // Slot 4 lies outside the four known positions and falls back to the x of slot 0.
        float x;
    } slots[] = {{0, -240}, {1, -175}, {2, -102}, {3, -30}, {4, -240}};
    for (const auto& s : slots) {
        panel().SetButtonXPosition(panel().buttonResetJoint->nodeRef(), s.slot);
        EXPECT_EQ(panel().buttonResetJoint->node().localPosition(), Vec3(s.x, -374.0f, 0.0f)) << "slot " << s.slot;
    }
    // Three sliders give the narrow panel; four and five share the wide one. The touch area is a
    // little wider than the background in both sizes.
    for (int n : {3, 4, 5}) {
        panel().SetSliderSize(n);
        EXPECT_EQ(panel().mainBackground->width(), n == 3 ? 208 : 270);
        EXPECT_EQ(panel().mainBackground_TouchArea->width(), n == 3 ? 216 : 280);
    }
    // Values past either end of a 0 to 360 range are folded back: 370 becomes 360 - 10 = 350, and
    // -30 becomes 30.
    EXPECT_NEAR(GestoJointSliderController::GetSliderValue(370.0f, 0.0f, 360.0f), 350.0f / 360.0f, 1e-6f);
    EXPECT_NEAR(GestoJointSliderController::GetSliderValue(-30.0f, 0.0f, 360.0f), 30.0f / 360.0f, 1e-6f);
    // In a 0 to 100 range, -10 gives 110 / 100 = 1.1. The result isn't clamped, so it can be
    // greater than 1.
    EXPECT_NEAR(GestoJointSliderController::GetSliderValue(-10.0f, 0.0f, 100.0f), 110.0f / 100.0f, 1e-6f);
}

// Whatever the panel shows lies within the background SetSliderSize gave it, and a hidden
// slider takes its caption with it.
TEST_F(PanelTest, TheCompactAndTheFullPanelKeepEverythingWithinTheirWidth) {
    gestoModelController& figure = addFigure();
    // The rows alternate between the narrow and the wide panel, so the size is checked after
    // changes in both directions.
    const struct {
        const char* joint;
        const char* towards;  // the click lands halfway to this joint, on the bone
        int width;
    } cases[] = {{"Rot_LeftUpLeg", "Rot_LeftLeg", 208},
                 {"Rot_Head", "Rot_Head", 270},
                 {"Rot_RightArm", "Rot_RightForeArm", 270},
                 {"Rot_RightUpLeg", "Rot_RightLeg", 208}};
    for (const auto& c : cases) {
        // Clicks the midpoint of two projected joints: (400, 300) and (440, 500) give (420, 400).
        // The head names itself as its target, so its midpoint is the joint.
        harness.click((pixelOf(figure, c.joint) + pixelOf(figure, c.towards)) * 0.5f);
        // Makes sure the click hit the intended joint before its layout is measured.
        ASSERT_EQ(panel().targetJoint->name(), c.joint);
        const ui::RectF panelRect = panel().mainBackground->rect();
        EXPECT_EQ(static_cast<int>(panelRect.size().x), c.width) << c.joint;
        EXPECT_EQ(panel().spriteBackground->rect().size().x, panelRect.size().x) << "the title bar, " << c.joint;
        // Visits active nodes only, so widgets hidden for this joint aren't measured.
        panel().node().forEachInSubtree(
            [&](Node& n) {
                const ui::Widget* w = n.component<ui::Widget>();
                // The panel's root is only the point its parts hang from.
                if (w && &n != &panel().node() && w != panel().mainBackground_TouchArea.get()) {
                    const ui::RectF r = w->rect();
                    EXPECT_GE(r.min.x, panelRect.min.x) << n.name() << " on " << c.joint;
                    EXPECT_LE(r.max.x, panelRect.max.x) << n.name() << " on " << c.joint;
                }
                return Walk::Continue;
            },
            Include::ActiveOnly);
        const bool wShown = panel().sliderWAxis->node().activeInTree();
        // The width tells which layout is in use: W appears on the 270 panel and is absent from
        // the 208 one.
        EXPECT_EQ(wShown, c.width == 270) << c.joint;
        EXPECT_EQ(panel().labelWName.label->node().activeInTree(), wShown) << c.joint;
    }
}
