// name_rules.h: how the human figure tells its joints apart by name.
#pragma once

#include <string>
#include <string_view>

namespace figures {

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Every occurrence of `from` replaced by `to`.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

enum class HumanJointKind { Pose, Twist, Finger, Fingertip };

// The kind of a node whose name contains "Rot_": finger segments by hand-finger name (the fourth
// segment being the unposable tip), twist joints by their six names, everything else a pose joint.
HumanJointKind classifyHumanJoint(std::string_view name);

}  // namespace figures
