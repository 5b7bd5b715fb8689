// gesto_model_controller.h: the rig of one human figure.
//
// On the root node of every human-figure template. When created it discovers its joints under
// RootHip by name: pose joints ("Rot_" + bone, each with its real bone as a direct child), twist
// joints, 30 finger joints (fingertips skipped), and matches its highlight parts to the joints.
// From then on it answers lookups, selection, locks, the lowest point, and captures and applies
// poses (FillModelData / CopyModelInfo), mirrors (SetMirrorPose) and resets (SetDefaultPose).
//
//   auto figure = plat::instantiate(content::buildHumanFigure(0, {false}));  // or by resource path
//   auto* rig = figure->component<gestoModelController>();
//   rig->SetID(0, 1, 0);
//   rig->SetSelectJoint(rig->GetJointArry(rig->GetJointAtName("Rot_LeftArm").get()));
//
// Joint indices and records may come from outside (undo, storage): negative or too large indices
// are ignored, and every loop over a record is bounded by the shorter of record and figure, so
// figures of different types exchange the common prefix of their joints.
//
// Every operation that changes the pose or the shape ends with RefreshHighlightMesh, which bakes
// the pick colliders at unit scale (so the figure's own scale applies once).
//
// Its parts (hand poses and props, hair, glasses, eyes, colours, shoes, the cloth skirt of costume
// figures) ask the scene's manager for tables and state through figures::partServices(); with a
// hook left empty the operation that needs it changes nothing.
#pragma once

#include "common/gesto_model_save_data.h"
#include "common/save_slot_data_model_info.h"
#include "figures/gesto_drapa_controller.h"
#include "figures/gesto_highlight_controller.h"
#include "figures/gesto_model_eye_controller.h"
#include "figures/gesto_model_fore_arm_controller.h"
#include "figures/gesto_model_hand_controller.h"
#include "figures/gesto_model_head_controller.h"
#include "figures/renewal_gesto_preset_controller.h"
#include "figures/skirt_generator.h"
#include "platform/cloth.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/hair.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/texture.h"

#include <string>
#include <vector>

class gestoModelController : public plat::Component {
public:
    enum FootIndex { LeftFoot = 3, RightFoot = 7 };

