// The panel's buttons: the mode switch with the layout each mode leaves, the foot switch, slider
// enabling, reset, mirror, lock, step snap and the camera resets. A reset records one step and
// then takes the reset values as the before-state, so the release that follows the button's
// click records nothing more, whichever of the two runs first.
#include "editor/gesto_main_manager.h"
#include "posing/gesto_joint_slider_controller.h"
#include "posing/joint_slider_helpers.h"

using namespace plat;
using namespace joint_slider;

namespace {

// Switches a slider off in three ways together: it stops working, fades to an alpha of 0.2 and no
// longer takes touches. An unset slider is skipped, so layouts without all four sliders can use
// it.
void enable(const Ref<ui::Slider>& slider, bool on) {
    ui::Slider* s = slider.get();
    if (!s) return;
    s->setEnabled(on);
    s->setColor({1.0f, 1.0f, 1.0f, on ? 1.0f : 0.2f});
    s->setHitTest(on);
}

// Gives null both for an unset marker and for one that carries no GizmoController, so callers need
// a single test before using the guide.
GizmoController* centreGuide(const Ref<Node>& marker) {
    Node* n = marker.get();
    return n ? n->component<GizmoController>() : nullptr;
}

}  // namespace

void GestoJointSliderController::OnClickSwitchButton(int value) { SetSwitchMode(value); }

// Routes calls that arrive by method name. The strings must match the names the callers use
// exactly; a name that matches neither is ignored without a message.
void GestoJointSliderController::onNamedCall(const std::string& method, int value) {
    if (method == "OnClickSwitchButton") {
        OnClickSwitchButton(value);
    } else if (method == "OnSelectedChild_EyeDirection") {
        OnSelectedChild_EyeDirection(value);
    }
}

// Returns a reference, so SetSwitchMode can store the mode and resetWholeObject can read it
// through the same choice. Each kind of object keeps its own mode this way: leaving a horse in
// mode 2 does not change the mode a dragon was left in. The first flag that is set wins, and
// whatever matches no test shares the prop mode.
int& GestoJointSliderController::currentKindMode() {
    if (isModelMover) return modeTypeModelControl;
    if (isFolderMover) return modeTypeFolderControl;
    if (isHorseMover) return modeTypeHorseControl;
    if (isDragonMover) return modeTypeDragonControl;
    if (isDinoMover) return modeTypeDinoControl;
    if (isVehicleMover) return modeTypeVehicleControl;
    if (isHorseJoint) return modeTypeHorseStirrup;
    return modeTypePropControl;
}

