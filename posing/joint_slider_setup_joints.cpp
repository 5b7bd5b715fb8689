// The set-ups for a joint of a human figure, horse, dragon, dinosaur or vehicle: the parts that
// move with it, their before-state, live sliders, captions, buttons and wanted gizmos. Joints are
// recognised by the names the rigs carry.
#include "editor/gesto_main_manager.h"
#include "posing/gesto_joint_slider_controller.h"
#include "posing/joint_slider_helpers.h"

using namespace plat;
using namespace joint_slider;

namespace {

// Matches any part of the name and minds upper and lower case: "LeftHand" is found in
// "LeftHandThumb" but not in "lefthand". The order of tests therefore matters where one name can
// hold several parts.
bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Compares whole names, unlike has(), so a longer name that merely contains a listed one does not
// match.
bool anyOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (name == n) return true;
    }
    return false;
}

}  // namespace

// The common start of the joint set-ups. It puts back the default captions and look, because the
// set-ups that follow replace captions for their own sliders, and stores the rotation the joint
// had on opening. Callers must run it before they set their own captions and targets.
void GestoJointSliderController::openJoint(int uniqueID, const std::string& caption, Ref<Node> joint,
                                           Ref<Node> mirrorJoint) {
    StartingInitAll();
    targetJointPrevScale = Vec3(1.0f);
    setJointLook();
    placeGuide(AxisGuide, joint);
    // Both guides start hidden, the axis guide after it has been placed on the new joint.
    if (Node* g = AxisGuide.get()) g->setActive(false);
    if (Node* g = SubAxisGuide.get()) g->setActive(false);
    setCaption(labelXName, 42);
    setCaption(labelYName, 43);
    setCaption(labelZName, 44);
    curSelectedModelID = uniqueID;
    setCaptionText(caption);
    targetJoint = std::move(joint);
    targetMirrorJoint = std::move(mirrorJoint);
    // Tests the member, since the parameter has just been moved from. Without a mirror joint the
    // button is hidden.
    show(buttonMirrorJoint, static_cast<bool>(targetMirrorJoint));
    if (const Node* j = targetJoint.get()) targetJointPrevValue = j->localRotation();
}

