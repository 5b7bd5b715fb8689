// The file variant of project and group slots: one whole record per slot through the record store.
#include "editor/gesto_main_manager.h"
#include "editor/manager_slot_limits.h"

#include "platform/format.h"
#include "platform/log.h"
#include "platform/records.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>

using namespace plat;

namespace {

// Turns the scene, or one folder of it, into a record and writes it as one file per slot, then
// rebuilds the scene or folder from that file. The FillSaveSlotData methods look an object up by
// id and return its record, and both the project and the group save are built on them. A project
// save asks for world values and keeps ids, so objects are rebuilt first and folders then collect
// them by id. A group save asks for local values, and its load gives each object a new id, because
// the stored ones may be taken in the current scene. Both saves hide interface parts and wait for
// the end of the frame before they read the thumbnail, and both loads pass the record through
// boundRecord before they build anything.
constexpr const char* kLog = "storage";
constexpr int kTextFolderLimit = 164;

// Gives null for a missing node as well as for a node without a light, so callers need one test
// for both.
Light* lightOf(const Ref<Node>& node) { return node ? node->component<Light>() : nullptr; }

// Searches from the front, skips empty references and returns the first match. The pointer belongs
// to the list's object, so it must not be kept across a wait in a routine.
template <class T>
T* find(const std::vector<Ref<T>>& list, int uniqueID) {
    for (const Ref<T>& r : list)
        if (r && r->uniqueID == uniqueID) return r.get();
    return nullptr;
}

// Position, rotation and scale as the fill operations take them.
struct Placement {
    // The order of the fields matters: placementOf fills them by position, and all three have the
    // same type, so a swap would still compile.
    Vec3 position, rotation, scale;
};
// The two flags choose between local and world values independently, and the angle flag comes
// before the position flag although position is the first field. Scale has no flag and is local in
// either case, which matches place(), where scale is also set as a local value.
Placement placementOf(const Node& n, bool isLocalAngle, bool isLocalPosition) {
    return {isLocalPosition ? n.localPosition() : n.worldPosition(), isLocalAngle ? n.localEuler() : n.worldEuler(),
            n.localScale()};
}

// Record lists are applied to a freshly placed object as world values, in this order.
void place(Node& n, const Vec3& position, const Vec3& euler, const Vec3& scale) {
    n.setWorldPosition(position);
    n.setWorldEuler(euler);
    n.setLocalScale(scale);
}

// The left hand starts at 0 and the right hand at kFingersPerHand in the same list. The result has
// kFingersPerHand entries however short the list is: a missing finger or an index past the end
// adds a zero angle, so the later fingers keep their index.
std::vector<Vec3> fingerAngles(const gestoModelController& figure, int first) {
    std::vector<Vec3> out;
    for (int i = first; i < first + storage::kFingersPerHand; ++i) {
        const Node* finger = i < static_cast<int>(figure.myFingerList.size()) ? figure.myFingerList[i].get() : nullptr;
        out.push_back(finger ? finger->localEuler() : Vec3(0.0f));
    }
    return out;
}

// Joins two failures into one null: the object was not made, or the node made has no component of
// the asked type. Loaders test the result and skip that record.
template <class Rig>
Rig* rigOf(const Ref<Node>& made) {
    return made ? made->component<Rig>() : nullptr;
}

// Hides every object outside a folder for the group thumbnail, and shows them again after.
class OutsideFolder {
public:
    // Hiding starts in the constructor, but there is no destructor that undoes it, so whoever
    // creates this must call showAgain() on every path. Nodes that are gone by then are passed
    // over.
    OutsideFolder(const gestoMainManager& m, int folderID) {
        const auto hide = [this, folderID](auto& list) {
            for (const auto& o : list)
                if (o && o->ParentFolderIndex != folderID) hidden_.push_back(o->nodeRef());
        };
        // Figures go first so that their entries are the front part of hidden_. With 3 hidden
        // figures and 2 hidden props, figures_ is 3: indexes 0 to 2 follow isVisible in
        // showAgain() and indexes 3 and 4 are simply switched on. Another list placed before this
        // one would break that border.
        hide(m.myLoadedModelList);
        figures_ = hidden_.size();
        hide(m.myLoadedPropList);
        hide(m.myLoadedVehicleList);
        hide(m.myLoadedDragonList);
        hide(m.myLoadedDinoList);
        hide(m.myLoadedHorseList);
        for (const Ref<Node>& n : hidden_) n->setActive(false);
    }
    // A figure comes back only when it is meant to be visible; every other object comes back.
    void showAgain() {
        for (std::size_t i = 0; i < hidden_.size(); ++i) {
            Node* n = hidden_[i].get();
            if (!n) continue;
            const gestoModelController* figure = i < figures_ ? n->component<gestoModelController>() : nullptr;
            n->setActive(i >= figures_ || (figure && figure->isVisible));
        }
    }

private:
    std::vector<Ref<Node>> hidden_;
    std::size_t figures_ = 0;
};

}  // namespace