// Head or eye, light, camera and foot editing have their own switches and layouts, so they are
// handled first and return before the shared layout. The rest use one numbering: 0 moves, 1
// scales, 2 rotates and 3 moves with the translation guide.
void GestoJointSliderController::SetSwitchMode(int targetMode) {
    if (isHead_or_EyeMode) {
        showSwitch(objSwitchButtonEyeOrHead, true, targetMode);
        ChangeEyeOrHead(targetMode);
        return;
    }
    if (isLightMode) {
        showSwitch(objSwitchButtonLight, true, targetMode);
        ChangeLightMode(targetMode);
        // Kept for later: resetLight uses it to pick which light, default angles and before-value
        // to work with.
        lightType = targetMode;
        return;
    }
    if (isCameraMode) {
        showSwitch(objSwitchButtonCamera, true, targetMode);
        ChangeCameraMode(targetMode);
        cameraType = targetMode;
        return;
    }
    if (isFootRot_or_ScaleMode) {
        showSwitch(objSwitchFoot, true, targetMode);
        ChangeFoot_RotOrScale(targetMode);
        return;
    }
    // Starts from all sliders enabled, because total scaling in mode 1 leaves just one of them
    // usable. Without this, a switch from there to moving or rotating would keep the X and Y
    // sliders dimmed.
    SetSliderToggle(true, true, true, true);
    ResetOldValue();
    // Joints of horses, dragons, dinos and vehicles get no step-snap button in the move and rotate
    // layouts; this flag hides it for them.
    const bool rigJoint = isHorseJoint || isDragonJoint || isDinoJoint || isVehicleJoint;
    auto title = [&](int index) { setCaption(labelJointName, index); };
    // Cleared for a mode without a layout, so that the snap button, axis flags and gizmo are
    // refreshed only when a layout was really applied.
    bool laidOut = true;
    switch (targetMode) {
        case 0:
            SetSliderSize(3);
            show(sliderWAxis, false);
            setCaption(labelXName, 124);
            setCaption(labelYName, 125);
            setCaption(labelZName, 141);
            title(198);
            show(buttonStepSnapRot, false);
            show(buttonStepSnapMove, !rigJoint);
            // A folder's centre marker may still show a ring or arrow from mode 2 or 3, so moving
            // and scaling put it back to the plain marker. The folder test keeps the marker
            // untouched for other objects.
            if (GizmoController* g = centreGuide(GizmoCenter); g && isFolderMover) g->SetGizmo(GizmoController::GizmoType::eNormal, Vec3(0.0f));
            gizmoType = GizmoType::GizmoMove;
            break;
        case 1:
            // These targets are scaled as a whole, so of the three sliders only Z stays usable and
            // bGizmoScale_OnlyTotal is set. Everything else, free props included, gets the fourth
            // slider and scaling per axis.
            if (isHandPropMode || isModelMover || isHorseJoint || isHorseMover || isDragonMover || isDinoMover ||
                isVehicleMover || isFolderMover) {
                SetSliderSize(3);
                show(sliderWAxis, false);
                SetSliderToggle(false, false, true, false);
                bGizmoScale_OnlyTotal = true;
                if (GizmoController* g = centreGuide(GizmoCenter); g && isFolderMover) g->SetGizmo(GizmoController::GizmoType::eNormal, Vec3(0.0f));
            } else {
                SetSliderSize(4);
                show(sliderWAxis, true);
                bGizmoScale_OnlyTotal = false;
            }
            setCaption(labelXName, 170);
            setCaption(labelYName, 171);
            setCaption(labelZName, 172);
            setCaption(labelWName, 169);
            title(199);
            show(buttonStepSnapRot, false);
            show(buttonStepSnapMove, false);
            gizmoType = GizmoType::GizmoScale;
            break;
        case 2:
            SetSliderSize(3);
            show(sliderWAxis, false);
            setCaption(labelXName, 42);
            setCaption(labelYName, 43);
            setCaption(labelZName, 44);
            title(200);
            show(buttonStepSnapRot, !rigJoint);
            // The zero focus shows the rotation parent but no ring; a ring appears once a focus
            // names one of the axes.
            if (GizmoController* g = centreGuide(GizmoCenter)) g->SetGizmo(GizmoController::GizmoType::eRotate, Vec3(0.0f));
            gizmoType = GizmoType::GizmoRotate;
            break;
        // Has the captions and the gizmoType of mode 0, so gizmoType alone cannot tell the two
        // apart; the stored mode can. The visible difference is the title and the translation
        // guide on the marker.
        case 3:
            SetSliderSize(3);
            show(sliderWAxis, false);
            setCaption(labelXName, 124);
            setCaption(labelYName, 125);
            setCaption(labelZName, 141);
            title(407);
            if (GizmoController* g = centreGuide(GizmoCenter)) g->SetGizmo(GizmoController::GizmoType::eTranslate, Vec3(0.0f));
            gizmoType = GizmoType::GizmoMove;
            break;
        default:
            laidOut = false;
            break;
    }
    if (laidOut) {
        RefreshStepSnapButton();
        // An earlier drag may have left some axes hidden, so all are shown again before
        // RefreshVexa runs.
        bShowGizmo = bShowX_Gizmo = bShowY_Gizmo = bShowZ_Gizmo = true;
        RefreshVexa();
    }
    // The general switch is updated only if its node is itself active, so a mode change does not
    // bring up a switch that the current target has hidden.
    if (objSwitchButton.node && objSwitchButton.node->ownActive()) showSwitch(objSwitchButton, true, targetMode);
    if (isFolderMover) showSwitch(objSwitchButtonFolder, true, targetMode);
    // Written through the reference, so the mode lands in the field of the kind now being edited.
    currentKindMode() = targetMode;
}

