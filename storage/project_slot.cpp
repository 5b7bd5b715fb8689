#include "storage/project_slot.h"

#include "platform/log.h"
#include "storage/slot_keys.h"

#include <algorithm>

using plat::SecurePrefs;
using plat::Vec3;

namespace storage {

namespace {

const Vec3 kZero{0.0f};
const Vec3 kOne{1.0f};

// Keys of one object, "{slot}_{index}_" built once.
class ObjectKeys : public SlotKeys {
public:
    ObjectKeys(int slot, int index) : SlotKeys(std::to_string(slot) + "_" + std::to_string(index) + "_") {}
};

// Writes and counts.
class Writer {
public:
    explicit Writer(SecurePrefs& p) : p_(p) {}
    void i(const std::string& key, int value) {
        p_.writeInt(key, value);
        ++count_;
    }
    void f(const std::string& key, float value) {
        p_.writeFloat(key, value);
        ++count_;
    }
    void b(const std::string& key, bool value) {
        p_.writeBool(key, value);
        ++count_;
    }
    void v(const std::string& key, Vec3 value) {
        p_.writeVec3(key, value);
        ++count_;
    }
    int count() const { return count_; }

private:
    SecurePrefs& p_;
    int count_ = 0;
};

void writeList(Writer& w, const ObjectKeys& k, const char* head, const std::vector<Vec3>& list, const char* tail) {
    for (std::size_t j = 0; j < list.size(); ++j) w.v(k(head, static_cast<int>(j), tail), list[j]);
}

void writeFigure(Writer& w, int slot, int index, const SlotFigure& f) {
    const ObjectKeys k(slot, index);
    const gestoModelSaveData& r = f.record;
    w.i(k("model_uniqueID"), r._uniqueID);
    w.i(k("model_ModelID"), r._modelType);
    w.v(k("model_ModelPosition"), r.myPosition);
    w.i(k("model_leftHandNum"), r.leftHandIndex);
    w.i(k("model_rightHandNum"), r.rightHandIndex);
    w.i(k("model_mainJoint_count"), static_cast<int>(r.myJointList.size()));
    w.i(k("model_subJoint_count"), static_cast<int>(r.mySubJoints.size()));
    writeList(w, k, "model_mainjoint_", r.myJointList, "_rot");
    writeList(w, k, "model_subjoint_", r.mySubJoints, "_rot");
    w.v(k("model_ModelRotation"), r.myRotation);
    w.i(k("model_hairType"), r.hairType);
    w.i(k("model_faceAcce1"), r.faceAcceType);
    w.i(k("model_hairAcce1"), r.hairAcceType);
    w.i(k("model_prop_lefthand_id"), r.EquipLeftHandPropIndex);
    w.v(k("model_prop_lefthand_pos"), r.LeftHandProp_LocalPos);
    w.v(k("model_prop_lefthand_scale"), r.LeftHandProp_LocalScale);
    w.v(k("model_prop_lefthand_rot"), r.LeftHandProp_LocalRot);
    w.i(k("model_prop_righthand_id"), r.EquipRightHandPropIndex);
    w.v(k("model_prop_righthand_pos"), r.RightHandProp_LocalPos);
    w.v(k("model_prop_righthand_scale"), r.RightHandProp_LocalScale);
    w.v(k("model_prop_righthand_rot"), r.RightHandProp_LocalRot);
    w.v(k("model_jointscale_lefthand"), r.scaleLeftHand);
    w.v(k("model_jointscale_righthand"), r.scaleRightHand);
    w.v(k("model_jointscale_head"), r.scaleHead);
    w.v(k("model_ModelScale"), f.scale);
    w.i(k("model_MaterialType"), r.materialIndex);
    w.i(k("model_MaterialType_Hair"), r.materialIndex_Hair);
    w.i(k("model_prop_lefthand_category"), r.EquipLeftHandPropCategory);
    w.i(k("model_prop_righthand_category"), r.EquipRightHandPropCategory);
    w.i(k("model_prop_lefthand_material"), r.LeftHandProp_Material);
    w.i(k("model_prop_righthand_material"), r.RightHandProp_Material);
    w.i(k("model_dress_index"), f.dressID);
    w.i(k("model_glasses_materialIndex"), r.Glasses_Material);
    // Always written, so a figure without eye control reads the same as one with centred eyes.
    w.i(k("model_leftEye_Direction"), r.LeftEye_Direction);
    w.i(k("model_leftEye_Material"), r.LeftEye_Material);
    w.i(k("model_rightEye_Direction"), r.RightEye_Direction);
    w.i(k("model_rightEye_Material"), r.RightEye_Material);
    w.i(k("model_MaterialType_HairAcce"), r.hairAcceMaterial);
    w.i(k("model_ShoeIndex"), r.shoeIndex);
    w.i(k("model_shoeMaterial"), r.shoeMaterial);
    w.f(k("model_ScaleFootLeft"), r.scaleLeftFoot);
    w.f(k("model_ScaleFootRight"), r.scaleRightFoot);
    w.b(k("model_isEditLeftFinger"), r.isEditedLeftHand);
    w.b(k("model_isEditRightFinger"), r.isEditedRightHand);
    if (r.isEditedLeftHand) writeList(w, k, "model_leftfinger_", r.EditedLeftFingerList, "_rot");
    if (r.isEditedRightHand) writeList(w, k, "model_rightfinger_", r.EditedRightFingerList, "_rot");
    w.i(k("model_costumeMaterialIDX"), f.costumeMaterial);
}

SlotFigure readFigure(SecurePrefs& p, int slot, int index, int version) {
    const ObjectKeys k(slot, index);
    SlotFigure f;
    gestoModelSaveData& r = f.record;
    // The layout's defaults where they differ from the record's, for gated keys too.
    r.LeftHandProp_LocalScale = kOne;
    r.RightHandProp_LocalScale = kOne;
    r._modelType = p.readInt(k("model_ModelID"), 0);
    r._uniqueID = p.readInt(k("model_uniqueID"), 0);
    f.dressID = p.readInt(k("model_dress_index"), 1);
    r.leftHandIndex = p.readInt(k("model_leftHandNum"), 0);
    r.rightHandIndex = p.readInt(k("model_rightHandNum"), 0);
    r.myPosition = p.readVec3(k("model_ModelPosition"), kZero);
    if (version >= kVersionRotation) r.myRotation = p.readVec3(k("model_ModelRotation"), kZero);
    if (version >= kVersionHeadProps) {
        r.hairType = p.readInt(k("model_hairType"), 0);
        r.faceAcceType = p.readInt(k("model_faceAcce1"), 0);
        r.hairAcceType = p.readInt(k("model_hairAcce1"), 0);
    }
    const int joints = bounded(p.readInt(k("model_mainJoint_count"), 0), kMaxSlotJoints);
    r.myJointList = readList(p, k, "model_mainjoint_", joints, "_rot");
    const int subJoints = bounded(p.readInt(k("model_subJoint_count"), 0), kMaxSlotJoints);
    r.mySubJoints = readList(p, k, "model_subjoint_", subJoints, "_rot");
    r.countJoint = joints;
    r.countSubJoint = subJoints;
    if (version >= kVersionHandProps) {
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
    }
    if (version >= kVersionColours) {
        r.materialIndex = p.readInt(k("model_MaterialType"), 0);
        r.materialIndex_Hair = p.readInt(k("model_MaterialType_Hair"), 0);
        r.EquipLeftHandPropCategory = p.readInt(k("model_prop_lefthand_category"), 0);
        r.EquipRightHandPropCategory = p.readInt(k("model_prop_righthand_category"), 0);
        r.LeftHandProp_Material = p.readInt(k("model_prop_lefthand_material"), 0);
        r.RightHandProp_Material = p.readInt(k("model_prop_righthand_material"), 0);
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
    }
    r.isEditedLeftHand = p.readBool(k("model_isEditLeftFinger"), false);
    r.isEditedRightHand = p.readBool(k("model_isEditRightFinger"), false);
    if (r.isEditedLeftHand) r.EditedLeftFingerList = readList(p, k, "model_leftfinger_", kFingersPerHand, "_rot");
    if (r.isEditedRightHand) r.EditedRightFingerList = readList(p, k, "model_rightfinger_", kFingersPerHand, "_rot");
    f.costumeMaterial = p.readInt(k("model_costumeMaterialIDX"), -1);
    r.material_Costume = f.costumeMaterial;
    if (version >= kVersionScale) f.scale = p.readVec3(k("model_ModelScale"), kOne);
    return f;
}

void writeProp(Writer& w, int slot, int index, const SlotProp& prop) {
    const ObjectKeys k(slot, index);
    w.i(k("globalProp_uniqueID"), prop.uniqueID);
    w.i(k("globalProp_propCategory"), prop.category);
    w.i(k("globalProp_propID"), prop.propID);
    w.v(k("globalProp_Position"), prop.position);
    w.v(k("globalProp_Scale"), prop.scale);
    w.v(k("globalProp_Rotate"), prop.euler);
    w.i(k("globalProp_MaterialIndex"), prop.material);
}

// None for an entry without a prop id: it is skipped with nothing more read.
std::optional<SlotProp> readProp(SecurePrefs& p, int slot, int index) {
    const ObjectKeys k(slot, index);
    SlotProp prop;
    prop.category = p.readInt(k("globalProp_propCategory"), -1);
    prop.uniqueID = p.readInt(k("globalProp_uniqueID"), -1);
    prop.propID = p.readInt(k("globalProp_propID"), -1);
    if (prop.propID == -1) return std::nullopt;
    prop.position = p.readVec3(k("globalProp_Position"), kZero);
    prop.euler = p.readVec3(k("globalProp_Rotate"), kZero);
    prop.scale = p.readVec3(k("globalProp_Scale"), kOne);
    prop.material = p.readInt(k("globalProp_MaterialIndex"), 0);
    return prop;
}

void writeHorse(Writer& w, int slot, int index, const HorsePoseData& h) {
    const ObjectKeys k(slot, index);
    w.i(k("Horse_uniqueID"), h.uniqueID);
    w.i(k("Horse_materialType"), h.materialIndex_Main);
    w.b(k("Horse_isEquip"), h.isEquipArmor);
    w.v(k("Horse_PelvisPos"), h.PelvisPos);
    w.v(k("Horse_Position"), h.Position);
    w.v(k("Horse_Scale"), h.Scale);
    w.v(k("Horse_Rotate"), h.Rotation);
    w.v(k("Horse_StirrupLeftPos"), h.StirrupPositionLeft);
    w.v(k("Horse_StirrupRightPos"), h.StirrupPositionRight);
    w.v(k("Horse_StirrupLeftScale"), h.StirrupScaleLeft);
    w.v(k("Horse_StirrupRightScale"), h.StirrupScaleRight);
    writeList(w, k, "Horse_mainjoint_", h.listJoints, "_rot");
}

HorsePoseData readHorse(SecurePrefs& p, int slot, int index) {
    const ObjectKeys k(slot, index);
    HorsePoseData h;
    h.uniqueID = p.readInt(k("Horse_uniqueID"), 0);
    h.materialIndex_Main = p.readInt(k("Horse_materialType"), 0);
    h.isEquipArmor = p.readBool(k("Horse_isEquip"), true);
    h.Position = p.readVec3(k("Horse_Position"), kZero);
    h.Scale = p.readVec3(k("Horse_Scale"), kOne);
    h.Rotation = p.readVec3(k("Horse_Rotate"), kZero);
    h.PelvisPos = p.readVec3(k("Horse_PelvisPos"), kZero);
    h.StirrupPositionLeft = p.readVec3(k("Horse_StirrupLeftPos"), kZero);
    h.StirrupPositionRight = p.readVec3(k("Horse_StirrupRightPos"), kZero);
    // Slots written before the right stirrup had its own key hold the right scale in the left one.
    const Vec3 older = p.readVec3(k("Horse_StirrupLeftScale"), kZero);
    h.StirrupScaleLeft = older;
    h.StirrupScaleRight = p.readVec3(k("Horse_StirrupRightScale"), older);
    h.SetJointsInfo(readList(p, k, "Horse_mainjoint_", kHorseSlotJoints, "_rot"));
    return h;
}

void writeDragon(Writer& w, int slot, int index, const DragonPoseData& d) {
    const ObjectKeys k(slot, index);
    w.i(k("Dragon_uniqueID"), d.uniqueID);
    w.i(k("Dragon_materialType"), d.materialIndex_Main);
    w.v(k("Dragon_PelvisPos"), d.PelvisPos);
    w.v(k("Dragon_Position"), d.Position);
    w.v(k("Dragon_Scale"), d.Scale);
    w.v(k("Dragon_Rotate"), d.Rotation);
    writeList(w, k, "Dragon_mainjoint_", d.listJoints, "_rot");
}

DragonPoseData readDragon(SecurePrefs& p, int slot, int index) {
    const ObjectKeys k(slot, index);
    DragonPoseData d;
    d.uniqueID = p.readInt(k("Dragon_uniqueID"), 0);
    d.materialIndex_Main = p.readInt(k("Dragon_materialType"), 0);
    d.Position = p.readVec3(k("Dragon_Position"), kZero);
    d.Scale = p.readVec3(k("Dragon_Scale"), kOne);
    d.Rotation = p.readVec3(k("Dragon_Rotate"), kZero);
    d.PelvisPos = p.readVec3(k("Dragon_PelvisPos"), kZero);
    d.SetJointsInfo(readList(p, k, "Dragon_mainjoint_", kDragonSlotJoints, "_rot"));
    return d;
}

void writeDino(Writer& w, int slot, int index, const DinoPoseData& d) {
    const ObjectKeys k(slot, index);
    w.i(k("Dino_uniqueID"), d.uniqueID);
    w.i(k("Dino_modelType"), d.modelType);
    w.i(k("Dino_materialType"), d.materialIndex_Main);
    w.v(k("Dino_PelvisPos"), d.PelvisPos);
    w.v(k("Dino_Position"), d.Position);
    w.v(k("Dino_Scale"), d.Scale);
    w.v(k("Dino_Rotate"), d.Rotation);
    w.i(k("Dino_cntJoint"), static_cast<int>(d.listJoints.size()));
    writeList(w, k, "Dino_mainjoint_", d.listJoints, "_rot");
}

DinoPoseData readDino(SecurePrefs& p, int slot, int index) {
    const ObjectKeys k(slot, index);
    DinoPoseData d;
    d.uniqueID = p.readInt(k("Dino_uniqueID"), 0);
    d.modelType = p.readInt(k("Dino_modelType"), 0);
    d.materialIndex_Main = p.readInt(k("Dino_materialType"), 0);
    d.Position = p.readVec3(k("Dino_Position"), kZero);
    d.Scale = p.readVec3(k("Dino_Scale"), kOne);
    d.Rotation = p.readVec3(k("Dino_Rotate"), kZero);
    d.PelvisPos = p.readVec3(k("Dino_PelvisPos"), kZero);
    const int joints = bounded(p.readInt(k("Dino_cntJoint"), 0), kMaxSlotJoints);
    d.SetJointsInfo(readList(p, k, "Dino_mainjoint_", joints, "_rot"));
    return d;
}

void writeVehicle(Writer& w, int slot, int index, const VehiclePoseData& v) {
    const ObjectKeys k(slot, index);
    w.i(k("Vehicle_uniqueID"), v.uniqueID);
    w.i(k("Vehicle_materialType"), v.materialIndex_Main);
    w.i(k("Vehicle_ModelType"), v.vehicleType);
    w.v(k("Vehicle_Position"), v.Position);
    w.v(k("Vehicle_Scale"), v.scale);
    w.v(k("Vehicle_Rotate"), v.rootRotation);
    w.i(k("Vehicle_CountRot"), static_cast<int>(v.listJointRot.size()));
    writeList(w, k, "Vehicle_mainjoint_", v.listJointRot, "_rot");
    w.i(k("Vehicle_CountPos"), static_cast<int>(v.listJointPos.size()));
    writeList(w, k, "Vehicle_mainjoint_", v.listJointPos, "_pos");
}

VehiclePoseData readVehicle(SecurePrefs& p, int slot, int index) {
    const ObjectKeys k(slot, index);
    VehiclePoseData v;
    v.uniqueID = p.readInt(k("Vehicle_uniqueID"), 0);
    v.vehicleType = p.readInt(k("Vehicle_ModelType"), 0);
    v.srcModelID = v.vehicleType;
    v.materialIndex_Main = p.readInt(k("Vehicle_materialType"), 0);
    v.Position = p.readVec3(k("Vehicle_Position"), kZero);
    v.scale = p.readVec3(k("Vehicle_Scale"), kOne);
    v.rootRotation = p.readVec3(k("Vehicle_Rotate"), kZero);
    const int turning = bounded(p.readInt(k("Vehicle_CountRot"), 0), kMaxSlotJoints);
    std::vector<Vec3> rotations = readList(p, k, "Vehicle_mainjoint_", turning, "_rot");
    const int sliding = bounded(p.readInt(k("Vehicle_CountPos"), 0), kMaxSlotJoints);
    v.SetJointsInfo(std::move(rotations), readList(p, k, "Vehicle_mainjoint_", sliding, "_pos"));
    return v;
}

template <class T, class Read>
std::vector<T> readKind(SecurePrefs& p, int slot, const char* countKey, int limit, Read read) {
    const int count = bounded(p.readInt(slotKey(slot, countKey), 0), limit);
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(read(p, slot, i));
    return out;
}

}  // namespace

std::string slotKey(int slot, const char* name) { return std::to_string(slot) + "_" + name; }

std::string objectKey(int slot, int index, const char* name) { return ObjectKeys(slot, index)(name); }

int writeProjectSlot(SecurePrefs& prefs, int slot, const ProjectSlot& d) {
    Writer w(prefs);
    w.i(slotKey(slot, "SaveVersion"), kProjectVersion);
    w.i(slotKey(slot, "UniqueSeed"), d.uniqueSeed);
    w.v(slotKey(slot, "CameraPos"), d.cameraPosition);
    w.v(slotKey(slot, "CameraRot"), d.cameraEuler);
    w.v(slotKey(slot, "CameraTargetPos"), d.cameraTarget);
    w.i(slotKey(slot, "MaterialNum"), d.visibleMode);
    w.v(slotKey(slot, "MainLightRot"), d.lights.mainEuler);
    w.v(slotKey(slot, "BackLightRot"), d.lights.backEuler);
    w.f(slotKey(slot, "MainLightIntensity"), d.lights.mainIntensity);
    w.f(slotKey(slot, "BackLightIntensity"), d.lights.backIntensity);
    w.i(slotKey(slot, "ModelNum"), static_cast<int>(d.figures.size()));
    for (std::size_t i = 0; i < d.figures.size(); ++i) writeFigure(w, slot, static_cast<int>(i), d.figures[i]);
    w.i(slotKey(slot, "UniquePropSeed"), d.propSeed);
    w.i(slotKey(slot, "GlobalPropNum"), static_cast<int>(d.props.size()));
    for (std::size_t i = 0; i < d.props.size(); ++i) writeProp(w, slot, static_cast<int>(i), d.props[i]);
    w.i(slotKey(slot, "UniqueHorseSeed"), d.horseSeed);
    w.i(slotKey(slot, "HorseModelNum"), static_cast<int>(d.horses.size()));
    for (std::size_t i = 0; i < d.horses.size(); ++i) writeHorse(w, slot, static_cast<int>(i), d.horses[i]);
    w.i(slotKey(slot, "UniqueDragonSeed"), d.dragonSeed);
    w.i(slotKey(slot, "DragonModelNum"), static_cast<int>(d.dragons.size()));
    for (std::size_t i = 0; i < d.dragons.size(); ++i) writeDragon(w, slot, static_cast<int>(i), d.dragons[i]);
    w.i(slotKey(slot, "UniqueDinoSeed"), d.dinoSeed);
    w.i(slotKey(slot, "DinoModelNum"), static_cast<int>(d.dinos.size()));
    for (std::size_t i = 0; i < d.dinos.size(); ++i) writeDino(w, slot, static_cast<int>(i), d.dinos[i]);
    w.i(slotKey(slot, "UniqueVehicleSeed"), d.vehicleSeed);
    w.i(slotKey(slot, "VehicleModelNum"), static_cast<int>(d.vehicles.size()));
    for (std::size_t i = 0; i < d.vehicles.size(); ++i) writeVehicle(w, slot, static_cast<int>(i), d.vehicles[i]);
    return w.count() + writeSlotFolders(prefs, slot, d.folderSeed, d.folders);
}

SlotHead readSlotHead(SecurePrefs& prefs, int slot, const SlotLimits& limits) {
    SlotHead head;
    const int damagedBefore = prefs.damagedEntries();
    head.version = prefs.readInt(slotKey(slot, "SaveVersion"), 0);
    // A version lost to damage: the rest is read as this program writes it.
    if (prefs.damagedEntries() != damagedBefore) head.version = kProjectVersion;
    head.figureCount = bounded(prefs.readInt(slotKey(slot, "ModelNum"), 0), limits.humans);
    return head;
}

ProjectSlot readProjectSlot(SecurePrefs& p, int slot, const SlotLimits& limits) {
    ProjectSlot d;
    const int damagedBefore = p.damagedEntries();
    const SlotHead head = readSlotHead(p, slot, limits);
    d.version = head.version;
    if (d.version < kFirstVersion) return d;
    d.uniqueSeed = p.readInt(slotKey(slot, "UniqueSeed"), 0);
    d.cameraPosition = p.readVec3(slotKey(slot, "CameraPos"), kZero);
    d.cameraEuler = p.readVec3(slotKey(slot, "CameraRot"), kZero);
    if (d.cameraPosition != kZero) d.cameraTarget = p.readVec3(slotKey(slot, "CameraTargetPos"), kZero);
    if (d.version >= kVersionLights) {
        d.hasLights = true;
        d.lights.mainEuler = p.readVec3(slotKey(slot, "MainLightRot"), d.lights.mainEuler);
        d.lights.mainIntensity = p.readFloat(slotKey(slot, "MainLightIntensity"), d.lights.mainIntensity);
        d.lights.backEuler = p.readVec3(slotKey(slot, "BackLightRot"), d.lights.backEuler);
        d.lights.backIntensity = p.readFloat(slotKey(slot, "BackLightIntensity"), d.lights.backIntensity);
    }
    d.visibleMode = p.readInt(slotKey(slot, "MaterialNum"), 0);
    d.figures.reserve(static_cast<std::size_t>(head.figureCount));
    for (int i = 0; i < head.figureCount; ++i) d.figures.push_back(readFigure(p, slot, i, d.version));
    d.propSeed = p.readInt(slotKey(slot, "UniquePropSeed"), 0);
    if (d.version >= kVersionHandProps) {
        const int count = bounded(p.readInt(slotKey(slot, "GlobalPropNum"), 0), limits.props);
        for (int i = 0; i < count; ++i)
            if (std::optional<SlotProp> prop = readProp(p, slot, i)) d.props.push_back(*prop);
    }
    d.horses = readKind<HorsePoseData>(p, slot, "HorseModelNum", limits.horses, readHorse);
    d.horseSeed = p.readInt(slotKey(slot, "UniqueHorseSeed"), 0);
    d.dragons = readKind<DragonPoseData>(p, slot, "DragonModelNum", limits.dragons, readDragon);
    d.dragonSeed = p.readInt(slotKey(slot, "UniqueDragonSeed"), 0);
    d.dinos = readKind<DinoPoseData>(p, slot, "DinoModelNum", limits.dinos, readDino);
    d.dinoSeed = p.readInt(slotKey(slot, "UniqueDinoSeed"), 0);
    d.vehicles = readKind<VehiclePoseData>(p, slot, "VehicleModelNum", limits.vehicles, readVehicle);
    d.vehicleSeed = p.readInt(slotKey(slot, "UniqueVehicleSeed"), 0);
    readSlotFolders(p, slot, limits, d);
    d.damaged = p.damagedEntries() != damagedBefore;
    return d;
}

void deleteProjectSlot(SecurePrefs& prefs, int slot) {
    for (const char* name : {"SaveVersion", "ModelNum", "HorseModelNum", "GlobalPropNum", "DragonModelNum",
                             "VehicleModelNum", "GroupFolderNum", "DinoModelNum"}) {
        prefs.writeInt(slotKey(slot, name), 0);
    }
}

void writeSlotDescription(SecurePrefs& prefs, int slot, const std::string& description) {
    prefs.writeString(slotKey(slot, "SaveSlotDescription"), description);
}

void writeSlotThumbnail(SecurePrefs& prefs, int slot, const plat::Bytes& png, int side) {
    prefs.writeInt(slotKey(slot, "SaveSlotThumbImageFormat"), 1);
    prefs.writeBytes(slotKey(slot, "SaveSlotThumbImage"), png);
    prefs.writeInt(slotKey(slot, "SaveSlotThumbImageSize"), side);
}

SlotSummary readSlotSummary(SecurePrefs& prefs, int slot) {
    SlotSummary s;
    s.hasData = prefs.readInt(slotKey(slot, "SaveVersion"), 0) >= kFirstVersion;
    // An emptied slot keeps its old description and thumbnail; they are not shown.
    if (!s.hasData) {
        s.description = "No Data";
        return s;
    }
    s.description = prefs.readString(slotKey(slot, "SaveSlotDescription"), "No Data");
    const plat::Bytes png = prefs.readBytes(slotKey(slot, "SaveSlotThumbImage"));
    if (png.empty()) return s;
    if (png.size() > kMaxThumbnailBytes) {
        plat::log::warning("storage", "slot " + std::to_string(slot) + ": thumbnail too large, not shown");
        return s;
    }
    std::optional<plat::Image> image = plat::Image::decode(png);
    if (!image || image->width() > kMaxThumbnailSide || image->height() > kMaxThumbnailSide) {
        plat::log::warning("storage", "slot " + std::to_string(slot) + ": thumbnail unreadable, not shown");
        return s;
    }
    s.thumbnail = std::move(image);
    return s;
}

}  // namespace storage