// Returns nullopt when no loaded figure has the id, and the savers then leave the figure out. Most
// values come through FillModelData, the same source the preference slots use, while ids, dress
// and costume colour are read from the controller. The project save passes false for both flags to
// get world values, the group save passes true for both.
std::optional<SaveSlotData_ModelInfo> gestoMainManager::FillSaveSlotData_Model(int uniqueID, bool isLocalAngle,
                                                                               bool isLocalPosition) const {
    const gestoModelController* figure = find(myLoadedModelList, uniqueID);
    if (!figure) return std::nullopt;
    gestoModelSaveData d;
    figure->FillModelData(d);
    SaveSlotData_ModelInfo r;
    const Placement p = placementOf(figure->node(), isLocalAngle, isLocalPosition);
    r.position = p.position;
    r.rotation = p.rotation;
    r.scale = p.scale;
    r.uniqueID = figure->uniqueID;
    r.modelID = figure->modelID;
    r.LeftHandPose = d.leftHandIndex;
    r.RightHandPose = d.rightHandIndex;
    r.hairType = d.hairType;
    r.faceAcce = d.faceAcceType;
    r.hairAcce = d.hairAcceType;
    // Dress and costume colour are taken from the controller rather than from d, as captureFigure
    // does for the preference slots.
    r.EquipedDress = figure->EquipedDressID;
    r.propLeftHand_Category = d.EquipLeftHandPropCategory;
    r.propLeftHand_Index = d.EquipLeftHandPropIndex;
    r.propLeftHand_Position = d.LeftHandProp_LocalPos;
    r.propLeftHand_Rot = d.LeftHandProp_LocalRot;
    r.propLeftHand_Scale = d.LeftHandProp_LocalScale;
    r.propRightHand_Category = d.EquipRightHandPropCategory;
    r.propRightHand_Index = d.EquipRightHandPropIndex;
    r.propRightHand_Position = d.RightHandProp_LocalPos;
    r.propRightHand_Rot = d.RightHandProp_LocalRot;
    r.propRightHand_Scale = d.RightHandProp_LocalScale;
    r.colorIndex_Body = d.materialIndex;
    r.colorIndex_Hair = d.materialIndex_Hair;
    r.colorIndex_LeftHand = d.LeftHandProp_Material;
    r.colorIndex_RightHand = d.RightHandProp_Material;
    r.colorIndex_Costume = figure->costumeMaterialIndex;
    r.colorIndex_FaceAcce = d.Glasses_Material;
    r.colorIndex_HairAcce = d.hairAcceMaterial;
    r.colorIndex_Shoes = d.shoeMaterial;
    r.colorIndex_LeftEye = d.LeftEye_Material;
    r.colorIndex_RightEye = d.RightEye_Material;
    // A figure without this eye stores 4, whatever direction d holds.
    r.EyeDirectionLeft = figure->leftEye ? d.LeftEye_Direction : 4;
    r.EyeDirectionRight = figure->rightEye ? d.RightEye_Direction : 4;
    r.propShoes_Index = d.shoeIndex;
    r.jointScale_Head = d.scaleHead;
    r.jointScale_LeftHand = d.scaleLeftHand;
    r.jointScale_RightHand = d.scaleRightHand;
    // Each foot has its scale widened to a Vec3, so the record holds all the joint scales in one
    // form.
    r.jointScale_LeftFoot = Vec3(d.scaleLeftFoot);
    r.jointScale_RightFoot = Vec3(d.scaleRightFoot);
    r.isEditedFingerLeft = d.isEditedLeftHand;
    r.isEditedFingerRight = d.isEditedRightHand;
    r.listJoint = d.myJointList;
    r.listSubJoint = d.mySubJoints;
    // Both calls read the one finger list, split at kFingersPerHand, so the order of myFingerList
    // decides which angle belongs to which hand.
    r.leftFingerJoints = fingerAngles(*figure, 0);
    r.rightFingerJoints = fingerAngles(*figure, storage::kFingersPerHand);
    return r;
}

