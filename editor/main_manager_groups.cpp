// Group slots: a folder saved with its members and a thumbnail of them alone, and a saved group
// placed again as a new folder. A placed group is one undo step, whose undo takes the folder with
// its members out and whose redo brings them back under the same ids.
#include "editor/gesto_main_manager.h"
#include "editor/manager_slot_limits.h"

#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "storage/group_slot.h"

using namespace plat;

namespace {

constexpr const char* kLog = "storage";
constexpr int kTextObjectLimit = 164;

// Gives null both when loading failed and when the loaded node lacks the component, so the callers
// need a single test.
template <class Rig>
Rig* rigOf(const Ref<Node>& made) {
    return made ? made->component<Rig>() : nullptr;
}

// Returns the first match, or null if the object is gone. Each kind has its own list and its own
// id seed, so an id means something just together with its kind: a prop and a horse may share a
// number.
template <class T>
const T* find(const std::vector<Ref<T>>& list, int uniqueID) {
    for (const Ref<T>& r : list)
        if (r && r->uniqueID == uniqueID) return r.get();
    return nullptr;
}

// A member's place in its folder, as the slot keeps it.
void placeLocal(Node& n, const Vec3& position, const Vec3& euler, const Vec3& scale) {
    n.setLocalPosition(position);
    n.setLocalEuler(euler);
    n.setLocalScale(scale);
}

// Every shown object outside the folder is hidden for the thumbnail, and exactly those come back.
class OutsideFolder {
public:
    // Collects what has to be hidden from all six object lists. An object that is already switched
    // off is not recorded, so showAgain does not bring up something the user had hidden.
    OutsideFolder(const gestoMainManager& m, int folderID) {
        const auto hide = [this, folderID](const auto& list) {
            for (const auto& o : list)
                if (o && o->ParentFolderIndex != folderID && o->node().ownActive()) hidden_.push_back(o->nodeRef());
        };
        hide(m.myLoadedModelList);
        hide(m.myLoadedPropList);
        hide(m.myLoadedVehicleList);
        hide(m.myLoadedDragonList);
        hide(m.myLoadedDinoList);
        hide(m.myLoadedHorseList);
        for (const Ref<Node>& n : hidden_) n->setActive(false);
    }
    // Not done by a destructor: the owner has to call it. An object deleted while the frame was
    // drawn leaves an empty reference, which is skipped.
    void showAgain() {
        for (const Ref<Node>& n : hidden_)
            if (Node* node = n.get()) node->setActive(true);
    }

private:
    std::vector<Ref<Node>> hidden_;
};

}  // namespace

void gestoMainManager::SaveGroupData(int slot, int folderID) { SaveGroupData_Version1(slot, folderID); }

// Writes the members, then the head and the description, and leaves the commit to
// PostScreenShot_Group, which stores them together with the picture. The folder's position is not
// kept: a loaded group starts at the origin.
void gestoMainManager::SaveGroupData_Version1(int slot, int folderID) {
    const GestoFolderController* folder = GetFolderController(folderID).get();
    if (!folder || slot < 0) return;
    // One thumbnail at a time: a second run would find objects, toast and tint in the state the
    // first had set for its picture and would take that for the normal state.
    if (isGroupThumbnailPending) {
        log::warning(kLog, "a group thumbnail is still being taken; group slot " + std::to_string(slot) + " not saved");
        return;
    }
    SecurePrefs& store = prefs();
    storage::GroupHead head;
    head.euler = folder->node().worldEuler();
    head.scale = folder->node().localScale();
    // Only members actually written are counted, so the counts never point at missing keys.
    for (const GestoGroupItem& child : folder->myChildrenList) {
        switch (child.category) {
            // The running count doubles as the index of the next record, and the bool adds 1 or 0.
            // If two figures are written and the third child no longer exists, the count stays 2
            // and the next figure goes to index 2, so no gap arises.
            case ModelCategory::eHuman: head.figures += _SaveGroupData_ModelInfo(slot, head.figures, child.uniqueID); break;
            case ModelCategory::eDragon: head.dragons += _SaveGroupData_DragonInfo(slot, head.dragons, child.uniqueID); break;
            case ModelCategory::eDino: head.dinos += _SaveGroupData_DinoInfo(slot, head.dinos, child.uniqueID); break;
            case ModelCategory::eHorse: head.horses += _SaveGroupData_HorseInfo(slot, head.horses, child.uniqueID); break;
            case ModelCategory::eProps: head.props += _SaveGroupData_PropInfo(slot, head.props, child.uniqueID); break;
            case ModelCategory::eVehicle:
                head.vehicles += _SaveGroupData_VehicleInfo(slot, head.vehicles, child.uniqueID);
                break;
            default: break;
        }
    }
    head.total = head.figures + head.props + head.dragons + head.dinos + head.horses + head.vehicles;
    // The head can be written just now, because the counts are known after the last member.
    storage::writeGroupHead(store, slot, head);
    storage::writeGroupDescription(store, slot, formatLocalTime("yyyy-MM-dd. HH:mm") + " Objects : " + std::to_string(head.total));
    startRoutine(PostScreenShot_Group(slot, folderID));
}

