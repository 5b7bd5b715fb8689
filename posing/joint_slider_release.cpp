// The end of an edit: the sliders return to rest and the change since the before-state becomes
// undo steps; undo and redo keep the before-state in step with the scene; hiding the panel.
#include "editor/gesto_main_manager.h"
#include "platform/input.h"
#include "posing/gesto_joint_slider_controller.h"
#include "posing/joint_slider_helpers.h"

using namespace plat;
using namespace joint_slider;

namespace {

// An empty reference reads as no rotation, so callers can store the result as a before-value
// without testing the node first.
Quat localRotation(const Ref<Node>& n) {
    const Node* node = n.get();
    return node ? node->localRotation() : identityQuat();
}

}  // namespace

// Asking changes nothing: sliderReleased_ is only read here, so a second call within the same
// frame gets the same answer from it.
bool GestoJointSliderController::isTouchUP() const {
    if (input::buttonReleased(0)) return true;
    if (input::touchCount() > 0 && input::touch(0).phase == input::TouchPhase::Released) return true;
    // The finger that held a slider need not be the first touch.
    return sliderReleased_;
}

bool GestoJointSliderController::isTouchDown() const {
    if (input::buttonPressed(0)) return true;
    // The count is tested first, so touch(0) is read only when there is a first touch.
    return input::touchCount() > 0 && input::touch(0).phase == input::TouchPhase::Pressed;
}

// Call this before the before-values are renewed. It passes the old rotations along with the
// joints themselves, whose nodes already carry the new ones; once both agree there is no change
// left to record. With no rig flag set, the step goes to the figure under curSelectedModelID.
void GestoJointSliderController::recordRigJointRotation() {
    if (!recorders) return;
    const int id = isHorseJoint && curSelectedHorse     ? curSelectedHorse->uniqueID
                   : isDragonJoint && curSelectedDragon ? curSelectedDragon->uniqueID
                   : isDinoJoint && curSelectedDino     ? curSelectedDino->uniqueID
                   : isVehicleJoint && curSelectedVehicle ? curSelectedVehicle->uniqueID
                                                          : curSelectedModelID;
    if (isHorseJoint) {
        recorders->AddWork_RotateJointHorse(id, targetJointPrevValue, targetSubJointPrevValue, targetJoint, targetSubJoint);
    } else if (isDragonJoint) {
        recorders->AddWork_RotateJointDragon(id, targetJointPrevValue, targetSubJointPrevValue, targetJoint, targetSubJoint);
    } else if (isDinoJoint) {
        recorders->AddWork_RotateJointDino(id, targetJointPrevValue, targetSubJointPrevValue, targetJoint, targetSubJoint);
    } else if (isVehicleJoint) {
        recorders->AddWork_RotateJointVehicle(id, targetJointPrevValue, targetSubJointPrevValue, targetJoint,
                                             targetSubJoint);
    } else {
        recorders->AddWork_RotateJoint(id, targetJointPrevValue, targetSubJointPrevValue, targetJoint, targetSubJoint);
    }
}

