// The frame step: the release check, then one motion branch; the slider rate law and the motion
// of joints (human joints with their twist joints and scalable parts, rig joints, stirrups, car
// and bicycle joints).
#include "editor/gesto_main_manager.h"
#include "posing/gesto_joint_slider_controller.h"
#include "posing/joint_slider_helpers.h"

#include <cmath>

using namespace plat;
using namespace joint_slider;

// Turns slider positions into motion, frame by frame. onUpdate handles a release first and then
// runs exactly one branch, picked by the mode flags; the joint branches read the sliders, pass
// them through SliderRate and move or turn the target nodes by rate times frame time. SliderRate
// is signed, positive below rest and negative above, and callers choose the direction by adding or
// subtracting it. Each motion raises a change flag for the part it touched, and these flags are
// shared state that outlives the frame.
float GestoJointSliderController::SliderRate(float v, float gain) const {
    if (!off(v)) return 0.0f;
    const gestoOptionData o = options();
    // The gain sits inside the power, so with sliderAcce 2 a doubled gain gives four times the
    // rate. For example, 0.2 off rest with gain 10, sliderAcce 2 and sliderPower 3 gives 2 squared
    // times 3 = 12, returned as 12 below rest and -12 above.
    const float r = std::pow(std::abs(v - kRest) * gain, o.sliderAcce) * o.sliderPower;
    return v < kRest ? r : -r;
}

void GestoJointSliderController::onUpdate() {
    const bool released = isTouchUP();
    sliderReleased_ = false;
    // The release is dealt with before any motion, so UpdateTouchUP sees the pose as the last
    // frame left it.
    if (released) {
        UpdateTouchUP();
        RefreshVexa();
    }

    // The order of the tests decides when several flags are set. A branch whose target is gone
    // still counts as taken, so the frame moves nothing rather than falling through to another
    // mode.
    if (isModelMover) {
        if (gestoModelController* m = targetModel.get()) updateMover(m->node(), modeTypeModelControl);
    } else if (isFolderMover) {
        updateFolderMover();
    } else if (isHorseMover) {
        if (gestoHorseController* h = targetHorse.get()) updateMover(h->node(), modeTypeHorseControl);
    } else if (isDragonMover) {
        if (GestoDragonController* d = targetDragon.get()) updateMover(d->node(), modeTypeDragonControl);
    } else if (isDinoMover) {
        if (GestoDinoController* d = targetDino.get()) updateMover(d->node(), modeTypeDinoControl);
    } else if (isVehicleMover) {
        if (GestoVehicleController* v = targetVehicle.get()) updateMover(v->node(), modeTypeVehicleControl);
    } else if (isGlobalPropMode || isHandPropMode) {
        updatePropControl();
    } else if (isLightMode) {
        updateRotateValue_Light();
    } else if (isCameraMode) {
        updateCameraGesture();
    } else if (isHorseJoint) {
        updateHorseJoint();
    } else if (isDragonJoint || isDinoJoint || !isVehicleJoint) {
        updateRotateValue();
    } else {
        updateVehicleJoint();
    }
}

