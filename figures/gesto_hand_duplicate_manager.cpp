/*
 * Collects the finger joints of two figures and copies local rotations from source to target once,
 * on start. Both lists come from the same depth-first walk and are paired by index, not by name,
 * so the two figures need their matching joints in the same order.
 */
#include "figures/gesto_hand_duplicate_manager.h"

#include "figures/name_rules.h"
#include "platform/template_codec.h"

#include <algorithm>
#include <array>
#include <string_view>

PLAT_PACKED_COMPONENT(gestoHandDuplicateManager, "gestoHandDuplicateManager");

namespace {

constexpr std::array<std::string_view, 15> kFingerJoints = {
    "Rot_LeftHandIndex1", "Rot_LeftHandMiddle1", "Rot_LeftHandPinky1", "Rot_LeftHandRing1", "Rot_LeftHandThumb1",
    "Rot_LeftHandIndex2", "Rot_LeftHandMiddle2", "Rot_LeftHandPinky2", "Rot_LeftHandRing2", "Rot_LeftHandThumb2",
    "Rot_LeftHandIndex3", "Rot_LeftHandMiddle3", "Rot_LeftHandPinky3", "Rot_LeftHandRing3", "Rot_LeftHandThumb3"};

std::vector<plat::Ref<plat::Node>> fingerJoints(plat::Node* root) {
    std::vector<plat::Ref<plat::Node>> out;
    if (!root) return out;
    root->forEachInSubtree(
        [&](plat::Node& n) {
            const bool finger = std::any_of(kFingerJoints.begin(), kFingerJoints.end(),
                                            [&](std::string_view f) { return figures::contains(n.name(), f); });
            // The root itself is left out even if its name matches.
            if (&n != root && finger) out.push_back(plat::refOf(n));
            return plat::Walk::Continue;
        },
        plat::Include::All);
    return out;
}

}  // namespace

void gestoHandDuplicateManager::onStart() {
    listSourceJoints = fingerJoints(sourceModelObject.get());
    listTargetJoints = fingerJoints(targetModelObject.get());
    // Surplus joints on either side are ignored. With 15 source and 14 target joints, 14 pairs are
    // copied, and from the gap onward a target joint takes the rotation of a different finger
    // joint.
    const std::size_t n = std::min(listSourceJoints.size(), listTargetJoints.size());
    for (std::size_t i = 0; i < n; ++i) {
        const plat::Node* source = listSourceJoints[i].get();
        plat::Node* target = listTargetJoints[i].get();
        if (source && target) target->setLocalRotation(source->localRotation());
    }
}
