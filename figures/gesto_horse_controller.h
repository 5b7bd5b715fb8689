// gesto_horse_controller.h: the rig of one horse.
//
// Beyond the shared rig (gesto_rig_controller.h): armour in three groups that goes on and off
// together with the two stirrups, two stirrup joints that move and scale, and a body colour given
// by whole textures (plain and wire-frame). Joint names begin with "horse_"; the stirrups are
// "horse_stirrup_left" and "horse_stirrup_right". Sides are named "left" and "right".
//
//   auto* horse = node->component<gestoHorseController>();
//   HorsePoseData pose;
//   horse->FillCurPose(pose);
//   horse->SetMirrorPose();
//   horse->SetCopyPose(pose, true, false);   // back as it was, colour included
#pragma once

#include "common/horse_pose_data.h"
#include "common/save_slot_data_rigs.h"
#include "figures/gesto_rig_controller.h"
#include "figures/preset_horse_controller.h"
#include "platform/texture.h"

class gestoHorseController : public GestoRigController {
public:
    int horseID = 1;
    std::vector<plat::Ref<plat::Node>> myJointList;
    std::vector<plat::Ref<plat::Node>> groupEquipBody;
    std::vector<plat::Ref<plat::Node>> groupEquipHead;
    std::vector<plat::Ref<plat::Node>> groupEquipETC;
    std::vector<plat::Asset<plat::Texture>> myBodyTexture;
    std::vector<plat::Asset<plat::Texture>> myBodyTextureWire;
    plat::Vec3 defaultStirrupPositionLeft{0.0f};
    plat::Vec3 defaultStirrupPositionRight{0.0f};
    bool isEquipedArmor = true;
    int indexStirrupLeft = -1;
    int indexStirrupRight = -1;
    int indexStirrupLeftHighlight = -1;
    int indexStirrupRightHighlight = -1;
    int curMaterialIndex_Main = 0;
    int curMaterialIndex_Hair = 0;

    GESTO_RIG_FIELDS(gestoHorseController, horseID, myJointList, groupEquipBody, groupEquipHead, groupEquipETC,
                     myBodyTexture, myBodyTextureWire, defaultStirrupPositionLeft, defaultStirrupPositionRight,
                     isEquipedArmor, indexStirrupLeft, indexStirrupRight, indexStirrupLeftHighlight,
                     indexStirrupRightHighlight, curMaterialIndex_Main, curMaterialIndex_Hair)

    plat::Ref<plat::Node> GetPelvis() const override;
    plat::Ref<plat::Node> GetMouseJoint() const override;
    plat::Ref<plat::Node> GetSubJointAtName(const std::string& _name) const override;
    void ExportDefaultInfomation() override;
    void ResetPose() override;
    void SelectAll(bool _bToggle) override;
    void SetSelectJoint(int _jointIndex) override;
    std::string GetMirrorJointName() const override;

    // Stirrups: side 0 left, 1 right; other sides name no stirrup.
    plat::Ref<plat::Node> GetStirrupJoint(int side) const;
    void SetStirrupPos(int side, const plat::Vec3& localPosition);
    void SetStirrupScale(int side, const plat::Vec3& localScale);
    // Through the stirrup indices (side 0 left, any other right); zero without the joint.
    plat::Vec3 GetStirrupPosition(int side) const;
    plat::Vec3 GetStirrupScale(int side) const;
    // By name, for preset copies whose indices are never set.
    plat::Vec3 GetStirrupPositionForPreset(int side) const;
    plat::Vec3 GetStirrupScaleForPreset(int side) const;
    void ResetStirrupPosition(const plat::Node* target);

    void SetEquipArmor(bool on);
    bool isEquip() const { return isEquipedArmor; }
    void SelectBodyArmor(bool selected);

    int GetMaterialIndex() const override { return curMaterialIndex_Main; }
    // An index outside the texture tables is refused (one log line) and changes nothing.
    void ChangeMaterial(int _index) override;
    // The animation layer opens: the root's animation player drives the joints.
    void SetStartAnim() { enableAnimPlayer(); }

    void FillCurPose(HorsePoseData& out) const;
    void SetCopyPose(const HorsePoseData& src, bool usePosition, bool presetPose);
    void SetCopyPose_Version2(const SaveSlotData_Horse& src, bool usePosition, bool presetPose);
    // Paste of a copied horse: angles, placement, stirrup positions and armour.
    void SetCopyPose(const gestoHorseController& source);
    void SetPresetPose(const PresetHorseController& preset);
    void SetMirrorPose();

protected:
    std::vector<plat::Ref<plat::Node>>& poseJoints() override { return myJointList; }
    bool isIgnoreObject(const std::string& _name) const override;
    std::size_t highlightNameStart() const override { return 6; }
    void afterMatching() override;
    void DestroyRenderer() override;

private:
    // What both record kinds carry, in the order they are applied.
    struct PoseParts {
        const std::vector<plat::Vec3>& joints;
        plat::Vec3 stirrupPosition[2];
        plat::Vec3 stirrupScale[2];
        plat::Vec3 position, scale, rotation, pelvis;
        bool armour;
        int colour;
    };
    void applyPose(const PoseParts& pose, bool usePosition, bool presetPose);
    plat::Node* StirrupAt(int side) const;
    void SetHighlightObjectActive(int highlightIndex, bool on);
};
