// vehicle_pose_data.h: the pose of one vehicle (turning and sliding joints), in memory only.
//
// Filled by GestoVehicleController::FillCurPose, by the loaders or from a group preset; applied with
// SetCopyPose to vehicles of the record's own type.
#pragma once

#include "common/rig_joint_angles.h"
#include "platform/fields.h"
#include "platform/math.h"

#include <vector>

struct VehiclePoseData {
    int srcModelID = 0;
    int uniqueID = 0;
    int ParentGroupIndex = -1;
    std::vector<plat::Vec3> listJointRot;
    std::vector<plat::Vec3> listJointPos;
    plat::Vec3 Position{0.0f};
    plat::Vec3 scale{0.0f};
    plat::Vec3 rootRotation{0.0f};
    int materialIndex_Main = 0;
    int vehicleType = 0;

    PLAT_FIELDS(VehiclePoseData, srcModelID, uniqueID, ParentGroupIndex, listJointRot, listJointPos, Position, scale,
                rootRotation, materialIndex_Main, vehicleType)

    void SetJointsInfo(std::vector<plat::Vec3> srcJointRotList, std::vector<plat::Vec3> srcJointPosList) {
        listJointRot = std::move(srcJointRotList);
        listJointPos = std::move(srcJointPosList);
    }
    void SetJointsInfo(const std::vector<plat::Ref<plat::Node>>& srcJointRotList,
                       const std::vector<plat::Ref<plat::Node>>& srcJointPosList) {
        listJointRot = rigs::jointAngles(srcJointRotList);
        listJointPos = rigs::jointPositions(srcJointPosList);
    }
};
