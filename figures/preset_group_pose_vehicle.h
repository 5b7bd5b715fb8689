// preset_group_pose_vehicle.h: a vehicle inside a group preset: on start, unless isWorkDone, it
// reads the pose of the vehicle on its object once. The source model and the colour stay as the
// template gives them.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"

#include <vector>

class PresetGroupPose_Vehicle : public plat::Component {
public:
    bool isWorkDone = false;
    int srcModelID = 0;
    std::vector<plat::Vec3> listJointRot;
    std::vector<plat::Vec3> listJointPos;
    plat::Vec3 Position{0.0f};
    plat::Vec3 scale{0.0f};
    plat::Vec3 rootRotation{0.0f};
    int materialIndex_Main = 0;
    int vehicleType = 0;

    PLAT_FIELDS(PresetGroupPose_Vehicle, isWorkDone, srcModelID, listJointRot, listJointPos, Position, scale,
                rootRotation, materialIndex_Main, vehicleType)

    void onStart() override;
};
