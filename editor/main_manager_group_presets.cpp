// Built-in group presets: a ready-made scene placed as a new folder in one undo step, and the
// packs a preset category needs before it can be placed.
#include "editor/gesto_main_manager.h"

#include "online/dlc_asset_index.h"
#include "platform/log.h"

#include <algorithm>
#include <string_view>

using namespace plat;

namespace {

// Stripped from the node's name, not from the preset's: a node "Rot_Head" matches the preset entry
// "Head", and an entry that itself carried the prefix would not match it.
constexpr std::string_view kPoseJointPrefix = "Rot_";

// The named joints of a preset on the figure's joints; joints it does not name keep the rest pose.
void poseByName(const std::vector<Ref<Node>>& joints, const std::vector<PresetJointPose>& named) {
    for (const Ref<Node>& j : joints) {
        Node* joint = j.get();
        if (!joint) continue;
        std::string_view name = joint->name();
        if (name.starts_with(kPoseJointPrefix)) name.remove_prefix(kPoseJointPrefix.size());
        // The first entry with the name wins, so a duplicate further down the preset has no
        // effect. The comparison is exact, including case.
        const auto it = std::find_if(named.begin(), named.end(), [name](const PresetJointPose& p) { return p.joint == name; });
        if (it != named.end()) joint->setLocalEuler(it->euler);
    }
}

// Keeps at most 15 entries: 20 become 15, while 10 or none are copied as they are. The minimum
// also keeps the end iterator inside a shorter list.
std::vector<Vec3> firstFingers(const std::vector<Vec3>& fingers) {
    return {fingers.begin(), fingers.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(fingers.size(), 15))};
}

}  // namespace

// Returns false before any member is made when the category, the preset, the room or the folder is
// lacking. Once the folder exists the result is true, even if single members could not be placed.
bool gestoMainManager::LoadGroupPresetData(int category, int slot) {
    if (category < 0 || category >= static_cast<int>(dbGroupPresets.size())) return false;
    const GestoGroupPresetController* preset = dbGroupPresets[static_cast<std::size_t>(category)].GetChildData(slot);
    if (!preset) return false;
    // Asked before the folder is created, so a refusal leaves no empty folder behind.
    // CanPlaceGroup shows the toast itself.
    if (!CanPlaceGroup(static_cast<int>(preset->HumanModels.size()))) return false;
    // The -1 stands in place of a saved id; the returned id is the one the members join. Rotation
    // and scale can be given at once because the members are placed by local values afterwards.
    const int folderID = OnCreateFolder(-1, Vec3(0.0f), preset->localEuler, preset->localScale, false);
    if (!GetFolderController(folderID)) return false;
    for (const GroupPresetHuman& h : preset->HumanModels) _loadGroupPreset_Model(h, folderID);
    for (const GroupPresetProp& p : preset->Props) _loadGroupPreset_Props(p, folderID);
    for (const GroupPresetVehicle& v : preset->Vehicles) _loadGroupPreset_Vehicle(v, folderID);
    // Recorded after the last member, so that one undo step covers the complete folder.
    Addwork_CopyGroupAll(folderID);
    return true;
}

