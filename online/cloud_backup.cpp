/*
 * Converts project slots to backup records and back, and moves whole sets of them between the
 * preference store and an AllSaveBackup. Pair functions list matching fields once and take the
 * copy direction as an argument, so toRecord and fromRecord share them. makeBackup reads each
 * occupied slot, converts it and adds description and thumbnail. In the other direction validate
 * has to pass before restore, because fromRecord and restore use the record's counts and slot
 * numbers without checking them again.
 */
#include "online/cloud_backup.h"

#include "platform/image.h"
#include "platform/log.h"

#include <set>

using namespace plat;

namespace cloudbackup {

namespace {

constexpr const char* kLog = "CloudBackup";

// Each function below pairs a slot object's fields with its backup record's, once for both
// directions: `copy(slotField, recordField)` is kToRecord or kToSlot.
const auto kToRecord = [](const auto& slotField, auto& recordField) { recordField = slotField; };
// In both directions the source is the const side, so a direction that would write to a const
// object does not compile.
const auto kToSlot = [](auto& slotField, const auto& recordField) { slotField = recordField; };

// Figure or Record is deduced as const for whichever side is read. A field added here is saved and
// restored alike; joint counts, foot scales and material_Costume have no plain one-to-one pair and
// are handled in figureRecord and slotFigure.
template <class Figure, class Record, class Copy>
void figurePairs(Figure& f, Record& m, Copy copy) {
    auto& r = f.record;
    copy(r._uniqueID, m.uniqueID);
    copy(r._modelType, m.modelID);
    copy(r.myPosition, m.position);
    copy(r.myRotation, m.rotation);
    copy(f.scale, m.scale);
    copy(r.leftHandIndex, m.LeftHandPose);
    copy(r.rightHandIndex, m.RightHandPose);
    copy(r.myJointList, m.listJoint);
    copy(r.mySubJoints, m.listSubJoint);
    copy(r.hairType, m.hairType);
    copy(r.faceAcceType, m.faceAcce);
    copy(r.hairAcceType, m.hairAcce);
    copy(r.EquipLeftHandPropIndex, m.propLeftHand_Index);
    copy(r.EquipLeftHandPropCategory, m.propLeftHand_Category);
    copy(r.LeftHandProp_LocalPos, m.propLeftHand_Position);
    copy(r.LeftHandProp_LocalRot, m.propLeftHand_Rot);
    copy(r.LeftHandProp_LocalScale, m.propLeftHand_Scale);
    copy(r.EquipRightHandPropIndex, m.propRightHand_Index);
    copy(r.EquipRightHandPropCategory, m.propRightHand_Category);
    copy(r.shoeIndex, m.propShoes_Index);
    copy(r.RightHandProp_LocalPos, m.propRightHand_Position);
    copy(r.RightHandProp_LocalRot, m.propRightHand_Rot);
    copy(r.RightHandProp_LocalScale, m.propRightHand_Scale);
    copy(r.scaleLeftHand, m.jointScale_LeftHand);
    copy(r.scaleRightHand, m.jointScale_RightHand);
    copy(r.scaleHead, m.jointScale_Head);
    copy(r.materialIndex, m.colorIndex_Body);
    copy(r.materialIndex_Hair, m.colorIndex_Hair);
    copy(r.LeftHandProp_Material, m.colorIndex_LeftHand);
    copy(r.RightHandProp_Material, m.colorIndex_RightHand);
    copy(f.costumeMaterial, m.colorIndex_Costume);
    copy(r.Glasses_Material, m.colorIndex_FaceAcce);
    copy(r.hairAcceMaterial, m.colorIndex_HairAcce);
    copy(r.shoeMaterial, m.colorIndex_Shoes);
    copy(r.LeftEye_Material, m.colorIndex_LeftEye);
    copy(r.RightEye_Material, m.colorIndex_RightEye);
    copy(r.LeftEye_Direction, m.EyeDirectionLeft);
    copy(r.RightEye_Direction, m.EyeDirectionRight);
    copy(r.isEditedLeftHand, m.isEditedFingerLeft);
    copy(r.isEditedRightHand, m.isEditedFingerRight);
    // The finger lists depend on the edited flags copied just above. On a restore those flags come
    // from the record, so moving these lines up would test the new figure's initial flags instead.
    // For an unedited hand the target list keeps its initial content.
    if (r.isEditedLeftHand) copy(r.EditedLeftFingerList, m.leftFingerJoints);
    if (r.isEditedRightHand) copy(r.EditedRightFingerList, m.rightFingerJoints);
    copy(f.dressID, m.EquipedDress);
}

SaveSlotData_ModelInfo figureRecord(const storage::SlotFigure& f) {
    SaveSlotData_ModelInfo m;
    figurePairs(f, m, kToRecord);
    // The counts are taken from the lists just copied, so the two cannot disagree in a new record.
    m.cntJoint = static_cast<int>(m.listJoint.size());
    m.cntSubjoint = static_cast<int>(m.listSubJoint.size());
    // The record keeps a foot's scale on three axes, the slot one number.
    m.jointScale_LeftFoot = Vec3(f.record.scaleLeftFoot);
    m.jointScale_RightFoot = Vec3(f.record.scaleRightFoot);
    return m;
}

// Starts from a default figure, so whatever the record does not carry keeps its initial value.
storage::SlotFigure slotFigure(const SaveSlotData_ModelInfo& m) {
    storage::SlotFigure f;
    figurePairs(f, m, kToSlot);
    gestoModelSaveData& r = f.record;
    // The counts follow the actual lists; the record's own cntJoint and cntSubjoint are not read.
    r.countJoint = static_cast<int>(m.listJoint.size());
    r.countSubJoint = static_cast<int>(m.listSubJoint.size());
    // Only the x axis comes back: a record with (1.2, 1.0, 0.9) gives a foot scale of 1.2.
    r.scaleLeftFoot = m.jointScale_LeftFoot.x;
    r.scaleRightFoot = m.jointScale_RightFoot.x;
    // The costume colour is held twice in a slot figure. figurePairs fills costumeMaterial, and
    // this gives the inner record the same value.
    r.material_Costume = m.colorIndex_Costume;
    return f;
}

template <class Prop, class Record, class Copy>
void propPairs(Prop& p, Record& r, Copy copy) {
    copy(p.uniqueID, r.uniqueID);
    copy(p.category, r.category);
    copy(p.propID, r.Index);
    copy(p.position, r.position);
    copy(p.scale, r.scale);
    copy(p.euler, r.rotate);
    copy(p.material, r.colorIndex);
}

// The stirrups are paired side by side, so left and right must not be crossed: a swap here would
// survive a backup and restore unnoticed, since both directions would make it.
template <class Horse, class Record, class Copy>
void horsePairs(Horse& h, Record& r, Copy copy) {
    copy(h.uniqueID, r.uniqueID);
    copy(h.materialIndex_Main, r.colorIndex);
    copy(h.isEquipArmor, r.isEquip);
    copy(h.PelvisPos, r.pelvisPos);
    copy(h.Position, r.position);
    copy(h.Rotation, r.rotation);
    copy(h.Scale, r.scale);
    copy(h.StirrupPositionLeft, r.StirrupLeftPos);
    copy(h.StirrupPositionRight, r.StirrupRightPos);
    copy(h.StirrupScaleLeft, r.StirrupLeftScale);
    copy(h.StirrupScaleRight, r.StirrupRightScale);
    copy(h.listJoints, r.jointInfo);
}

// Dinosaurs pass through here as well, so a field added to this list has to exist in the dinosaur
// types too.
template <class Dragon, class Record, class Copy>
void dragonPairs(Dragon& d, Record& r, Copy copy) {
    copy(d.uniqueID, r.uniqueID);
    copy(d.materialIndex_Main, r.colorIndex);
    copy(d.PelvisPos, r.pelvisPos);
    copy(d.Position, r.position);
    copy(d.Scale, r.scale);
    copy(d.Rotation, r.rotate);
    copy(d.listJoints, r.jointInfo);
}

// A dinosaur has the dragon's fields plus a model type.
template <class Dino, class Record, class Copy>
void dinoPairs(Dino& d, Record& r, Copy copy) {
    dragonPairs(d, r, copy);
    copy(d.modelType, r.modelType);
}

// Joint rotations and positions travel as two separate lists. srcModelID has no field in the
// record; fromRecord sets it from vehicleType.
template <class Vehicle, class Record, class Copy>
void vehiclePairs(Vehicle& v, Record& r, Copy copy) {
    copy(v.uniqueID, r.uniqueID);
    copy(v.materialIndex_Main, r.colorIndex);
    copy(v.vehicleType, r.modelType);
    copy(v.Position, r.position);
    copy(v.scale, r.scale);
    copy(v.rootRotation, r.rotate);
    copy(v.listJointRot, r.jointInfo_rot);
    copy(v.listJointPos, r.jointInfo_pos);
}

// Every object of a kind, one way or the other.
template <class To, class From, class Pairs>
std::vector<To> records(const std::vector<From>& objects, Pairs pairs) {
    // Sized up front so that each result can be filled in place. Order and number are kept, and an
    // empty list gives an empty list.
    std::vector<To> out(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) pairs(objects[i], out[i], kToRecord);
    return out;
}

// The pair functions take the slot object first in either direction, so here the output is the
// first argument, while in records it is the second.
template <class To, class From, class Pairs>
std::vector<To> slotObjects(const std::vector<From>& records, Pairs pairs) {
    std::vector<To> out(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) pairs(out[i], records[i], kToSlot);
    return out;
}

// A function template cannot be passed as an argument before its types are known. These generic
// lambdas can, and they deduce the types, const included, at the call.
const auto kProp = [](auto& p, auto& r, auto copy) { propPairs(p, r, copy); };
const auto kHorse = [](auto& h, auto& r, auto copy) { horsePairs(h, r, copy); };
const auto kDragon = [](auto& d, auto& r, auto copy) { dragonPairs(d, r, copy); };
const auto kDino = [](auto& d, auto& r, auto copy) { dinoPairs(d, r, copy); };
const auto kVehicle = [](auto& v, auto& r, auto copy) { vehiclePairs(v, r, copy); };

// The stored thumbnail as a 90 x 90 JPEG: kept as it is when it already is one, else converted;
// none when there is nothing readable.
Bytes backupThumbnail(SecurePrefs& p, int slot) {
    const Bytes bytes = p.readBytes(storage::slotKey(slot, "SaveSlotThumbImage"));
    const int format = p.readInt(storage::slotKey(slot, "SaveSlotThumbImageFormat"), 0);
    // A slot without a stored size reads as 170, which differs from kThumbnailSide, so its image
    // goes through decoding.
    const int side = p.readInt(storage::slotKey(slot, "SaveSlotThumbImageSize"), 170);
    // Returning the stored bytes avoids encoding a JPEG a second time, which would lose quality
    // with each backup. All three conditions must hold; an oversized image is decoded and encoded
    // anew.
    if (format == 1 && side == kThumbnailSide && bytes.size() <= storage::kMaxThumbnailBytes) return bytes;
    const std::optional<Image> image = storage::decodeThumbnail(bytes);
    // An unreadable image costs only the thumbnail: the slot still goes into the backup, with
    // empty bytes.
    if (!image) return {};
    // An image that already measures 90 x 90 skips the resize but is still encoded below, since
    // its stored form did not qualify.
    const Image small = image->width() == kThumbnailSide && image->height() == kThumbnailSide
                            ? *image
                            : image->resized(kThumbnailSide, kThumbnailSide);
    return small.encodeJpeg(kThumbnailQuality);
}

// A count of 3 beside a list of 2 fails, as does a negative count or one above the limit. A count
// of 0 with an empty list passes.
template <class T>
bool within(const std::vector<T>& list, int count, int limit) {
    return count >= 0 && count <= limit && static_cast<int>(list.size()) == count;
}

// Just the length is bounded. These lists need no matching count, because slotFigure counts the
// entries itself.
bool listWithin(const std::vector<Vec3>& list, int limit) { return static_cast<int>(list.size()) <= limit; }

// Gives the first problem found, or none. It looks at counts and sizes, not at values such as
// positions or material indices.
std::optional<std::string> checkSlot(const SaveSlotData& s, const storage::SlotLimits& l) {
    using storage::kMaxSlotJoints;
    if (!within(s.myModels, s.numHumanModel, l.humans) || !within(s.myProps, s.numProp, l.props) ||
        !within(s.myHorses, s.numHorse, l.horses) || !within(s.myDragons, s.numDragon, l.dragons) ||
        !within(s.myDinos, s.numDino, l.dinos) || !within(s.myVehicles, s.numVehicle, l.vehicles) ||
        !within(s.myFolders, s.numFolder, l.folders))
        return "an object count does not match its list or exceeds what a scene holds";
    for (const SaveSlotData_ModelInfo& m : s.myModels) {
        if (!listWithin(m.listJoint, kMaxSlotJoints) || !listWithin(m.listSubJoint, kMaxSlotJoints) ||
            !listWithin(m.leftFingerJoints, storage::kFingersPerHand) ||
            !listWithin(m.rightFingerJoints, storage::kFingersPerHand))
            return "a figure holds more joints than a figure has";
    }
    for (const SaveSlotData_Horse& h : s.myHorses)
        if (!listWithin(h.jointInfo, kMaxSlotJoints)) return "a horse holds too many joints";
    for (const SaveSlotData_Dragon& d : s.myDragons)
        if (!listWithin(d.jointInfo, kMaxSlotJoints)) return "a dragon holds too many joints";
    for (const SaveSlotData_Dino& d : s.myDinos)
        if (!listWithin(d.jointInfo, kMaxSlotJoints)) return "a dinosaur holds too many joints";
    for (const SaveSlotData_Vehicle& v : s.myVehicles)
        if (!listWithin(v.jointInfo_rot, kMaxSlotJoints) || !listWithin(v.jointInfo_pos, kMaxSlotJoints))
            return "a vehicle holds too many joints";
    // The most children a folder can have, as the sum of the six object limits: if each were 2, a
    // folder could list 12. Folders are not part of the sum.
    const int objects = l.humans + l.props + l.horses + l.dragons + l.dinos + l.vehicles;
    // fromRecord indexes both child lists up to cntChildren, so both must have exactly that
    // length; a shorter one would be read past its end.
    for (const SaveSlotData_Folder& f : s.myFolders) {
        if (f.cntChildren < 0 || f.cntChildren > objects || static_cast<int>(f.childrenCategory.size()) != f.cntChildren ||
            static_cast<int>(f.childrenUniqueID.size()) != f.cntChildren)
            return "a folder's children do not match its count";
    }
    if (s.screenshotTexture.size() > storage::kMaxThumbnailBytes) return "a thumbnail is too large";
    // The limit is in bytes, not characters: in UTF-8 a letter outside ASCII takes two or more.
    if (s.desc.size() > kMaxDescriptionBytes) return "a description is too long";
    return std::nullopt;
}

}  // namespace

// Covers what the ProjectSlot holds. Description and thumbnail are stored under their own keys, so
// makeBackup adds them afterwards.
SaveSlotData toRecord(const storage::ProjectSlot& slot, int slotNumber) {
    SaveSlotData r;
    r.version = slotNumber;
    r.SeedModel = slot.uniqueSeed;
    r.cameraPos = slot.cameraPosition;
    r.cameraRot = slot.cameraEuler;
    r.cameraTargetPos = slot.cameraTarget;
    r.VisibleMode = slot.visibleMode;
    r.MainLightRot = slot.lights.mainEuler;
    r.BackLightRot = slot.lights.backEuler;
    r.MainLightIntensity = slot.lights.mainIntensity;
    r.BackLightIntensity = slot.lights.backIntensity;
    for (const storage::SlotFigure& f : slot.figures) r.myModels.push_back(figureRecord(f));
    r.SeedProp = slot.propSeed;
    r.myProps = records<SaveSlotData_PropInfo>(slot.props, kProp);
    r.SeedHorse = slot.horseSeed;
    r.myHorses = records<SaveSlotData_Horse>(slot.horses, kHorse);
    r.SeedDragon = slot.dragonSeed;
    r.myDragons = records<SaveSlotData_Dragon>(slot.dragons, kDragon);
    r.SeedDino = slot.dinoSeed;
    r.myDinos = records<SaveSlotData_Dino>(slot.dinos, kDino);
    r.SeedVehicle = slot.vehicleSeed;
    r.myVehicles = records<SaveSlotData_Vehicle>(slot.vehicles, kVehicle);
    r.SeedFolder = slot.folderSeed;
    for (const storage::SlotFolder& f : slot.folders) {
        // The values follow the member order of SaveSlotData_Folder, so reordering that struct
        // would break this line. The two empty lists are filled below, and the count is already
        // that of the children.
        SaveSlotData_Folder folder{f.uniqueID, static_cast<int>(f.children.size()), f.position, f.scale, f.euler, {}, {}};
        for (const GestoGroupItem& child : f.children) {
            folder.childrenCategory.push_back(static_cast<int>(child.category));
            folder.childrenUniqueID.push_back(child.uniqueID);
        }
        r.myFolders.push_back(std::move(folder));
    }
    // Counted after all lists are filled, because validate later demands that each count equals
    // its list.
    r.numHumanModel = static_cast<int>(r.myModels.size());
    r.numProp = static_cast<int>(r.myProps.size());
    r.numHorse = static_cast<int>(r.myHorses.size());
    r.numDragon = static_cast<int>(r.myDragons.size());
    r.numDino = static_cast<int>(r.myDinos.size());
    r.numVehicle = static_cast<int>(r.myVehicles.size());
    r.numFolder = static_cast<int>(r.myFolders.size());
    r.screenshotSizeW = r.screenshotSizeH = kThumbnailSide;
    return r;
}

// Expects a record that validate has accepted.
storage::ProjectSlot fromRecord(const SaveSlotData& r) {
    storage::ProjectSlot slot;
    // The record's version is the slot number, so it must not be copied here. The slot gets the
    // current project version instead.
    slot.version = storage::kProjectVersion;
    slot.uniqueSeed = r.SeedModel;
    slot.cameraPosition = r.cameraPos;
    slot.cameraEuler = r.cameraRot;
    slot.cameraTarget = r.cameraTargetPos;
    slot.visibleMode = r.VisibleMode;
    slot.lights = {r.MainLightRot, r.BackLightRot, r.MainLightIntensity, r.BackLightIntensity};
    // A record has light values in every case, so they are marked as present.
    slot.hasLights = true;
    for (const SaveSlotData_ModelInfo& m : r.myModels) slot.figures.push_back(slotFigure(m));
    slot.propSeed = r.SeedProp;
    slot.props = slotObjects<storage::SlotProp>(r.myProps, kProp);
    slot.horseSeed = r.SeedHorse;
    slot.horses = slotObjects<HorsePoseData>(r.myHorses, kHorse);
    slot.dragonSeed = r.SeedDragon;
    slot.dragons = slotObjects<DragonPoseData>(r.myDragons, kDragon);
    slot.dinoSeed = r.SeedDino;
    slot.dinos = slotObjects<DinoPoseData>(r.myDinos, kDino);
    slot.vehicleSeed = r.SeedVehicle;
    slot.vehicles = slotObjects<VehiclePoseData>(r.myVehicles, kVehicle);
    // Set after the conversion, as the vehicle pairs do not include it.
    for (VehiclePoseData& v : slot.vehicles) v.srcModelID = v.vehicleType;
    slot.folderSeed = r.SeedFolder;
    for (const SaveSlotData_Folder& f : r.myFolders) {
        storage::SlotFolder folder{f.uniqueID, f.position, f.scale, f.rotate, {}};
        // Category and unique ID at the same position belong to one child. The middle member is
        // not in the record and comes back as 0.
        for (int k = 0; k < f.cntChildren; ++k)
            folder.children.push_back({static_cast<ModelCategory>(f.childrenCategory[static_cast<std::size_t>(k)]), 0,
                                       f.childrenUniqueID[static_cast<std::size_t>(k)]});
        slot.folders.push_back(std::move(folder));
    }
    return slot;
}

AllSaveBackup makeBackup(SecurePrefs& prefs, int slotCount, const storage::SlotLimits& limits) {
    AllSaveBackup backup;
    for (int i = 0; i < slotCount; ++i) {
        // Only the head is read to tell whether a slot is occupied; a version below kFirstVersion
        // means it is not.
        if (storage::readSlotHead(prefs, i, limits).version < storage::kFirstVersion) continue;
        // The slot number goes into the record, so gaps survive: with slots 0 and 3 occupied, the
        // backup has two records, numbered 0 and 3.
        SaveSlotData record = toRecord(storage::readProjectSlot(prefs, i, limits), i);
        // A slot without a description is recorded as "No Data", and a restore writes that text
        // back as its description.
        record.desc = prefs.readString(storage::slotKey(i, "SaveSlotDescription"), "No Data");
        record.screenshotTexture = backupThumbnail(prefs, i);
        backup.mySlots.push_back(std::move(record));
    }
    return backup;
}

// Changes nothing, so a refused backup leaves the store as it was.
std::optional<std::string> validate(const AllSaveBackup& backup, int slotCount, const storage::SlotLimits& limits) {
    if (static_cast<int>(backup.mySlots.size()) > slotCount) return "the backup holds more slots than there are";
    std::set<int> seen;
    for (const SaveSlotData& s : backup.mySlots) {
        // With a slotCount of 20, the numbers 0 to 19 are accepted.
        if (s.version < 0 || s.version >= slotCount) return "a slot number is outside the slots";
        // insert reports false in second for a number already present. Two records for one slot
        // would otherwise overwrite each other in restore.
        if (!seen.insert(s.version).second) return "a slot number appears twice";
        if (std::optional<std::string> why = checkSlot(s, limits)) return why;
    }
    return std::nullopt;
}

bool restore(SecurePrefs& prefs, const AllSaveBackup& backup, int slotCount) {
    std::set<int> restored;
    // Each record names its target slot in version, so the order of the list does not matter.
    for (const SaveSlotData& s : backup.mySlots) {
        storage::writeProjectSlot(prefs, s.version, fromRecord(s));
        storage::writeSlotDescription(prefs, s.version, s.desc);
        storage::writeSlotThumbnail(prefs, s.version, s.screenshotTexture, kThumbnailSide);
        restored.insert(s.version);
    }
    // A backup without slots passes validate, and here it empties every slot.
    for (int i = 0; i < slotCount; ++i)
        if (!restored.count(i)) storage::deleteProjectSlot(prefs, i);
    // One commit covers all writes and deletions. Its result is the return value, so false means
    // the store could not be saved.
    const bool ok = prefs.commit();
    log::debug(kLog, "restored " + std::to_string(restored.size()) + " slots" + (ok ? "" : ", but the store could not save"));
    return ok;
}

}  // namespace cloudbackup
