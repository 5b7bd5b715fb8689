#include "storage/group_slot.h"

#include "platform/log.h"
#include "storage/slot_keys.h"

#include <algorithm>

using plat::SecurePrefs;
using plat::Vec3;

namespace storage {

namespace {

const Vec3 kZero{0.0f};
const Vec3 kOne{1.0f};

// Keys of one member, "GroupCustomSave_{slot}_{index}_" built once.
class MemberKeys : public SlotKeys {
public:
    MemberKeys(int slot, int index) : SlotKeys("GroupCustomSave_" + std::to_string(slot) + "_" + std::to_string(index) + "_") {}
};

void writeList(SecurePrefs& p, const MemberKeys& k, const char* head, const std::vector<Vec3>& list, const char* tail) {
    for (std::size_t j = 0; j < list.size(); ++j) p.writeVec3(k(head, static_cast<int>(j), tail), list[j]);
}

}  // namespace

std::string groupKey(int slot, const char* name) { return "GroupCustomSave_" + std::to_string(slot) + "_" + name; }

std::string groupMemberKey(int slot, int index, const char* name) { return MemberKeys(slot, index)(name); }

std::string groupThumbnailKey(int slot) { return std::to_string(slot) + "_GroupSave_ThumbImage"; }

void writeGroupHead(SecurePrefs& p, int slot, const GroupHead& h) {
    p.writeBool(groupKey(slot, "isSavedData"), true);
    p.writeVec3(groupKey(slot, "Rot"), h.euler);
    p.writeVec3(groupKey(slot, "Scale"), h.scale);
    p.writeInt(groupKey(slot, "cntObjects"), h.total);
    p.writeInt(groupKey(slot, "cntModel"), h.figures);
    p.writeInt(groupKey(slot, "cntProp"), h.props);
    p.writeInt(groupKey(slot, "cntDragon"), h.dragons);
    p.writeInt(groupKey(slot, "cntDino"), h.dinos);
    p.writeInt(groupKey(slot, "cntHorse"), h.horses);
    p.writeInt(groupKey(slot, "cntVehicle"), h.vehicles);
}

GroupHead readGroupHead(SecurePrefs& p, int slot, const SlotLimits& limits) {
    GroupHead h;
    h.saved = p.readBool(groupKey(slot, "isSavedData"), false);
    if (!h.saved) return h;
    h.euler = p.readVec3(groupKey(slot, "Rot"), kZero);
    h.scale = p.readVec3(groupKey(slot, "Scale"), kOne);
    h.total = p.readInt(groupKey(slot, "cntObjects"), 0);
    h.figures = bounded(p.readInt(groupKey(slot, "cntModel"), 0), limits.humans);
    h.props = bounded(p.readInt(groupKey(slot, "cntProp"), 0), limits.props);
    h.dragons = bounded(p.readInt(groupKey(slot, "cntDragon"), 0), limits.dragons);
    h.dinos = bounded(p.readInt(groupKey(slot, "cntDino"), 0), limits.dinos);
    h.horses = bounded(p.readInt(groupKey(slot, "cntHorse"), 0), limits.horses);
    h.vehicles = bounded(p.readInt(groupKey(slot, "cntVehicle"), 0), limits.vehicles);
    return h;
}

void writeGroupFigure(SecurePrefs& p, int slot, int index, const GroupFigure& f) {
    const MemberKeys k(slot, index);
    const gestoModelSaveData& r = f.record;
    p.writeInt(k("model_ModelID"), r._modelType);
    p.writeVec3(k("model_ModelPosition"), r.myPosition);
    p.writeVec3(k("model_ModelRotation"), r.myRotation);
    p.writeVec3(k("model_ModelScale"), r.myScale);
    p.writeInt(k("model_leftHandNum"), r.leftHandIndex);
    p.writeInt(k("model_rightHandNum"), r.rightHandIndex);
    p.writeInt(k("model_mainJoint_count"), static_cast<int>(r.myJointList.size()));
    p.writeInt(k("model_subJoint_count"), static_cast<int>(r.mySubJoints.size()));
    writeList(p, k, "model_mainjoint_", r.myJointList, "_rot");
    writeList(p, k, "model_subjoint_", r.mySubJoints, "_rot");
    p.writeInt(k("model_hairType"), r.hairType);
    p.writeInt(k("model_faceAcce1"), r.faceAcceType);
    p.writeInt(k("model_hairAcce1"), r.hairAcceType);
    p.writeInt(k("model_prop_lefthand_id"), r.EquipLeftHandPropIndex);
    p.writeVec3(k("model_prop_lefthand_pos"), r.LeftHandProp_LocalPos);
    p.writeVec3(k("model_prop_lefthand_scale"), r.LeftHandProp_LocalScale);
    p.writeVec3(k("model_prop_lefthand_rot"), r.LeftHandProp_LocalRot);
    p.writeInt(k("model_prop_righthand_id"), r.EquipRightHandPropIndex);
    p.writeVec3(k("model_prop_righthand_pos"), r.RightHandProp_LocalPos);
    p.writeVec3(k("model_prop_righthand_scale"), r.RightHandProp_LocalScale);
    p.writeVec3(k("model_prop_righthand_rot"), r.RightHandProp_LocalRot);
    p.writeVec3(k("model_jointscale_lefthand"), r.scaleLeftHand);
    p.writeVec3(k("model_jointscale_righthand"), r.scaleRightHand);
    p.writeVec3(k("model_jointscale_head"), r.scaleHead);
    p.writeInt(k("model_MaterialType"), r.materialIndex);
    p.writeInt(k("model_MaterialType_Hair"), r.materialIndex_Hair);
    p.writeInt(k("model_prop_lefthand_category"), r.EquipLeftHandPropCategory);
    p.writeInt(k("model_prop_righthand_category"), r.EquipRightHandPropCategory);
    p.writeInt(k("model_prop_lefthand_material"), r.LeftHandProp_Material);
    p.writeInt(k("model_prop_righthand_material"), r.RightHandProp_Material);
    p.writeInt(k("model_dress_index"), r.EquipBody);
    p.writeInt(k("model_glasses_materialIndex"), r.Glasses_Material);
    if (f.eyeControl) {
        p.writeInt(k("model_leftEye_Direction"), r.LeftEye_Direction);
        p.writeInt(k("model_leftEye_Material"), r.LeftEye_Material);
        p.writeInt(k("model_rightEye_Direction"), r.RightEye_Direction);
        p.writeInt(k("model_rightEye_Material"), r.RightEye_Material);
    }
    p.writeInt(k("model_MaterialType_HairAcce"), r.hairAcceMaterial);
    p.writeInt(k("model_ShoeIndex"), r.shoeIndex);
    p.writeInt(k("model_shoeMaterial"), r.shoeMaterial);
    p.writeFloat(k("model_ScaleFootLeft"), r.scaleLeftFoot);
    p.writeFloat(k("model_ScaleFootRight"), r.scaleRightFoot);
    p.writeBool(k("model_isEditLeftFinger"), r.isEditedLeftHand);
    p.writeBool(k("model_isEditRightFinger"), r.isEditedRightHand);
    if (r.isEditedLeftHand) writeList(p, k, "model_leftfinger_", r.EditedLeftFingerList, "_rot");
    if (r.isEditedRightHand) writeList(p, k, "model_rightfinger_", r.EditedRightFingerList, "_rot");
    p.writeInt(k("model_costumeMaterialIDX"), r.material_Costume);
}

GroupFigure readGroupFigure(SecurePrefs& p, int slot, int index) {
    const MemberKeys k(slot, index);
    GroupFigure f;
    gestoModelSaveData& r = f.record;
    r._modelType = p.readInt(k("model_ModelID"), 0);
    r.myPosition = p.readVec3(k("model_ModelPosition"), kZero);
    r.myRotation = p.readVec3(k("model_ModelRotation"), kZero);
    r.myScale = p.readVec3(k("model_ModelScale"), kOne);
    r.leftHandIndex = p.readInt(k("model_leftHandNum"), 0);
    r.rightHandIndex = p.readInt(k("model_rightHandNum"), 0);
    const int joints = bounded(p.readInt(k("model_mainJoint_count"), 0), kMaxSlotJoints);
    const int subJoints = bounded(p.readInt(k("model_subJoint_count"), 0), kMaxSlotJoints);
    r.myJointList = readList(p, k, "model_mainjoint_", joints, "_rot");
    r.mySubJoints = readList(p, k, "model_subjoint_", subJoints, "_rot");
    r.countJoint = joints;
    r.countSubJoint = subJoints;
    r.hairType = p.readInt(k("model_hairType"), 0);
    r.faceAcceType = p.readInt(k("model_faceAcce1"), 0);
    r.hairAcceType = p.readInt(k("model_hairAcce1"), 0);
    r.EquipLeftHandPropIndex = p.readInt(k("model_prop_lefthand_id"), 0);
    r.LeftHandProp_LocalPos = p.readVec3(k("model_prop_lefthand_pos"), kZero);
    r.LeftHandProp_LocalScale = p.readVec3(k("model_prop_lefthand_scale"), kOne);
    r.LeftHandProp_LocalRot = p.readVec3(k("model_prop_lefthand_rot"), kZero);
    r.EquipRightHandPropIndex = p.readInt(k("model_prop_righthand_id"), 0);
    r.RightHandProp_LocalPos = p.readVec3(k("model_prop_righthand_pos"), kZero);
    r.RightHandProp_LocalScale = p.readVec3(k("model_prop_righthand_scale"), kOne);
    r.RightHandProp_LocalRot = p.readVec3(k("model_prop_righthand_rot"), kZero);
    r.scaleLeftHand = p.readVec3(k("model_jointscale_lefthand"), kOne);
    r.scaleRightHand = p.readVec3(k("model_jointscale_righthand"), kOne);
    r.scaleHead = p.readVec3(k("model_jointscale_head"), kOne);
    r.materialIndex = p.readInt(k("model_MaterialType"), 0);
    r.materialIndex_Hair = p.readInt(k("model_MaterialType_Hair"), 0);
    r.EquipLeftHandPropCategory = p.readInt(k("model_prop_lefthand_category"), 0);
    r.EquipRightHandPropCategory = p.readInt(k("model_prop_righthand_category"), 0);
    r.LeftHandProp_Material = p.readInt(k("model_prop_lefthand_material"), 0);
    r.RightHandProp_Material = p.readInt(k("model_prop_righthand_material"), 0);
    r.EquipBody = p.readInt(k("model_dress_index"), 1);
    r.Glasses_Material = p.readInt(k("model_glasses_materialIndex"), 0);
    r.LeftEye_Direction = p.readInt(k("model_leftEye_Direction"), 4);
    r.LeftEye_Material = p.readInt(k("model_leftEye_Material"), 0);
    r.RightEye_Direction = p.readInt(k("model_rightEye_Direction"), 4);
    r.RightEye_Material = p.readInt(k("model_rightEye_Material"), 0);
    r.hairAcceMaterial = p.readInt(k("model_MaterialType_HairAcce"), 0);
    r.shoeIndex = p.readInt(k("model_ShoeIndex"), 0);
    r.shoeMaterial = p.readInt(k("model_shoeMaterial"), 0);
    r.scaleLeftFoot = p.readFloat(k("model_ScaleFootLeft"), 1.0f);
    r.scaleRightFoot = p.readFloat(k("model_ScaleFootRight"), 1.0f);
    r.isEditedLeftHand = p.readBool(k("model_isEditLeftFinger"), false);
    r.isEditedRightHand = p.readBool(k("model_isEditRightFinger"), false);
    if (r.isEditedLeftHand) r.EditedLeftFingerList = readList(p, k, "model_leftfinger_", kFingersPerHand, "_rot");
    if (r.isEditedRightHand) r.EditedRightFingerList = readList(p, k, "model_rightfinger_", kFingersPerHand, "_rot");
    r.material_Costume = p.readInt(k("model_costumeMaterialIDX"), -1);
    return f;
}

void writeGroupProp(SecurePrefs& p, int slot, int index, const SlotProp& prop) {
    const MemberKeys k(slot, index);
    p.writeInt(k("globalProp_uniqueID"), prop.uniqueID);
    p.writeInt(k("globalProp_propCategory"), prop.category);
    p.writeInt(k("globalProp_propID"), prop.propID);
    p.writeVec3(k("globalProp_Position"), prop.position);
    p.writeVec3(k("globalProp_Scale"), prop.scale);
    p.writeVec3(k("globalProp_Rotate"), prop.euler);
    p.writeInt(k("globalProp_MaterialIndex"), prop.material);
}

std::optional<SlotProp> readGroupProp(SecurePrefs& p, int slot, int index) {
    const MemberKeys k(slot, index);
    SlotProp prop;
    prop.category = p.readInt(k("globalProp_propCategory"), -1);
    prop.propID = p.readInt(k("globalProp_propID"), -1);
    if (prop.propID == -1) return std::nullopt;
    prop.position = p.readVec3(k("globalProp_Position"), kZero);
    // A lost scale would leave the prop invisible: it comes back at its own size.
    prop.scale = p.readVec3(k("globalProp_Scale"), kOne);
    prop.euler = p.readVec3(k("globalProp_Rotate"), kZero);
    prop.material = p.readInt(k("globalProp_MaterialIndex"), 0);
    return prop;
}

void writeGroupHorse(SecurePrefs& p, int slot, int index, const HorsePoseData& h) {
    const MemberKeys k(slot, index);
    p.writeInt(k("Horse_uniqueID"), h.uniqueID);
    p.writeInt(k("Horse_materialType"), h.materialIndex_Main);
    p.writeBool(k("Horse_isEquip"), h.isEquipArmor);
    p.writeVec3(k("Horse_PelvisPos"), h.PelvisPos);
    p.writeVec3(k("Horse_Position"), h.Position);
    p.writeVec3(k("Horse_Scale"), h.Scale);
    p.writeVec3(k("Horse_Rotate"), h.Rotation);
    p.writeVec3(k("Horse_StirrupLeftPos"), h.StirrupPositionLeft);
    p.writeVec3(k("Horse_StirrupRightPos"), h.StirrupPositionRight);
    // Each stirrup keeps its own scale; groups written before the right one had a key hold the
    // right scale in the left key, which the reader then gives to both.
    p.writeVec3(k("Horse_StirrupLeftScale"), h.StirrupScaleLeft);
    p.writeVec3(k("Horse_StirrupRightScale"), h.StirrupScaleRight);
    writeList(p, k, "Horse_mainjoint_", h.listJoints, "_rot");
}

HorsePoseData readGroupHorse(SecurePrefs& p, int slot, int index) {
    const MemberKeys k(slot, index);
    HorsePoseData h;
    h.horseID = 1;
    h.materialIndex_Main = p.readInt(k("Horse_materialType"), 0);
    h.isEquipArmor = p.readBool(k("Horse_isEquip"), true);
    h.PelvisPos = p.readVec3(k("Horse_PelvisPos"), kZero);
    h.Position = p.readVec3(k("Horse_Position"), kZero);
    h.Scale = p.readVec3(k("Horse_Scale"), kOne);
    h.Rotation = p.readVec3(k("Horse_Rotate"), kZero);
    h.StirrupPositionLeft = p.readVec3(k("Horse_StirrupLeftPos"), kZero);
    h.StirrupPositionRight = p.readVec3(k("Horse_StirrupRightPos"), kZero);
    const Vec3 left = p.readVec3(k("Horse_StirrupLeftScale"), kZero);
    h.StirrupScaleLeft = left;
    h.StirrupScaleRight = p.readVec3(k("Horse_StirrupRightScale"), left);
    h.SetJointsInfo(readList(p, k, "Horse_mainjoint_", kHorseSlotJoints, "_rot"));
    return h;
}

void writeGroupDragon(SecurePrefs& p, int slot, int index, const DragonPoseData& d) {
    const MemberKeys k(slot, index);
    p.writeInt(k("Dragon_uniqueID"), d.uniqueID);
    p.writeInt(k("Dragon_materialType"), d.materialIndex_Main);
    p.writeVec3(k("Dragon_PelvisPos"), d.PelvisPos);
    p.writeVec3(k("Dragon_Position"), d.Position);
    p.writeVec3(k("Dragon_Scale"), d.Scale);
    p.writeVec3(k("Dragon_Rotate"), d.Rotation);
    writeList(p, k, "Dragon_mainjoint_", d.listJoints, "_rot");
}

DragonPoseData readGroupDragon(SecurePrefs& p, int slot, int index) {
    const MemberKeys k(slot, index);
    DragonPoseData d;
    d.materialIndex_Main = p.readInt(k("Dragon_materialType"), 0);
    d.PelvisPos = p.readVec3(k("Dragon_PelvisPos"), kZero);
    d.Position = p.readVec3(k("Dragon_Position"), kZero);
    d.Scale = p.readVec3(k("Dragon_Scale"), kOne);
    d.Rotation = p.readVec3(k("Dragon_Rotate"), kZero);
    d.SetJointsInfo(readList(p, k, "Dragon_mainjoint_", kDragonSlotJoints, "_rot"));
    return d;
}

void writeGroupDino(SecurePrefs& p, int slot, int index, const DinoPoseData& d) {
    const MemberKeys k(slot, index);
    p.writeInt(k("Dino_uniqueID"), d.uniqueID);
    p.writeInt(k("Dino_materialType"), d.materialIndex_Main);
    p.writeInt(k("Dino_modelType"), d.modelType);
    p.writeVec3(k("Dino_PelvisPos"), d.PelvisPos);
    p.writeVec3(k("Dino_Position"), d.Position);
    p.writeVec3(k("Dino_Scale"), d.Scale);
    p.writeVec3(k("Dino_Rotate"), d.Rotation);
    p.writeInt(k("Dino_cntJoint"), static_cast<int>(d.listJoints.size()));
    writeList(p, k, "Dino_mainjoint_", d.listJoints, "_rot");
}

DinoPoseData readGroupDino(SecurePrefs& p, int slot, int index) {
    const MemberKeys k(slot, index);
    DinoPoseData d;
    d.materialIndex_Main = p.readInt(k("Dino_materialType"), 0);
    d.modelType = p.readInt(k("Dino_modelType"), 0);
    d.PelvisPos = p.readVec3(k("Dino_PelvisPos"), kZero);
    d.Position = p.readVec3(k("Dino_Position"), kZero);
    d.Scale = p.readVec3(k("Dino_Scale"), kOne);
    d.Rotation = p.readVec3(k("Dino_Rotate"), kZero);
    const int joints = bounded(p.readInt(k("Dino_cntJoint"), 0), kMaxSlotJoints);
    d.SetJointsInfo(readList(p, k, "Dino_mainjoint_", joints, "_rot"));
    return d;
}

void writeGroupVehicle(SecurePrefs& p, int slot, int index, const VehiclePoseData& v) {
    const MemberKeys k(slot, index);
    p.writeInt(k("Vehicle_uniqueID"), v.uniqueID);
    p.writeInt(k("Vehicle_materialType"), v.materialIndex_Main);
    p.writeInt(k("Vehicle_ModelType"), v.vehicleType);
    p.writeVec3(k("Vehicle_Position"), v.Position);
    p.writeVec3(k("Vehicle_Scale"), v.scale);
    p.writeVec3(k("Vehicle_Rotate"), v.rootRotation);
    p.writeInt(k("Vehicle_CountRot"), static_cast<int>(v.listJointRot.size()));
    writeList(p, k, "Vehicle_mainjoint_", v.listJointRot, "_rot");
    p.writeInt(k("Vehicle_CountPos"), static_cast<int>(v.listJointPos.size()));
    writeList(p, k, "Vehicle_mainjoint_", v.listJointPos, "_pos");
}

VehiclePoseData readGroupVehicle(SecurePrefs& p, int slot, int index) {
    const MemberKeys k(slot, index);
    VehiclePoseData v;
    v.materialIndex_Main = p.readInt(k("Vehicle_materialType"), 0);
    v.vehicleType = p.readInt(k("Vehicle_ModelType"), 0);
    v.srcModelID = v.vehicleType;
    v.Position = p.readVec3(k("Vehicle_Position"), kZero);
    v.scale = p.readVec3(k("Vehicle_Scale"), kOne);
    v.rootRotation = p.readVec3(k("Vehicle_Rotate"), kZero);
    const int turning = bounded(p.readInt(k("Vehicle_CountRot"), 0), kMaxSlotJoints);
    std::vector<Vec3> rotations = readList(p, k, "Vehicle_mainjoint_", turning, "_rot");
    const int sliding = bounded(p.readInt(k("Vehicle_CountPos"), 0), kMaxSlotJoints);
    v.SetJointsInfo(std::move(rotations), readList(p, k, "Vehicle_mainjoint_", sliding, "_pos"));
    return v;
}

void writeGroupDescription(SecurePrefs& p, int slot, const std::string& description) {
    p.writeString(groupKey(slot, "SaveSlotDescription"), description);
}

void writeGroupThumbnail(SecurePrefs& p, int slot, const plat::Bytes& png) { p.writeBytes(groupThumbnailKey(slot), png); }

GroupSlotSummary readGroupSlotSummary(SecurePrefs& p, int slot) {
    GroupSlotSummary s;
    s.hasData = p.readBool(groupKey(slot, "isSavedData"), false);
    if (!s.hasData) return s;
    s.description = p.readString(groupKey(slot, "SaveSlotDescription"), "");
    const plat::Bytes png = p.readBytes(groupThumbnailKey(slot));
    if (png.empty()) return s;
    std::optional<plat::Image> image = png.size() <= kMaxThumbnailBytes ? plat::Image::decode(png) : std::nullopt;
    if (!image || image->width() > kMaxThumbnailSide || image->height() > kMaxThumbnailSide) {
        plat::log::warning("storage", "group slot " + std::to_string(slot) + ": thumbnail unreadable, not shown");
        return s;
    }
    s.thumbnail = std::move(image);
    return s;
}

}  // namespace storage