// A prop has no joints in its record: placement, category, id within the category and colour are
// enough for LoadNewProp, ChangeMaterial and place() to make it again.
std::optional<SaveSlotData_PropInfo> gestoMainManager::FillSaveSlotData_Prop(int uniqueID, bool isLocalAngle,
                                                                             bool isLocalPosition) const {
    const gestoPropController* prop = find(myLoadedPropList, uniqueID);
    if (!prop) return std::nullopt;
    SaveSlotData_PropInfo r;
    const Placement p = placementOf(prop->node(), isLocalAngle, isLocalPosition);
    r.position = p.position;
    r.rotate = p.rotation;
    r.scale = p.scale;
    r.uniqueID = prop->uniqueID;
    r.category = prop->propCategory;
    r.colorIndex = prop->materialIndex;
    r.Index = prop->propID;
    return r;
}

// The record carries the armour state because LoadNewHorse needs it when the horse is made, before
// the pose is applied.
std::optional<SaveSlotData_Horse> gestoMainManager::FillSaveSlotData_Horse(int uniqueID, bool isLocalAngle,
                                                                           bool isLocalPosition) const {
    const gestoHorseController* horse = find(myLoadedHorseList, uniqueID);
    if (!horse) return std::nullopt;
    SaveSlotData_Horse r;
    const Placement p = placementOf(horse->node(), isLocalAngle, isLocalPosition);
    r.position = p.position;
    r.rotation = p.rotation;
    r.scale = p.scale;
    r.uniqueID = horse->uniqueID;
    r.colorIndex = horse->GetMaterialIndex();
    r.isEquip = horse->isEquip();
    // Without a pelvis the record keeps its default pelvisPos. The position is local to the
    // pelvis's parent, whichever flags the caller passed.
    if (const Node* pelvis = horse->GetPelvis().get()) r.pelvisPos = pelvis->localPosition();
    // Index 0 is the left stirrup and 1 the right, for position and scale alike.
    r.StirrupLeftPos = horse->GetStirrupPosition(0);
    r.StirrupRightPos = horse->GetStirrupPosition(1);
    r.StirrupLeftScale = horse->GetStirrupScale(0);
    r.StirrupRightScale = horse->GetStirrupScale(1);
    r.jointInfo = rigs::jointAngles(horse->myJointList);
    return r;
}

// No model type is stored for a dragon, and both loaders pass a fixed 1 to LoadNewDragon. A second
// kind of dragon would need a new field here.
std::optional<SaveSlotData_Dragon> gestoMainManager::FillSaveSlotData_Dragon(int uniqueID, bool isLocalAngle,
                                                                             bool isLocalPosition) const {
    const GestoDragonController* dragon = find(myLoadedDragonList, uniqueID);
    if (!dragon) return std::nullopt;
    SaveSlotData_Dragon r;
    const Placement p = placementOf(dragon->node(), isLocalAngle, isLocalPosition);
    r.position = p.position;
    r.rotate = p.rotation;
    r.scale = p.scale;
    r.uniqueID = dragon->uniqueID;
    r.colorIndex = dragon->GetMaterialIndex();
    if (const Node* pelvis = dragon->GetPelvis().get()) r.pelvisPos = pelvis->localPosition();
    r.jointInfo = rigs::jointAngles(dragon->myJointList);
    return r;
}

