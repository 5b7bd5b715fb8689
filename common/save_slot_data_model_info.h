// save_slot_data_model_info.h: the per-figure record of a project slot, stored as one whole
// record. The figure applies it with gestoModelController::CopyModelInfo_Version2.
#pragma once

#include "platform/fields.h"
#include "platform/math.h"

#include <vector>

// Flattens one figure into ids, transform, joint angles, worn props, colours and finger edits, all
// held by value. It is narrower than gestoModelSaveData: it has no joint locks, parent folder id
// or hair and skirt physics switches, so those cannot be carried through this record. The lists
// start empty and their counts are set separately.
struct SaveSlotData_ModelInfo {
    int uniqueID = 0;
    int modelID = 0;
    plat::Vec3 position{0.0f};
    plat::Vec3 rotation{0.0f};
    // Starts at 1, so a record whose scale was never set keeps its size; gestoModelSaveData starts
    // its own at zero.
    plat::Vec3 scale{1.0f};
    int LeftHandPose = 0;
    int RightHandPose = 0;
    // Plain numbers beside listJoint and listSubJoint: resizing a list does not change them, so
    // set both together.
    int cntJoint = 0;
    int cntSubjoint = 0;
    std::vector<plat::Vec3> listJoint;
    std::vector<plat::Vec3> listSubJoint;
    int hairType = 0;
    int faceAcce = 0;
    int hairAcce = 0;
    int propLeftHand_Index = 0;
    int propLeftHand_Category = 0;
    plat::Vec3 propLeftHand_Position{0.0f};
    plat::Vec3 propLeftHand_Rot{0.0f};
    plat::Vec3 propLeftHand_Scale{1.0f};
    int propRightHand_Index = 0;
    int propRightHand_Category = 0;
    int propShoes_Index = 0;
    plat::Vec3 propRightHand_Position{0.0f};
    plat::Vec3 propRightHand_Rot{0.0f};
    plat::Vec3 propRightHand_Scale{1.0f};
    plat::Vec3 jointScale_LeftHand{1.0f};
    plat::Vec3 jointScale_RightHand{1.0f};
    plat::Vec3 jointScale_Head{1.0f};
    // A factor per axis, while gestoModelSaveData has a single float per foot; unequal axes such
    // as (1, 2, 1) cannot be held there.
    plat::Vec3 jointScale_LeftFoot{1.0f};
    plat::Vec3 jointScale_RightFoot{1.0f};
    int colorIndex_Body = 0;
    int colorIndex_Hair = 0;
    int colorIndex_LeftHand = 0;
    int colorIndex_RightHand = 0;
    int colorIndex_Costume = 0;
    int colorIndex_FaceAcce = 0;
    int colorIndex_HairAcce = 0;
    int colorIndex_Shoes = 0;
    int colorIndex_LeftEye = 0;
    int colorIndex_RightEye = 0;
    int EyeDirectionLeft = 4;
    int EyeDirectionRight = 4;
    // Kept apart from the finger lists, so an unedited hand and an empty list remain distinct
    // states.
    bool isEditedFingerLeft = false;
    bool isEditedFingerRight = false;
    std::vector<plat::Vec3> leftFingerJoints;
    std::vector<plat::Vec3> rightFingerJoints;
    int EquipedDress = 0;

    // Names each member above in the same order; one added to the struct alone would be missing
    // from this list.
    PLAT_FIELDS(SaveSlotData_ModelInfo, uniqueID, modelID, position, rotation, scale, LeftHandPose, RightHandPose,
                cntJoint, cntSubjoint, listJoint, listSubJoint, hairType, faceAcce, hairAcce, propLeftHand_Index,
                propLeftHand_Category, propLeftHand_Position, propLeftHand_Rot, propLeftHand_Scale,
                propRightHand_Index, propRightHand_Category, propShoes_Index, propRightHand_Position,
                propRightHand_Rot, propRightHand_Scale, jointScale_LeftHand, jointScale_RightHand, jointScale_Head,
                jointScale_LeftFoot, jointScale_RightFoot, colorIndex_Body, colorIndex_Hair, colorIndex_LeftHand,
                colorIndex_RightHand, colorIndex_Costume, colorIndex_FaceAcce, colorIndex_HairAcce, colorIndex_Shoes,
                colorIndex_LeftEye, colorIndex_RightEye, EyeDirectionLeft, EyeDirectionRight, isEditedFingerLeft,
                isEditedFingerRight, leftFingerJoints, rightFingerJoints, EquipedDress)
};