    int uniqueID = 0;
    int modelID = 0;
    plat::Ref<plat::Node> RootHip;
    std::vector<plat::Ref<plat::Node>> myJointsList;
    std::vector<plat::Ref<plat::Node>> myFingerList;  // 0..14 left hand, 15..29 right hand
    std::vector<plat::Ref<plat::Node>> mySubJointList;
    std::vector<plat::Ref<plat::Node>> myChildJointList;
    std::vector<plat::Vec3> myChildJointBackupList;
    // Lock flags are made fresh by discovery, so they are not copied with the figure.
    std::vector<bool> myJointLockInfo;
    std::vector<bool> mySubJointLockInfo;
    int curSelectedJoint = -1;
    int curSelectedSubJoint = -1;
    std::vector<plat::Ref<GestoHighlightController>> HighlightArrys;
    plat::Asset<plat::Texture> myBodyTexture;
    plat::Asset<plat::Texture> myBodyTextureWire;
    plat::Asset<plat::Texture> myBodyTextureNormalMap;
    plat::Asset<plat::Texture> mySplatmapTexture;
    plat::Asset<plat::Texture> myCostumeTexture;
    plat::Asset<plat::Texture> myCostumeNormalMap;
    plat::Asset<plat::Texture> myCostumeSplatmapTexture;
    plat::Asset<plat::Texture> mySubCostumeTexture;
    plat::Asset<plat::Texture> mySubCostumeNormalMap;
    plat::Asset<plat::Texture> mySubCostumeSplatmapTexture;
    int shaderType = 0;
    plat::Ref<plat::SkinnedRenderer> bodyRenderer;
    plat::Ref<plat::SkinnedRenderer> bodyRendererBox;
    plat::Ref<plat::SkinnedRenderer> suitRenderer;
    plat::Ref<gestoModelHeadController> myHeadController;
    plat::Ref<GestoModelHandController> myLeftHandController;
    plat::Ref<GestoModelHandController> myRightHandController;
    plat::Ref<GestoModelForeArmController> myLeftForeArmController;
    plat::Ref<GestoModelForeArmController> myRightForeArmController;
    int curLeftHandPose = 0;
    int curRightHandPose = 0;
    bool bPresetModel = false;
    bool isVisible = true;
    int EquipHairType = 0;
    int EquipAcceType = 0;
    bool isInitPhysicalCollider = false;
    plat::Asset<plat::Material> myBodyMaterial;
    plat::Asset<plat::Material> mySrc4CH_SSSMaterial;
    int EquipedDressID = 0;
    int materialIndex = -1;
    int materialIndex_Hair = 0;
    int materialIndex_Glasses = 0;
    int posePreset_LeftHandPropCategory = -1;
    int posePreset_LeftHandPropIndex = -1;
    plat::Vec3 posePreset_LeftHandPosition{0.0f};
    plat::Vec3 posePreset_LeftHandScale{1.0f};
    plat::Vec3 posePreset_LeftHandRot{0.0f};
    int posePreset_RightHandPropCategory = -1;
    int posePreset_RightHandPropIndex = -1;
    plat::Vec3 posePreset_RightHandPosition{0.0f};
    plat::Vec3 posePreset_RightHandScale{1.0f};
    plat::Vec3 posePreset_RightHandRot{0.0f};
    bool bFinishedParseHand = false;
    plat::Vec3 realHipPosition{0.0f};
    plat::Ref<gestoModelEyeController> leftEye;
    plat::Ref<gestoModelEyeController> rightEye;
    int leftEye_MaterialIndex = 0;
    int leftEye_PositionIndex = 0;
    int RightEye_MaterialIndex = 0;
    int RightEye_PositionIndex = 0;
    bool _breakingPatchMode = false;
    bool TogglePhysicsHair = true;
    int EquipHairAcceType = 0;
    int EquipHairAcceMaterial = 0;
    int myShoeMaterialIndex = 0;
    int myShoeIndex = 0;
    plat::Ref<plat::Node> myShoeObject;
    bool isCostumeModel = false;
    bool skirtPhysicsOn = true;
    bool skirtPhysicsPaused = false;
    int costumeMaterialIndex = -1;
    int costumeMaterialIndex_Sub = -1;
    int MaterialArry_Skin = 0;
    int MaterialArry_Costume = 1;
    int MaterialArry_Costume2 = 2;
    bool isCompleteModel = false;
    bool is3StepEquips = false;
    std::vector<plat::Ref<plat::Node>> ExtendEquips;
    std::vector<plat::Ref<plat::Node>> ExtendEquips2;
    plat::Ref<plat::Node> ExtendJoint;
    bool isExtendJointState = false;
    int curStepEquips = 2;
    int curStepEquips2 = 2;
    bool isAvaliable_HairProp = true;
    bool isAvaliable_HasVisor = false;
    bool isAvaliable_EyeControl = true;
    int ParentFolderIndex = -1;
    int arryLeftHand = -1;
    int arryRightHand = -1;
    int costumMaterialType = 0;
    bool isFirstInit = true;
    plat::Color _backupSkirtColor{1.0f, 1.0f, 1.0f, 1.0f};
    plat::Color _colorHightlight{0.08235294f, 1.0f, 0.9254902f, 1.0f};
    int costumeMaterialVersion = 0;
    bool bEdited_LeftHand = false;
    bool bEdited_RightHand = false;
    std::vector<plat::Ref<plat::hair::SpringCollider>> myPhysicalBoneCollider;
    plat::Ref<SkirtGenerator> mySkirtGenerator;
    plat::Ref<plat::Node> mySkirtObject;
    plat::Ref<plat::cloth::Cloth> mySkirtCloth;
    plat::Ref<plat::cloth::Dragger> mySkirtDragger;
    plat::Ref<plat::cloth::Picker> mySkirtPicker;
    plat::Ref<plat::cloth::Solver> myDrapaSolver;
    std::vector<plat::Ref<GestoDrapaController>> drapaColliders;
    std::vector<plat::Ref<plat::RendererBase>> SubEquipRenderer;  // armour weapons

