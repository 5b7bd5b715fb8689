// dino_pose_data.h: the pose of one dinosaur, in memory only (the dragon's record plus the type).
#pragma once

#include "common/rig_joint_angles.h"
#include "platform/fields.h"
#include "platform/math.h"

#include <vector>

// Carries a dinosaur's pose as plain values: a SetJointsInfo overload fills listJoints, and the
// other fields are assigned directly, including Scale, which starts at zero.
struct DinoPoseData {
    int version = 0;
    int uniqueID = 0;
    int modelType = 0;
    int groupParentID = -1;
    std::vector<plat::Vec3> listJoints;
    plat::Vec3 Position{0.0f};
    plat::Vec3 PelvisPos{0.0f};
    plat::Vec3 Rotation{0.0f};
    plat::Vec3 Scale{0.0f};
    int materialIndex_Main = 0;

    PLAT_FIELDS(DinoPoseData, version, uniqueID, modelType, groupParentID, listJoints, Position, PelvisPos, Rotation,
                Scale, materialIndex_Main)

    void SetJointsInfo(std::vector<plat::Vec3> srcJointList) { listJoints = std::move(srcJointList); }
    // Samples the nodes' current local angles; a null node still gives a zero entry, so the joints
    // after it keep their indexes.
    void SetJointsInfo(const std::vector<plat::Ref<plat::Node>>& srcJointList) { listJoints = rigs::jointAngles(srcJointList); }
};
