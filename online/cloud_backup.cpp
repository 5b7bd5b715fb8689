#include "online/cloud_backup.h"

#include "platform/image.h"
#include "platform/log.h"

#include <set>

using namespace plat;

namespace cloudbackup {

namespace {

constexpr const char* kLog = "CloudBackup";

SaveSlotData_ModelInfo figureRecord(const storage::SlotFigure& f) {
    const gestoModelSaveData& r = f.record;
    SaveSlotData_ModelInfo m;
    m.uniqueID = r._uniqueID;
    m.modelID = r._modelType;
    m.position = r.myPosition;
    m.rotation = r.myRotation;
    m.scale = f.scale;
    m.LeftHandPose = r.leftHandIndex;
    m.RightHandPose = r.rightHandIndex;
    m.cntJoint = static_cast<int>(r.myJointList.size());
    m.cntSubjoint = static_cast<int>(r.mySubJoints.size());
    m.listJoint = r.myJointList;
    m.listSubJoint = r.mySubJoints;
    m.hairType = r.hairType;
    m.faceAcce = r.faceAcceType;
    m.hairAcce = r.hairAcceType;
    m.propLeftHand_Index = r.EquipLeftHandPropIndex;
    m.propLeftHand_Category = r.EquipLeftHandPropCategory;
    m.propLeftHand_Position = r.LeftHandProp_LocalPos;
    m.propLeftHand_Rot = r.LeftHandProp_LocalRot;
    m.propLeftHand_Scale = r.LeftHandProp_LocalScale;
    m.propRightHand_Index = r.EquipRightHandPropIndex;
    m.propRightHand_Category = r.EquipRightHandPropCategory;
    m.propShoes_Index = r.shoeIndex;
    m.propRightHand_Position = r.RightHandProp_LocalPos;
    m.propRightHand_Rot = r.RightHandProp_LocalRot;
    m.propRightHand_Scale = r.RightHandProp_LocalScale;
    m.jointScale_LeftHand = r.scaleLeftHand;
    m.jointScale_RightHand = r.scaleRightHand;
    m.jointScale_Head = r.scaleHead;
    m.jointScale_LeftFoot = Vec3(r.scaleLeftFoot);
    m.jointScale_RightFoot = Vec3(r.scaleRightFoot);
    m.colorIndex_Body = r.materialIndex;
    m.colorIndex_Hair = r.materialIndex_Hair;
    m.colorIndex_LeftHand = r.LeftHandProp_Material;
    m.colorIndex_RightHand = r.RightHandProp_Material;
    m.colorIndex_Costume = f.costumeMaterial;
    m.colorIndex_FaceAcce = r.Glasses_Material;
    m.colorIndex_HairAcce = r.hairAcceMaterial;
    m.colorIndex_Shoes = r.shoeMaterial;
    m.colorIndex_LeftEye = r.LeftEye_Material;
    m.colorIndex_RightEye = r.RightEye_Material;
    m.EyeDirectionLeft = r.LeftEye_Direction;
    m.EyeDirectionRight = r.RightEye_Direction;
    m.isEditedFingerLeft = r.isEditedLeftHand;
    m.isEditedFingerRight = r.isEditedRightHand;
    if (r.isEditedLeftHand) m.leftFingerJoints = r.EditedLeftFingerList;
    if (r.isEditedRightHand) m.rightFingerJoints = r.EditedRightFingerList;
    m.EquipedDress = f.dressID;
    return m;
}

storage::SlotFigure slotFigure(const SaveSlotData_ModelInfo& m) {
    storage::SlotFigure f;
    gestoModelSaveData& r = f.record;
    r._uniqueID = m.uniqueID;
    r._modelType = m.modelID;
    r.myPosition = m.position;
    r.myRotation = m.rotation;
    f.scale = m.scale;
    r.leftHandIndex = m.LeftHandPose;
    r.rightHandIndex = m.RightHandPose;
    r.myJointList = m.listJoint;
    r.mySubJoints = m.listSubJoint;
    r.countJoint = static_cast<int>(m.listJoint.size());
    r.countSubJoint = static_cast<int>(m.listSubJoint.size());
    r.hairType = m.hairType;
    r.faceAcceType = m.faceAcce;
    r.hairAcceType = m.hairAcce;
    r.EquipLeftHandPropIndex = m.propLeftHand_Index;
    r.EquipLeftHandPropCategory = m.propLeftHand_Category;
    r.LeftHandProp_LocalPos = m.propLeftHand_Position;
    r.LeftHandProp_LocalRot = m.propLeftHand_Rot;
    r.LeftHandProp_LocalScale = m.propLeftHand_Scale;
    r.EquipRightHandPropIndex = m.propRightHand_Index;
    r.EquipRightHandPropCategory = m.propRightHand_Category;
    r.shoeIndex = m.propShoes_Index;
    r.RightHandProp_LocalPos = m.propRightHand_Position;
    r.RightHandProp_LocalRot = m.propRightHand_Rot;
    r.RightHandProp_LocalScale = m.propRightHand_Scale;
    r.scaleLeftHand = m.jointScale_LeftHand;
    r.scaleRightHand = m.jointScale_RightHand;
    r.scaleHead = m.jointScale_Head;
    r.scaleLeftFoot = m.jointScale_LeftFoot.x;
    r.scaleRightFoot = m.jointScale_RightFoot.x;
    r.materialIndex = m.colorIndex_Body;
    r.materialIndex_Hair = m.colorIndex_Hair;
    r.LeftHandProp_Material = m.colorIndex_LeftHand;
    r.RightHandProp_Material = m.colorIndex_RightHand;
    f.costumeMaterial = m.colorIndex_Costume;
    r.material_Costume = m.colorIndex_Costume;
    r.Glasses_Material = m.colorIndex_FaceAcce;
    r.hairAcceMaterial = m.colorIndex_HairAcce;
    r.shoeMaterial = m.colorIndex_Shoes;
    r.LeftEye_Material = m.colorIndex_LeftEye;
    r.RightEye_Material = m.colorIndex_RightEye;
    r.LeftEye_Direction = m.EyeDirectionLeft;
    r.RightEye_Direction = m.EyeDirectionRight;
    r.isEditedLeftHand = m.isEditedFingerLeft;
    r.isEditedRightHand = m.isEditedFingerRight;
    r.EditedLeftFingerList = m.leftFingerJoints;
    r.EditedRightFingerList = m.rightFingerJoints;
    f.dressID = m.EquipedDress;
    return f;
}

// The stored thumbnail as a 90 x 90 JPEG: kept as it is when it already is one, else converted;
// none when there is nothing readable.
Bytes backupThumbnail(SecurePrefs& p, int slot) {
    const Bytes bytes = p.readBytes(storage::slotKey(slot, "SaveSlotThumbImage"));
    const int format = p.readInt(storage::slotKey(slot, "SaveSlotThumbImageFormat"), 0);
    const int side = p.readInt(storage::slotKey(slot, "SaveSlotThumbImageSize"), 170);
    if (format == 1 && side == kThumbnailSide && bytes.size() <= storage::kMaxThumbnailBytes) return bytes;
    const std::optional<Image> image = storage::decodeThumbnail(bytes);
    if (!image) return {};
    const Image small = image->width() == kThumbnailSide && image->height() == kThumbnailSide
                            ? *image
                            : image->resized(kThumbnailSide, kThumbnailSide);
    return small.encodeJpeg(kThumbnailQuality);
}

template <class T>
bool within(const std::vector<T>& list, int count, int limit) {
    return count >= 0 && count <= limit && static_cast<int>(list.size()) == count;
}

bool listWithin(const std::vector<Vec3>& list, int limit) { return static_cast<int>(list.size()) <= limit; }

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
    const int objects = l.humans + l.props + l.horses + l.dragons + l.dinos + l.vehicles;
    for (const SaveSlotData_Folder& f : s.myFolders) {
        if (f.cntChildren < 0 || f.cntChildren > objects || static_cast<int>(f.childrenCategory.size()) != f.cntChildren ||
            static_cast<int>(f.childrenUniqueID.size()) != f.cntChildren)
            return "a folder's children do not match its count";
    }
    if (s.screenshotTexture.size() > storage::kMaxThumbnailBytes) return "a thumbnail is too large";
    if (s.desc.size() > kMaxDescriptionBytes) return "a description is too long";
    return std::nullopt;
}

}  // namespace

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
    for (const storage::SlotProp& p : slot.props)
        r.myProps.push_back({p.uniqueID, p.category, p.propID, p.position, p.scale, p.euler, p.material});
    r.SeedHorse = slot.horseSeed;
    for (const HorsePoseData& h : slot.horses)
        r.myHorses.push_back({h.uniqueID, h.materialIndex_Main, h.isEquipArmor, h.PelvisPos, h.Position, h.Rotation,
                              h.Scale, h.StirrupPositionLeft, h.StirrupPositionRight, h.StirrupScaleLeft,
                              h.StirrupScaleRight, h.listJoints});
    r.SeedDragon = slot.dragonSeed;
    for (const DragonPoseData& d : slot.dragons)
        r.myDragons.push_back({d.uniqueID, d.materialIndex_Main, d.PelvisPos, d.Position, d.Scale, d.Rotation, d.listJoints});
    r.SeedDino = slot.dinoSeed;
    for (const DinoPoseData& d : slot.dinos)
        r.myDinos.push_back(
            {d.uniqueID, d.materialIndex_Main, d.modelType, d.PelvisPos, d.Position, d.Scale, d.Rotation, d.listJoints});
    r.SeedVehicle = slot.vehicleSeed;
    for (const VehiclePoseData& v : slot.vehicles)
        r.myVehicles.push_back(
            {v.uniqueID, v.materialIndex_Main, v.vehicleType, v.Position, v.scale, v.rootRotation, v.listJointRot, v.listJointPos});
    r.SeedFolder = slot.folderSeed;
    for (const storage::SlotFolder& f : slot.folders) {
        SaveSlotData_Folder folder{f.uniqueID, static_cast<int>(f.children.size()), f.position, f.scale, f.euler, {}, {}};
        for (const GestoGroupItem& child : f.children) {
            folder.childrenCategory.push_back(static_cast<int>(child.category));
            folder.childrenUniqueID.push_back(child.uniqueID);
        }
        r.myFolders.push_back(std::move(folder));
    }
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