// Mode 0 turns the foot with all four sliders; any other value scales it with the W slider alone,
// whose caption changes to suit. It sets both the work mode and isScaleParts, which must agree.
void GestoJointSliderController::ChangeFoot_RotOrScale(int mode) {
    if (mode == 0) {
        SetSliderToggle(true, true, true, true);
        setCaption(labelWName, 46);
        workmode_FootRot_or_ScaleMode = 0;
        isScaleParts = false;
        gizmoType = GizmoType::GizmoRotate;
    } else {
        SetSliderToggle(false, false, false, true);
        setCaption(labelWName, 172);
        workmode_FootRot_or_ScaleMode = 1;
        // Also chooses the kind of undo step: with it set, the figure reset and mirror record
        // rotation and scale together, otherwise rotation alone.
        isScaleParts = true;
        gizmoType = GizmoType::GizmoScale;
    }
    bShowX_Gizmo = bShowY_Gizmo = bShowZ_Gizmo = true;
    RefreshVexa();
}

void GestoJointSliderController::SetSliderToggle(bool x, bool y, bool z, bool w) {
    enable(sliderXAxis, x);
    enable(sliderYAxis, y);
    enable(sliderZAxis, z);
    enable(sliderWAxis, w);
}

// In eye mode the thing to reset is a direction, not a node's transform, so it goes to
// SetEyeDirection and returns before resetTarget could touch the selected joint.
void GestoJointSliderController::OnClickResetJoint() {
    if (isHead_or_EyeMode && workmode_Eye_or_Head == 1) {
        SetEyeDirection(4, true, false);
        return;
    }
    resetTarget();
    RefreshVexa();
}

// The order of the tests decides what is reset: props, camera and light come before whole objects,
// and those before joints. A target that matches none of the flags is treated as a figure joint,
// so a new kind needs its own branch ahead of the last one.
void GestoJointSliderController::resetTarget() {
    if (isGlobalPropMode) {
        if (Node* prop = targetJoint.get()) {
            // Just the part being edited is reset. In mode 1, for example, a free prop returns to
            // scale 1 and keeps its position and rotation.
            if (modeTypePropControl == 0) prop->setLocalPosition(Vec3(0.0f));
            if (modeTypePropControl == 1) prop->setLocalScale(Vec3(1.0f));
            if (modeTypePropControl == 2) prop->setLocalRotation(identityQuat());
        }
        AddWorkHistory_Prop();
        return;
    }
    if (isHandPropMode) {
        Node* prop = targetJoint.get();
        // A held prop returns to the defaults stored with it rather than to zero, since its place
        // in the hand is an offset of its own.
        if (const gestoPropController* p = targetProp.get(); prop && p) {
            if (modeTypePropControl == 0) prop->setLocalPosition(p->defaultPosition);
            if (modeTypePropControl == 1) prop->setLocalScale(p->defaultScale);
            if (modeTypePropControl == 2) prop->setLocalEuler(p->defaultRotation);
        }
        AddWorkHistory_HandProp();
        return;
    }
    if (isCameraMode) {
        if (commands) commands->resetOrbitCamera(resetCameraType);
        // Each press moves on to the next view: 0, 1, 2, then (2 + 1) % 3 = 0 again.
        resetCameraType = (resetCameraType + 1) % 3;
        return;
    }
    if (isLightMode) {
        resetLight();
        return;
    }
    if (isModelMover || isFolderMover || isHorseMover || isDragonMover || isDinoMover || isVehicleMover) {
        resetWholeObject();
        return;
    }
    if (isHorseJoint) {
        if (gestoHorseController* horse = curSelectedHorse.get()) resetRigJoint(*horse, horse->uniqueID);
    } else if (isDragonJoint) {
        if (GestoDragonController* dragon = curSelectedDragon.get()) resetRigJoint(*dragon, dragon->uniqueID);
    } else if (isDinoJoint) {
        if (GestoDinoController* dino = curSelectedDino.get()) resetRigJoint(*dino, dino->uniqueID);
    } else if (isVehicleJoint) {
        resetVehicleJoint();
    } else {
        resetHumanJoint();
    }
}

void GestoJointSliderController::resetLight() {
    Node* light = (lightType == 0 ? dirLight : backLight).get();
    if (!light) return;
    if (Light* l = currentLight()) l->setIntensity(0.7f);
    const Vec3 target = lightType == 0 ? defaultLight : defaultLightBack;
    // The before-angles come from the stored state, not from the light, and are picked by the same
    // lightType test as the node and the default, so the three belong together.
    const Vec3 prev = lightType == 0 ? prevDirectLight : prevBackLight;
    light->setLocalEuler(target);
    if (recorders) recorders->AddWork_ChangeLight(lightType, prev, target);
    ChangeLightMode(lightType);
}

