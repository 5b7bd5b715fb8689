/*
 * Text helpers for joint names: a plain replace and a sorting of names into kinds by the fragments
 * they contain.
 */
#include "figures/name_rules.h"

#include <array>

namespace figures {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text is found everywhere, so the loop would never end.
    if (from.empty()) return text;
    // Searching goes on behind the inserted text, so replacing "a" by "aa" ends: "ba" gives "baa".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

HumanJointKind classifyHumanJoint(std::string_view name) {
    static constexpr std::array<std::string_view, 5> fingers = {"HandIndex", "HandMiddle", "HandPinky", "HandRing",
                                                                "HandThumb"};
    static constexpr std::array<std::string_view, 5> tips = {"Index4", "Middle4", "Pinky4", "Ring4", "Thumb4"};
    static constexpr std::array<std::string_view, 6> twists = {"RightArmTwist", "RightHandTwist", "RightUpLegTwist",
                                                               "LeftArmTwist",  "LeftHandTwist",  "LeftUpLegTwist"};
    auto any = [&](const auto& keys) {
        for (std::string_view k : keys)
            if (contains(name, k)) return true;
        return false;
    };
    // Tip fragments count only within a finger name: "Rot_LeftHandIndex4" is a Fingertip,
    // "Rot_LeftHandIndex3" a Finger.
    if (any(fingers)) return any(tips) ? HumanJointKind::Fingertip : HumanJointKind::Finger;
    if (any(twists)) return HumanJointKind::Twist;
    return HumanJointKind::Pose;
}

}  // namespace figures