// Unlike the dragon, a dinosaur stores its type, since LoadNewDino needs it to make the right body
// before the pose is set.
std::optional<SaveSlotData_Dino> gestoMainManager::FillSaveSlotData_Dino(int uniqueID, bool isLocalAngle,
                                                                         bool isLocalPosition) const {
    const GestoDinoController* dino = find(myLoadedDinoList, uniqueID);
    if (!dino) return std::nullopt;
    SaveSlotData_Dino r;
    const Placement p = placementOf(dino->node(), isLocalAngle, isLocalPosition);
    r.position = p.position;
    r.rotate = p.rotation;
    r.scale = p.scale;
    r.uniqueID = dino->uniqueID;
    r.modelType = dino->dinoTypeID;
    r.colorIndex = dino->GetMaterialIndex();
    if (const Node* pelvis = dino->GetPelvis().get()) r.pelvisPos = pelvis->localPosition();
    r.jointInfo = rigs::jointAngles(dino->myJointList);
    return r;
}

// A vehicle has no pelvis entry. Its joints are kept in two separate lists, one of angles and one
// of positions, and an index in one says nothing about the other.
std::optional<SaveSlotData_Vehicle> gestoMainManager::FillSaveSlotData_Vehicle(int uniqueID, bool isLocalAngle,
                                                                               bool isLocalPosition) const {
    const GestoVehicleController* vehicle = find(myLoadedVehicleList, uniqueID);
    if (!vehicle) return std::nullopt;
    SaveSlotData_Vehicle r;
    const Placement p = placementOf(vehicle->node(), isLocalAngle, isLocalPosition);
    r.position = p.position;
    r.rotate = p.rotation;
    r.scale = p.scale;
    r.uniqueID = vehicle->uniqueID;
    r.modelType = vehicle->bikeID;
    r.colorIndex = vehicle->GetMaterialIndex();
    r.jointInfo_rot = rigs::jointAngles(vehicle->myJointRotList);
    // An empty joint still adds a zero position, so each later entry keeps the index of its joint.
    // Skipping it would shift the rest of the list by one.
    for (const Ref<Node>& j : vehicle->myJointPosList) r.jointInfo_pos.push_back(j ? j->localPosition() : Vec3(0.0f));
    return r;
}

