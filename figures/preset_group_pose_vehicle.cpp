/*
 * Copies a vehicle's current pose into plain fields by way of a temporary VehiclePoseData.
 * isWorkDone is set last, so a start without a vehicle changes nothing.
 */
#include "figures/preset_group_pose_vehicle.h"

#include "figures/gesto_vehicle_controller.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(PresetGroupPose_Vehicle, "PresetGroupPose_Vehicle");

void PresetGroupPose_Vehicle::onStart() {
    if (isWorkDone) return;
    const GestoVehicleController* vehicle = node().component<GestoVehicleController>();
    if (!vehicle) return;
    VehiclePoseData pose;
    vehicle->FillCurPose(pose);
    // Both lists are replaced whole, so captured joints are not added to ones already stored.
    listJointRot = pose.listJointRot;
    listJointPos = pose.listJointPos;
    Position = pose.Position;
    scale = pose.scale;
    rootRotation = pose.rootRotation;
    vehicleType = pose.vehicleType;
    isWorkDone = true;
}
