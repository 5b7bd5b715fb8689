// gesto_dragon_controller.h: the rig of one dragon.
//
// Beyond the shared rig (gesto_rig_controller.h): a body and a wing colour table. The body renderer
// has two material slots, slot 1 the body and slot 0 the wing membranes. Sides are named with
// "L_"/"_L" and "R_"/"_R" (side_mirror.h); the mouth joint is the first whose name contains "Jaw".
#pragma once

#include "common/dragon_pose_data.h"
#include "common/save_slot_data_rigs.h"
#include "figures/gesto_rig_controller.h"
#include "figures/preset_dragon_controller.h"
#include "platform/material.h"

class GestoDragonController : public GestoRigController {
public:
    int dragonID = 1;
    std::vector<plat::Ref<plat::Node>> myJointList;
    int curMaterialIndex = 0;
    std::vector<plat::Asset<plat::Material>> baseMaterials;
    std::vector<plat::Asset<plat::Material>> baseMaterials_Wing;

    GESTO_RIG_FIELDS(GestoDragonController, dragonID, myJointList, curMaterialIndex, baseMaterials, baseMaterials_Wing)

    plat::Ref<plat::Node> GetPelvis() const override;
    plat::Ref<plat::Node> GetMouseJoint() const override;
    plat::Ref<plat::Node> GetSubJointAtName(const std::string& _name) const override;
    std::string GetMirrorJointName() const override;

    int GetMaterialIndex() const override { return curMaterialIndex; }
    // An index outside either colour table is refused (one log line) and changes nothing.
    void ChangeMaterial(int _index) override;
    // The animation layer opens: the root's animation player drives the joints.
    void SetStartAnim() { enableAnimPlayer(); }

    void FillCurPose(DragonPoseData& out) const;
    void SetCopyPose(const DragonPoseData& src, bool _bUsePosition);
    void SetCopyPose_Version2(const SaveSlotData_Dragon& src, bool _bUsePosition);
    void SetPresetPose(const PresetDragonController& src);
    void SetMirrorPose();

protected:
    std::vector<plat::Ref<plat::Node>>& poseJoints() override { return myJointList; }
};
