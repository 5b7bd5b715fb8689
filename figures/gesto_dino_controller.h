// gesto_dino_controller.h: the rig of one dinosaur, the dragon's twin.
//
// One template per dinosaur type. The differences from the dragon: the pelvis is the first joint
// whose name contains PelvisName, there is one colour table (body material slot 0, four colour
// properties), records carry the type, and there are no presets.
#pragma once

#include "common/dino_pose_data.h"
#include "common/save_slot_data_rigs.h"
#include "figures/gesto_rig_controller.h"
#include "figures/preset_dino_controller.h"
#include "platform/material.h"

class GestoDinoController : public GestoRigController {
public:
    int dinoTypeID = 1;
    std::string PelvisName = "ROOTSH";
    std::vector<plat::Ref<plat::Node>> myJointList;
    int curMaterialIndex = 0;
    std::vector<plat::Asset<plat::Material>> baseMaterials;

    GESTO_RIG_FIELDS(GestoDinoController, dinoTypeID, PelvisName, myJointList, curMaterialIndex, baseMaterials)

    plat::Ref<plat::Node> GetPelvis() const override;
    plat::Ref<plat::Node> GetMouseJoint() const override;
    plat::Ref<plat::Node> GetSubJointAtName(const std::string& _name) const override;
    std::string GetMirrorJointName() const override;

    int GetMaterialIndex() const override { return curMaterialIndex; }
    // An index outside the colour table is refused (one log line) and changes nothing.
    void ChangeMaterial(int _index) override;
    // The animation layer opens: the root's animation player drives the joints.
    void SetStartAnim() { enableAnimPlayer(); }
    // Dinosaurs have no pose presets: applying one does nothing.
    void SetPresetPose(const PresetDinoController&) {}

    void FillCurPose(DinoPoseData& out) const;
    void SetCopyPose(const DinoPoseData& src, bool _bUsePosition);
    void SetCopyPose_Version2(const SaveSlotData_Dino& src, bool _bUsePosition);
    // The dragon's reflection, with the partner names of GetMirrorJointName.
    void SetMirrorPose();

protected:
    std::vector<plat::Ref<plat::Node>>& poseJoints() override { return myJointList; }
};