// Resets the one part that the current mode edits, on the object's root: position to zero, scale
// to one or rotation to zero. Mode 3 changes nothing here.
void GestoJointSliderController::resetWholeObject() {
    Node* root = targetJoint.get();
    if (!root) return;
    const int mode = currentKindMode();
    if (mode == 0) root->setLocalPosition(Vec3(0.0f));
    if (mode == 1) root->setLocalScale(Vec3(1.0f));
    if (mode == 2) root->setLocalEuler(Vec3(0.0f));
    // A folder hands over all three before-values whatever the mode, while the other kinds are
    // recorded according to the mode.
    if (recorders && isFolderMover) {
        recorders->endMoveFolder(prevPositionValue, prevRotationValue, prevScaleValue);
    } else {
        recordWholeObjectEdit(mode);
    }
    // Has to follow the recording. Read earlier, the before-values would already be the reset ones
    // and the step would see no change.
    readBeforeState();
}

// Shared by horse, dragon and dino joints, with the rig supplying the defaults. A stirrup in mode
// 0 or 1 resets only its position or scale; every other case resets the joint and its sub-joint,
// if there is one, through ResetJoint.
void GestoJointSliderController::resetRigJoint(GestoRigController& rig, int uniqueID) {
    Node* joint = targetJoint.get();
    if (!joint) return;
    if (isHorseStirrupMode && modeTypeHorseStirrup == 0) {
        targetJointPrevPos = joint->localPosition();
        // Stirrup positions are known to the horse class, not to the common rig type, hence the
        // cast. For another rig it gives null and the position stays.
        if (auto* horse = dynamic_cast<gestoHorseController*>(&rig)) horse->ResetStirrupPosition(joint);
        if (recorders) recorders->AddWork_MoveJointPosHorse(uniqueID, targetJointPrevPos, targetJoint);
    } else if (isHorseStirrupMode && modeTypeHorseStirrup == 1) {
        targetJointPrevScale = joint->localScale();
        rig.ResetJointScale(joint);
        if (recorders) recorders->AddWork_RotateAndScaleJointHorse(uniqueID, targetJointPrevValue, targetJointPrevScale, targetJoint);
    } else {
        targetJointPrevValue = joint->localRotation();
        targetJointPrevScale = joint->localScale();
        // Without a sub-joint this value keeps what it held before. It is passed on all the same,
        // together with an empty sub-joint reference.
        if (const Node* sub = targetSubJoint.get()) targetSubJointPrevValue = sub->localRotation();
        rig.ResetJoint(joint);
        if (targetSubJoint) rig.ResetJoint(targetSubJoint.get());
        if (recorders) {
            if (isHorseJoint) {
                recorders->AddWork_RotateJointHorse(uniqueID, targetJointPrevValue, targetSubJointPrevValue, targetJoint,
                                                   targetSubJoint);
            } else if (isDragonJoint) {
                recorders->AddWork_RotateJointDragon(uniqueID, targetJointPrevValue, targetSubJointPrevValue, targetJoint,
                                                    targetSubJoint);
            } else {
                recorders->AddWork_RotateJointDino(uniqueID, targetJointPrevValue, targetSubJointPrevValue, targetJoint,
                                                  targetSubJoint);
            }
        }
    }
    // Makes the reset pose the new starting point. If a joint turned to 40 degrees has a default
    // of 10, the step holds 40 to 10, and the release that follows compares 10 with 10.
    targetJointPrevValue = joint->localRotation();
    targetJointPrevScale = joint->localScale();
    targetJointPrevPos = joint->localPosition();
    if (const Node* sub = targetSubJoint.get()) targetSubJointPrevValue = sub->localRotation();
    // A stirrup is also tracked by a second set of before-values, covering its whole transform, so
    // both sets have to be renewed.
    if (isHorseStirrupMode) {
        prevPositionValue = joint->localPosition();
        prevScaleValue = joint->localScale();
        prevRotationValue = joint->localEuler();
    }
}