// Sets up a figure's joint. The joint's node name, not the jointName shown as caption, decides
// which buttons, sliders and gizmos appear. The branches gather their results in yEnabled,
// wEnabled and scalable, which are applied together near the end. If the joint is gone, the set-up
// stops after openJoint.
void GestoJointSliderController::SetData(int uniqueID, const std::string& jointName, Ref<Node> joint,
                                         Ref<Node> subJoint, Ref<Node> mirrorJoint, float subForce,
                                         Ref<Node> mirrorSubJoint, const Vec3& subJointAxis) {
    closeWingEditor();
    openJoint(uniqueID, jointName, joint, mirrorJoint);
    Node* j = targetJoint.get();
    if (!j) return;
    gestoMainManager* m = gestoMainManager::instance.get();
    isHorseJoint = false;
    isModelJoint = true;
    // Has to come before the move on the next line, which gives the handle away.
    placeGuide(SubAxisGuide, subJoint);
    targetSubJoint = std::move(subJoint);
    subJointForce = subForce;
    targetMirrorSubJoint = std::move(mirrorSubJoint);
    show(buttonLockJoint, true);

    const gestoModelController* figure = m ? m->GetModelController(uniqueID).get() : nullptr;
    // Without a figure the index is -1 and the joint counts as unlocked; the lock button's fill
    // then shows that state.
    curSelectedJointArry = figure ? figure->GetJointArry(j) : -1;
    isLockJoint = figure && figure->isJointLock(curSelectedJointArry);
    if (GestoFillButton* fill = lockFill.get()) fill->SetState(isLockJoint);

    bool wForSub = false;
    if (const Node* sub = targetSubJoint.get()) {
        targetSubJointPrevValue = sub->localRotation();
        // A sub joint with a force of exactly 0 gets the fourth slider, with caption 45. With any
        // other force the panel stays at three sliders here.
        if (subJointForce == 0.0f) {
            wForSub = true;
            setCaption(labelWName, 45);
        }
    }
    SetSliderSize(wForSub ? 4 : 3);
    show(sliderWAxis, wForSub);

    const std::string& name = j->name();
    // Both shoulder and arm names lead to the preset button, with side 0 for left and 1 for right.
    // For other joints the button is hidden and the stored side keeps its last value.
    if (has(name, "LeftShoulder") || has(name, "LeftArm")) {
        show(buttonShoulderPreset, true);
        curSelectedHandSide = 0;
    } else if (has(name, "RightShoulder") || has(name, "RightArm")) {
        show(buttonShoulderPreset, true);
        curSelectedHandSide = 1;
    } else {
        show(buttonShoulderPreset, false);
    }
    // A LeftLeg or RightLeg joint loses its Y axis, both on the slider and on the gizmo ring, so
    // that neither control can turn it that way.
    const bool yEnabled = !has(name, "LeftLeg") && !has(name, "RightLeg");
    show(buttonHeadProp, false);
    bool wEnabled = wForSub;
    // Caption 46 replaces the 45 that a sub joint may have set. The foot switch opens at its first
    // mode, rotation, and the flag is set to match. Complete models get no shoe button.
    if (has(name, "RightFoot") || has(name, "LeftFoot")) {
        setCaption(labelWName, 46);
        const gestoModelController* selected = m ? m->curSelectedModel.get() : nullptr;
        show(buttonShoeProp, !(selected && selected->isCompleteModel));
        showSwitch(objSwitchFoot, true, 0);
        isFootRot_or_ScaleMode = true;
        wEnabled = true;
    }
    bool scalable = false;
    if (has(name, "LeftHand") || has(name, "RightHand")) {
        // This is the manager's hand side, a separate field from the panel's own
        // curSelectedHandSide set for shoulders above. It is 0 for left, 1 for right, and -1 below
        // for a joint that is no hand.
        if (m) m->curSelectedHandSide = has(name, "LeftHand") ? 0 : 1;
        show(buttonHandPose, !(m && m->isFingerEditMode));
        scalable = true;
    } else {
        if (m) m->curSelectedHandSide = -1;
        show(buttonHandPose, false);
        // The head's extras depend on what the selected model offers: hair props, a visor and eye
        // control are tested one by one. Eye control opens in head mode, and its toggle is
        // coloured to match the current isSameEyeControl.
        if (has(name, "Head")) {
            const gestoModelController* selected = m ? m->curSelectedModel.get() : nullptr;
            show(buttonHeadProp, selected && selected->isAvaliable_HairProp);
            if (selected && selected->isAvaliable_HasVisor) {
                show(buttonEquipState, true);
                curEquipState = selected->isExtendJointState;
            }
            if (selected && selected->isAvaliable_EyeControl) {
                isHead_or_EyeMode = true;
                showSwitch(objSwitchButtonEyeOrHead, true, 0);
                if (ui::Button* t = toggleEyeControl_Same.get()) {
                    t->setColor(isSameEyeControl ? Color{0.36f, 0.78f, 0.76f, 1.0f} : Color{0.23f, 0.24f, 0.27f, 1.0f});
                }
            }
            scalable = true;
        }
    }
    // Hands and heads take the fourth slider for scale. This comes after the sub joint's use of
    // that slider, so caption 199 replaces 45, and the scale gizmo sits on the same joint as the
    // rotate gizmo.
    if (scalable) {
        SetSliderSize(4);
        show(sliderWAxis, true);
        setCaption(labelWName, 199);
        isScaleParts = true;
        setSubGizmo(GizmoType::GizmoScale, targetJoint);
        wEnabled = true;
    }
    // Runs last because the branches above may still turn the fourth slider on. The same yEnabled
    // goes to sliders and gizmo to keep them in step.
    SetSliderToggle(true, yEnabled, true, wEnabled);
    setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, yEnabled, true);
    RefreshVexa();
    SubJointAxis = subJointAxis;
}

namespace {

// Finds the rig controller on the root node. The result is null if the root is gone or carries no
// such component, and the set-ups test for that before they ask the rig for its parts.
template <class Rig>
Rig* rigOf(const Ref<Node>& root) {
    Node* r = root.get();
    return r ? r->component<Rig>() : nullptr;
}

}  // namespace

