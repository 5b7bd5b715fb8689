// Slider motion of whole objects, props, the lights and the camera, with step snap: half-unit
// moves and 15-degree turns, each followed by a 0.1 s pause.
#include "editor/gesto_main_manager.h"
#include "posing/gesto_joint_slider_controller.h"
#include "posing/joint_slider_helpers.h"

#include <cmath>

using namespace plat;
using namespace joint_slider;

namespace {

// Drives whole objects, props, lights and the camera from the sliders. updateMover and
// updatePropControl pick move, scale or rotate from a mode number, then run either smooth motion
// through SliderRate or step snap. Step snap gathers slider amounts in stepSnapValue until a full
// step is due, then empties it and sets stepSnapDelay, which both dispatchers count down before
// doing anything else. That accumulator is shared by the axes and by both dispatchers. Lights and
// camera have no step snap.
constexpr float kStepMove = 0.5f;
constexpr float kStepTurn = 15.0f;
constexpr float kStepPause = 0.1f;
constexpr float kMinPropScale = 0.05f;

bool below(float v) { return v < GestoJointSliderController::kRest; }

// The unsigned amount a step-snap accumulator grows by this frame.
float stepAmount(float v, float gain) {
    const gestoOptionData o = options();
    // Same size as SliderRate but without its sign, and already multiplied by the frame time. At
    // 0.5 off rest with gain 2, sliderAcce 1, sliderPower 1 and a 0.02 s frame it is 0.02, so a
    // half-unit step takes about 25 frames.
    return std::pow(std::abs(v - GestoJointSliderController::kRest) * gain, o.sliderAcce) * o.sliderPower * dt();
}

void hide(const Ref<Node>& n) {
    if (Node* node = n.get()) node->setActive(false);
}

}  // namespace

void GestoJointSliderController::updateMover(Node& target, int mode) {
    // The pause holds back every mode, scaling included. The frame that brings the delay to zero
    // or below still returns, so motion resumes on the following one.
    if (stepSnapDelay > 0.0f) {
        stepSnapDelay -= dt();
        return;
    }
    // Mode 1 scales and 0 moves; any other value rotates.
    if (mode == 1) {
        updateMover_Scale(target);
    } else if (mode != 0) {
        if (isStepSnapRot) {
            updateMover_RotateStepSnap(target);
        } else {
            updateMover_Rotate(target);
        }
    } else if (isStepSnapMove) {
        updateMover_StepMover(target);
    } else {
        updateMover_NormalMove(target);
    }
}

// Below rest the rate is positive, which moves the object to its own right, down and back; above
// rest the directions reverse. X is added while Y and Z are subtracted, and
// updateMover_StepMover's table must keep the same signs.
void GestoJointSliderController::updateMover_NormalMove(Node& target) {
    const float t = dt();
    if (off(valueX())) {
        target.setWorldPosition(target.worldPosition() + target.right() * SliderRate(valueX(), 2.0f) * t);
        isChangeValue = true;
    }
    if (off(valueY())) {
        target.setWorldPosition(target.worldPosition() - target.up() * SliderRate(valueY(), 2.0f) * t);
        isChangeValue = true;
    }
    if (off(valueZ())) {
        target.setWorldPosition(target.worldPosition() - target.forward() * SliderRate(valueZ(), 2.0f) * t);
        isChangeValue = true;
    }
}

void GestoJointSliderController::updateMover_StepMover(Node& target) {
    const struct {
        float v;
        Vec3 belowRest;
    } axes[3] = {{valueX(), target.right()}, {valueY(), -target.up()}, {valueZ(), -target.forward()}};
    for (const auto& axis : axes) {
        if (!off(axis.v)) continue;
        // Sliders held together fill one accumulator, and the axis that brings it to the limit
        // takes the step. From 0.49, adding 0.02 gives 0.51: the object moves exactly 0.5 and the
        // extra 0.01 is dropped.
        stepSnapValue += stepAmount(axis.v, 2.0f);
        if (stepSnapValue < kStepMove) continue;
        isChangeValue = true;
        stepSnapValue = 0.0f;
        stepSnapDelay = kStepPause;
        const Vec3 step = below(axis.v) ? axis.belowRest : -axis.belowRest;
        target.setWorldPosition(target.worldPosition() + step * kStepMove);
    }
}

void GestoJointSliderController::updateMover_Scale(Node& target) {
    const float v = valueZ();
    if (!off(v)) return;
    const gestoOptionData o = options();
    const float s = std::pow(std::abs(v - kRest), o.sliderAcce) * o.sliderPower * dt() * 0.5f;
    // Reads x alone and writes it to all three axes, so the object comes out uniformly scaled. The
    // size is held between 0.2 and 3.0: at 0.203, a step of 0.005 down ends at 0.2.
    float size = target.localScale().x;
    if (below(v)) {
        size -= s;
        if (size < 0.2f) size = 0.2f;
    } else {
        size += s;
        if (size > 3.0f) size = 3.0f;
    }
    target.setLocalScale(Vec3(size));
    isChangeValue = true;
}