// Each branch follows one order: record against the before-state, then take the present state as
// the next before-state. Reversed, old and new would be equal and the step would be lost. The
// before-state is renewed even when there are no recorders, so a later release does not pick up an
// older change.
void GestoJointSliderController::UpdateTouchUP() {
    setAllSliders(kRest);
    stepSnapValue = 0.0f;
    stepSnapDelay = 0.0f;
    const int vehicleID = curSelectedVehicle ? curSelectedVehicle->uniqueID : 0;

    if (isVehicleJoint) {
        if (is4WheelVehicle) {
            // targetJointPrevPos holds the position of whichever part moves. Here that is the
            // sub-joint, so it is compared with and renewed from the sub-joint and not from
            // targetJoint.
            if (Node* sub = targetSubJoint.get(); sub && _vehicleJointType == VehicleJointType::eWithSubJointMover) {
                if (recorders) recorders->AddWork_MoveJointPosVehicle(vehicleID, targetJointPrevPos, targetSubJoint, true);
                targetJointPrevPos = sub->localPosition();
            }
            if (recorders) {
                recorders->AddWork_RotateJointVehicle(vehicleID, targetJointPrevValue, targetSubJointPrevValue, targetJoint,
                                                     targetSubJoint);
            }
            targetJointPrevValue = localRotation(targetJoint);
            // Without a sub-joint its before-value is left as it was; calling localRotation
            // regardless would turn it into identity.
            if (targetSubJoint) targetSubJointPrevValue = localRotation(targetSubJoint);
        } else {
            // A fork handle moves its sub-joint and other parts move the main joint. The same flag
            // goes to the recorder as the last argument, so the step knows which of the two was
            // moved.
            const bool fork = isForkHandle && targetSubJoint;
            const Ref<Node> part = fork ? targetSubJoint : targetJoint;
            if (Node* p = part.get()) {
                if (recorders) recorders->AddWork_MoveJointPosVehicle(vehicleID, targetJointPrevPos, part, fork);
                targetJointPrevPos = p->localPosition();
            }
            // The left and right joints get a step each, with identity and an empty reference in
            // the sub-joint's places. The rotation of targetJoint is not handled in this branch;
            // it is left to the last branch of the chain further down.
            if (targetJointLeft) {
                if (recorders) {
                    recorders->AddWork_RotateJointVehicle(vehicleID, targetJointLeftPrevValue, identityQuat(),
                                                         targetJointLeft, {});
                }
                targetJointLeftPrevValue = localRotation(targetJointLeft);
            }
            if (targetJointRight) {
                if (recorders) {
                    recorders->AddWork_RotateJointVehicle(vehicleID, targetJointRightPrevValue, identityQuat(),
                                                         targetJointRight, {});
                }
                targetJointRightPrevValue = localRotation(targetJointRight);
            }
        }
    }
    // This is a separate test and not part of the chain below, which still runs afterwards. The
    // stirrup borrows the position, scale and rotation before-values that whole objects and props
    // use as well.
    if (isHorseStirrupMode) {
        if (recorders && curSelectedHorse) {
            recorders->AddWork_AdjustHorseStirrup(curSelectedHorse->uniqueID, prevRotationValue, prevScaleValue,
                                                 prevPositionValue, targetJoint);
        }
        if (const Node* j = targetJoint.get()) {
            prevPositionValue = j->localPosition();
            prevScaleValue = j->localScale();
            prevRotationValue = j->localEuler();
        }
    }

    if (isFolderMover) {
        AddWorkHistory_Folder();
    } else if (isModelMover || isHorseMover || isDragonMover || isDinoMover || isVehicleMover) {
        // ResetOldValue overwrites the before-state, so the step has to be recorded first.
        recordWholeObjectEdit(currentKindMode());
        ResetOldValue();
    } else if (isGlobalPropMode) {
        AddWorkHistory_Prop();
    } else if (isHandPropMode) {
        AddWorkHistory_HandProp();
    } else if (isLightMode) {
        const Node* light = (lightType == 0 ? dirLight : backLight).get();
        Vec3& prev = lightType == 0 ? prevDirectLight : prevBackLight;
        if (light) {
            const Vec3 now = light->localEuler();
            // The angles are compared as rotations because different Euler angles can describe the
            // same turn, such as 350 and -10 degrees about one axis. Comparing the numbers would
            // record a step for a light that has not turned.
            if (!sameRotation(fromEuler(prev), fromEuler(now)) && recorders) recorders->AddWork_ChangeLight(lightType, prev, now);
            prev = now;
        }
    } else if (isCameraMode) {
        // The camera's moves are not recorded.
    } else if (isScaleParts) {
        // Turn and scale go into a single step here, so both before-values are renewed together
        // below.
        if (recorders) {
            recorders->AddWork_RotateAndScaleJoint(curSelectedModelID, targetJointPrevValue, targetJointPrevScale,
                                                   targetJoint, targetSubJointPrevValue, targetSubJoint);
        }
        if (const Node* j = targetJoint.get()) {
            targetJointPrevValue = j->localRotation();
            targetJointPrevScale = j->localScale();
        }
        if (targetSubJoint) targetSubJointPrevValue = localRotation(targetSubJoint);
    } else {
        // Joints of figures and rigs end here, as does any mode not named above. The record must
        // precede the two assignments that follow it.
        recordRigJointRotation();
        targetJointPrevValue = localRotation(targetJoint);
        if (targetSubJoint) targetSubJointPrevValue = localRotation(targetSubJoint);
    }
    isChangeValue = false;
}

