// preset_group_pose_human.h: a human figure inside a group preset: on start, unless isWorkDone,
// it captures the figure on its object once (pose record, preset hand props, edited fingers) and
// then drops the figure's skeleton, so that the copy keeps only this data.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"

#include <vector>

// Plain data once captured: numbers, vectors and lists, with no reference to a node, so it
// outlives the skeleton it was read from. The values below are defaults until Capture or stored
// fields replace them.
class PresetGroupPose_Human : public plat::Component {
public:
    // Kept with the other fields, so a stored copy that was already captured does not start over
    // without its skeleton.
    bool isWorkDone = false;
    int leftHandIndex = 0;
    int rightHandIndex = 0;
    plat::Vec3 myPosition{0.0f};
    plat::Vec3 myRotation{0.0f};
    // Zero until captured, unlike the part scales below, which start at 1.
    plat::Vec3 myScale{0.0f};
    std::vector<plat::Vec3> myJointList;
    std::vector<plat::Vec3> mySubJoints;
    // The hand props come from the figure's posePreset_ values, while their colours further down
    // come from the pose record.
    int EquipLeftHandPropIndex = 0;
    int EquipRightHandPropIndex = 0;
    plat::Vec3 LeftHandProp_LocalPos{0.0f};
    plat::Vec3 LeftHandProp_LocalScale{0.0f};
    plat::Vec3 LeftHandProp_LocalRot{0.0f};
    plat::Vec3 RightHandProp_LocalPos{0.0f};
    plat::Vec3 RightHandProp_LocalScale{0.0f};
    plat::Vec3 RightHandProp_LocalRot{0.0f};
    int EquipLeftHandPropCategory = 0;
    int EquipRightHandPropCategory = 0;
    // Local Euler angles, at most 15 per hand; empty means that the hand was not edited.
    std::vector<plat::Vec3> myLeftFingerList;
    std::vector<plat::Vec3> myRightFingerList;
    plat::Vec3 HeadScale{1.0f};
    plat::Vec3 LeftHandScale{1.0f};
    plat::Vec3 RightHandScale{1.0f};
    // Feet scale by one number, where head and hands have one per axis.
    float LeftFootScale = 1.0f;
    // Filled from scaleRightFoot, the partner of LeftFootScale.
    float RightFoolScale = 1.0f;
    int ShoeTypeIndex = 0;
    int ShoeColorIndex = 0;
    int LeftEyeDirection = 0;
    int RightEyeDirection = 0;
    int LeftEyeColorIndex = 0;
    int RightEyeColorIndex = 0;
    // Taken from the record's _modelType.
    int modelType = 0;
    int SkinColorIndex = 0;
    int HairStyleColorIndex = 0;
    int CostumeColorIndex = 0;
    int CostumeSubColorIndex = 0;
    int HeadPropTypeIndex = 0;
    int HeadPropColorIndex = 0;
    int HairStyleTypeIndex = 0;
    int LeftHandPropColorIndex = 0;
    int RightHandPropColorIndex = 0;
    // Taken from the record's EquipBody.
    int dressType = 0;
    int GlassesTypeIndex = 0;
    int GlassedColorIndex = 0;
    int material_Costume = 0;
    bool skirtPhysicsOn = false;

    // A new member has to be listed here as well as declared, or it is not among the persistent
    // fields.
    PLAT_FIELDS(PresetGroupPose_Human, isWorkDone, leftHandIndex, rightHandIndex, myPosition, myRotation, myScale,
                myJointList, mySubJoints, EquipLeftHandPropIndex, EquipRightHandPropIndex, LeftHandProp_LocalPos,
                LeftHandProp_LocalScale, LeftHandProp_LocalRot, RightHandProp_LocalPos, RightHandProp_LocalScale,
                RightHandProp_LocalRot, EquipLeftHandPropCategory, EquipRightHandPropCategory, myLeftFingerList,
                myRightFingerList, HeadScale, LeftHandScale, RightHandScale, LeftFootScale, RightFoolScale,
                ShoeTypeIndex, ShoeColorIndex, LeftEyeDirection, RightEyeDirection, LeftEyeColorIndex,
                RightEyeColorIndex, modelType, SkinColorIndex, HairStyleColorIndex, CostumeColorIndex,
                CostumeSubColorIndex, HeadPropTypeIndex, HeadPropColorIndex, HairStyleTypeIndex,
                LeftHandPropColorIndex, RightHandPropColorIndex, dressType, GlassesTypeIndex, GlassedColorIndex,
                material_Costume, skirtPhysicsOn)

    void onStart() override;
    // Needs the figure on the same object with its skeleton still present. It does not test
    // isWorkDone itself; onStart does that before calling.
    void Capture();
};
