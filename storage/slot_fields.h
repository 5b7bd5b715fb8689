// slot_fields.h: the stored fields of one object, listed once for writing and for reading, and
// for project slots and group slots alike: a key, its default and the version it came with are
// named in one place, so the two directions and the two slot kinds cannot drift apart.
//
//   SlotFieldWriter w(prefs, keys);
//   horseFields(w, horse);                 // writes every key of the horse
//   SlotFieldReader r(prefs, keys, version);
//   horseFields(r, back);                  // reads them, each with its default
#pragma once

#include "storage/project_slot.h"
#include "storage/slot_keys.h"

namespace storage {

// Writes and counts what it wrote; the values it is given are only read.
class SlotFieldWriter {
public:
    static constexpr bool kReading = false;
    SlotFieldWriter(plat::SecurePrefs& prefs, SlotKeys keys) : prefs_(prefs), keys_(std::move(keys)) {}
    bool since(int) const { return true; }
    void i(const char* name, int value, int = 0) {
        prefs_.writeInt(keys_(name), value);
        ++count_;
    }
    void f(const char* name, float value, float = 0.0f) {
        prefs_.writeFloat(keys_(name), value);
        ++count_;
    }
    void b(const char* name, bool value, bool = false) {
        prefs_.writeBool(keys_(name), value);
        ++count_;
    }
    void v(const char* name, plat::Vec3 value, plat::Vec3 = {}) {
        prefs_.writeVec3(keys_(name), value);
        ++count_;
    }
    void list(const char* head, const std::vector<plat::Vec3>& entries, int, const char* tail) {
        for (std::size_t j = 0; j < entries.size(); ++j) {
            prefs_.writeVec3(keys_(head, static_cast<int>(j), tail), entries[j]);
            ++count_;
        }
    }
    // The list's length under `countName`, then the list.
    void countedList(const char* countName, const char* head, const std::vector<plat::Vec3>& entries,
                     const char* tail) {
        i(countName, static_cast<int>(entries.size()));
        list(head, entries, 0, tail);
    }
    int written() const { return count_; }
    plat::SecurePrefs& prefs() const { return prefs_; }

private:
    plat::SecurePrefs& prefs_;
    SlotKeys keys_;
    int count_ = 0;
};

class SlotFieldReader {
public:
    static constexpr bool kReading = true;
    SlotFieldReader(plat::SecurePrefs& prefs, SlotKeys keys, int version = kProjectVersion)
        : prefs_(prefs), keys_(std::move(keys)), version_(version) {}
    // False while reading a slot older than `version`: the fields that came with it keep their values.
    bool since(int version) const { return version_ >= version; }
    void i(const char* name, int& value, int fallback) { value = prefs_.readInt(keys_(name), fallback); }
    void f(const char* name, float& value, float fallback) { value = prefs_.readFloat(keys_(name), fallback); }
    void b(const char* name, bool& value, bool fallback) { value = prefs_.readBool(keys_(name), fallback); }
    void v(const char* name, plat::Vec3& value, plat::Vec3 fallback) { value = prefs_.readVec3(keys_(name), fallback); }
    void list(const char* head, std::vector<plat::Vec3>& entries, int count, const char* tail) {
        entries = readList(prefs_, keys_, head, count, tail);
    }
    // A stored length is outside input: it is bounded by kMaxSlotJoints.
    void countedList(const char* countName, const char* head, std::vector<plat::Vec3>& entries, const char* tail) {
        int count = 0;
        i(countName, count, 0);
        list(head, entries, bounded(count, kMaxSlotJoints), tail);
    }

private:
    plat::SecurePrefs& prefs_;
    SlotKeys keys_;
    int version_;
};

namespace fields {
inline const plat::Vec3 kZero{0.0f};
inline const plat::Vec3 kOne{1.0f};
}  // namespace fields

// A figure's record without its unique id, which only project slots keep, and without what
// figureExtras names. `eyes` false leaves the eye keys unwritten (a figure without eye control); a
// reader always reads them.
template <class Io, class Record>
void figureFields(Io& io, Record& r, bool eyes = true) {
    using fields::kOne;
    using fields::kZero;
    io.i("model_ModelID", r._modelType, 0);
    io.i("model_leftHandNum", r.leftHandIndex, 0);
    io.i("model_rightHandNum", r.rightHandIndex, 0);
    io.v("model_ModelPosition", r.myPosition, kZero);
    if (io.since(kVersionRotation)) io.v("model_ModelRotation", r.myRotation, kZero);
    if (io.since(kVersionHeadProps)) {
        io.i("model_hairType", r.hairType, 0);
        io.i("model_faceAcce1", r.faceAcceType, 0);
        io.i("model_hairAcce1", r.hairAcceType, 0);
    }
    io.countedList("model_mainJoint_count", "model_mainjoint_", r.myJointList, "_rot");
    io.countedList("model_subJoint_count", "model_subjoint_", r.mySubJoints, "_rot");
    if (io.since(kVersionHandProps)) {
        io.i("model_prop_lefthand_id", r.EquipLeftHandPropIndex, 0);
        io.v("model_prop_lefthand_pos", r.LeftHandProp_LocalPos, kZero);
        io.v("model_prop_lefthand_scale", r.LeftHandProp_LocalScale, kOne);
        io.v("model_prop_lefthand_rot", r.LeftHandProp_LocalRot, kZero);
        io.i("model_prop_righthand_id", r.EquipRightHandPropIndex, 0);
        io.v("model_prop_righthand_pos", r.RightHandProp_LocalPos, kZero);
        io.v("model_prop_righthand_scale", r.RightHandProp_LocalScale, kOne);
        io.v("model_prop_righthand_rot", r.RightHandProp_LocalRot, kZero);
        io.v("model_jointscale_lefthand", r.scaleLeftHand, kOne);
        io.v("model_jointscale_righthand", r.scaleRightHand, kOne);
        io.v("model_jointscale_head", r.scaleHead, kOne);
    }
    if (io.since(kVersionColours)) {
        io.i("model_MaterialType", r.materialIndex, 0);
        io.i("model_MaterialType_Hair", r.materialIndex_Hair, 0);
        io.i("model_prop_lefthand_category", r.EquipLeftHandPropCategory, 0);
        io.i("model_prop_righthand_category", r.EquipRightHandPropCategory, 0);
        io.i("model_prop_lefthand_material", r.LeftHandProp_Material, 0);
        io.i("model_prop_righthand_material", r.RightHandProp_Material, 0);
        io.i("model_glasses_materialIndex", r.Glasses_Material, 0);
        if (eyes) {
            io.i("model_leftEye_Direction", r.LeftEye_Direction, 4);
            io.i("model_leftEye_Material", r.LeftEye_Material, 0);
            io.i("model_rightEye_Direction", r.RightEye_Direction, 4);
            io.i("model_rightEye_Material", r.RightEye_Material, 0);
        }
        io.i("model_MaterialType_HairAcce", r.hairAcceMaterial, 0);
        io.i("model_ShoeIndex", r.shoeIndex, 0);
        io.i("model_shoeMaterial", r.shoeMaterial, 0);
        io.f("model_ScaleFootLeft", r.scaleLeftFoot, 1.0f);
        io.f("model_ScaleFootRight", r.scaleRightFoot, 1.0f);
    }
    io.b("model_isEditLeftFinger", r.isEditedLeftHand, false);
    io.b("model_isEditRightFinger", r.isEditedRightHand, false);
    if (r.isEditedLeftHand) io.list("model_leftfinger_", r.EditedLeftFingerList, kFingersPerHand, "_rot");
    if (r.isEditedRightHand) io.list("model_rightfinger_", r.EditedRightFingerList, kFingersPerHand, "_rot");
    if constexpr (Io::kReading) {
        r.countJoint = static_cast<int>(r.myJointList.size());
        r.countSubJoint = static_cast<int>(r.mySubJoints.size());
    }
}

// A project slot keeps a figure's dress, costume colour and scale beside its record, a group slot in it.
template <class Io, class Int, class Scale>
void figureExtras(Io& io, Int& dress, Int& costume, Scale& scale) {
    io.i("model_dress_index", dress, 1);
    io.i("model_costumeMaterialIDX", costume, -1);
    if (io.since(kVersionScale)) io.v("model_ModelScale", scale, fields::kOne);
}

// False when reading an entry without a prop id: nothing after the id is read.
template <class Io, class Prop>
bool propFields(Io& io, Prop& prop) {
    io.i("globalProp_uniqueID", prop.uniqueID, -1);
    io.i("globalProp_propCategory", prop.category, -1);
    io.i("globalProp_propID", prop.propID, -1);
    if (Io::kReading && prop.propID == -1) return false;
    io.v("globalProp_Position", prop.position, fields::kZero);
    // A lost scale would leave the prop invisible: it comes back at its own size.
    io.v("globalProp_Scale", prop.scale, fields::kOne);
    io.v("globalProp_Rotate", prop.euler, fields::kZero);
    io.i("globalProp_MaterialIndex", prop.material, 0);
    return true;
}

template <class Io, class Horse>
void horseFields(Io& io, Horse& h) {
    using fields::kZero;
    io.i("Horse_uniqueID", h.uniqueID, 0);
    io.i("Horse_materialType", h.materialIndex_Main, 0);
    io.b("Horse_isEquip", h.isEquipArmor, true);
    io.v("Horse_PelvisPos", h.PelvisPos, kZero);
    io.v("Horse_Position", h.Position, kZero);
    io.v("Horse_Scale", h.Scale, fields::kOne);
    io.v("Horse_Rotate", h.Rotation, kZero);
    io.v("Horse_StirrupLeftPos", h.StirrupPositionLeft, kZero);
    io.v("Horse_StirrupRightPos", h.StirrupPositionRight, kZero);
    io.v("Horse_StirrupLeftScale", h.StirrupScaleLeft, kZero);
    // Slots written before the right stirrup had its own key hold the right scale in the left one.
    io.v("Horse_StirrupRightScale", h.StirrupScaleRight, h.StirrupScaleLeft);
    io.list("Horse_mainjoint_", h.listJoints, kHorseSlotJoints, "_rot");
}

template <class Io, class Dragon>
void dragonFields(Io& io, Dragon& d) {
    io.i("Dragon_uniqueID", d.uniqueID, 0);
    io.i("Dragon_materialType", d.materialIndex_Main, 0);
    io.v("Dragon_PelvisPos", d.PelvisPos, fields::kZero);
    io.v("Dragon_Position", d.Position, fields::kZero);
    io.v("Dragon_Scale", d.Scale, fields::kOne);
    io.v("Dragon_Rotate", d.Rotation, fields::kZero);
    io.list("Dragon_mainjoint_", d.listJoints, kDragonSlotJoints, "_rot");
}

template <class Io, class Dino>
void dinoFields(Io& io, Dino& d) {
    io.i("Dino_uniqueID", d.uniqueID, 0);
    io.i("Dino_modelType", d.modelType, 0);
    io.i("Dino_materialType", d.materialIndex_Main, 0);
    io.v("Dino_PelvisPos", d.PelvisPos, fields::kZero);
    io.v("Dino_Position", d.Position, fields::kZero);
    io.v("Dino_Scale", d.Scale, fields::kOne);
    io.v("Dino_Rotate", d.Rotation, fields::kZero);
    io.countedList("Dino_cntJoint", "Dino_mainjoint_", d.listJoints, "_rot");
}

template <class Io, class Vehicle>
void vehicleFields(Io& io, Vehicle& v) {
    io.i("Vehicle_uniqueID", v.uniqueID, 0);
    io.i("Vehicle_materialType", v.materialIndex_Main, 0);
    io.i("Vehicle_ModelType", v.vehicleType, 0);
    io.v("Vehicle_Position", v.Position, fields::kZero);
    io.v("Vehicle_Scale", v.scale, fields::kOne);
    io.v("Vehicle_Rotate", v.rootRotation, fields::kZero);
    io.countedList("Vehicle_CountRot", "Vehicle_mainjoint_", v.listJointRot, "_rot");
    io.countedList("Vehicle_CountPos", "Vehicle_mainjoint_", v.listJointPos, "_pos");
    if constexpr (Io::kReading) v.srcModelID = v.vehicleType;
}

// The field lists as values, for code that walks a kind's objects.
inline constexpr auto kHorse = [](auto& io, auto& h) { horseFields(io, h); };
inline constexpr auto kDragon = [](auto& io, auto& d) { dragonFields(io, d); };
inline constexpr auto kDino = [](auto& io, auto& d) { dinoFields(io, d); };
inline constexpr auto kVehicle = [](auto& io, auto& v) { vehicleFields(io, v); };
inline constexpr auto kProp = [](auto& io, auto& prop) { propFields(io, prop); };

}  // namespace storage