void GestoJointSliderController::updateMover_Rotate(Node& target) {
    const float t = dt();
    // The turns are local and each builds on the one before, so the order Y, X, Z affects the
    // result when several sliders are held. The third column is the guide direction for folders,
    // which swaps right and forward compared with the turning axis.
    const struct {
        float v;
        Vec3 axis;
        Vec3 folderGuide;
    } turns[3] = {{valueY(), kUp, kUp}, {valueX(), kRight, kForward}, {valueZ(), kForward, kRight}};
    for (const auto& turn : turns) {
        if (!off(turn.v)) continue;
        target.rotateLocal(turn.axis, SliderRate(turn.v, 14.0f) * t);
        isChangeValue = true;
        if (isFolderMover) SetFolderGuide(GizmoController::GizmoType::eRotate, turn.folderGuide);
    }
}

void GestoJointSliderController::updateMover_RotateStepSnap(Node& target) {
    const float t = dt();
    const struct {
        float v;
        Vec3 axis;
    } turns[3] = {{valueY(), kUp}, {valueX(), kRight}, {valueZ(), kForward}};
    for (const auto& turn : turns) {
        if (!off(turn.v)) continue;
        const float r = SliderRate(turn.v, 14.0f);
        float step = 0.0f;
        // Here the accumulator is signed, unlike in the movers: below rest it climbs to 15, above
        // rest it sinks to -15. Changing direction therefore first undoes what was gathered: from
        // 10, the other side needs 25 more before it steps.
        if (below(turn.v)) {
            stepSnapValue += r * t;
            if (stepSnapValue >= kStepTurn) step = kStepTurn;
        } else {
            stepSnapValue -= std::abs(r) * t;
            if (stepSnapValue <= -kStepTurn) step = -kStepTurn;
        }
        if (step == 0.0f) continue;
        target.rotateLocal(turn.axis, step);
        isChangeValue = true;
        stepSnapValue = 0.0f;
        stepSnapDelay = kStepPause;
    }
}

void GestoJointSliderController::updatePropControl() {
    // Returns before the guides are touched, so a guide shown when the step happened stays visible
    // through the pause.
    if (stepSnapDelay > 0.0f) {
        stepSnapDelay -= dt();
        return;
    }
    switch (modeTypePropControl) {
        case 2:
            updatePropControl_Rotate();
            break;
        case 1:
            // Only rotation shows a guide, so moving and scaling put away one left over from it.
            hide(AxisGuide);
            updatePropControl_scale();
            break;
        case 0:
            hide(AxisGuide);
            updatePropControl_move();
            break;
        default:
            break;
    }
}

void GestoJointSliderController::updatePropControl_move() {
    Node* prop = targetJoint.get();
    if (!prop) return;
    const float t = dt();
    // World axes; note the Z direction is the opposite of the object movers' convention.
    const struct {
        float v;
        Vec3 belowRest;
    } axes[3] = {{valueX(), {1, 0, 0}}, {valueY(), {0, -1, 0}}, {valueZ(), {0, 0, 1}}};
    for (const auto& axis : axes) {
        if (!off(axis.v)) continue;
        // Smooth motion leaves the accumulator and the pause untouched; only the snap path below
        // uses them.
        if (!isStepSnapMove) {
            // The rate is signed: positive below rest moves along the below-rest direction.
            prop->setWorldPosition(prop->worldPosition() + axis.belowRest * SliderRate(axis.v, 2.0f) * t);
            isChangeValue = true;
            continue;
        }
        stepSnapValue += stepAmount(axis.v, 2.0f);
        if (stepSnapValue < kStepMove) continue;
        // stepAmount has no sign, so the direction comes from the side of rest the slider is on
        // when the step falls due.
        const Vec3 step = below(axis.v) ? axis.belowRest : -axis.belowRest;
        prop->setWorldPosition(prop->worldPosition() + step * kStepMove);
        isChangeValue = true;
        stepSnapValue = 0.0f;
        stepSnapDelay = kStepPause;
    }
}