storage::ProjectSlot fromRecord(const SaveSlotData& r) {
    storage::ProjectSlot slot;
    slot.version = storage::kProjectVersion;
    slot.uniqueSeed = r.SeedModel;
    slot.cameraPosition = r.cameraPos;
    slot.cameraEuler = r.cameraRot;
    slot.cameraTarget = r.cameraTargetPos;
    slot.visibleMode = r.VisibleMode;
    slot.lights = {r.MainLightRot, r.BackLightRot, r.MainLightIntensity, r.BackLightIntensity};
    slot.hasLights = true;
    for (const SaveSlotData_ModelInfo& m : r.myModels) slot.figures.push_back(slotFigure(m));
    slot.propSeed = r.SeedProp;
    for (const SaveSlotData_PropInfo& p : r.myProps)
        slot.props.push_back({p.uniqueID, p.category, p.Index, p.position, p.scale, p.rotate, p.colorIndex});
    slot.horseSeed = r.SeedHorse;
    for (const SaveSlotData_Horse& h : r.myHorses) {
        HorsePoseData pose;
        pose.uniqueID = h.uniqueID;
        pose.materialIndex_Main = h.colorIndex;
        pose.isEquipArmor = h.isEquip;
        pose.PelvisPos = h.pelvisPos;
        pose.Position = h.position;
        pose.Rotation = h.rotation;
        pose.Scale = h.scale;
        pose.StirrupPositionLeft = h.StirrupLeftPos;
        pose.StirrupPositionRight = h.StirrupRightPos;
        pose.StirrupScaleLeft = h.StirrupLeftScale;
        pose.StirrupScaleRight = h.StirrupRightScale;
        pose.SetJointsInfo(h.jointInfo);
        slot.horses.push_back(std::move(pose));
    }
    slot.dragonSeed = r.SeedDragon;
    for (const SaveSlotData_Dragon& d : r.myDragons) {
        DragonPoseData pose;
        pose.uniqueID = d.uniqueID;
        pose.materialIndex_Main = d.colorIndex;
        pose.PelvisPos = d.pelvisPos;
        pose.Position = d.position;
        pose.Scale = d.scale;
        pose.Rotation = d.rotate;
        pose.SetJointsInfo(d.jointInfo);
        slot.dragons.push_back(std::move(pose));
    }
    slot.dinoSeed = r.SeedDino;
    for (const SaveSlotData_Dino& d : r.myDinos) {
        DinoPoseData pose;
        pose.uniqueID = d.uniqueID;
        pose.materialIndex_Main = d.colorIndex;
        pose.modelType = d.modelType;
        pose.PelvisPos = d.pelvisPos;
        pose.Position = d.position;
        pose.Scale = d.scale;
        pose.Rotation = d.rotate;
        pose.SetJointsInfo(d.jointInfo);
        slot.dinos.push_back(std::move(pose));
    }
    slot.vehicleSeed = r.SeedVehicle;
    for (const SaveSlotData_Vehicle& v : r.myVehicles) {
        VehiclePoseData pose;
        pose.uniqueID = v.uniqueID;
        pose.materialIndex_Main = v.colorIndex;
        pose.vehicleType = v.modelType;
        pose.srcModelID = v.modelType;
        pose.Position = v.position;
        pose.scale = v.scale;
        pose.rootRotation = v.rotate;
        pose.SetJointsInfo(v.jointInfo_rot, v.jointInfo_pos);
        slot.vehicles.push_back(std::move(pose));
    }
    slot.folderSeed = r.SeedFolder;
    for (const SaveSlotData_Folder& f : r.myFolders) {
        storage::SlotFolder folder{f.uniqueID, f.position, f.scale, f.rotate, {}};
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
        if (storage::readSlotHead(prefs, i, limits).version < storage::kFirstVersion) continue;
        SaveSlotData record = toRecord(storage::readProjectSlot(prefs, i, limits), i);
        record.desc = prefs.readString(storage::slotKey(i, "SaveSlotDescription"), "No Data");
        record.screenshotTexture = backupThumbnail(prefs, i);
        backup.mySlots.push_back(std::move(record));
    }
    return backup;
}

