/*
 * Flattens a live human figure into plain fields. Most values pass through a temporary
 * gestoModelSaveData filled by the figure; the preset hand props and the edited fingers are read
 * from the figure itself. The skeleton is destroyed only after all of that, and the done flag then
 * keeps onStart from capturing again.
 */
#include "figures/preset_group_pose_human.h"

#include "figures/gesto_model_controller.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(PresetGroupPose_Human, "PresetGroupPose_Human");

namespace {

// myFingerList is read as the left hand at 0..14 followed by the right hand at 15..29.
constexpr std::size_t kFingersPerHand = 15;

std::vector<plat::Vec3> fingers(const gestoModelController& figure, std::size_t first) {
    std::vector<plat::Vec3> out;
    // A short finger list gives a shorter result, down to an empty one, instead of reading past
    // the end.
    for (std::size_t i = first; i < first + kFingersPerHand && i < figure.myFingerList.size(); ++i) {
        const plat::Node* finger = figure.myFingerList[i].get();
        // A missing finger still takes a place, as zero angles, so the later ones keep their
        // positions.
        out.push_back(finger ? finger->localEuler() : plat::Vec3(0.0f));
    }
    return out;
}

}  // namespace

void PresetGroupPose_Human::onStart() {
    if (!isWorkDone) Capture();
}

void PresetGroupPose_Human::Capture() {
    const gestoModelController* figure = node().component<gestoModelController>();
    // Nothing has been changed yet and isWorkDone stays false, so a later start can still capture.
    if (!figure) return;
    gestoModelSaveData d;
    figure->FillModelData(d);
    leftHandIndex = d.leftHandIndex;
    rightHandIndex = d.rightHandIndex;
    myPosition = d.myPosition;
    myRotation = d.myRotation;
    myScale = d.myScale;
    myJointList = d.myJointList;
    mySubJoints = d.mySubJoints;
    // The hand props a preset figure keeps for presets, with their placement.
    EquipLeftHandPropIndex = figure->posePreset_LeftHandPropIndex;
    EquipRightHandPropIndex = figure->posePreset_RightHandPropIndex;
    EquipLeftHandPropCategory = figure->posePreset_LeftHandPropCategory;
    EquipRightHandPropCategory = figure->posePreset_RightHandPropCategory;
    LeftHandProp_LocalPos = figure->posePreset_LeftHandPosition;
    LeftHandProp_LocalScale = figure->posePreset_LeftHandScale;
    LeftHandProp_LocalRot = figure->posePreset_LeftHandRot;
    RightHandProp_LocalPos = figure->posePreset_RightHandPosition;
    RightHandProp_LocalScale = figure->posePreset_RightHandScale;
    RightHandProp_LocalRot = figure->posePreset_RightHandRot;
    // An unedited hand stores an empty list, which sets it apart from an edited hand whose angles
    // are zero.
    myLeftFingerList = figure->bEdited_LeftHand ? fingers(*figure, 0) : std::vector<plat::Vec3>{};
    myRightFingerList = figure->bEdited_RightHand ? fingers(*figure, kFingersPerHand) : std::vector<plat::Vec3>{};
    HeadScale = d.scaleHead;
    LeftHandScale = d.scaleLeftHand;
    RightHandScale = d.scaleRightHand;
    LeftFootScale = d.scaleLeftFoot;
    RightFoolScale = d.scaleRightFoot;
    ShoeTypeIndex = d.shoeIndex;
    ShoeColorIndex = d.shoeMaterial;
    LeftEyeDirection = d.LeftEye_Direction;
    RightEyeDirection = d.RightEye_Direction;
    LeftEyeColorIndex = d.LeftEye_Material;
    RightEyeColorIndex = d.RightEye_Material;
    modelType = d._modelType;
    SkinColorIndex = d.materialIndex;
    HairStyleColorIndex = d.materialIndex_Hair;
    CostumeColorIndex = d.material_Costume;
    CostumeSubColorIndex = d.material_SubCostume;
    HeadPropTypeIndex = d.hairAcceType;
    HeadPropColorIndex = d.hairAcceMaterial;
    HairStyleTypeIndex = d.hairType;
    LeftHandPropColorIndex = d.LeftHandProp_Material;
    RightHandPropColorIndex = d.RightHandProp_Material;
    dressType = d.EquipBody;
    // Has to follow the reads above, since joint and finger angles come from nodes of the
    // skeleton.
    if (figure->RootHip) plat::destroy(figure->RootHip);
    isWorkDone = true;
}