// Sets up a horse's joint in one of three forms: a stirrup with a mode switch, a head with the
// mouth on the fourth slider, or a plain joint with three sliders. "horse_Head" is captioned
// "Head", and a name of six characters or fewer gives an empty caption.
void GestoJointSliderController::SetDataHorseJoint(int uniqueID, const std::string& jointName, Ref<Node> joint,
                                                   Ref<Node> mirrorJoint, Ref<Node> root) {
    closeWingEditor();
    // The horse's joint names begin with the rig's "horse_" prefix; the caption drops it.
    openJoint(uniqueID, jointName.size() > 6 ? jointName.substr(6) : std::string(), joint, mirrorJoint);
    isHorseJoint = true;
    isModelJoint = false;
    curSelectedHorse = refOf(rigOf<gestoHorseController>(root));
    show(sliderWAxis, false);
    show(buttonHeadProp, false);
    Node* j = targetJoint.get();
    if (!j) return;
    const std::string& name = j->name();
    bool wEnabled = false;
    // The switch reopens in the stirrup mode used last, kept in modeTypeHorseStirrup.
    if (has(name, "stirrup")) {
        isHorseStirrupMode = true;
        SetSliderSize(3);
        SetButtonXPosition(objSwitchButton.node, 2);
        showSwitch(objSwitchButton, true, modeTypeHorseStirrup);
        SetSwitchMode(modeTypeHorseStirrup);
    } else if (has(name, "Head") && curSelectedHorse) {
        // The mouth joint becomes the sub joint, and its rotation is stored as the before-state.
        // If the rig has none, the fourth slider is shown but stays disabled.
        targetSubJoint = curSelectedHorse->GetMouseJoint();
        SetSliderSize(4);
        show(sliderWAxis, true);
        if (const Node* jaw = targetSubJoint.get()) targetSubJointPrevValue = jaw->localRotation();
        wEnabled = static_cast<bool>(targetSubJoint);
    } else {
        isHorseStirrupMode = false;
        SetSliderSize(3);
    }
    SetSliderToggle(true, true, true, wEnabled);
    setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, true, true);
    RefreshVexa();
}

// Sets up a dragon's joint. The wing editor is closed in each branch rather than at the top,
// because a finger group opens it instead. Head and finger groups return early; hands, feet and
// other joints share the ending with three enabled sliders and a rotate gizmo.
void GestoJointSliderController::SetDataDragonJoint(int uniqueID, const std::string& jointName, Ref<Node> joint,
                                                    Ref<Node> mirrorJoint, Ref<Node> root) {
    openJoint(uniqueID, jointName, joint, mirrorJoint);
    isDragonJoint = true;
    curSelectedDragon = refOf(rigOf<GestoDragonController>(root));
    show(sliderWAxis, false);
    show(buttonHeadProp, false);
    Node* j = targetJoint.get();
    if (!j) return;
    const std::string& name = j->name();
    gestoMainManager* m = gestoMainManager::instance.get();
    if (has(name, "Head") && curSelectedDragon) {
        targetSubJoint = curSelectedDragon->GetMouseJoint();
        SetSliderSize(4);
        show(sliderWAxis, true);
        if (const Node* jaw = targetSubJoint.get()) targetSubJointPrevValue = jaw->localRotation();
        closeWingEditor();
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, true, true);
        RefreshVexa();
        SetSliderToggle(true, true, true, true);
        return;
    }
    // The wing editor takes over for a finger group, so the panel hides itself and sets no gizmo.
    // A name with "Wing_L_Finger_Group" opens side 0, any other finger group side 1. The test
    // stands before the one for hands and feet.
    if (has(name, "Finger_Group")) {
        show(buttonDragonFoot, false);
        show(buttonDragonWing, false);
        if (commands) commands->OnClickOpenWingEdit(has(name, "Wing_L_Finger_Group") ? 0 : 1);
        SetHideAll();
        return;
    }
    if (has(name, "Hand") || has(name, "Foot")) {
        if (m) {
            const bool hand = has(name, "Hand");
            // Type is 0 for a hand and 1 for a foot, side 0 for left and 1 for the rest. A name
            // with "L_Foot" gives type 1, side 0.
            m->curDragonFootType = hand ? 0 : 1;
            m->curDragonFootSide = has(name, hand ? "L_Hand" : "L_Foot") ? 0 : 1;
        }
        show(buttonDragonFoot, true);
        show(buttonDragonWing, false);
    } else {
        isHorseStirrupMode = false;
        SetSliderSize(3);
    }
    closeWingEditor();
    setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, true, true);
    RefreshVexa();
    SetSliderToggle(true, true, true, false);
}