void GestoJointSliderController::updateRotateValue() {
    // A locked joint leaves before resetGuide, so the guides keep their state too.
    if (isLockJoint) return;
    resetGuide();
    Node* joint = targetJoint.get();
    if (!joint) return;
    const float t = dt();
    if (off(valueX())) {
        joint->rotateLocal(kRight, SliderRate(valueX(), 10.0f) * t);
        isChangeValue = true;
    }
    // Worked out ahead of the test because the twist joint further down reuses it; it is 0 while
    // the Y slider rests.
    const float yRate = SliderRate(valueY(), 10.0f);
    if (off(valueY())) {
        joint->rotateLocal(kUp, yRate * t);
        isChangeValue = true;
    }
    if (off(valueZ())) {
        joint->rotateLocal(kForward, SliderRate(valueZ(), 10.0f) * t);
        isChangeValue = true;
    }
    if (isScaleParts && off(valueW())) {
        const gestoOptionData o = options();
        // Scaling takes no gain. With 0.5 off rest, sliderAcce 1, sliderPower 1 and a 0.02 s
        // frame, the change is 0.5 * 0.02 * 0.5 = 0.005, so a part at 1.0 goes to 0.995 below rest
        // or 1.005 above.
        const float s = std::pow(std::abs(valueW() - kRest), o.sliderAcce) * o.sliderPower * t * 0.5f;
        Vec3 scale = joint->localScale();
        if (valueW() < kRest) {
            scale -= Vec3(s);
            if (scale.x <= 0.7f) scale = Vec3(0.7f);
        } else {
            scale += Vec3(s);
            if (scale.x > 2.5f) scale = Vec3(2.5f);
        }
        // Every axis stays within the slider's range, however the part was scaled before.
        joint->setLocalScale(glm::clamp(scale, Vec3(0.7f), Vec3(2.5f)));
        isChangeValue = true;
    }
    Node* sub = targetSubJoint.get();
    if (!sub) return;
    // On rigs the W slider turns the sub joint directly about its forward axis; the return keeps
    // the human twist rules below from adding a second turn.
    if (isHorseJoint || isDragonJoint || isVehicleJoint || isDinoJoint) {
        if (off(valueW())) {
            sub->rotateLocal(kForward, SliderRate(valueW(), 10.0f) * t);
            isChangeValue = true;
        }
        return;
    }
    // With a subJointForce the sub joint is a twist joint that follows Y by that share: a rate of
    // 12 and a force of 0.5 turn it at 6. For scalable parts W already means size, so it must not
    // turn the sub joint as well.
    if (subJointForce != 0.0f || isScaleParts) {
        if (yRate != 0.0f && subJointForce != 0.0f) {
            sub->rotateLocal(kUp, yRate * t * subJointForce);
            isChangeValue = true;
        }
    } else if (off(valueW())) {
        sub->rotateLocal(SubJointAxis, SliderRate(valueW(), 10.0f) * t);
        isChangeValue = true;
    }
}

void GestoJointSliderController::updateHorseJoint() {
    Node* joint = targetJoint.get();
    if (!isHorseStirrupMode) {
        updateRotateValue();
        return;
    }
    if (!joint) return;
    // The stirrup is moved in mode 0, scaled in mode 1 and turned in mode 2; other values do
    // nothing.
    switch (modeTypeHorseStirrup) {
        case 0:
            updateMover_HorseStirrup(*joint);
            break;
        case 1:
            updateMover_Scale(*joint);
            break;
        case 2:
            updateRotateValue();
            break;
        default:
            break;
    }
}

// Moves along the node's own axes, with the sliders assigned differently from the object movers: Y
// runs along right, Z along up and X along forward. Below rest the rate is positive, so the
// subtraction moves against the axis. Position is read afresh for each slider, so several add up
// in one frame.
void GestoJointSliderController::updateMover_HorseStirrup(Node& target) {
    const float t = dt();
    if (off(valueY())) {
        target.setWorldPosition(target.worldPosition() - target.right() * SliderRate(valueY(), 2.0f) * t);
        isChangeValue = true;
    }
    if (off(valueZ())) {
        target.setWorldPosition(target.worldPosition() - target.up() * SliderRate(valueZ(), 2.0f) * t);
        isChangeValue = true;
    }
    if (off(valueX())) {
        target.setWorldPosition(target.worldPosition() - target.forward() * SliderRate(valueX(), 2.0f) * t);
        isChangeValue = true;
    }
}

void GestoJointSliderController::updateVehicleJoint() {
    if (is4WheelVehicle) {
        updateJointValue_Vehicle4Wheels();
    } else if (isVehiclePositionMode) {
        updateVehicleMoverValue();
    } else {
        updateRotateValue_Vehicle();
    }
}