// The autosave slot skips the first block, which holds the only wait, so its scene is captured and
// written in one go and its screenshot fields keep their defaults. For the other slots the scene
// is read after the wait, so the record shows the state at the end of that frame.
Routine gestoMainManager::SaveFile_ProjectData_Version2(int slotNumber) {
    SaveSlotData data;
    if (slotNumber != storage::kAutosaveSlot) {
        Node* toast = toastMessageController ? &toastMessageController->node() : nullptr;
        // The own state is remembered, not the state in the tree, so that a toast or layer that
        // was already off stays off when the others are switched back on.
        const bool toastShown = toast && toast->ownActive();
        const bool editing = groupLayer1 && groupLayer1->ownActive();
        if (toast) toast->setActive(false);
        if (groupLayer1) groupLayer1->setActive(false);
        // CaptureThumbnail reads the finished screen, so it has to wait until the frame is drawn
        // without the toast and the editing layer.
        co_await endOfFrame();
        data.screenshotTexture = CaptureThumbnail().encodePng();
        // CaptureThumbnail scales its picture to texW by texH, so these are the true measures of
        // the encoded image.
        data.screenshotSizeW = texW;
        data.screenshotSizeH = texH;
        if (groupLayer1 && editing) groupLayer1->setActive(true);
        if (toast && toastShown) toast->setActive(true);
    }
    data.version = 100;
    // The counts are the lengths of the manager's lists. LoadFile_ProjectData_Core_V2 walks the
    // record lists themselves and does not loop over these numbers.
    data.numHumanModel = static_cast<int>(myLoadedModelList.size());
    data.numProp = static_cast<int>(myLoadedPropList.size());
    data.numVehicle = static_cast<int>(myLoadedVehicleList.size());
    data.numDragon = static_cast<int>(myLoadedDragonList.size());
    data.numFolder = static_cast<int>(myLoadedFolderList.size());
    data.numHorse = static_cast<int>(myLoadedHorseList.size());
    data.numDino = static_cast<int>(myLoadedDinoList.size());
    // There is one seed per kind of object, so ids are unique within a kind and a prop and a horse
    // may share a number. Saving the seeds lets numbering go on from the same point after a load.
    data.SeedModel = UniqueSeed;
    data.SeedProp = curUniqueSeed_Prop;
    data.SeedDragon = curUniqueSeed_Dragon;
    data.SeedDino = curUniqueSeed_Dino;
    data.SeedVehicle = curUniqueSeed_Vehicle;
    data.SeedFolder = curUniqueSeed_Folder;
    data.SeedHorse = curUniqueSeed_Horse;
    if (const Camera* camera = render::mainCamera()) {
        // World position goes with local angles here, and the loader sets the same pair. Changing
        // one side alone would turn the view if the camera's parent is rotated.
        data.cameraPos = camera->node().worldPosition();
        data.cameraRot = camera->node().localEuler();
    }
    if (const TactraOrbitScript* orbit = gestureCameraConroller.get(); orbit && orbit->OrbitTarget)
        data.cameraTargetPos = orbit->OrbitTarget->worldPosition();
    data.VisibleMode = curModelVisibleMode;
    if (lightDirection) data.MainLightRot = lightDirection->localEuler();
    if (lightBack) data.BackLightRot = lightBack->localEuler();
    if (const Light* l = lightOf(lightDirection)) data.MainLightIntensity = l->intensity();
    if (const Light* l = lightOf(lightBack)) data.BackLightIntensity = l->intensity();
    // World values are asked for so that each object can be put in place before its folder exists.
    // An empty entry, or one whose fill finds nothing, adds no record.
    for (const auto& o : myLoadedModelList)
        if (auto r = o ? FillSaveSlotData_Model(o->uniqueID, false, false) : std::nullopt) data.myModels.push_back(*r);
    for (const auto& o : myLoadedPropList)
        if (auto r = o ? FillSaveSlotData_Prop(o->uniqueID, false, false) : std::nullopt) data.myProps.push_back(*r);
    for (const auto& o : myLoadedDinoList)
        if (auto r = o ? FillSaveSlotData_Dino(o->uniqueID, false, false) : std::nullopt) data.myDinos.push_back(*r);
    for (const auto& o : myLoadedDragonList)
        if (auto r = o ? FillSaveSlotData_Dragon(o->uniqueID, false, false) : std::nullopt) data.myDragons.push_back(*r);
    for (const auto& o : myLoadedVehicleList)
        if (auto r = o ? FillSaveSlotData_Vehicle(o->uniqueID, false, false) : std::nullopt) data.myVehicles.push_back(*r);
    for (const auto& o : myLoadedHorseList)
        if (auto r = o ? FillSaveSlotData_Horse(o->uniqueID, false, false) : std::nullopt) data.myHorses.push_back(*r);
    for (const Ref<GestoFolderController>& f : myLoadedFolderList) {
        if (!f) continue;
        // The reference stays valid for this pass, because the next element is added to myFolders
        // in the next pass at the earliest.
        SaveSlotData_Folder& r = data.myFolders.emplace_back();
        r.uniqueID = f->UniqueID;
        r.cntChildren = static_cast<int>(f->myChildrenList.size());
        r.position = f->node().worldPosition();
        r.scale = f->node().localScale();
        r.rotate = f->node().worldEuler();
        // Category and id go into two parallel lists that must stay equally long. Children with
        // ids 4 and 9 give cntChildren 2 and childrenUniqueID 4, 9, and the loader uses one index
        // for both lists. The category is needed because an id alone is unique only within its
        // kind.
        for (const GestoGroupItem& child : f->myChildrenList) {
            r.childrenCategory.push_back(static_cast<int>(child.category));
            r.childrenUniqueID.push_back(child.uniqueID);
        }
    }
    data.desc = formatLocalTime("yyyy-MM-dd HH:mm:ss");
    // A failed write is logged and nothing more: the routine has no result, so a caller cannot
    // learn of it.
    if (!records::save(storage::projectFileName(slotNumber), data))
        log::error(kLog, "project file of slot " + std::to_string(slotNumber) + " could not be written");
    // The autosave has no picture of its own to refresh, so the popup is told about the other
    // slots only.
    if (slotNumber != storage::kAutosaveSlot)
        if (GestoSaveLoadPopupManager* popup = mySaveLoadPopup.get()) popup->RefreshSlotInfo(slotNumber);
}

