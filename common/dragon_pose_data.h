// dragon_pose_data.h: the pose of one dragon, in memory only.
//
// Filled by GestoDragonController::FillCurPose or by the project and group loaders, applied with
// SetCopyPose; once filled a record is not changed.
#pragma once

#include "common/rig_joint_angles.h"
#include "platform/fields.h"
#include "platform/math.h"

#include <vector>

struct DragonPoseData {
    int version = 0;
    int uniqueID = 0;
    int groupParentID = -1;
    std::vector<plat::Vec3> listJoints;
    plat::Vec3 Position{0.0f};
    plat::Vec3 PelvisPos{0.0f};
    plat::Vec3 Rotation{0.0f};
    plat::Vec3 Scale{0.0f};
    int materialIndex_Main = 0;

    PLAT_FIELDS(DragonPoseData, version, uniqueID, groupParentID, listJoints, Position, PelvisPos, Rotation, Scale,
                materialIndex_Main)

    void SetJointsInfo(std::vector<plat::Vec3> srcJointList) { listJoints = std::move(srcJointList); }
    void SetJointsInfo(const std::vector<plat::Ref<plat::Node>>& srcJointList) { listJoints = rigs::jointAngles(srcJointList); }
};
