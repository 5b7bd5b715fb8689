/*
 * In debug mode, walks the nodes under Rot_Hip on start and sorts those named as joints into
 * finger, twist and ordinary lists by fragments of their names.
 */
#include "figures/gesto_model_preset_controller.h"

#include "figures/name_rules.h"
#include "platform/template_codec.h"

#include <algorithm>
#include <array>
#include <string_view>

PLAT_PACKED_COMPONENT(GestoModelPresetController, "GestoModelPresetController");

namespace {

// The fragments carry no side, so one entry matches both the left and the right hand.
constexpr std::array<std::string_view, 5> kFingers = {"HandIndex", "HandMiddle", "HandPinky", "HandRing", "HandThumb"};
constexpr std::array<std::string_view, 6> kTwists = {"RightArmTwist", "RightHandTwist", "RightUpLegTwist",
                                                     "LeftArmTwist",  "LeftHandTwist",  "LeftUpLegTwist"};

template <std::size_t N>
bool containsAny(std::string_view name, const std::array<std::string_view, N>& parts) {
    return std::any_of(parts.begin(), parts.end(), [&](std::string_view p) { return figures::contains(name, p); });
}

}  // namespace

void GestoModelPresetController::onStart() {
    plat::Node* hip = Rot_Hip.get();
    if (!debugMode || !hip) return;
    // The hip heads the list, which is why the walk below passes over it.
    myJoints.assign(1, Rot_Hip);
    hip->forEachInSubtree(
        [&](plat::Node& n) {
            // Continue rather than a stop: a node that is not a joint may still have joints below
            // it. Rot_LeftHandThumb1 would go to the fingers, Rot_LeftArmTwist to the twists and
            // Rot_LeftArm to the ordinary joints.
            if (&n == hip || !figures::contains(n.name(), "Rot_")) return plat::Walk::Continue;
            if (containsAny(n.name(), kFingers))
                myFingerJoints.push_back(plat::refOf(n));
            else if (containsAny(n.name(), kTwists))
                myTwistJoints.push_back(plat::refOf(n));
            else
                myJoints.push_back(plat::refOf(n));
            return plat::Walk::Continue;
        },
        plat::Include::All);
}