// Move, scale and turn are separate steps, each added only if its value differs from the
// before-state. A release that changed just the scale adds one step, and a release that changed
// nothing adds none.
void GestoJointSliderController::AddWorkHistory_Prop() {
    const Node* prop = targetJoint.get();
    if (!prop) return;
    if (recorders) {
        const int id = curSelectedProp_UniqueID;
        if (!sameVector(prevPositionValue, prop->localPosition())) recorders->endMoveProp(id, prevPositionValue, prop->localPosition());
        if (!sameVector(prevScaleValue, prop->localScale())) recorders->endScaleProp(id, prevScaleValue, prop->localScale());
        if (!sameVector(prevRotationValue, prop->localEuler())) recorders->endRotProp(id, prevRotationValue, prop->localEuler());
    }
    prevPositionValue = prop->localPosition();
    prevScaleValue = prop->localScale();
    prevRotationValue = prop->localEuler();
}

void GestoJointSliderController::AddWorkHistory_HandProp() {
    const Node* prop = targetJoint.get();
    if (!prop) return;
    if (recorders) {
        // A held prop is recorded by its holder and hand instead of an id of its own;
        // SetDataForHandProps fills both in.
        const int id = curSelectedModelID;
        const int side = curSelectedHandSide;
        if (!sameVector(prevPositionValue, prop->localPosition())) {
            recorders->endMoveHandProp(id, side, prevPositionValue, prop->localPosition());
        }
        if (!sameVector(prevScaleValue, prop->localScale())) recorders->endScaleHandProp(id, side, prevScaleValue, prop->localScale());
        if (!sameVector(prevRotationValue, prop->localEuler())) {
            recorders->endRotHandProp(id, side, prevRotationValue, prop->localEuler());
        }
    }
    prevPositionValue = prop->localPosition();
    prevScaleValue = prop->localScale();
    prevRotationValue = prop->localEuler();
}

// The step of a whole figure, animal or vehicle moved, turned or (mode 1) scaled since the
// before-state; the recorders tell whether anything changed.
void GestoJointSliderController::recordWholeObjectEdit(int mode) {
    if (!recorders) return;
    // The figure's call takes position, rotation and scale together, so the mode plays no part for
    // it. The other kinds split scaling from moving and turning.
    if (isModelMover) {
        recorders->endMoveModel(prevPositionValue, prevRotationValue, prevScaleValue);
    } else if (mode == 1) {
        if (isHorseMover) recorders->endScaleHorse(prevScaleValue);
        if (isDragonMover) recorders->endScaleDragon(prevScaleValue);
        if (isDinoMover) recorders->endScaleDino(prevScaleValue);
        if (isVehicleMover) recorders->endScaleVehicle(prevScaleValue);
    } else {
        if (isHorseMover) recorders->endMoveHorse(prevPositionValue, prevRotationValue);
        if (isDragonMover) recorders->endMoveDragon(prevPositionValue, prevRotationValue);
        if (isDinoMover) recorders->endMoveDino(prevPositionValue, prevRotationValue);
        if (isVehicleMover) recorders->endMoveVehicle(prevPositionValue, prevRotationValue);
    }
}

// Without this, the next release would compare with a state that undo or redo has since replaced,
// and would record their change as a new edit. The tests run from the most particular mode down to
// plain joints, and each mode that returns early leaves the joint before-values alone.
void GestoJointSliderController::RefreshOldValue_WorkHistory() {
    if (isHorseStirrupMode) {
        if (const Node* j = targetJoint.get()) {
            prevPositionValue = j->localPosition();
            prevScaleValue = j->localScale();
            prevRotationValue = j->localEuler();
        }
    }
    if (isFolderMover) {
        _RefreshOldValueFolder();
        return;
    }
    if (isModelMover || isHorseMover || isDragonMover || isDinoMover || isVehicleMover || isGlobalPropMode ||
        isHandPropMode) {
        readBeforeState();
        return;
    }
    if (isLightMode) {
        // Re-read so that the next release compares with the angles undo or redo left.
        if (const Node* d = dirLight.get()) prevDirectLight = d->localEuler();
        if (const Node* b = backLight.get()) prevBackLight = b->localEuler();
        return;
    }
    if (isCameraMode) return;
    targetJointPrevValue = localRotation(targetJoint);
    if (targetSubJoint) targetSubJointPrevValue = localRotation(targetSubJoint);
    // Scaled parts also need their scale renewed, and they stop here because the left and right
    // joints belong to vehicles.
    if (isScaleParts) {
        if (const Node* j = targetJoint.get()) targetJointPrevScale = j->localScale();
        return;
    }
    if (targetJointLeft) targetJointLeftPrevValue = localRotation(targetJointLeft);
    if (targetJointRight) targetJointRightPrevValue = localRotation(targetJointRight);
}