// Writes nothing and returns false when the figure no longer exists, which keeps it out of the
// count; the other member writers do the same.
bool gestoMainManager::_SaveGroupData_ModelInfo(int slot, int index, int uniqueID) {
    const gestoModelController* figure = find(myLoadedModelList, uniqueID);
    if (!figure) return false;
    storage::GroupFigure f;
    gestoModelSaveData& r = f.record;
    figure->FillModelData(r);
    r._modelType = figure->modelID;
    r.EquipBody = figure->EquipedDressID;
    r.material_Costume = figure->costumeMaterialIndex;
    // Set after FillModelData so that the place relative to the folder is what the record holds.
    // Loading applies it with placeLocal once the figure is back in a folder.
    r.myPosition = figure->node().localPosition();
    r.myRotation = figure->node().localEuler();
    r.myScale = figure->node().localScale();
    f.eyeControl = figure->isAvaliable_EyeControl;
    storage::writeGroupFigure(prefs(), slot, index, f);
    return true;
}

bool gestoMainManager::_SaveGroupData_PropInfo(int slot, int index, int uniqueID) {
    const gestoPropController* prop = find(myLoadedPropList, uniqueID);
    if (!prop) return false;
    storage::SlotProp p;
    p.uniqueID = prop->uniqueID;
    p.category = prop->propCategory;
    p.propID = prop->propID;
    p.position = prop->node().localPosition();
    p.scale = prop->node().localScale();
    p.euler = prop->node().localEuler();
    p.material = prop->materialIndex;
    storage::writeGroupProp(prefs(), slot, index, p);
    return true;
}

bool gestoMainManager::_SaveGroupData_HorseInfo(int slot, int index, int uniqueID) {
    const gestoHorseController* horse = find(myLoadedHorseList, uniqueID);
    if (!horse) return false;
    HorsePoseData h;
    // The pose is filled first and the id and local placement are written over it, so the record
    // holds the horse's place within the folder.
    horse->FillCurPose(h);
    h.uniqueID = horse->uniqueID;
    h.Position = horse->node().localPosition();
    h.Rotation = horse->node().localEuler();
    h.Scale = horse->node().localScale();
    storage::writeGroupHorse(prefs(), slot, index, h);
    return true;
}

bool gestoMainManager::_SaveGroupData_DragonInfo(int slot, int index, int uniqueID) {
    const GestoDragonController* dragon = find(myLoadedDragonList, uniqueID);
    if (!dragon) return false;
    DragonPoseData d;
    dragon->FillCurPose(d);
    d.uniqueID = dragon->uniqueID;
    d.Position = dragon->node().localPosition();
    d.Rotation = dragon->node().localEuler();
    d.Scale = dragon->node().localScale();
    storage::writeGroupDragon(prefs(), slot, index, d);
    return true;
}

bool gestoMainManager::_SaveGroupData_DinoInfo(int slot, int index, int uniqueID) {
    const GestoDinoController* dino = find(myLoadedDinoList, uniqueID);
    if (!dino) return false;
    DinoPoseData d;
    dino->FillCurPose(d);
    d.uniqueID = dino->uniqueID;
    // The loader picks the dino to create by this type. Dragons and horses need no such field, as
    // they are loaded with a fixed type of 1.
    d.modelType = dino->dinoTypeID;
    d.Position = dino->node().localPosition();
    d.Rotation = dino->node().localEuler();
    d.Scale = dino->node().localScale();
    storage::writeGroupDino(prefs(), slot, index, d);
    return true;
}