    PLAT_FIELDS(gestoModelController, uniqueID, modelID, RootHip, myJointsList, myFingerList, mySubJointList,
                myChildJointList, myChildJointBackupList, curSelectedJoint,
                curSelectedSubJoint, HighlightArrys, myBodyTexture, myBodyTextureWire, myBodyTextureNormalMap,
                mySplatmapTexture, myCostumeTexture, myCostumeNormalMap, myCostumeSplatmapTexture,
                mySubCostumeTexture, mySubCostumeNormalMap, mySubCostumeSplatmapTexture, shaderType, bodyRenderer,
                bodyRendererBox, suitRenderer, myHeadController, myLeftHandController, myRightHandController,
                myLeftForeArmController, myRightForeArmController, curLeftHandPose, curRightHandPose, bPresetModel,
                isVisible, EquipHairType, EquipAcceType, isInitPhysicalCollider, myBodyMaterial,
                mySrc4CH_SSSMaterial, EquipedDressID, materialIndex, materialIndex_Hair, materialIndex_Glasses,
                posePreset_LeftHandPropCategory, posePreset_LeftHandPropIndex, posePreset_LeftHandPosition,
                posePreset_LeftHandScale, posePreset_LeftHandRot, posePreset_RightHandPropCategory,
                posePreset_RightHandPropIndex, posePreset_RightHandPosition, posePreset_RightHandScale,
                posePreset_RightHandRot, bFinishedParseHand, realHipPosition, leftEye, rightEye,
                leftEye_MaterialIndex, leftEye_PositionIndex, RightEye_MaterialIndex, RightEye_PositionIndex,
                _breakingPatchMode, TogglePhysicsHair, EquipHairAcceType, EquipHairAcceMaterial,
                myShoeMaterialIndex, myShoeIndex, myShoeObject, isCostumeModel, skirtPhysicsOn, skirtPhysicsPaused,
                costumeMaterialIndex, costumeMaterialIndex_Sub, MaterialArry_Skin, MaterialArry_Costume,
                MaterialArry_Costume2, isCompleteModel, is3StepEquips, ExtendEquips, ExtendEquips2, ExtendJoint,
                isExtendJointState, curStepEquips, curStepEquips2, isAvaliable_HairProp, isAvaliable_HasVisor,
                isAvaliable_EyeControl, ParentFolderIndex, arryLeftHand, arryRightHand, costumMaterialType,
                isFirstInit, _backupSkirtColor, _colorHightlight, costumeMaterialVersion, bEdited_LeftHand,
                bEdited_RightHand, myPhysicalBoneCollider, mySkirtGenerator, mySkirtObject, mySkirtCloth,
                mySkirtDragger, mySkirtPicker, myDrapaSolver, drapaColliders, SubEquipRenderer)

    // Creation and identity (gesto_model_controller.cpp).
    void onCreate() override;
    void SetID(int id, int _uniqueID, int dressID);

    // Lookup (gesto_model_controller_lookup.cpp). Joints come back as handles, none when absent.
    plat::Ref<plat::Node> GetJointAtName(const std::string& name) const;
    plat::Ref<plat::Node> GetSubJointAtName(const std::string& name) const;
    plat::Ref<plat::Node> GetToeJoint(int side) const;
    int GetSubJointIndex(const std::string& jointName) const;
    std::string GetJointName(int jointIndex) const;
    std::string GetSelectedJointName() const;
    plat::Ref<plat::Node> GetSelectedJoint() const;
    plat::Ref<plat::Node> GetSelectedSubJoint() const;
    int GetJointArry(const plat::Node* target) const;
    float GetSubJointForceValue() const;
    plat::Ref<GestoModelForeArmController> GetForeArm(int handSide) const;

    // Selection and highlighting.
    void SetSelectJoint(int jointIndex);
    void SetSelectSubJoint(int jointIndex);
    void SelectAll(bool bToggle);
    void ShowJointHighlight();
    // Unhooks the figure's drag gestures before the caller destroys it (defined with the drag script).
    void RemoveMe();

    // Locks.
    void SetJointLock(int jointIndex, bool toggle);
    bool SetJointLock(const plat::Node* targetJoint, bool toggle);
    void SetSubJointLock(int arry, bool toggle);
    bool isJointLock(int jointIndex) const;
    bool isJointLock(const plat::Node* obj) const;
    void ResetAllJointLock();
    bool isLockLeftHand() const;
    bool isLockRightHand() const;

    // Visibility, scale, ground and animation (gesto_model_controller_body.cpp).
    void SetVisible(bool bOn);
    float GetFootScale(int side) const;
    void SetFootScale(int side, float scale);
    void RefreshHighlightMesh();
    // The lowest point of the body (world y): the pick colliders follow the body, so find-ground
    // puts the feet on the floor. 0 for a figure without highlight parts, which it leaves alone.
    float GetLowestParts();
    // The animation layer opens: the root's animation player drives the real bones.
    void SetStartAnim();
    void CalculateAnim();
    // A test hook of the animation player; it does nothing.
    void SetTestAnimatorChange() {}

    // Hands: hand poses from the family's presets (the right hand mirrored; an index with no
    // preset keeps the fingers and is stored), fingers edited one by one, held props
    // (gesto_model_controller_hands.cpp).
    void SetHandPresetLeft(int index);
    void SetHandPresetRight(int index);
    // Side 0 left, otherwise right. The right hand reads entries 15..29 when isTotalList is set.
    void SetCustomFinger(int side, const std::vector<plat::Vec3>& fingerList, bool isTotalList = false);
    // From another figure's 30 finger joints, index by index.
    void SetCustomFinger(int side, const std::vector<plat::Ref<plat::Node>>& sourceFingers);
    void SetEditHand(int side, bool edited);
    // Hand side 1 right, otherwise left; index 0 empties the hand.
    void SetEquipProp(int handSide, int category, int index);
    void SetEquipProp(int handSide, int category, int index, const plat::Vec3& localPosition,
                      const plat::Vec3& localScale, const plat::Vec3& localEuler);
    int curMaterialHandProp(int handSide) const;
    void ChangeMaterialHandProp(int handSide, int index);