// Outside position mode this can record up to three steps: the sub-joint's position, the left and
// right pair, then the joint's own rotation. Undo takes them back in reverse, the joint's rotation
// first.
void GestoJointSliderController::resetVehicleJoint() {
    GestoVehicleController* vehicle = curSelectedVehicle.get();
    Node* joint = targetJoint.get();
    if (!vehicle || !joint) return;
    const int id = vehicle->uniqueID;
    // Position mode puts back the position alone and returns, so the rotation and the linked
    // joints stay as posed.
    if (isVehiclePositionMode) {
        targetJointPrevPos = joint->localPosition();
        vehicle->ResetPosition(joint);
        if (recorders) recorders->AddWork_MoveJointPosVehicle(id, targetJointPrevPos, targetJoint, false);
        targetJointPrevPos = joint->localPosition();
        return;
    }
    targetJointPrevValue = joint->localRotation();
    targetJointPrevScale = joint->localScale();
    if (const Node* sub = targetSubJoint.get()) targetSubJointPrevValue = sub->localRotation();
    vehicle->ResetJoint(joint);
    if (Node* sub = targetSubJoint.get()) {
        // The joint's position field is borrowed for the sub-joint here, which is why the step is
        // marked as a sub-joint move and the field is read again after the reset.
        targetJointPrevPos = sub->localPosition();
        vehicle->ResetPosition(sub);
        if (recorders) recorders->AddWork_MoveJointPosVehicle(id, targetJointPrevPos, targetSubJoint, true);
        targetJointPrevPos = sub->localPosition();
    }
    // The pair is present only for some joints, and the right one may be missing even then. Both
    // rotations are saved before either is reset, because one step covers the two.
    if (targetJointLeft) {
        Node* left = targetJointLeft.get();
        Node* right = targetJointRight.get();
        targetJointLeftPrevValue = left->localRotation();
        if (right) targetJointRightPrevValue = right->localRotation();
        vehicle->ResetJoint(left);
        if (right) vehicle->ResetJoint(right);
        if (recorders) {
            recorders->AddWork_RotateJointVehicle(id, targetJointLeftPrevValue, targetJointRightPrevValue, targetJointLeft,
                                                 targetJointRight);
        }
        targetJointLeftPrevValue = left->localRotation();
        if (right) targetJointRightPrevValue = right->localRotation();
    }
    if (recorders) {
        recorders->AddWork_RotateJointVehicle(id, targetJointPrevValue, targetSubJointPrevValue, targetJoint, targetSubJoint);
    }
    targetJointPrevValue = joint->localRotation();
    if (const Node* sub = targetSubJoint.get()) targetSubJointPrevValue = sub->localRotation();
}

// Figure joints have no stored defaults: their rest pose is zero rotation and a scale of one, set
// directly. Before-values are taken first, and the step is recorded after the twist joint has been
// reset too.
void GestoJointSliderController::resetHumanJoint() {
    Node* joint = targetJoint.get();
    if (!joint) return;
    targetJointPrevValue = joint->localRotation();
    targetJointPrevScale = joint->localScale();
    joint->setLocalEuler(Vec3(0.0f));
    joint->setLocalScale(Vec3(1.0f));
    if (Node* sub = targetSubJoint.get()) {
        targetSubJointPrevValue = sub->localRotation();
        sub->setLocalEuler(Vec3(0.0f));
    }
    gestoMainManager* m = gestoMainManager::instance.get();
    gestoModelController* figure = m ? m->GetModelController(curSelectedModelID).get() : nullptr;
    // A reset also unlocks the joint, in the figure, in the panel's flag and on the lock button,
    // so the three keep agreeing. A negative index means that the joint has no lock entry.
    if (figure && curSelectedJointArry >= 0) {
        figure->SetJointLock(curSelectedJointArry, false);
        isLockJoint = false;
        if (GestoFillButton* fill = lockFill.get()) fill->SetState(false);
    }
    if (recorders) {
        if (isScaleParts) {
            recorders->AddWork_RotateAndScaleJoint(curSelectedModelID, targetJointPrevValue, targetJointPrevScale, targetJoint,
                                                   targetSubJointPrevValue, targetSubJoint);
        } else {
            recorders->AddWork_RotateJoint(curSelectedModelID, targetJointPrevValue, targetSubJointPrevValue, targetJoint,
                                           targetSubJoint);
        }
    }
    // Runs before the values below are read, so if the hand pose turns this joint as well, that
    // turn counts as the new starting point.
    if (commands && m && m->curSelectedHandSide != -1) commands->SetHandPoseInstant(m->curSelectedHandSide, 0);
    targetJointPrevValue = joint->localRotation();
    targetJointPrevScale = joint->localScale();
    if (const Node* sub = targetSubJoint.get()) targetSubJointPrevValue = sub->localRotation();
}