bool gestoMainManager::_SaveGroupData_VehicleInfo(int slot, int index, int uniqueID) {
    const GestoVehicleController* vehicle = find(myLoadedVehicleList, uniqueID);
    if (!vehicle) return false;
    VehiclePoseData v;
    vehicle->FillCurPose(v);
    v.uniqueID = vehicle->uniqueID;
    // bikeID goes into vehicleType, the value PlaceGroupVehicle passes to LoadNewVehicle.
    v.vehicleType = vehicle->bikeID;
    v.Position = vehicle->node().localPosition();
    v.rootRotation = vehicle->node().localEuler();
    v.scale = vehicle->node().localScale();
    storage::writeGroupVehicle(prefs(), slot, index, v);
    return true;
}

// Hides everything foreign to the picture, waits for a frame drawn that way, captures it and then
// puts the scene back. Each change made before the wait has its counterpart after it, and both
// outcomes of the capture reach that part.
Routine gestoMainManager::PostScreenShot_Group(int slot, int folderID) {
    isGroupThumbnailPending = true;
    OutsideFolder outside(*this, folderID);
    // The folder's members show without their selection tint.
    const Ref<GestoFolderController> shown = curSelectedFolder;
    if (GestoFolderController* f = shown.get()) f->SelectAll(false);
    ui::setCameraEnabled(false);
    Node* toast = toastMessageController ? &toastMessageController->node() : nullptr;
    // Remembered before the toast is hidden, so that a toast that was not showing does not appear
    // afterwards.
    const bool toastShown = toast && toast->ownActive();
    if (toast) toast->setActive(false);
    // The changes above show in the image once a frame has been drawn with them; capturing earlier
    // would still give the old view.
    co_await endOfFrame();
    // The folder may have gone while the frame was drawn: then the slot keeps no picture of it.
    if (GetFolderController(folderID)) {
        storage::writeGroupThumbnail(prefs(), slot, CaptureThumbnail().encodePng());
        // This commit also covers the head, description and members that SaveGroupData_Version1
        // wrote before the routine started.
        if (!prefs().commit()) log::error(kLog, "group slot " + std::to_string(slot) + " could not be saved");
    } else {
        log::warning(kLog, "folder " + std::to_string(folderID) + " went before its thumbnail was taken");
    }
    ui::setCameraEnabled(true);
    if (toast && toastShown) toast->setActive(true);
    outside.showAgain();
    // The user may have selected something else during the wait. The tint returns just if the same
    // folder is still selected; otherwise a folder that is no longer selected would look selected.
    if (GestoFolderController* f = shown.get(); f && curSelectedFolder == shown) f->SelectAll(true);
    isGroupThumbnailPending = false;
    // Comes after the thumbnail is written, so the popup reads the slot with its new picture.
    if (GestoGroupCreatePopup* popup = popupGroupManager.get()) popup->RefreshSlotInfo(slot);
}

bool gestoMainManager::LoadGroupData(int slot) { return LoadGroupData_Version1(slot); }