// Does nothing unless a whole figure is being edited, since in other modes the same three fields
// hold the before-state of something else.
void GestoJointSliderController::RefreshOldValueModel() {
    if (!isModelMover || !targetModel) return;
    const Node& root = targetModel->node();
    prevPositionValue = root.localPosition();
    prevScaleValue = root.localScale();
    prevRotationValue = root.localEuler();
}

void GestoJointSliderController::SetOldPosition() { RefreshOldValueModel(); }

// Lights and the camera are ruled out first. Camera mode also keeps its node in targetJoint, light
// mode leaves targetJoint empty, and curSelectedModelID can still hold the id of an earlier
// set-up, so the other two tests alone could match by accident.
bool GestoJointSliderController::CheckSelectedJoint(int uniqueID, const Node* joint, const Node*) const {
    return !isLightMode && !isCameraMode && targetJoint.get() == joint && curSelectedModelID == uniqueID;
}

bool GestoJointSliderController::CheckSelectedJointHorse(int uniqueID, const Node* joint) const {
    // The selection is tested before its id is read, so an empty one answers false. The dragon,
    // dino and vehicle checks follow the same order.
    return isHorseJoint && targetJoint.get() == joint && curSelectedHorse && curSelectedHorse->uniqueID == uniqueID;
}

bool GestoJointSliderController::CheckSelectedJointDragon(int uniqueID, const Node* joint) const {
    return isDragonJoint && targetJoint.get() == joint && curSelectedDragon && curSelectedDragon->uniqueID == uniqueID;
}

bool GestoJointSliderController::CheckSelectedJointDino(int uniqueID, const Node* joint) const {
    return isDinoJoint && targetJoint.get() == joint && curSelectedDino && curSelectedDino->uniqueID == uniqueID;
}

bool GestoJointSliderController::CheckSelectedJointVehicle(int uniqueID, const Node* joint, bool isSubJoint) const {
    // The flag picks which of the two joints is compared, in the same sense as the flag recorded
    // with a moved vehicle part.
    const Node* mine = (isSubJoint ? targetSubJoint : targetJoint).get();
    return isVehicleJoint && mine == joint && curSelectedVehicle && curSelectedVehicle->uniqueID == uniqueID;
}

void GestoJointSliderController::RefreshPrevValue(const Quat& main, const Quat& sub) {
    targetJointPrevValue = main;
    // A sub rotation passed without a sub-joint is dropped, as on release.
    if (targetSubJoint) targetSubJointPrevValue = sub;
}

// RefreshOldValue_WorkHistory does not touch this position, so this is the way to renew it from
// outside.
void GestoJointSliderController::RefreshPrevPos(const Vec3& position) { targetJointPrevPos = position; }

void GestoJointSliderController::SetHideAll() {
    // The guides are taken off the edited object first, so none stays attached to it while the
    // panel is hidden.
    ResetAxisGuide();
    for (const auto& b : {buttonHandPose, buttonHeadProp, buttonShoeProp, buttonShoulderPreset}) show(b, false);
    if (Node* proxy = lightGizmo.get()) proxy->setActive(false);
    // This is the flag isAlive reads, so from here on the panel counts as closed.
    node().setActive(false);
    bShowGizmo = false;
    bShowSubGizmo = false;
    gizmoTarget = {};
    gizmoSubTarget = {};
    bGizmoScale_OnlyTotal = true;
    // Called after the gizmo fields are cleared, so that it works from the cleared state.
    RefreshVexa();
}