// Rebuilds in a fixed order: empty the scene, set view, lights and seeds, make the objects with
// their stored ids, then the folders that refer to those ids, and last correct the seeds.
Routine gestoMainManager::LoadFile_ProjectData_Core_V2(int slotNumber) {
    std::optional<SaveSlotData> loaded = records::load<SaveSlotData>(storage::projectFileName(slotNumber));
    // A slot that cannot be loaded ends the routine here, before anything is cleared, so the
    // current scene stays as it is.
    if (!loaded) co_return;
    SaveSlotData data = std::move(*loaded);
    // The manager's limits are applied while the old scene still stands and before any id, type or
    // count from the file is used.
    storage::boundRecord(data, managerLimits());
    // This sets the seeds to zero and resets the camera, so the stored seeds and view have to be
    // written after it.
    onProcessNewProject();
    // Lets the frame in which the scene was emptied come to its end before objects with the stored
    // ids are made.
    co_await endOfFrame();
    if (Camera* camera = render::mainCamera()) {
        camera->node().setWorldPosition(data.cameraPos);
        camera->node().setLocalEuler(data.cameraRot);
    }
    if (TactraOrbitScript* orbit = gestureCameraConroller.get(); orbit && orbit->OrbitTarget)
        orbit->OrbitTarget->setWorldPosition(data.cameraTargetPos);
    if (lightDirection) lightDirection->setLocalEuler(data.MainLightRot);
    if (Light* l = lightOf(lightDirection)) l->setIntensity(data.MainLightIntensity);
    if (lightBack) lightBack->setLocalEuler(data.BackLightRot);
    if (Light* l = lightOf(lightBack)) l->setIntensity(data.BackLightIntensity);
    curModelVisibleMode = data.VisibleMode;
    UniqueSeed = data.SeedModel;
    curUniqueSeed_Dragon = data.SeedDragon;
    curUniqueSeed_Dino = data.SeedDino;
    curUniqueSeed_Horse = data.SeedHorse;
    curUniqueSeed_Vehicle = data.SeedVehicle;
    curUniqueSeed_Folder = data.SeedFolder;
    curUniqueSeed_Prop = data.SeedProp;
    // Passing true together with the stored id keeps the id, which the folder records rely on. An
    // object that cannot be made is left out and the load goes on with the next.
    for (const SaveSlotData_ModelInfo& r : data.myModels)
        if (auto* figure = rigOf<gestoModelController>(LoadNewModel(r.modelID, true, r.uniqueID, 0, r.EquipedDress)))
            figure->CopyModelInfo_Version2(r, true);
    for (const SaveSlotData_PropInfo& r : data.myProps) {
        gestoPropController* prop = rigOf<gestoPropController>(LoadNewProp(r.category, r.Index, true, r.uniqueID));
        if (!prop) continue;
        prop->ChangeMaterial(r.colorIndex, false);
        place(prop->node(), r.position, r.rotate, r.scale);
    }
    // The 1 is fixed because the horse record holds no type. The same goes for the dragons below.
    for (const SaveSlotData_Horse& r : data.myHorses)
        if (auto* horse = rigOf<gestoHorseController>(LoadNewHorse(1, r.isEquip, true, r.uniqueID)))
            horse->SetCopyPose_Version2(r, true, false);
    for (const SaveSlotData_Dragon& r : data.myDragons)
        if (auto* dragon = rigOf<GestoDragonController>(LoadNewDragon(1, true, r.uniqueID))) dragon->SetCopyPose_Version2(r, true);
    for (const SaveSlotData_Dino& r : data.myDinos)
        if (auto* dino = rigOf<GestoDinoController>(LoadNewDino(r.modelType, true, r.uniqueID))) dino->SetCopyPose_Version2(r, true);
    for (const SaveSlotData_Vehicle& r : data.myVehicles)
        if (auto* vehicle = rigOf<GestoVehicleController>(LoadNewVehicle(r.modelType, true, r.uniqueID)))
            vehicle->SetCopyPose_Version2(r, true);
    for (const SaveSlotData_Folder& r : data.myFolders) {
        if (r.uniqueID < 0 || GetFolderController(r.uniqueID)) continue;  // damaged: no second folder of one id
        // The folder is made at the origin with unit scale and gets its stored placement below. It
        // is then looked up again, since a refused creation leaves no folder with this id.
        OnCreateFolder(r.uniqueID, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false);
        GestoFolderController* folder = GetFolderController(r.uniqueID).get();
        if (!folder) continue;
        // The folder is placed before any member joins. Its members already stand at their world
        // values, and moving the folder afterwards could carry them along.
        folder->node().setWorldPosition(r.position);
        folder->node().setLocalScale(r.scale);
        folder->node().setWorldEuler(r.rotate);
        // One index reads both child lists, so cntChildren must not be greater than the length of
        // either.
        for (int i = 0; i < r.cntChildren; ++i)
            AddChild_Folder(r.childrenCategory[i], r.uniqueID, r.childrenUniqueID[i], false, false);
    }
    // A record may hold a seed below its own ids. With a prop seed of 3 and a loaded prop of id 7,
    // later props could otherwise be given 7 a second time.
    RaiseUniqueSeedsAboveLoaded();
    // Steps recorded while rebuilding, or belonging to the former scene, must not be undone in the
    // new one.
    ClearHistoryBuffer();
    ShowUnderMainMenu(true);
}