// False means nothing was placed: the slot is empty, there is no room or the folder could not be
// made. A group with missing members still counts as loaded, and the user is told by a toast.
bool gestoMainManager::LoadGroupData_Version1(int slot) {
    SecurePrefs& store = prefs();
    // The store's count runs on across reads, so it is compared before and after: a difference
    // means that this group's entries were damaged.
    const int damagedBefore = store.damagedEntries();
    const storage::GroupHead head = storage::readGroupHead(store, slot, managerLimits());
    if (!head.saved) return false;
    if (!CanPlaceGroup(head.figures)) return false;
    const int folderID = OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), head.scale, false);
    if (!GetFolderController(folderID)) return false;
    int made = 0;
    // The placing methods return -1 on failure, and ids start at 0 or above, so the sign tells
    // whether a member was made.
    const auto count = [&made](int id) { made += id >= 0 ? 1 : 0; };
    for (int i = 0; i < head.figures; ++i) count(_loadGroupData_Model(slot, i, folderID));
    for (int i = 0; i < head.props; ++i) count(_loadGroupData_Prop(slot, i, folderID));
    for (int i = 0; i < head.horses; ++i) count(_loadGroupData_Horse(slot, i, folderID));
    for (int i = 0; i < head.dragons; ++i) count(_loadGroupData_Dragon(slot, i, folderID));
    for (int i = 0; i < head.dinos; ++i) count(_loadGroupData_Dino(slot, i, folderID));
    for (int i = 0; i < head.vehicles; ++i) count(_loadGroupData_Vehicle(slot, i, folderID));
    // The folder is made unrotated and turned once the members are in it, so they turn with it and
    // keep their local places. It has to happen before the undo step is recorded, so that the step
    // covers the finished group.
    if (GestoFolderController* folder = GetFolderController(folderID).get()) folder->node().setWorldEuler(head.euler);
    Addwork_CopyGroupAll(folderID);
    const int wanted = head.figures + head.props + head.horses + head.dragons + head.dinos + head.vehicles;
    // With 3 figures and 2 props saved and one prop failing, this reports 4 of 5. Damaged entries
    // raise the warning even when all 5 were placed.
    if (store.damagedEntries() != damagedBefore || made < wanted) {
        log::warning(kLog, "group slot " + std::to_string(slot) + ": " + std::to_string(made) + " of " +
                               std::to_string(wanted) + " members placed");
        ShowToast(kTextGroupIncomplete, 3.0f);
    }
    return true;
}

// Limits the number of folders and figures; props, animals and vehicles are not counted. With a
// limit of 20 and 18 figures in the scene, a group of 2 fits and one of 3 is refused.
bool gestoMainManager::CanPlaceGroup(int figures) {
    if (isLimitFolderCount(static_cast<int>(myLoadedFolderList.size())) ||
        static_cast<int>(myLoadedModelList.size()) + figures > limitCountHuman) {
        ShowToast(kTextObjectLimit, 2.0f);
        return false;
    }
    return true;
}

int gestoMainManager::PlaceGroupFigure(const gestoModelSaveData& record, int folderID) {
    // Made the way an undone deletion brings a figure back, so that it records no step of its own.
    const int id = UniqueSeed + 1;
    DeleteModel_Undo(id, record);
    gestoModelController* figure = GetModelController(id).get();
    if (!figure) return -1;
    UniqueSeed = id;
    // Joining the folder comes before placeLocal in every placing method: the saved values are
    // relative to the folder, and set earlier they would be taken relative to another parent.
    AddChild_Folder_Model(folderID, id, false);
    placeLocal(figure->node(), record.myPosition, record.myRotation, record.myScale);
    figure->RefreshHighlightMesh();
    return id;
}

int gestoMainManager::PlaceGroupProp(int category, int propID, int material, const Vec3& position, const Vec3& euler,
                                     const Vec3& scale, int folderID) {
    const int id = curUniqueSeed_Prop;
    gestoPropController* prop = rigOf<gestoPropController>(LoadNewProp(category, propID, true, id));
    if (!prop) return -1;
    // Advanced once the prop exists, so after a failure the same id is offered to the next one.
    ++curUniqueSeed_Prop;
    prop->ChangeMaterial(material, false);
    AddChild_Folder_Props(folderID, id, false);
    placeLocal(prop->node(), position, euler, scale);
    return id;
}

int gestoMainManager::PlaceGroupVehicle(const VehiclePoseData& pose, int folderID) {
    const int id = curUniqueSeed_Vehicle;
    GestoVehicleController* vehicle = rigOf<GestoVehicleController>(LoadNewVehicle(pose.vehicleType, true, id));
    if (!vehicle) return -1;
    ++curUniqueSeed_Vehicle;
    // The caller's pose is const and may carry the id of the saved vehicle; the copy gets the new
    // id, so two vehicles placed from one slot stay distinct.
    VehiclePoseData v = pose;
    v.uniqueID = id;
    vehicle->SetCopyPose(v, true);
    AddChild_Folder_Vehicle(folderID, id, false);
    placeLocal(vehicle->node(), pose.Position, pose.rootRotation, pose.scale);
    return id;
}

int gestoMainManager::_loadGroupData_Model(int slot, int index, int folderID) {
    return PlaceGroupFigure(storage::readGroupFigure(prefs(), slot, index).record, folderID);
}

