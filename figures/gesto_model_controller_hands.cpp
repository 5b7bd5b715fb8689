/*
 * Poses the fingers and passes prop changes on to the two hand controllers. Finger poses come
 * either from a preset looked up for the model, which stores left-hand values that are reflected
 * for the right hand, or from lists of custom angles, which also mark the hand as edited. Both
 * routes reach the fingers through one list shared by the two hands, so the side decides the first
 * index. Props go to the controller of the chosen hand, and a missing controller turns the call
 * into a no-op.
 */
#include "figures/gesto_model_controller.h"

#include "figures/figure_part_services.h"
#include "figures/gesto_finger_preset_controller.h"

#include <algorithm>

namespace {

// The finger list holds the left hand at 0 to 14 and the right hand at 15 to 29.
constexpr int kFingersPerHand = 15;

// The lookup hook may be unset; that gives the same null result as an unknown preset, and
// ApplyHandPreset then leaves the fingers alone.
const gestoFingerPresetController* handPreset(int modelID, int index) {
    const auto& find = figures::partServices().handPosePreset;
    return find ? find(modelID, index) : nullptr;
}

// The preset's left-hand placement; the right hand takes it reflected in the hand's x = 0 plane.
void poseFingers(const gestoFingerPresetController& preset, plat::Node* const* fingers, bool right) {
    // The shorter of the two preset lists sets the limit, so fingers beyond it keep their present
    // placement.
    const std::size_t n = std::min({std::size_t{kFingersPerHand}, preset.myLeftFingerJoints_Pos.size(),
                                    preset.myLeftFingerJoints_Rot.size()});
    for (std::size_t i = 0; i < n; ++i) {
        plat::Node* finger = fingers[i];
        if (!finger) continue;
        const plat::Vec3 p = preset.myLeftFingerJoints_Pos[i];
        const plat::Quat q = plat::fromEuler(preset.myLeftFingerJoints_Rot[i]);
        // Reflection negates x of the position, so (0.2, 0.1, 0) becomes (-0.2, 0.1, 0). For the
        // quaternion it negates y and z, which reverses turns about those axes and keeps a turn
        // about x.
        finger->setLocalPosition(right ? plat::Vec3(-p.x, p.y, p.z) : p);
        finger->setLocalRotation(right ? plat::quatXYZW(q.x, -q.y, -q.z, q.w) : q);
    }
}

}  // namespace

// The index is recorded even when no preset was found and the fingers did not move.
void gestoModelController::SetHandPresetLeft(int index) {
    ApplyHandPreset(0, index);
    curLeftHandPose = index;
}

void gestoModelController::SetHandPresetRight(int index) {
    ApplyHandPreset(1, index);
    curRightHandPose = index;
}

void gestoModelController::ApplyHandPreset(int side, int index) {
    const gestoFingerPresetController* preset = handPreset(modelID, index);
    if (!preset) return;
    plat::Node* fingers[kFingersPerHand];
    const int first = side == 0 ? 0 : kFingersPerHand;
    for (int i = 0; i < kFingersPerHand; ++i) fingers[i] = FingerAt(first + i);
    poseFingers(*preset, fingers, side != 0);
}

void gestoModelController::SetEquipProp(int handSide, int category, int index) {
    GestoModelHandController* hand = (handSide == 1 ? myRightHandController : myLeftHandController).get();
    if (hand) hand->setChangeHandProp(uniqueID, category, index, nodeRef());
}

void gestoModelController::SetEquipProp(int handSide, int category, int index, const plat::Vec3& localPosition,
                                        const plat::Vec3& localScale, const plat::Vec3& localEuler) {
    // The prop is changed first so that the placement below goes to the new prop and not to the
    // one it replaces.
    SetEquipProp(handSide, category, index);
    GestoModelHandController* hand = (handSide == 1 ? myRightHandController : myLeftHandController).get();
    if (hand) hand->setTransform(localPosition, localScale, localEuler);
}

int gestoModelController::curMaterialHandProp(int handSide) const {
    const GestoModelHandController* hand = (handSide == 1 ? myRightHandController : myLeftHandController).get();
    return hand ? hand->GetPropMaterialIndex() : 0;
}

void gestoModelController::ChangeMaterialHandProp(int handSide, int index) {
    GestoModelHandController* hand = (handSide == 1 ? myRightHandController : myLeftHandController).get();
    if (hand) hand->setMaterial(index);
}

void gestoModelController::SetCustomFinger(int side, const std::vector<plat::Ref<plat::Node>>& sourceFingers) {
    SetEditHand(side, true);
    const int first = side == 0 ? 0 : kFingersPerHand;
    // The source list covers both hands, so the right hand reads entries 15 to 29; with a list of
    // 15 it would change nothing. Missing sources or fingers are skipped one by one.
    for (int i = first; i < first + kFingersPerHand; ++i) {
        const plat::Node* source =
            static_cast<std::size_t>(i) < sourceFingers.size() ? sourceFingers[static_cast<std::size_t>(i)].get() : nullptr;
        plat::Node* finger = FingerAt(i);
        if (source && finger) finger->setLocalEuler(source->localEuler());
    }
}

void gestoModelController::SetEditHand(int side, bool edited) {
    (side == 0 ? bEdited_LeftHand : bEdited_RightHand) = edited;
}

void gestoModelController::SetCustomFinger(int side, const std::vector<plat::Vec3>& fingerList, bool isTotalList) {
    SetEditHand(side, true);
    const int firstFinger = side == 0 ? 0 : kFingersPerHand;
    // A right hand with a total list starts at entry 15. With a single-hand list its fingers 15 to
    // 29 take entries 0 to 14.
    ApplyFingers(firstFinger, fingerList, side != 0 && isTotalList ? kFingersPerHand : 0);
}

void gestoModelController::ApplyFingers(int firstFinger, const std::vector<plat::Vec3>& angles, std::size_t firstEntry) {
    for (int i = 0; i < kFingersPerHand; ++i) {
        const std::size_t entry = firstEntry + static_cast<std::size_t>(i);
        // A short list poses the leading fingers and leaves the rest. A missing finger still uses
        // up its entry, so later angles stay with their own fingers.
        if (entry >= angles.size()) return;
        if (plat::Node* finger = FingerAt(firstFinger + i)) finger->setLocalEuler(angles[entry]);
    }
}

std::vector<plat::Vec3> gestoModelController::FingerAngles(int firstFinger) const {
    std::vector<plat::Vec3> out;
    for (int i = 0; i < kFingersPerHand; ++i) {
        // Missing fingers add no entry, so the result can hold fewer than 15 angles.
        if (const plat::Node* finger = FingerAt(firstFinger + i)) out.push_back(finger->localEuler());
    }
    return out;
}