// Copies the preset into the record that saved figures use, then lets PlaceGroupFigure do the
// creation, so presets and group slots share one path. Returns the new id, or -1 if no figure was
// made.
int gestoMainManager::_loadGroupPreset_Model(const GroupPresetHuman& p, int folderID) {
    // No joint lists: the figure comes in its rest pose, and the preset's named joints follow.
    gestoModelSaveData r;
    r._modelType = p.modelType;
    r.EquipBody = p.dressType;
    r.leftHandIndex = p.leftHandIndex;
    r.rightHandIndex = p.rightHandIndex;
    r.hairType = p.HairStyleTypeIndex;
    r.faceAcceType = p.GlassesTypeIndex;
    r.hairAcceType = p.HeadPropTypeIndex;
    r.EquipLeftHandPropCategory = p.EquipLeftHandPropCategory;
    r.EquipLeftHandPropIndex = p.EquipLeftHandPropIndex;
    r.LeftHandProp_LocalPos = p.LeftHandProp_LocalPos;
    r.LeftHandProp_LocalScale = p.LeftHandProp_LocalScale;
    r.LeftHandProp_LocalRot = p.LeftHandProp_LocalRot;
    r.EquipRightHandPropCategory = p.EquipRightHandPropCategory;
    r.EquipRightHandPropIndex = p.EquipRightHandPropIndex;
    r.RightHandProp_LocalPos = p.RightHandProp_LocalPos;
    r.RightHandProp_LocalScale = p.RightHandProp_LocalScale;
    r.RightHandProp_LocalRot = p.RightHandProp_LocalRot;
    r.LeftHandProp_Material = p.LeftHandPropColorIndex;
    r.RightHandProp_Material = p.RightHandPropColorIndex;
    r.scaleHead = p.HeadScale;
    r.scaleLeftHand = p.LeftHandScale;
    r.scaleRightHand = p.RightHandScale;
    r.materialIndex = p.SkinColorIndex;
    r.materialIndex_Hair = p.HairStyleColorIndex;
    r.Glasses_Material = p.GlassedColorIndex;
    r.LeftEye_Direction = p.LeftEyeDirection;
    r.RightEye_Direction = p.RightEyeDirection;
    r.LeftEye_Material = p.LeftEyeColorIndex;
    r.RightEye_Material = p.RightEyeColorIndex;
    r.hairAcceMaterial = p.HeadPropColorIndex;
    r.shoeIndex = p.ShoeTypeIndex;
    r.shoeMaterial = p.ShoeColorIndex;
    r.scaleLeftFoot = p.LeftFootScale;
    r.scaleRightFoot = p.RightFoolScale;
    // The edited flags come from whether the preset has any finger entries: an empty list means
    // the hand index alone describes the hand, while even one entry marks the hand as edited.
    r.isEditedLeftHand = !p.myLeftFingerList.empty();
    r.isEditedRightHand = !p.myRightFingerList.empty();
    r.EditedLeftFingerList = firstFingers(p.myLeftFingerList);
    r.EditedRightFingerList = firstFingers(p.myRightFingerList);
    r.material_Costume = p.CostumeColorIndex;
    r.myPosition = p.myPosition;
    r.myRotation = p.myRotation;
    r.myScale = p.myScale;
    const int id = PlaceGroupFigure(r, folderID);
    // The joints exist once the figure is placed, so posing has to come after it. If placing
    // failed, the lookup finds nothing to pose and the -1 is passed on.
    if (gestoModelController* figure = GetModelController(id).get()) {
        poseByName(figure->myJointsList, p.myJointList);
        poseByName(figure->mySubJointList, p.mySubJoints);
        // PlaceGroupFigure refreshed the highlight for the rest pose; the joints have turned
        // since, so it is refreshed again.
        figure->RefreshHighlightMesh();
    }
    return id;
}

int gestoMainManager::_loadGroupPreset_Props(const GroupPresetProp& p, int folderID) {
    // An entry with prop id -1 is an empty place in the preset and is left out without trying to
    // load it.
    if (p.propID == -1) return -1;
    return PlaceGroupProp(p.propCategory, p.propID, p.MaterialIndex, p.myPosition, p.myRotate, p.myScale, folderID);
}

// No unique id is set here: PlaceGroupVehicle gives its own copy of the pose a fresh one.
int gestoMainManager::_loadGroupPreset_Vehicle(const GroupPresetVehicle& p, int folderID) {
    VehiclePoseData v;
    v.vehicleType = p.vehicleType;
    v.srcModelID = p.srcModelID;
    v.SetJointsInfo(p.listJointRot, p.listJointPos);
    v.Position = p.Position;
    v.scale = p.scale;
    v.rootRotation = p.rootRotation;
    return PlaceGroupVehicle(v, folderID);
}

// True means the caller can go on now; false means packs have to be downloaded first. An index out
// of range also gives true, since it needs no pack, and LoadGroupPresetData turns it down by its
// own check.
bool gestoMainManager::CheckDLCForGroupPreset(int index, int slot) {
    // Cleared before any return, so packs queued for an earlier request do not linger when this
    // one needs none.
    reservedDownloadQueue.clear();
    if (index < 0 || index >= static_cast<int>(dbGroupPresets.size())) return true;
    const GroupPresetInfo& category = dbGroupPresets[static_cast<std::size_t>(index)];
    std::vector<int> needed;
    if (category.needDragonPack) needed.push_back(eDragonPack);
    if (category.needHorsePack) needed.push_back(eHorsePack);
    if (category.needArmorPack) needed.push_back(eArmorPack1);
    if (category.needVehiclePack) needed.push_back(eVehiclePack1);
    // The category travels with the queue and the slot is kept beside it, so the preset can be
    // found again after the download. A preset for dragons and vehicles asks for eDragonPack and
    // eVehiclePack1.
    if (ReserveQueue(needed, ReserveAfterDownloadState::eContinueDownloadGroupPreset, index)) return true;
    reservedAction_SlotNum2 = slot;
    return false;
}