void GestoJointSliderController::updatePropControl_scale() {
    Node* prop = targetJoint.get();
    if (!prop) return;
    const float t = dt();
    // W, X and Y scale the x, y and z axes in that order, and Z scales all three together, which
    // keeps proportions until an axis meets the floor.
    const struct {
        float v;
        Vec3 mask;
    } axes[4] = {{valueW(), {1, 0, 0}}, {valueX(), {0, 1, 0}}, {valueY(), {0, 0, 1}}, {valueZ(), {1, 1, 1}}};
    for (const auto& axis : axes) {
        if (!off(axis.v)) continue;
        const float s = SliderRate(axis.v, 2.0f) * t * 0.5f;
        // A prop never passes through zero into a mirrored size.
        prop->setLocalScale(glm::max(prop->localScale() - axis.mask * s, Vec3(kMinPropScale)));
        isChangeValue = true;
    }
}

void GestoJointSliderController::updatePropControl_Rotate() {
    hide(SubAxisGuide);
    if (Node* guide = AxisGuide.get()) {
        // Hidden first, so the guide disappears once all three sliders rest. If several are off
        // rest, the first of X, Y and Z sets its direction, though the prop turns about each of
        // them.
        guide->setActive(false);
        if (off(valueX())) {
            guide->setActive(true);
            guide->setLocalEuler({0, 0, 90});
        } else if (off(valueY())) {
            guide->setActive(true);
            guide->setLocalEuler({0, 0, 0});
        } else if (off(valueZ())) {
            guide->setActive(true);
            guide->setLocalEuler({90, 0, 0});
        }
    }
    Node* prop = targetJoint.get();
    if (!prop) return;
    const float t = dt();
    const struct {
        float v;
        Vec3 axis;
    } turns[3] = {{valueX(), kRight}, {valueY(), kUp}, {valueZ(), kForward}};
    for (const auto& turn : turns) {
        if (!off(turn.v)) continue;
        if (!isStepSnapRot) {
            prop->rotateLocal(turn.axis, SliderRate(turn.v, 10.0f) * t);
            isChangeValue = true;
            continue;
        }
        // Unsigned, so turns in either direction fill the same 15-degree store; the slider's side
        // picks the sign only when the step is taken.
        stepSnapValue += stepAmount(turn.v, 10.0f);
        if (stepSnapValue < kStepTurn) continue;
        prop->rotateLocal(turn.axis, below(turn.v) ? kStepTurn : -kStepTurn);
        isChangeValue = true;
        stepSnapValue = 0.0f;
        stepSnapDelay = kStepPause;
    }
}

// Null when the light's node is gone, so callers must test the result.
Light* GestoJointSliderController::currentLight() const {
    Node* n = (lightType == 0 ? dirLight : backLight).get();
    return n ? n->component<Light>() : nullptr;
}

void GestoJointSliderController::updateRotateValue_Light() {
    hide(AxisGuide);
    hide(SubAxisGuide);
    Node* light = (lightType == 0 ? dirLight : backLight).get();
    if (!light) return;
    const float t = dt();
    if (off(valueX())) {
        light->rotateLocal(kRight, SliderRate(valueX(), 10.0f) * t);
        isChangeValue = true;
    }
    if (off(valueY())) {
        light->rotateLocal(kUp, SliderRate(valueY(), 10.0f) * t);
        isChangeValue = true;
    }
    const float v = valueZ();
    if (Light* l = currentLight(); l && off(v)) {
        if (below(v)) {
            // Brightness is linear in the slider and ignores the options: 0.5 off rest over a 0.02
            // s frame changes it by 0.5 * 2 * 0.02 = 0.02. It stays between 0 and 1.2, and
            // isChangeValue isn't raised for it.
            l->setIntensity(std::max(0.0f, l->intensity() - (kRest - v) * 2.0f * t));
        } else {
            l->setIntensity(std::min(1.2f, l->intensity() + (v - kRest) * 2.0f * t));
        }
    }
    // The rotation gizmo's drag copies the proxy's turn to the light, so the proxy must follow
    // slider turns as well; a stale one would pull the light back at the next drag.
    if (isChangeValue) {
        if (Node* proxy = lightGizmo.get()) proxy->setLocalRotation(light->localRotation());
    }
}

void GestoJointSliderController::updateCameraGesture() {
    const float x = SliderRate(valueX(), 3.0f);
    const float y = SliderRate(valueY(), 3.0f);
    const float z = SliderRate(valueZ(), 3.0f);
    // Set before the check on commands, so slider use counts as a change even when there is
    // nothing to pass the motion to.
    if (off(valueX()) || off(valueY()) || off(valueZ())) isChangeValue = true;
    if (!commands) return;
    const float t = dt();
    if (cameraType == 0) {
        commands->CameraMoveManual(x * t, y * t, z * t);
    } else {
        // The orbit script takes the pan rates per frame, the zoom per second.
        commands->SetMenualPanVelocity(x, y, z * t);
    }
}
