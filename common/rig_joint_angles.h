// rig_joint_angles.h: reading and applying the joint angles that the rig pose records carry.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

#include <algorithm>
#include <vector>

namespace rigs {

// Local Euler angles of each joint, in list order (a missing joint reads as zero).
inline std::vector<plat::Vec3> jointAngles(const std::vector<plat::Ref<plat::Node>>& joints) {
    std::vector<plat::Vec3> out;
    out.reserve(joints.size());
    for (const plat::Ref<plat::Node>& j : joints) out.push_back(j ? j->localEuler() : plat::Vec3(0.0f));
    return out;
}

inline std::vector<plat::Vec3> jointPositions(const std::vector<plat::Ref<plat::Node>>& joints) {
    std::vector<plat::Vec3> out;
    out.reserve(joints.size());
    for (const plat::Ref<plat::Node>& j : joints) out.push_back(j ? j->localPosition() : plat::Vec3(0.0f));
    return out;
}

// Joint i takes entry i, for as many entries as both lists have: records come from outside.
inline void applyAngles(const std::vector<plat::Ref<plat::Node>>& joints, const std::vector<plat::Vec3>& angles) {
    const std::size_t n = std::min(joints.size(), angles.size());
    for (std::size_t i = 0; i < n; ++i)
        if (plat::Node* j = joints[i].get()) j->setLocalEuler(angles[i]);
}

inline void applyPositions(const std::vector<plat::Ref<plat::Node>>& joints, const std::vector<plat::Vec3>& positions) {
    const std::size_t n = std::min(joints.size(), positions.size());
    for (std::size_t i = 0; i < n; ++i)
        if (plat::Node* j = joints[i].get()) j->setLocalPosition(positions[i]);
}

}  // namespace rigs