int gestoMainManager::_loadGroupData_Prop(int slot, int index, int folderID) {
    const std::optional<storage::SlotProp> p = storage::readGroupProp(prefs(), slot, index);
    // A record that cannot be read gives -1 without trying to load a prop, and the loader counts
    // it as missing.
    return p ? PlaceGroupProp(p->category, p->propID, p->material, p->position, p->euler, p->scale, folderID) : -1;
}

int gestoMainManager::_loadGroupData_Horse(int slot, int index, int folderID) {
    HorsePoseData h = storage::readGroupHorse(prefs(), slot, index);
    const int id = curUniqueSeed_Horse;
    // The armor choice is needed at creation, so the record is read before the horse is made.
    gestoHorseController* horse = rigOf<gestoHorseController>(LoadNewHorse(1, h.isEquipArmor, true, id));
    if (!horse) return -1;
    ++curUniqueSeed_Horse;
    h.uniqueID = id;
    horse->SetCopyPose(h, true, false);
    AddChild_Folder_Horse(folderID, id, false);
    placeLocal(horse->node(), h.Position, h.Rotation, h.Scale);
    return id;
}

int gestoMainManager::_loadGroupData_Dragon(int slot, int index, int folderID) {
    DragonPoseData d = storage::readGroupDragon(prefs(), slot, index);
    const int id = curUniqueSeed_Dragon;
    GestoDragonController* dragon = rigOf<GestoDragonController>(LoadNewDragon(1, true, id));
    if (!dragon) return -1;
    ++curUniqueSeed_Dragon;
    d.uniqueID = id;
    // SetCopyPose gets the record with its new id; the placement follows after the dragon has
    // joined the folder, so the folder-relative values are the last ones applied.
    dragon->SetCopyPose(d, true);
    AddChild_Folder_Dragon(folderID, id, false);
    placeLocal(dragon->node(), d.Position, d.Rotation, d.Scale);
    return id;
}

int gestoMainManager::_loadGroupData_Dino(int slot, int index, int folderID) {
    DinoPoseData d = storage::readGroupDino(prefs(), slot, index);
    const int id = curUniqueSeed_Dino;
    // The saved type selects the dino; if that type cannot be loaded, the seed stays as it was and
    // -1 is returned.
    GestoDinoController* dino = rigOf<GestoDinoController>(LoadNewDino(d.modelType, true, id));
    if (!dino) return -1;
    ++curUniqueSeed_Dino;
    d.uniqueID = id;
    dino->SetCopyPose(d, true);
    AddChild_Folder_Dino(folderID, id, false);
    placeLocal(dino->node(), d.Position, d.Rotation, d.Scale);
    return id;
}

int gestoMainManager::_loadGroupData_Vehicle(int slot, int index, int folderID) {
    return PlaceGroupVehicle(storage::readGroupVehicle(prefs(), slot, index), folderID);
}

void gestoMainManager::OnClickCreateFolder() {
    // The add-object menu is closed before the backdrop goes on, so that whatever closing does to
    // the backdrop cannot undo the next line.
    if (gestoAddObjectManager* menu = popupAddObject.get()) menu->OnClickClose();
    if (popupsBG) popupsBG->setActive(true);
    if (GestoGroupCreatePopup* popup = popupGroupManager.get()) popup->InitPopup();
}

void gestoMainManager::OnClickGroup_SaveGroup() {
    // Without a selected folder there is nothing to save, and returning before the backdrop is
    // switched on keeps it from covering the scene without a popup.
    if (!curSelectedFolder) return;
    if (popupsBG) popupsBG->setActive(true);
    if (GestoGroupCreatePopup* popup = popupGroupManager.get()) popup->InitPopup_SaveMode();
}

void gestoMainManager::OnClickOpenPresetGroup() {
    if (popupsBG) popupsBG->setActive(true);
    if (GestoGroupCreatePopup* popup = popupGroupManager.get()) popup->ShortcutPresetGroup();
}

void gestoMainManager::ConfirmSaveGroup(int slot) {
    // Nothing is saved yet: the slot is remembered for the answer to the confirmation popup, so it
    // is set before the popup opens.
    curSelectedGroupSlot = slot;
    if (gestoPopupController* popup = popupManager.get()) popup->InitPopup(kPopupSaveGroup, GetXmlString(4), GetXmlString(21), 0);
}