// The first half makes a picture of the folder alone, the second fills the record from the
// folder's members. Everything hidden for the picture is brought back before the first early
// return.
Routine gestoMainManager::SaveGroupData_Version2(int slot, int groupID) {
    saveGroupSlot data;
    OutsideFolder outside(*this, groupID);
    // With the interface camera off, the thumbnail shows the scene without menus. It is switched
    // on again right after the capture.
    ui::setCameraEnabled(false);
    Node* toast = toastMessageController ? &toastMessageController->node() : nullptr;
    const bool toastShown = toast && toast->ownActive();
    if (toast) toast->setActive(false);
    co_await endOfFrame();
    data.ScreenShotDatas = CaptureThumbnail().encodePng();
    data.screenshotW = texW;
    data.screenshotH = texH;
    ui::setCameraEnabled(true);
    if (toast && toastShown) toast->setActive(true);
    // This has to come before the folder test below, which may leave the routine while the other
    // objects are still hidden.
    outside.showAgain();
    // Looked up after the wait and not before it, because the folder may have gone by the end of
    // the frame.
    const GestoFolderController* folder = GetFolderController(groupID).get();
    if (!folder) {
        log::warning(kLog, "no folder " + std::to_string(groupID) + " to save into group slot " + std::to_string(slot));
        co_return;
    }
    // Rotation and scale are stored but no position: LoadGroupData_Version2 creates the folder at
    // the origin.
    data.rotation = folder->node().worldEuler();
    data.scale = folder->node().localScale();
    data.cntObjects = folder->GetTotalObject();
    data.cntModel = folder->GetModelCount();
    data.cntProp = folder->GetPropCount();
    data.cntDragon = folder->GetDragonCount();
    data.cntDino = folder->GetDinoCount();
    data.cntHorse = folder->GetHorseCount();
    data.cntVehicle = folder->GetVehicleCount();
    for (const GestoGroupItem& child : folder->myChildrenList) {
        const int id = child.uniqueID;
        // The category picks the list to search, as ids are unique only within a kind. Local
        // values are asked for, so a member's record does not depend on where the folder stands. A
        // member that is not found, or of a category not named here, adds no record.
        switch (child.category) {
            case ModelCategory::eHuman:
                if (auto r = FillSaveSlotData_Model(id, true, true)) data.listModels.push_back(*r);
                break;
            case ModelCategory::eDragon:
                if (auto r = FillSaveSlotData_Dragon(id, true, true)) data.listDragons.push_back(*r);
                break;
            case ModelCategory::eDino:
                if (auto r = FillSaveSlotData_Dino(id, true, true)) data.listDino.push_back(*r);
                break;
            case ModelCategory::eHorse:
                if (auto r = FillSaveSlotData_Horse(id, true, true)) data.listHorses.push_back(*r);
                break;
            case ModelCategory::eProps:
                if (auto r = FillSaveSlotData_Prop(id, true, true)) data.listProps.push_back(*r);
                break;
            case ModelCategory::eVehicle:
                if (auto r = FillSaveSlotData_Vehicle(id, true, true)) data.listVehicles.push_back(*r);
                break;
            default:
                break;
        }
    }
    if (!records::save(storage::groupFileName(slot), data))
        log::error(kLog, "group file of slot " + std::to_string(slot) + " could not be written");
}