// The plainest set-up: a dinosaur's joints have no sub joint here, so each gets three rotation
// sliders and a full rotate gizmo, whatever its name.
void GestoJointSliderController::SetDataDinoJoint(int uniqueID, const std::string& jointName, Ref<Node> joint,
                                                  Ref<Node> mirrorJoint, Ref<Node> root) {
    openJoint(uniqueID, jointName, joint, mirrorJoint);
    isDinoJoint = true;
    curSelectedDino = refOf(rigOf<GestoDinoController>(root));
    show(sliderWAxis, false);
    show(buttonHeadProp, false);
    isHorseStirrupMode = false;
    SetSliderSize(3);
    closeWingEditor();
    SetSliderToggle(true, true, true, false);
    setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, true, true);
    RefreshVexa();
}

// Opens the joint without a mirror joint and hands over to the car or bicycle set-up. Each of
// those chooses its own sliders, captions and gizmos.
void GestoJointSliderController::SetDataVehicleJoint(int uniqueID, const std::string& jointName, Ref<Node> joint,
                                                     Ref<Node> root) {
    GestoVehicleController* vehicle = rigOf<GestoVehicleController>(root);
    openJoint(uniqueID, jointName, joint, {});
    isVehicleJoint = true;
    curSelectedVehicle = refOf(vehicle);
    show(sliderWAxis, false);
    show(buttonHeadProp, false);
    closeWingEditor();
    isVehiclePositionMode = false;
    SetSliderSize(3);
    Node* j = targetJoint.get();
    // Both set-ups below use curSelectedVehicle without testing it, so a missing rig has to end
    // here.
    if (!j || !vehicle) return;
    if (vehicle->bHas4WheelsVehicle) {
        setupCarJoint(*j);
    } else {
        setupBicycleJoint(jointName, *j);
    }
    RefreshVexa();
}

// Chooses the controls from the joint's exact node name. x and y collect which of the first two
// sliders work; the third and fourth stay off. A name in none of the lists leaves both off and
// gets no gizmo here.
void GestoJointSliderController::setupCarJoint(Node& joint) {
    is4WheelVehicle = true;
    // Replaces the scale of 1 that openJoint stored with the joint's real one.
    targetJointPrevScale = joint.localScale();
    curSelectedJointInfo = curSelectedVehicle->GetJointLockInfo(&joint);
    // Must be known before the name tests, since a front door is handled differently when it has a
    // linked part. Without lock info the handle is cleared.
    targetSubJoint = curSelectedJointInfo ? curSelectedJointInfo->subJoint : Ref<Node>();
    const std::string& name = joint.name();
    bool x = false;
    bool y = false;
    // Two parts move here: the door turns about Y, and the linked part gets a move gizmo along Z.
    // targetJointPrevPos therefore holds the linked part's position, not the door's.
    if (anyOf(name, {"Door_Front_Left", "Door_Front_Right", "DoorFrontLeft", "DoorFrontRight"}) && targetSubJoint) {
        _vehicleJointType = VehicleJointType::eWithSubJointMover;
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, false, true, false);
        targetJointPrevPos = targetSubJoint->localPosition();
        setCaption(labelXName, 453);
        setSubGizmo(GizmoType::GizmoMove, targetSubJoint);
        bShowX_MoveGizmo = bShowY_MoveGizmo = false;
        bShowZ_MoveGizmo = true;
        x = y = true;
    } else if (anyOf(name, {"Door_Front_Left", "Door_Front_Right", "DoorFrontLeft", "DoorFrontRight", "Door_Back_Left",
                            "Door_Back_Right", "DoorRearLeft", "DoorRearRight", "DoorRight01", "DoorRight02"})) {
        // A front door that links no sliding part turns like a back door.
        _vehicleJointType = VehicleJointType::eSingle;
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, false, true, false);
        y = true;
    } else if (anyOf(name, {"Wheel_Front_Left", "Wheel_Front_Right", "WheelFrontLeft", "WheelFrontRight"})) {
        _vehicleJointType = VehicleJointType::eWithSubJointRot;
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, false, true, false);
        // A front wheel has both sliders, while its gizmo shows just the Y ring. A rear wheel
        // below keeps X alone on both.
        x = y = true;
    } else if (anyOf(name, {"Wheel_Rear_Left", "Wheel_Rear_Right", "WheelRearLeft", "WheelRearRight"})) {
        _vehicleJointType = VehicleJointType::eWithSubJointRot;
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, false, false);
        x = true;
    }
    targetJointPrevValue = joint.localRotation();
    if (const Node* sub = targetSubJoint.get()) targetSubJointPrevValue = sub->localRotation();
    SetSliderToggle(x, y, false, false);
}

