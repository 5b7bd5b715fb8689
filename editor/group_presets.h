// group_presets.h: the built-in group presets, ready-made scenes of figures, props and vehicles
// that the group popup places as a new folder. They ship in data/groups/group_presets.json: one
// category per preset tab, in tab order, each with its presets in slot order.
//
//   const std::vector<GroupPresetInfo>& categories = groupPresetCategories();
//   const GestoGroupPresetController* preset = categories[0].GetChildData(2);
//
// A figure's pose is given by joint name ("LeftArm": its pose joint "Rot_LeftArm"), so that a
// preset reads the same for every body family; joints it does not name keep the rest pose. A file
// that is missing or malformed is reported once and gives no categories.
#pragma once

#include "platform/fields.h"
#include "platform/math.h"

#include <optional>
#include <string>
#include <vector>

// One posed joint of a preset figure: the bone's name and the joint's local Euler angles.
struct PresetJointPose {
    std::string joint;
    plat::Vec3 euler{0.0f};
    PLAT_FIELDS(PresetJointPose, joint, euler)
};

// A figure of a preset; positions, turns and scales are local to the preset's folder.
struct GroupPresetHuman {
    int modelType = 0;
    int dressType = 1;
    int leftHandIndex = 0;
    int rightHandIndex = 0;
    plat::Vec3 myPosition{0.0f};
    plat::Vec3 myRotation{0.0f};
    plat::Vec3 myScale{1.0f};
    std::vector<PresetJointPose> myJointList;
    std::vector<PresetJointPose> mySubJoints;
    int EquipLeftHandPropCategory = 0;
    int EquipLeftHandPropIndex = 0;
    int EquipRightHandPropCategory = 0;
    int EquipRightHandPropIndex = 0;
    plat::Vec3 LeftHandProp_LocalPos{0.0f};
    plat::Vec3 LeftHandProp_LocalScale{1.0f};
    plat::Vec3 LeftHandProp_LocalRot{0.0f};
    plat::Vec3 RightHandProp_LocalPos{0.0f};
    plat::Vec3 RightHandProp_LocalScale{1.0f};
    plat::Vec3 RightHandProp_LocalRot{0.0f};
    std::vector<plat::Vec3> myLeftFingerList;
    std::vector<plat::Vec3> myRightFingerList;
    int SkinColorIndex = 0;
    int CostumeColorIndex = -1;
    int HeadPropTypeIndex = 0;
    int HeadPropColorIndex = 0;
    int HairStyleTypeIndex = 0;
    int HairStyleColorIndex = 0;
    int GlassesTypeIndex = 0;
    int GlassedColorIndex = 0;
    int LeftEyeColorIndex = 0;
    int RightEyeColorIndex = 0;
    int LeftEyeDirection = 4;
    int RightEyeDirection = 4;
    int ShoeColorIndex = 0;
    int ShoeTypeIndex = 0;
    int LeftHandPropColorIndex = 0;
    int RightHandPropColorIndex = 0;
    plat::Vec3 HeadScale{1.0f};
    plat::Vec3 LeftHandScale{1.0f};
    plat::Vec3 RightHandScale{1.0f};
    float LeftFootScale = 1.0f;
    float RightFoolScale = 1.0f;
    PLAT_FIELDS(GroupPresetHuman, modelType, dressType, leftHandIndex, rightHandIndex, myPosition, myRotation,
                myScale, myJointList, mySubJoints, EquipLeftHandPropCategory, EquipLeftHandPropIndex,
                EquipRightHandPropCategory, EquipRightHandPropIndex, LeftHandProp_LocalPos, LeftHandProp_LocalScale,
                LeftHandProp_LocalRot, RightHandProp_LocalPos, RightHandProp_LocalScale, RightHandProp_LocalRot,
                myLeftFingerList, myRightFingerList, SkinColorIndex, CostumeColorIndex, HeadPropTypeIndex,
                HeadPropColorIndex, HairStyleTypeIndex, HairStyleColorIndex, GlassesTypeIndex, GlassedColorIndex,
                LeftEyeColorIndex, RightEyeColorIndex, LeftEyeDirection, RightEyeDirection, ShoeColorIndex,
                ShoeTypeIndex, LeftHandPropColorIndex, RightHandPropColorIndex, HeadScale, LeftHandScale,
                RightHandScale, LeftFootScale, RightFoolScale)
};

struct GroupPresetProp {
    int propCategory = 0;
    int propID = -1;
    int MaterialIndex = 0;
    plat::Vec3 myPosition{0.0f};
    plat::Vec3 myRotate{0.0f};
    plat::Vec3 myScale{1.0f};
    PLAT_FIELDS(GroupPresetProp, propCategory, propID, MaterialIndex, myPosition, myRotate, myScale)
};

struct GroupPresetVehicle {
    int vehicleType = 0;
    int srcModelID = 0;
    std::vector<plat::Vec3> listJointRot;
    std::vector<plat::Vec3> listJointPos;
    plat::Vec3 Position{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 rootRotation{0.0f};
    PLAT_FIELDS(GroupPresetVehicle, vehicleType, srcModelID, listJointRot, listJointPos, Position, scale, rootRotation)
};

// One preset: its members, and the turn and scale of the folder it becomes.
struct GestoGroupPresetController {
    std::string name;  // for the log and the icon step
    plat::Vec3 localEuler{0.0f};
    plat::Vec3 localScale{1.0f};
    std::vector<GroupPresetHuman> HumanModels;
    std::vector<GroupPresetProp> Props;
    std::vector<GroupPresetVehicle> Vehicles;
    PLAT_FIELDS(GestoGroupPresetController, name, localEuler, localScale, HumanModels, Props, Vehicles)
};

// One preset category (a tab of the preset page).
struct GroupPresetInfo {
    int name_Index = -1;
    bool needDragonPack = false;
    bool needHorsePack = false;
    bool needArmorPack = false;
    bool needVehiclePack = false;
    bool needAdultOnly = false;
    std::string iconName;
    std::vector<GestoGroupPresetController> myPresetChildren;
    PLAT_FIELDS(GroupPresetInfo, name_Index, needDragonPack, needHorsePack, needArmorPack, needVehiclePack,
                needAdultOnly, iconName, myPresetChildren)

    int GetChildCount() const { return static_cast<int>(myPresetChildren.size()); }
    int GetNameIndex() const { return name_Index; }
    // None for a slot out of range.
    const GestoGroupPresetController* GetChildData(int slot) const {
        return slot >= 0 && slot < GetChildCount() ? &myPresetChildren[static_cast<std::size_t>(slot)] : nullptr;
    }
};

struct GroupPresetTable {
    std::vector<GroupPresetInfo> categories;
    PLAT_FIELDS(GroupPresetTable, categories)
};

// Read once from data/groups/group_presets.json and kept for the run; empty when unreadable.
const std::vector<GroupPresetInfo>& groupPresetCategories();
// The same checks on text, for the tests; `source` names it in the message.
std::optional<GroupPresetTable> parseGroupPresets(const std::string& text, const std::string& source);
// The icon of slot `slot` of a category: its prefix and the slot number from 1 in two digits.
std::string groupPresetIconName(const GroupPresetInfo& category, int slot);
