// gesto_model_save_data.h: the complete state of one human figure, in memory only.
//
// Filled by the figure (gestoModelController::FillModelData / FillPresetData) and applied back with
// CopyModelInfo. The edit history, folder snapshots, copy and paste and the animation backup keep
// these; once filled a record is not changed. Lists come from outside (undo, storage): whoever
// applies one bounds every loop by the shorter of record and figure.
#pragma once

#include "platform/fields.h"
#include "platform/math.h"

#include <vector>

// Holds a figure's whole state by value: ids, transform, joint angles and locks, worn items,
// materials and finger edits. No member points into the scene, so a copy owns its lists and stays
// as it was when the figure moves on. Fields are set one by one and nothing here ties them
// together, so the code filling a record has to keep the counts, flags and lists in step.
struct gestoModelSaveData {
    int _version = 0;
    int _uniqueID = 0;
    int _modelType = 0;
    // Separate from the list sizes: assigning 24 angles to myJointList leaves countJoint at 0
    // until it is set as well.
    int countJoint = 0;
    int countSubJoint = 0;
    int groupParentID = -1;
    int leftHandIndex = 0;
    int rightHandIndex = 0;
    plat::Vec3 myPosition{0.0f};
    plat::Vec3 myRotation{0.0f};
    // Starts at zero, unlike the hand, head and foot scales, which start at 1. A record applied
    // before this is filled would shrink the figure to a point.
    plat::Vec3 myScale{0.0f};
    std::vector<plat::Vec3> myJointList;
    std::vector<plat::Vec3> mySubJoints;
    std::vector<bool> myJointLockList;
    std::vector<bool> mySubJointLockList;
    int hairType = 0;
    int faceAcceType = 0;
    int EquipLeftHandPropIndex = 0;
    int EquipRightHandPropIndex = 0;
    plat::Vec3 LeftHandProp_LocalPos{0.0f};
    plat::Vec3 LeftHandProp_LocalScale{0.0f};
    plat::Vec3 LeftHandProp_LocalRot{0.0f};
    plat::Vec3 RightHandProp_LocalPos{0.0f};
    plat::Vec3 RightHandProp_LocalScale{0.0f};
    plat::Vec3 RightHandProp_LocalRot{0.0f};
    plat::Vec3 scaleLeftHand{1.0f};
    plat::Vec3 scaleRightHand{1.0f};
    plat::Vec3 scaleHead{1.0f};
    int EquipBody = 0;
    int materialIndex = 0;
    int materialIndex_Hair = 0;
    int EquipLeftHandPropCategory = 0;
    int EquipRightHandPropCategory = 0;
    int LeftHandProp_Material = 0;
    int RightHandProp_Material = 0;
    int Glasses_Material = 0;
    // Both eyes start at 4, not 0, matching the defaults in SaveSlotData_ModelInfo.
    int LeftEye_Direction = 4;
    int RightEye_Direction = 4;
    int LeftEye_Material = 0;
    int RightEye_Material = 0;
    bool TogglePhysicsHair = true;
    int hairAcceType = 0;
    int hairAcceMaterial = 0;
    int shoeIndex = 0;
    int shoeMaterial = 0;
    // One factor for all axes, where SaveSlotData_ModelInfo keeps a Vec3 per foot; 1.0f here
    // corresponds to Vec3(1.0f) there.
    float scaleLeftFoot = 1.0f;
    float scaleRightFoot = 1.0f;
    bool isEditedLeftHand = false;
    bool isEditedRightHand = false;
    // May hold angles while isEditedLeftHand is false, so a non-empty list does not by itself mean
    // the hand was edited.
    std::vector<plat::Vec3> EditedLeftFingerList;
    std::vector<plat::Vec3> EditedRightFingerList;
    int material_Costume = 0;
    bool skirtPhysicsOn = false;
    int material_SubCostume = 0;

    // Written by hand in declaration order: a new member joins the field list only once it is
    // named here too.
    PLAT_FIELDS(gestoModelSaveData, _version, _uniqueID, _modelType, countJoint, countSubJoint, groupParentID,
                leftHandIndex, rightHandIndex, myPosition, myRotation, myScale, myJointList, mySubJoints,
                myJointLockList, mySubJointLockList, hairType, faceAcceType, EquipLeftHandPropIndex,
                EquipRightHandPropIndex, LeftHandProp_LocalPos, LeftHandProp_LocalScale, LeftHandProp_LocalRot,
                RightHandProp_LocalPos, RightHandProp_LocalScale, RightHandProp_LocalRot, scaleLeftHand,
                scaleRightHand, scaleHead, EquipBody, materialIndex, materialIndex_Hair, EquipLeftHandPropCategory,
                EquipRightHandPropCategory, LeftHandProp_Material, RightHandProp_Material, Glasses_Material,
                LeftEye_Direction, RightEye_Direction, LeftEye_Material, RightEye_Material, TogglePhysicsHair,
                hairAcceType, hairAcceMaterial, shoeIndex, shoeMaterial, scaleLeftFoot, scaleRightFoot,
                isEditedLeftHand, isEditedRightHand, EditedLeftFingerList, EditedRightFingerList, material_Costume,
                skirtPhysicsOn, material_SubCostume)
};
