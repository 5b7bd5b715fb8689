// gesto_vehicle_controller.h: the rig of one bicycle or car.
//
// The template lists the joints: turning joints (myJointRotList, which highlight parts, selection
// and lookups use) and sliding joints (myJointPosList). There is no skeleton walk, no mirror, no
// preset and no box body; every visible mode looks the same. The colour goes into material slot
// MainMaterialArry of the body renderer.
#pragma once

#include "common/save_slot_data_rigs.h"
#include "common/vehicle_pose_data.h"
#include "figures/gesto_joint_infomation.h"
#include "figures/gesto_rig_controller.h"
#include "platform/material.h"

class GestoVehicleController : public GestoRigController {
public:
    int bikeID = 0;
    std::vector<plat::Ref<plat::Node>> myJointRotList;
    std::vector<plat::Ref<plat::Node>> myJointPosList;
    std::vector<plat::Vec3> listDefaultJointPos;
    int curMaterialIndex = 0;
    std::vector<plat::Asset<plat::Material>> baseMaterials;
    int MainMaterialArry = 0;
    int BreakAxis = 1;
    bool bHas4WheelsVehicle = false;

    GESTO_RIG_FIELDS(GestoVehicleController, bikeID, myJointRotList, myJointPosList, listDefaultJointPos,
                     curMaterialIndex, baseMaterials, MainMaterialArry, BreakAxis, bHas4WheelsVehicle)

    plat::Ref<plat::Node> GetPelvis() const override { return RootHip; }
    void ExportDefaultInfomation() override;
    void ResetPose() override;

    plat::Ref<plat::Node> GetPositionJointAtName(const std::string& name) const;
    void ResetPosition(const plat::Node* target);
    plat::Ref<GestoJointInfomation> GetJointLockInfo(const plat::Node* target) const;

    int GetMaterialIndex() const override { return curMaterialIndex; }
    // An index outside the colour table is refused (one log line) and changes nothing.
    void ChangeMaterial(int _index) override;

    void FillCurPose(VehiclePoseData& out) const;
    void SetCopyPose(const VehiclePoseData& src, bool usePosition);
    void SetCopyPose_Version2(const SaveSlotData_Vehicle& src, bool usePosition);

protected:
    std::vector<plat::Ref<plat::Node>>& poseJoints() override { return myJointRotList; }
    bool walksSkeleton() const override { return false; }
    void StripPresetCopy() override;

private:
    void applyPose(const std::vector<plat::Vec3>& rotations, const std::vector<plat::Vec3>& positions, int type,
                   bool usePosition, const plat::Vec3& position, const plat::Vec3& scale, const plat::Vec3& rotation,
                   int colour);
};
