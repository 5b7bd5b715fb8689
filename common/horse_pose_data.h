// horse_pose_data.h: the pose of one horse, in memory only.
//
// Filled by gestoHorseController::FillCurPose or by the project and group loaders, applied with
// SetCopyPose. The edit history, copy and paste, folder snapshots, the preset picker and the
// animation layer keep these; once filled a record is not changed.
#pragma once

#include "common/rig_joint_angles.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/scene.h"

#include <vector>

struct HorsePoseData {
    int uniqueID = 0;
    int horseID = 0;
    int version = 0;
    int groupParentID = -1;
    std::vector<plat::Vec3> listJoints;
    plat::Vec3 StirrupPositionLeft{0.0f};
    plat::Vec3 StirrupPositionRight{0.0f};
    plat::Vec3 StirrupScaleLeft{0.0f};
    plat::Vec3 StirrupScaleRight{0.0f};
    plat::Vec3 Position{0.0f};
    plat::Vec3 PelvisPos{0.0f};
    plat::Vec3 Rotation{0.0f};
    plat::Vec3 Scale{0.0f};
    bool isEquipArmor = false;
    int materialIndex_Main = 0;
    int materialIndex_Hair = 0;

    PLAT_FIELDS(HorsePoseData, uniqueID, horseID, version, groupParentID, listJoints, StirrupPositionLeft,
                StirrupPositionRight, StirrupScaleLeft, StirrupScaleRight, Position, PelvisPos, Rotation, Scale,
                isEquipArmor, materialIndex_Main, materialIndex_Hair)

    // Adopts the angles as they are, or reads the joints' current local Euler angles in order.
    void SetJointsInfo(std::vector<plat::Vec3> srcJointList) { listJoints = std::move(srcJointList); }
    void SetJointsInfo(const std::vector<plat::Ref<plat::Node>>& srcJointList) { listJoints = rigs::jointAngles(srcJointList); }
};