// Each false return comes before any object is made, so a refused load leaves no half group
// behind. After the folder exists the result is true, even when some members could not be made and
// were skipped.
bool gestoMainManager::LoadGroupData_Version2(int slot) {
    const std::string file = storage::groupFileName(slot);
    if (!records::exists(file)) return false;
    std::optional<saveGroupSlot> loaded = records::load<saveGroupSlot>(file);
    if (!loaded) return false;
    saveGroupSlot data = std::move(*loaded);
    storage::boundRecord(data, managerLimits());
    // Checked before the folder is created. This is the one refusal that tells the user the
    // reason, with a toast.
    if (isLimitFolderCount(static_cast<int>(myLoadedFolderList.size()))) {
        ShowToast(kTextFolderLimit, 2.0f);
        return false;
    }
    // The -1 asks for a new id, which comes back as the result, and a negative result means that
    // no folder was made. The stored scale is given at once, while the rotation waits until the
    // members are in.
    const int folderID = OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), data.scale, false);
    if (folderID < 0) return false;
    for (const SaveSlotData_ModelInfo& r : data.listModels) {
        // Passing false and -1 gives the figure a new id. From here on figure->uniqueID counts and
        // not r.uniqueID, which may belong to another figure in the scene.
        auto* figure = rigOf<gestoModelController>(LoadNewModel(r.modelID, false, -1, 0, r.EquipedDress));
        if (!figure) continue;
        figure->CopyModelInfo_Version2(r, true);
        AddChild_Folder_Model(folderID, figure->uniqueID, false);
        // Placement comes last, after pose and joining, so the record's position, angles and scale
        // stand whatever those two steps did to the node. The kinds below keep the same order.
        place(figure->node(), r.position, r.rotation, r.scale);
    }
    for (const SaveSlotData_PropInfo& r : data.listProps) {
        auto* prop = rigOf<gestoPropController>(LoadNewProp(r.category, r.Index, false, -1));
        if (!prop) continue;
        prop->ChangeMaterial(r.colorIndex, false);
        AddChild_Folder_Props(folderID, prop->uniqueID, false);
        place(prop->node(), r.position, r.rotate, r.scale);
    }
    for (const SaveSlotData_Horse& r : data.listHorses) {
        auto* horse = rigOf<gestoHorseController>(LoadNewHorse(1, r.isEquip, false, -1));
        if (!horse) continue;
        horse->SetCopyPose_Version2(r, true, false);
        AddChild_Folder_Horse(folderID, horse->uniqueID, false);
        place(horse->node(), r.position, r.rotation, r.scale);
    }
    for (const SaveSlotData_Dragon& r : data.listDragons) {
        auto* dragon = rigOf<GestoDragonController>(LoadNewDragon(1, false, -1));
        if (!dragon) continue;
        dragon->SetCopyPose_Version2(r, true);
        AddChild_Folder_Dragon(folderID, dragon->uniqueID, false);
        place(dragon->node(), r.position, r.rotate, r.scale);
    }
    for (const SaveSlotData_Dino& r : data.listDino) {
        auto* dino = rigOf<GestoDinoController>(LoadNewDino(r.modelType, false, -1));
        if (!dino) continue;
        dino->SetCopyPose_Version2(r, true);
        AddChild_Folder_Dino(folderID, dino->uniqueID, false);
        place(dino->node(), r.position, r.rotate, r.scale);
    }
    for (const SaveSlotData_Vehicle& r : data.listVehicles) {
        auto* vehicle = rigOf<GestoVehicleController>(LoadNewVehicle(r.modelType, false, -1));
        if (!vehicle) continue;
        vehicle->SetCopyPose_Version2(r, true);
        AddChild_Folder_Vehicle(folderID, vehicle->uniqueID, false);
        place(vehicle->node(), r.position, r.rotate, r.scale);
    }
    // The rotation is set once all members are placed. Turning the folder earlier would change the
    // frame in which place() sets their world values.
    if (GestoFolderController* folder = GetFolderController(folderID).get()) folder->node().setLocalEuler(data.rotation);
    Addwork_CopyGroupAll(folderID);
    return true;
}