std::optional<std::string> validate(const AllSaveBackup& backup, int slotCount, const storage::SlotLimits& limits) {
    if (static_cast<int>(backup.mySlots.size()) > slotCount) return "the backup holds more slots than there are";
    std::set<int> seen;
    for (const SaveSlotData& s : backup.mySlots) {
        if (s.version < 0 || s.version >= slotCount) return "a slot number is outside the slots";
        if (!seen.insert(s.version).second) return "a slot number appears twice";
        if (std::optional<std::string> why = checkSlot(s, limits)) return why;
    }
    return std::nullopt;
}

bool restore(SecurePrefs& prefs, const AllSaveBackup& backup, int slotCount) {
    std::set<int> restored;
    for (const SaveSlotData& s : backup.mySlots) {
        storage::writeProjectSlot(prefs, s.version, fromRecord(s));
        storage::writeSlotDescription(prefs, s.version, s.desc);
        storage::writeSlotThumbnail(prefs, s.version, s.screenshotTexture, kThumbnailSide);
        restored.insert(s.version);
    }
    for (int i = 0; i < slotCount; ++i)
        if (!restored.count(i)) storage::deleteProjectSlot(prefs, i);
    const bool ok = prefs.commit();
    log::debug(kLog, "restored " + std::to_string(restored.size()) + " slots" + (ok ? "" : ", but the store could not save"));
    return ok;
}

}  // namespace cloudbackup