    // Head: hair, glasses and hair accessory by index (0 removes; the index is stored even when no
    // object could be made), their colours, hair physics, eyes (gesto_model_controller_head.cpp).
    void SetHairProp(int index);
    void SetGlassesProp(int index);
    void SetHairAcceProp(int index);
    void ChangeMaterialHair(int index);
    void ChangeMaterialGlasses(int index);
    void ChangeMaterialHairAcce(int index);
    void SetHairPhysics(bool bOn);
    bool GetHairPhysicsToggle() const { return TogglePhysicsHair; }
    // Only with eye control; side 1 right, otherwise left; cells 0..8.
    void SetEyeDirection(int side, int posIndex);
    void ChangeMaterialEye(int side, int index);
    int GetEyeDirection(int side) const;
    int GetEyeMaterial(int side) const;

    // Colours, costumes, visibility modes and extra equipment (gesto_model_controller_looks.cpp).
    // Colour indices without a material in their table change nothing.
    void SetMaterial(int materialIndex);
    void SetMaterialSkin(const plat::Asset<plat::Material>& source, bool isSrc4Channel, bool isGray);
    void SetMaterialCostume(int index);
    void SetMaterialCostume_Skirt();
    // 0 textured, 1 wire texture, 2 and 3 the same with the box body.
    void ChangeVisibleMode(int modeIndex);
    void SetExtendJoint(bool on);
    bool isExtendEquips() const;
    bool is3StepExtendEquips() const { return is3StepEquips; }
    bool isExtendEquipsOn() const;
    void toggleExtendEquips(bool on);
    // Set `type` (1 the second set) one step down, 0 wrapping to 2; the new step.
    int toggle3StepExtendEquips(int type);
    void toggle3StepExtendEquips(int type, int step);

    // Shoes (gesto_model_controller_shoes.cpp): index 0 none; complete figures wear none but keep
    // the index.
    void SetChangeShoe(int newIndex);
    void SetChangeShoeMaterial(int material);
    void SetSelectShoe(bool isOn, int side);
    void DeselectShoe();

    // The cloth skirt of costume figures (gesto_model_controller_skirt.cpp).
    void ReloadSkirt();
    void ToggleSkirtPhysics(bool bOn);
    void ToggleSkirtDragMode(bool bOn);
    void PauseSkirtPhysics();
    void ResumeSkirtPhysics();
    bool isTouchDownSkirt();
    void SelectHighlightSkirt(bool isOn);

    // Pose records and pose transfer (gesto_model_controller_pose.cpp).
    void FillModelData(gestoModelSaveData& out) const;
    void FillPresetData(gestoModelSaveData& out) const;
    void CopyModelInfo(const gestoModelSaveData& record, bool acceptPosition);
    // From a project file's record; leaves uniqueID as it is and also takes the figure's scale.
    void CopyModelInfo_Version2(const SaveSlotData_ModelInfo& record, bool acceptPosition);
    void CopyModelInfo(const gestoModelController& source, bool acceptPositionY, bool bAcceptHeadProp,
                       bool isAttacedProps);
    void CopyModelPreset(const RenewalGestoPresetController& preset, bool bAcceptHeadProp, bool isAttachedProps);
    void CopyModelShoulderPreset(const RenewalGestoPresetController& preset, int side);
    void RestoreLockedJoint(const gestoModelSaveData& record);
    void SetDefaultPose();

    // Mirror (gesto_model_controller_mirror.cpp).
    void SetMirrorPose();
    void SetMirrorHands();
    std::string GetMirrorJointName() const;
    plat::Ref<plat::Node> GetSelectedMirrorJoint() const;
    plat::Ref<plat::Node> GetSelectedMirrorSubJoint() const;

private:
    void DiscoverJoints();
    void CollectJoints(plat::Node& node);
    void PairRealBones();
    void MatchHighlightParts();
    void StripPresetCopy();
    void RecordPresetHandProps();
    void ShowHighlightsOf(int jointIndex);
    void ApplyRecord(const gestoModelSaveData& record, bool acceptPosition);

    plat::Node* JointAt(int index) const;
    plat::Node* SubJointAt(int index) const;
    plat::Node* FingerAt(int index) const;
    // The pose joints that carry the hand and head scales: the joint panel scales them, the
    // records read and write them.
    plat::Node* HandNode(int side) const;
    plat::Node* HeadNode() const;
    void ApplyHandPreset(int side, int index);
    void ShowBoxBody(bool on);
    void TakeHandProps(const gestoModelController& source);
    void FindCostumeParts();
    void RefreshDrapaColliders();
    gestoModelEyeController* Eye(int side) const;
    void ExchangeHandProps();
    void ApplyFingers(int firstFinger, const std::vector<plat::Vec3>& angles, std::size_t firstEntry);
    std::vector<plat::Vec3> FingerAngles(int firstFinger) const;
};