// Chooses by parts of jointName rather than by node name, and the first match wins. A part that
// matches no test gets a single X rotation. Every branch stores a position in targetJointPrevPos,
// even those that show a rotate gizmo.
void GestoJointSliderController::setupBicycleJoint(const std::string& jointName, Node& joint) {
    GestoVehicleController& vehicle = *curSelectedVehicle.get();
    // Stores the rotations of the left and right parts, so it must be called after those two
    // handles are set. A side the vehicle lacks is skipped.
    auto keepLevers = [this] {
        if (const Node* l = targetJointLeft.get()) targetJointLeftPrevValue = l->localRotation();
        if (const Node* r = targetJointRight.get()) targetJointRightPrevValue = r->localRotation();
    };
    // The seat slides instead of turning: one slider, the Y one, and a move gizmo whose single
    // arrow is Z.
    if (has(jointName, "Seat")) {
        isVehiclePositionMode = true;
        SetSliderToggle(false, true, false, false);
        setCaption(labelYName, 357);
        targetJointPrevPos = joint.localPosition();
        setMainGizmo(GizmoType::GizmoMove, targetJoint, Gizmo::Space::Local, false, false, false);
        bShowX_MoveGizmo = bShowY_MoveGizmo = false;
        bShowZ_MoveGizmo = true;
    } else if (has(jointName, "PedalSet")) {
        isVehiclePedalMode = true;
        SetSliderToggle(true, true, true, false);
        setCaption(labelYName, 355);
        setCaption(labelZName, 356);
        targetJointLeft = vehicle.GetJointAtName("LeftPedal");
        targetJointRight = vehicle.GetJointAtName("RightPedal");
        keepLevers();
        targetJointPrevPos = joint.localPosition();
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, false, false);
    } else if (has(jointName, "Body")) {
        SetSliderToggle(true, true, true, false);
        targetJointPrevPos = joint.localPosition();
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, true, true);
    } else if (has(jointName, "HandleBar") || has(jointName, "Handlebar")) {
        isVehicleHandleMode = true;
        // Maps the vehicle's axis number to a direction: 0 is forward, 1 is right, 2 is up. Any
        // other number leaves VehicleBreakDir as it was.
        if (vehicle.BreakAxis == 0) VehicleBreakDir = kForward;
        if (vehicle.BreakAxis == 1) VehicleBreakDir = kRight;
        if (vehicle.BreakAxis == 2) VehicleBreakDir = kUp;
        targetSubJoint = vehicle.GetJointAtName("Fork");
        targetJointLeft = vehicle.GetJointAtName("LeftBreak");
        targetJointRight = vehicle.GetJointAtName("RightBreak");
        keepLevers();
        const Node* fork = targetSubJoint.get();
        // With a fork the panel grows to four sliders and adds a move gizmo along Z for the fork.
        // Without one it stays at three, and the main gizmo below is the only one set here.
        if (fork) {
            isForkHandle = true;
            SetSliderToggle(true, true, true, true);
            SetSliderSize(4);
            show(sliderWAxis, true);
            setCaption(labelWName, 358);
            setSubGizmo(GizmoType::GizmoMove, targetSubJoint);
            bShowX_MoveGizmo = bShowY_MoveGizmo = false;
            bShowZ_MoveGizmo = true;
        } else {
            SetSliderToggle(true, true, true, false);
            SetSliderSize(3);
        }
        setCaption(labelYName, 359);
        setCaption(labelZName, 360);
        // The fork is the part that shifts, so its position is the one to keep; the handlebar's
        // own stands in when there is no fork.
        targetJointPrevPos = fork ? fork->localPosition() : joint.localPosition();
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, false, false, true);
    } else {
        SetSliderToggle(true, false, false, false);
        targetJointPrevPos = joint.localPosition();
        setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, false, false);
    }
}
