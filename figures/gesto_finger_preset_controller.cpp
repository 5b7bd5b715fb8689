/*
 * Records the left finger joints below Rot_Hip in three parallel lists: joint, local position and
 * local Euler angles. Index i means the same joint in each list, so they must be cleared and
 * filled together.
 */
#include "figures/gesto_finger_preset_controller.h"

#include "figures/name_rules.h"
#include "platform/template_codec.h"

#include <array>
#include <string_view>

PLAT_PACKED_COMPONENT(gestoFingerPresetController, "gestoFingerPresetController");

namespace {

constexpr std::array<std::string_view, 15> kLeftFingers = {
    "LeftHandIndex1",  "LeftHandIndex2",  "LeftHandIndex3", "LeftHandMiddle1", "LeftHandMiddle2",
    "LeftHandMiddle3", "LeftHandPinky1",  "LeftHandPinky2", "LeftHandPinky3",  "LeftHandRing1",
    "LeftHandRing2",   "LeftHandRing3",   "LeftHandThumb1", "LeftHandThumb2",  "LeftHandThumb3"};

// Both parts must occur in the name: "Rot_LeftHandIndex1" passes, "LeftHandIndex1" alone does not.
bool isLeftFinger(std::string_view name) {
    if (!figures::contains(name, "Rot_")) return false;
    for (std::string_view finger : kLeftFingers)
        if (figures::contains(name, finger)) return true;
    return false;
}

}  // namespace

void gestoFingerPresetController::onStart() {
    if (!SuccessfulExport) CollectFingers();
}

void gestoFingerPresetController::CollectFingers() {
    myLeftFingerJoints.clear();
    myLeftFingerJoints_Pos.clear();
    myLeftFingerJoints_Rot.clear();
    plat::Node* hip = Rot_Hip.get();
    // The lists are already cleared here, so an empty Rot_Hip leaves them empty.
    if (!hip) return;
    hip->forEachInSubtree(
        [&](plat::Node& n) {
            // Entries follow the order of the walk, not that of kLeftFingers.
            if (&n != hip && isLeftFinger(n.name())) {
                myLeftFingerJoints.push_back(plat::refOf(n));
                myLeftFingerJoints_Pos.push_back(n.localPosition());
                myLeftFingerJoints_Rot.push_back(n.localEuler());
            }
            return plat::Walk::Continue;
        },
        plat::Include::All);
}