// A selected figure is mirrored as a whole and needs no mirror joint. For joints, a missing
// opposite joint ends the call with nothing changed or recorded.
void GestoJointSliderController::OnClickMirrorJoint() {
    if (isModelMover) {
        if (commands) commands->SetMirrorModel(curSelectedModelID, true);
        return;
    }
    if (isFolderMover || isHorseMover || isGlobalPropMode || !targetMirrorJoint) return;
    if (isHorseJoint || isDragonJoint || isDinoJoint) {
        mirrorRigJoint();
        return;
    }
    // Everything left that is not a plain figure joint is filtered out here, because the figure
    // mirror uses sign rules and lock lists that apply to figures.
    const bool humanJoint = isModelJoint && !(isVehicleJoint || isDragonMover || isDinoMover || isVehicleMover ||
                                              isHandPropMode || isLightMode || isCameraMode);
    if (humanJoint) mirrorHumanJoint();
}

void GestoJointSliderController::mirrorRigJoint() {
    Node* joint = targetJoint.get();
    Node* mirror = targetMirrorJoint.get();
    if (!joint || !mirror) return;
    // Read from the opposite joint, since that is the one about to be overwritten and the one undo
    // has to restore.
    const Vec3 prevEuler = mirror->localEuler();
    const Vec3 prevScale = mirror->localScale();
    const Vec3 prevPosition = mirror->localPosition();
    const Vec3 e = joint->localEuler();
    // Turns about X and Y change sign and the turn about Z is kept, as in a reflection along Z:
    // angles of 10, 20 and 30 become -10, -20 and 30. The stirrup's position follows the same
    // reflection by negating z.
    mirror->setLocalEuler({-e.x, -e.y, e.z});
    mirror->setLocalScale(joint->localScale());
    if (isHorseStirrupMode) {
        const Vec3 p = joint->localPosition();
        mirror->setLocalPosition({p.x, p.y, -p.z});
    }
    // The pose is already mirrored at this point; without recorders it simply stays that way with
    // no undo step.
    if (!recorders) return;
    if (isHorseJoint && curSelectedHorse) {
        recorders->AddWork_HorseJointMirror(curSelectedHorse->uniqueID, isHorseStirrupMode, targetMirrorJoint, prevEuler,
                                           prevScale, prevPosition);
    } else if (isDragonJoint && curSelectedDragon) {
        recorders->AddWork_DragonJointMirror(curSelectedDragon->uniqueID, isHorseStirrupMode, targetMirrorJoint, prevEuler,
                                            prevScale, prevPosition);
    } else if (isDinoJoint && curSelectedDino) {
        recorders->AddWork_DinoJointMirror(curSelectedDino->uniqueID, isHorseStirrupMode, targetMirrorJoint, prevEuler,
                                          prevScale, prevPosition);
    }
}

