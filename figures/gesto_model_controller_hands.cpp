#include "figures/gesto_model_controller.h"

namespace {

constexpr int kFingersPerHand = 15;

}  // namespace

void gestoModelController::SetHandPresetLeft(int index) { curLeftHandPose = index; }

void gestoModelController::SetHandPresetRight(int index) { curRightHandPose = index; }

void gestoModelController::SetEditHand(int side, bool edited) {
    (side == 0 ? bEdited_LeftHand : bEdited_RightHand) = edited;
}

void gestoModelController::SetCustomFinger(int side, const std::vector<plat::Vec3>& fingerList, bool isTotalList) {
    SetEditHand(side, true);
    const int firstFinger = side == 0 ? 0 : kFingersPerHand;
    ApplyFingers(firstFinger, fingerList, side != 0 && isTotalList ? kFingersPerHand : 0);
}

void gestoModelController::ApplyFingers(int firstFinger, const std::vector<plat::Vec3>& angles, std::size_t firstEntry) {
    for (int i = 0; i < kFingersPerHand; ++i) {
        const std::size_t entry = firstEntry + static_cast<std::size_t>(i);
        if (entry >= angles.size()) return;
        if (plat::Node* finger = FingerAt(firstFinger + i)) finger->setLocalEuler(angles[entry]);
    }
}

std::vector<plat::Vec3> gestoModelController::FingerAngles(int firstFinger) const {
    std::vector<plat::Vec3> out;
    for (int i = 0; i < kFingersPerHand; ++i) {
        if (const plat::Node* finger = FingerAt(firstFinger + i)) out.push_back(finger->localEuler());
    }
    return out;
}