void GestoJointSliderController::updateJointValue_Vehicle4Wheels() {
    const float a = SliderRate(valueX(), 10.0f);
    const float b = SliderRate(valueY(), 10.0f);
    Node* joint = targetJoint.get();
    // Both parts need a selected joint, even when only the sub joint would move.
    if (!curSelectedJointInfo || !joint) return;
    const float t = dt();
    if (b != 0.0f) {
        joint->rotateLocal(kUp, b * t);
        isChangeValue = true;
    }
    Node* sub = targetSubJoint.get();
    if (a == 0.0f || !sub) return;
    if (_vehicleJointType == VehicleJointType::eWithSubJointMover) {
        // The rate is meant for turning, so 0.02 brings it down to a distance: a rate of 12 over a
        // 0.02 s frame moves 12 * 0.02 * 0.02 = 0.0048.
        sub->setLocalPosition(sub->localPosition() - sub->forward() * a * t * 0.02f);
        isChangeValuePos = isChangeVehicleSubJointPosition = isChangeValue = true;
    } else if (_vehicleJointType == VehicleJointType::eWithSubJointRot) {
        sub->rotateLocal(kRight, a * t);
        isChangeValue = true;
    }
}

void GestoJointSliderController::updateVehicleMoverValue() {
    Node* joint = targetJoint.get();
    if (!joint || !off(valueY())) return;
    joint->setLocalPosition(joint->localPosition() - joint->forward() * SliderRate(valueY(), 0.5f) * dt());
    // A pure shift raises only the position flag; isChangeValue is left alone.
    isChangeValuePos = true;
}

void GestoJointSliderController::updateRotateValue_Vehicle() {
    const float t = dt();
    if (isVehiclePedalMode) {
        // Each pedal part has its own slider and its own flag, so a change is marked only on the
        // part that really turned.
        auto turn = [&](const Ref<Node>& part, float v, bool& flag) {
            Node* n = part.get();
            if (!n || !off(v)) return;
            n->rotateLocal(kRight, SliderRate(v, 10.0f) * t);
            flag = true;
        };
        turn(targetJoint, valueX(), isChangeValue);
        turn(targetJointLeft, valueY(), isChangeValueLeft);
        turn(targetJointRight, valueZ(), isChangeValueRight);
    } else if (isVehicleHandleMode) {
        // While the W slider is off rest the fork slides and the bar and levers wait, so a frame
        // does one or the other.
        if (isForkHandle && targetSubJoint && off(valueW())) {
            updateVehicleMoverSubValue();
        } else {
            updateRotateValue_VehicleHandle();
        }
    } else {
        updateRotateValue();
    }
}

void GestoJointSliderController::updateVehicleMoverSubValue() {
    Node* fork = targetSubJoint.get();
    if (!fork || !off(valueW())) return;
    // Slides along z in the parent's frame. At a rate of 0.25 and a 0.02 s frame, z falls by 0.005
    // below rest and rises by 0.005 above.
    fork->setLocalPosition(fork->localPosition() + Vec3(0.0f, 0.0f, -SliderRate(valueW(), 0.5f) * dt()));
    isChangeValuePos = true;
}

// The bar turns about its forward axis, the two side parts about VehicleBreakDir. Three separate
// flags keep their changes apart, and a missing part doesn't stop the others.
void GestoJointSliderController::updateRotateValue_VehicleHandle() {
    const float t = dt();
    if (Node* bar = targetJoint.get(); bar && off(valueX())) {
        bar->rotateLocal(kForward, SliderRate(valueX(), 10.0f) * t);
        isChangeValue = true;
    }
    if (Node* left = targetJointLeft.get(); left && off(valueY())) {
        left->rotateLocal(VehicleBreakDir, SliderRate(valueY(), 10.0f) * t);
        isChangeValueLeft = true;
    }
    if (Node* right = targetJointRight.get(); right && off(valueZ())) {
        right->rotateLocal(VehicleBreakDir, SliderRate(valueZ(), 10.0f) * t);
        isChangeValueRight = true;
    }
}