void GestoJointSliderController::mirrorHumanJoint() {
    Node* joint = targetJoint.get();
    Node* mirror = targetMirrorJoint.get();
    if (!joint || !mirror) return;
    gestoMainManager* m = gestoMainManager::instance.get();
    const gestoModelController* figure = m ? m->GetModelController(curSelectedModelID).get() : nullptr;
    // A lock on the opposite joint stops the whole mirror before anything is written, its twist
    // joint and the hand pose included.
    if (figure && figure->isJointLock(mirror)) return;
    Node* mirrorSub = targetMirrorSubJoint.get();
    // A locked twist joint keeps its pose; the mirror joint itself still turns.
    if (figure && mirrorSub) {
        const auto& subs = figure->mySubJointList;
        for (std::size_t i = 0; i < subs.size(); ++i) {
            // The two lists share an index. Where the lock list is the shorter one, the joint
            // counts as unlocked.
            if (subs[i].get() == mirrorSub && i < figure->mySubJointLockInfo.size() && figure->mySubJointLockInfo[i]) {
                mirrorSub = nullptr;
            }
        }
    }
    const Quat prevRotation = mirror->localRotation();
    const Vec3 prevScale = mirror->localScale();
    const Quat q = joint->localRotation();
    // A quaternion and its negative are the same rotation, so this equals (x, -y, -z, w): the turn
    // about X is kept and those about Y and Z are reversed. A turn of 30 degrees about Y becomes
    // -30 degrees about Y.
    mirror->setLocalRotation(quatXYZW(-q.x, q.y, q.z, -q.w));
    // Stays at identity when no twist joint is turned, and the step then gets an empty reference,
    // so undo does not touch a twist joint that was locked or absent.
    Quat prevSub = identityQuat();
    const Node* sub = targetSubJoint.get();
    if (sub && mirrorSub) {
        prevSub = mirrorSub->localRotation();
        const Vec3 e = sub->localEuler();
        mirrorSub->setLocalEuler({e.x, -e.y, e.z});
    }
    // Scale is copied only in the mode whose step also records it; otherwise undo would have no
    // earlier scale to restore.
    if (isScaleParts) mirror->setLocalScale(joint->localScale());
    if (recorders && isScaleParts) {
        recorders->AddWork_RotateAndScaleJoint(curSelectedModelID, prevRotation, prevScale, targetMirrorJoint, prevSub,
                                               mirrorSub ? targetMirrorSubJoint : Ref<Node>());
    } else if (recorders) {
        recorders->AddWork_RotateJoint(curSelectedModelID, prevRotation, prevSub, targetMirrorJoint,
                                       mirrorSub ? targetMirrorSubJoint : Ref<Node>());
    }
    // The selected hand is the source, so side 0 and side 1 mirror in opposite directions. With no
    // hand selected, at -1, neither line acts.
    if (commands && m && m->curSelectedHandSide == 0) commands->SetHandPoseMirror(false);
    if (commands && m && m->curSelectedHandSide == 1) commands->SetHandPoseMirror(true);
}

// Flips the panel's flag and hands the result to the figure and the button, so the flag must match
// the selected joint beforehand. Without a figure or a lock index, it returns before flipping.
void GestoJointSliderController::OnClickLockJoint() {
    gestoMainManager* m = gestoMainManager::instance.get();
    gestoModelController* figure = m ? m->GetModelController(curSelectedModelID).get() : nullptr;
    if (!figure || curSelectedJointArry < 0) return;
    isLockJoint = !isLockJoint;
    figure->SetJointLock(curSelectedJointArry, isLockJoint);
    if (GestoFillButton* fill = lockFill.get()) fill->SetState(isLockJoint);
}

// Acts on the manager's selected model rather than on curSelectedModelID. The state flips even
// when no model is selected.
void GestoJointSliderController::OnClickEquip() {
    curEquipState = !curEquipState;
    gestoMainManager* m = gestoMainManager::instance.get();
    if (gestoModelController* figure = m ? m->curSelectedModel.get() : nullptr) figure->SetExtendJoint(curEquipState);
}

// The flag is flipped first, because both the message and the button's look are taken from its new
// value. Move snapping has a separate flag, so the two can be on together.
void GestoJointSliderController::OnClickStepSnap() {
    isStepSnapRot = !isStepSnapRot;
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->ShowToast(isStepSnapRot ? 193 : 194, 2.5f);
    RefreshStepSnapButton();
}

void GestoJointSliderController::OnClickStepSnapMove() {
    isStepSnapMove = !isStepSnapMove;
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->ShowToast(isStepSnapMove ? 195 : 196, 2.5f);
    RefreshStepSnapButton();
}

// Asks for a fixed view and leaves resetCameraType alone, so the general reset button continues
// its cycle where it was.
void GestoJointSliderController::OnClickResetCameraLeft() {
    if (commands) commands->resetOrbitCamera(1);
}

void GestoJointSliderController::OnClickResetCameraRight() {
    if (commands) commands->resetOrbitCamera(2);
}

// View 0 is also the one the reset cycle comes back to after view 2.
void GestoJointSliderController::OnClickResetCameraFoward() {
    if (commands) commands->resetOrbitCamera(0);
}
