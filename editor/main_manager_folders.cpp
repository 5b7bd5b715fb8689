// Folders: creating them, putting objects in and taking them out, deleting children and folders,
// releasing, the pivot moves and the selection of a folder.
#include "editor/gesto_main_manager.h"

#include "editor/tactra_pan_rotate_scale_script.h"
#include "platform/content.h"


using namespace plat;

namespace {

// Groups scene objects under folder nodes and keeps three things in step: the node's parent, the
// object's ParentFolderIndex and the folder's children list. The public calls pick the kind by
// category, and shared helpers do the work through FolderChild or a template. Adding and removing
// keep the object's place in the world; deleting takes it out of the scene. Operations on a whole
// folder handle its children unrecorded and write one history step for the lot. The selector list
// follows each change, with a child shown under its folder and not at the top level.
constexpr int kTextObjectLimit = 164;

// What the folder operations need of a scene object of any kind.
struct FolderChild {
    Node* node = nullptr;
    // Points into the object itself, so a write through it changes the object's folder; -1 means
    // top level.
    int* parentFolder = nullptr;
    int modelType = 0;
};

template <class T>
FolderChild childFrom(T* object, int modelType) {
    // A missing object gives a null node, which is what the callers test before using the other
    // fields.
    if (!object) return {};
    return {&object->node(), &object->ParentFolderIndex, modelType};
}

// Finds an object by kind and id. The model type is the number the selector list shows it by:
// modelID for a figure, propID for a prop, bikeID for a vehicle. An unknown kind gives the same
// empty result as an unknown id.
FolderChild folderChild(const gestoMainManager& m, ModelCategory category, int id) {
    switch (category) {
        case ModelCategory::eHuman: {
            gestoModelController* f = m.GetModelController(id).get();
            return childFrom(f, f ? f->modelID : 0);
        }
        case ModelCategory::eProps: {
            gestoPropController* p = m.GetPropController(id).get();
            return childFrom(p, p ? p->propID : 0);
        }
        case ModelCategory::eHorse: {
            gestoHorseController* h = m.GetHorseController(id).get();
            return childFrom(h, h ? h->horseID : 0);
        }
        case ModelCategory::eDragon: {
            GestoDragonController* d = m.GetDragonController(id).get();
            return childFrom(d, d ? d->dragonID : 0);
        }
        case ModelCategory::eVehicle: {
            GestoVehicleController* v = m.GetVehicleController(id).get();
            return childFrom(v, v ? v->bikeID : 0);
        }
        case ModelCategory::eDino: {
            GestoDinoController* d = m.GetDinoController(id).get();
            return childFrom(d, d ? d->dinoTypeID : 0);
        }
        default:
            return {};
    }
}

void detachDrag(Node& node) {
    if (TactraPanRotateScaleScript* drag = node.component<TactraPanRotateScaleScript>()) drag->DestroyThis();
}

void show(const Ref<Node>& node, bool on) {
    if (Node* n = node.get()) n->setActive(on);
}

}  // namespace

Ref<GestoFolderController> gestoMainManager::GetFolderController(int _uniqueID) const {
    for (const Ref<GestoFolderController>& folder : myLoadedFolderList) {
        if (folder && folder->UniqueID == _uniqueID) return folder;
    }
    return {};
}

// Makes a folder under folderManager and returns its id, or -1 when the template gives no folder.
// An id of -1 asks for a new number from the seed; another id is used as it is and leaves the seed
// alone.
int gestoMainManager::OnCreateFolder(int _uniqueID, const Vec3& localPosition, const Vec3& localEuler,
                                     const Vec3& localScale, bool record) {
    // Undo, redo and loading pass the saved id; it never makes a second folder with one id.
    if (_uniqueID != -1 && GetFolderController(_uniqueID)) return _uniqueID;
    // The folder class registers its template first, because the next line loads it by path.
    GestoFolderController::RegisterTemplate();
    Ref<Node> made = instantiate(content::load<Template>(GestoFolderController::kTemplatePath));
    GestoFolderController* folder = made ? made->component<GestoFolderController>() : nullptr;
    if (!folder) {
        if (made) destroy(made);
        return -1;
    }
    // Taken only after the template proved to be a folder, so a failed creation uses up no number.
    const int id = _uniqueID == -1 ? curUniqueSeed_Folder++ : _uniqueID;
    made->setName("Group " + std::to_string(id));
    folder->UniqueID = id;
    // The parent is set first because the position, scale and angles that follow are relative to
    // it.
    made->setParent(folderManager, Keep::Local);
    made->setLocalPosition(localPosition);
    made->setLocalScale(localScale);
    made->setLocalEuler(localEuler);
    myLoadedFolderList.push_back(refOf(folder));
    ListAddIcon(ModelCategory::eFolders, -1, id);
    if (record) AddWork_CreateGroup(id, localPosition, localEuler, localScale);
    return id;
}

// The limit is tested here and not in OnCreateFolder, so folders restored by id are not held back
// by it.
void gestoMainManager::CreateFolder() {
    if (isLimitFolderCount(static_cast<int>(myLoadedFolderList.size()))) {
        ShowToast(kTextObjectLimit, 2.0f);
        return;
    }
    OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), true);
}

// Gives the scale a child needs inside a folder to keep its size. Folder (2, 1, 0) and child (4,
// 3, 5) give (2, 3, 5): an axis with folder scale 0 cannot be divided and keeps the child's own
// value.
Vec3 gestoMainManager::CalculateLocalScale(const Vec3& folderScale, const Vec3& childScale) {
    Vec3 out = childScale;
    for (int i = 0; i < 3; ++i) {
        if (folderScale[i] != 0.0f) out[i] = childScale[i] / folderScale[i];
    }
    return out;
}

// The way back from CalculateLocalScale: folder scale 2 and child scale 2 give 4 at the top level.
Vec3 gestoMainManager::CalculateWorldScale(const Vec3& folderScale, const Vec3& childScale) {
    return folderScale * childScale;
}

// Sends the object to the method of its kind. An unknown category returns at once, before the
// panel refresh and the history step. Pass record as false when the caller writes a larger step of
// its own.
void gestoMainManager::AddChild_Folder(int category, int folderID, int childID, bool record, bool fitScale) {
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: AddChild_Folder_Model(folderID, childID, fitScale); break;
        case ModelCategory::eProps: AddChild_Folder_Props(folderID, childID, fitScale); break;
        case ModelCategory::eHorse: AddChild_Folder_Horse(folderID, childID, fitScale); break;
        case ModelCategory::eDragon: AddChild_Folder_Dragon(folderID, childID, fitScale); break;
        case ModelCategory::eVehicle: AddChild_Folder_Vehicle(folderID, childID, fitScale); break;
        case ModelCategory::eDino: AddChild_Folder_Dino(folderID, childID, fitScale); break;
        default: return;
    }
    // The object's local values are now its folder's: not a move of the panel's.
    RefreshPanelBeforeState();
    if (record) AddWork_AddChild_Group(folderID, category, childID);
}

namespace {

// Only a top-level object goes in: an object is in one folder at most.
void addChild(gestoMainManager& m, ModelCategory category, int folderID, int childID, bool fitScale) {
    const FolderChild c = folderChild(m, category, childID);
    GestoFolderController* folder = m.GetFolderController(folderID).get();
    if (!c.node || !folder || *c.parentFolder != -1) return;
    // The world pose is read before the parent changes. setParent keeps the local numbers, which
    // would make the object jump, so the pose is written back right after it.
    const Vec3 position = c.node->worldPosition();
    const Quat rotation = c.node->worldRotation();
    const Vec3 scale = c.node->localScale();
    c.node->setParent(folder->nodeRef(), Keep::Local);
    c.node->setWorldPosition(position);
    c.node->setWorldRotation(rotation);
    *c.parentFolder = folderID;
    // With fitScale a size of 3 in a folder of scale 2 becomes a local 1.5 and looks the same.
    // Without it the local 3 stays, and the object appears at 6.
    c.node->setLocalScale(fitScale ? gestoMainManager::CalculateLocalScale(folder->node().localScale(), scale) : scale);
    folder->AddChildren(category, c.modelType, childID);
    // A child is shown under its folder, so its top-level entry goes and the folder's sub-list is
    // rebuilt.
    m.ListDeleteIcon(category, childID);
    if (GestoUISelectorController* list = m.myModels_UISelector.get()) list->RefreshMyChildSub(folderID);
}

void removeChild(gestoMainManager& m, ModelCategory category, int folderID, int childID) {
    const FolderChild c = folderChild(m, category, childID);
    GestoFolderController* folder = m.GetFolderController(folderID).get();
    // The object must be in exactly this folder; a top-level object or another folder's child is
    // left as it is.
    if (!c.node || !folder || *c.parentFolder != folderID) return;
    const Vec3 position = c.node->worldPosition();
    const Vec3 scale = c.node->localScale();
    const Quat rotation = c.node->worldRotation();
    c.node->setParent({}, Keep::Local);
    c.node->setWorldPosition(position);
    // Undoes the fit made on adding: a local 1.5 in a folder of scale 2 becomes 3 again.
    c.node->setLocalScale(gestoMainManager::CalculateWorldScale(folder->node().localScale(), scale));
    // The object has no parent at this point, so its world rotation can be set as the local one.
    c.node->setLocalRotation(rotation);
    *c.parentFolder = -1;
    folder->DeleteChildren(category, childID);
    // The model type was read at the start, so the object returns to the top-level list under the
    // same entry type.
    m.ListAddIcon(category, c.modelType, childID);
    if (GestoUISelectorController* list = m.myModels_UISelector.get()) list->removeSubIcon(folderID, childID);
}

}  // namespace

void gestoMainManager::AddChild_Folder_Model(int folderID, int childID, bool fitScale) {
    addChild(*this, ModelCategory::eHuman, folderID, childID, fitScale);
}
void gestoMainManager::AddChild_Folder_Props(int folderID, int childID, bool fitScale) {
    addChild(*this, ModelCategory::eProps, folderID, childID, fitScale);
}
void gestoMainManager::AddChild_Folder_Horse(int folderID, int childID, bool fitScale) {
    addChild(*this, ModelCategory::eHorse, folderID, childID, fitScale);
}
void gestoMainManager::AddChild_Folder_Dragon(int folderID, int childID, bool fitScale) {
    addChild(*this, ModelCategory::eDragon, folderID, childID, fitScale);
}
void gestoMainManager::AddChild_Folder_Vehicle(int folderID, int childID, bool fitScale) {
    addChild(*this, ModelCategory::eVehicle, folderID, childID, fitScale);
}
void gestoMainManager::AddChild_Folder_Dino(int folderID, int childID, bool fitScale) {
    addChild(*this, ModelCategory::eDino, folderID, childID, fitScale);
}

// Mirrors AddChild_Folder: the object leaves the folder but stays in the scene. An unknown
// category changes nothing and records nothing.
void gestoMainManager::RemoveChild_Folder(int category, int folderID, int childID, bool record) {
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: RemoveChild_Folder_Human(folderID, childID); break;
        case ModelCategory::eProps: RemoveChild_Folder_Props(folderID, childID); break;
        case ModelCategory::eHorse: RemoveChild_Folder_Horse(folderID, childID); break;
        case ModelCategory::eDragon: RemoveChild_Folder_Dragon(folderID, childID); break;
        case ModelCategory::eVehicle: RemoveChild_Folder_Vehicle(folderID, childID); break;
        case ModelCategory::eDino: RemoveChild_Folder_Dino(folderID, childID); break;
        default: return;
    }
    RefreshPanelBeforeState();
    if (record) AddWork_RemoveChild_Group(folderID, category, childID);
}

void gestoMainManager::RemoveChild_Folder_Human(int folderID, int childID) {
    removeChild(*this, ModelCategory::eHuman, folderID, childID);
}
void gestoMainManager::RemoveChild_Folder_Props(int folderID, int childID) {
    removeChild(*this, ModelCategory::eProps, folderID, childID);
}
void gestoMainManager::RemoveChild_Folder_Horse(int folderID, int childID) {
    removeChild(*this, ModelCategory::eHorse, folderID, childID);
}
void gestoMainManager::RemoveChild_Folder_Dragon(int folderID, int childID) {
    removeChild(*this, ModelCategory::eDragon, folderID, childID);
}
void gestoMainManager::RemoveChild_Folder_Vehicle(int folderID, int childID) {
    removeChild(*this, ModelCategory::eVehicle, folderID, childID);
}
void gestoMainManager::RemoveChild_Folder_Dino(int folderID, int childID) {
    removeChild(*this, ModelCategory::eDino, folderID, childID);
}

// Removes the object from the scene as well as from the folder. Here record is handed down instead
// of being used afterwards, because the step needs the object's pose and that must be captured
// while the object exists.
void gestoMainManager::DeleteChild_Folder(int category, int folderID, int childID, bool record) {
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: DeleteChild_Folder_Human(folderID, childID, record); break;
        case ModelCategory::eProps: DeleteChild_Folder_Props(folderID, childID, record); break;
        case ModelCategory::eHorse: DeleteChild_Folder_Horse(folderID, childID, record); break;
        case ModelCategory::eDragon: DeleteChild_Folder_Dragon(folderID, childID, record); break;
        case ModelCategory::eVehicle: DeleteChild_Folder_Vehicle(folderID, childID, record); break;
        case ModelCategory::eDino: DeleteChild_Folder_Dino(folderID, childID, record); break;
        default: break;
    }
}

namespace {

// The object's pose record, then its removal from its list, its folder and the scene.
template <class Data, class Rig, class Record>
void deleteChild(gestoMainManager& m, ModelCategory category, const Ref<Rig>& object, int folderID, bool record,
                 Record recorder) {
    Rig* rig = object.get();
    GestoFolderController* folder = m.GetFolderController(folderID).get();
    // Only a child of this very folder is deleted, so a stale pair of ids has no effect.
    if (!rig || !folder || rig->ParentFolderIndex != folderID) return;
    if (record) {
        auto pose = std::make_shared<Data>();
        // A figure's record has its own filler and gets the dress id added; the other kinds share
        // FillCurPose. The choice is made at compile time, so a kind needs only the filler used
        // for it.
        if constexpr (std::is_same_v<Rig, gestoModelController>) {
            rig->FillModelData(*pose);
            pose->EquipBody = rig->EquipedDressID;
        } else {
            rig->FillCurPose(*pose);
        }
        (m.*recorder)(rig->uniqueID, folderID, std::move(pose));
    }
    // Kept aside because the folder and the selector list need the id after the object has been
    // removed.
    const int id = rig->uniqueID;
    detachDrag(rig->node());
    m.RemoveSceneObject(object);
    folder->DeleteChildren(category, id);
    if (GestoUISelectorController* list = m.myModels_UISelector.get()) list->removeSubIcon(folderID, id);
}

}  // namespace

void gestoMainManager::DeleteChild_Folder_Human(int folderID, int childID, bool record) {
    deleteChild<gestoModelSaveData>(*this, ModelCategory::eHuman, GetModelController(childID), folderID, record,
                                    &gestoMainManager::AddWork_DeleteChildFolder_Human);
}
void gestoMainManager::DeleteChild_Folder_Props(int folderID, int childID, bool record) {
    deleteChild<GestoPropData>(*this, ModelCategory::eProps, GetPropController(childID), folderID, record,
                               &gestoMainManager::AddWork_DeleteChildFolder_Prop);
}
void gestoMainManager::DeleteChild_Folder_Horse(int folderID, int childID, bool record) {
    deleteChild<HorsePoseData>(*this, ModelCategory::eHorse, GetHorseController(childID), folderID, record,
                               &gestoMainManager::AddWork_DeleteChildFolder_Horse);
}
void gestoMainManager::DeleteChild_Folder_Dragon(int folderID, int childID, bool record) {
    deleteChild<DragonPoseData>(*this, ModelCategory::eDragon, GetDragonController(childID), folderID, record,
                                &gestoMainManager::AddWork_DeleteChildFolder_Dragon);
}
void gestoMainManager::DeleteChild_Folder_Vehicle(int folderID, int childID, bool record) {
    deleteChild<VehiclePoseData>(*this, ModelCategory::eVehicle, GetVehicleController(childID), folderID, record,
                                 &gestoMainManager::AddWork_DeleteChildFolder_Vehicle);
}
void gestoMainManager::DeleteChild_Folder_Dino(int folderID, int childID, bool record) {
    deleteChild<DinoPoseData>(*this, ModelCategory::eDino, GetDinoController(childID), folderID, record,
                              &gestoMainManager::AddWork_DeleteChildFolder_Dino);
}

namespace {

// Handles the first entry until the list is empty; an entry that the handling left in place (its
// object is gone) is dropped, so the loop always ends.
template <class Handle>
void drainChildren(GestoFolderController& folder, Handle handle) {
    while (!folder.myChildrenList.empty()) {
        const std::size_t before = folder.myChildrenList.size();
        // A copy, not a reference: the handler erases this entry from the list while the values
        // are still needed, also for the check after it.
        const GestoGroupItem first = folder.myChildrenList.front();
        handle(first);
        if (folder.myChildrenList.size() == before) folder.DeleteChildren(first.category, first.uniqueID);
    }
}

}  // namespace

// Deletes a folder with everything in it as one history step. With three children,
// Addwork_DeleteGroupFull records the whole, the three deletions pass false, and so does the
// removal of the folder. The folder comes in by value, so clearing curSelectedFolder on the way
// does not empty the handle used here.
void gestoMainManager::DeleteGroup(Ref<GestoFolderController> folder, bool record) {
    GestoFolderController* f = folder.get();
    if (!f) return;
    // Noted before the list is drained. Afterwards the list is empty in both cases, and a full
    // folder would be recorded a second time as an empty one.
    const bool empty = f->myChildrenList.empty();
    // Must come before the children are deleted, as the record is made from the folder and its
    // list.
    if (!empty && record) Addwork_DeleteGroupFull(*f);
    const int id = f->UniqueID;
    drainChildren(*f, [&](const GestoGroupItem& item) {
        DeleteChild_Folder(static_cast<int>(item.category), id, item.uniqueID, false);
    });
    DeleteGroup_GroupOnly(id, empty && record);
}

// Deletes the folder node and keeps its contents. DeleteGroup calls it last, when the list is
// already empty, so there is nothing left to move out.
void gestoMainManager::DeleteGroup_GroupOnly(int folderID, bool record) {
    const Ref<GestoFolderController> folder = GetFolderController(folderID);
    GestoFolderController* f = folder.get();
    if (!f) return;
    ListDeleteIcon(ModelCategory::eFolders, folderID);
    // Recorded while the folder still exists and before its list is drained.
    if (record) AddWork_DeleteGroupOnly(*f);
    // Children still listed go back to the top level rather than down with the folder.
    drainChildren(*f, [&](const GestoGroupItem& item) {
        RemoveChild_Folder(static_cast<int>(item.category), folderID, item.uniqueID, false);
    });
    HideJointPanel();
    // The ground mark lets go of the node before it is destroyed, but only if it follows this
    // folder.
    if (GestoCursorController* cursor = cursorController.get(); cursor && cursor->isFollowing(f->node())) cursor->SetCursor({});
    f->RemoveMe();
    destroy(f->nodeRef());
    curSelectedFolder = {};
    show(buttonSaveGroup, false);
    std::erase(myLoadedFolderList, folder);
}

// Moves all children to the top level and leaves the folder in the scene, empty. The step is
// recorded first, since the draining below removes the entries that tell which objects were
// inside.
void gestoMainManager::ReleaseGroup(Ref<GestoFolderController> folder, bool record) {
    GestoFolderController* f = folder.get();
    if (!f) return;
    if (record) Addwork_ReleaseGroup(*f);
    const int id = f->UniqueID;
    drainChildren(*f, [&](const GestoGroupItem& item) {
        RemoveChild_Folder(static_cast<int>(item.category), id, item.uniqueID, false);
    });
}

// The choice arrives later through AddChildConfirm with only a folder id, so the object it is
// meant for is remembered here.
void gestoMainManager::OpenPopupFolderSelect(int category, int childID) {
    reservedSelectGroup_Category = static_cast<ModelCategory>(category);
    reservedSelectGroup_UniqueID = childID;
    show(popupsBG, true);
    show(popupsBG2, true);
    if (GestoGroupSelectPopup* popup = popupFolderSelect.get()) popup->OpenPopup();
}

// A folder id of -1 means no folder was chosen: the two backgrounds are hidden and the object
// stays where it is. Any other id uses the category and object id kept by OpenPopupFolderSelect,
// so that call has to come first.
void gestoMainManager::AddChildConfirm(int folderID) {
    if (folderID == -1) {
        show(popupsBG, false);
        show(popupsBG2, false);
        return;
    }
    AddChild_Folder(static_cast<int>(reservedSelectGroup_Category), folderID, reservedSelectGroup_UniqueID, true, true);
}

namespace {

// The Group button for one object: out of its folder, into the only folder, a choice between
// folders, or into a new folder at the origin; one step in every case.
void groupButton(gestoMainManager& m, ModelCategory category, int childID) {
    const FolderChild c = folderChild(m, category, childID);
    if (!c.node) return;
    const int kind = static_cast<int>(category);
    if (*c.parentFolder != -1) {
        const int folderID = *c.parentFolder;
        // Called without recording, because the step is written by hand on the next line;
        // recording in both places would make two steps of one click.
        m.RemoveChild_Folder(kind, folderID, childID, false);
        m.AddWork_RemoveChild_Group(folderID, kind, childID);
    } else if (m.myLoadedFolderList.size() == 1) {
        const int folderID = m.myLoadedFolderList.front()->UniqueID;
        m.AddChild_Folder(kind, folderID, childID, false, true);
        m.AddWork_AddChild_Group(folderID, kind, childID);
    } else if (m.myLoadedFolderList.size() >= 2) {
        // Nothing is recorded yet: the step is written by AddChildConfirm once a folder is picked.
        m.OpenPopupFolderSelect(kind, childID);
    } else {
        // Making the folder and adding the object both run unrecorded, and one combined step
        // covers them, so a single undo takes back both. A failed creation gives -1, finds no
        // folder and ends here.
        const int folderID = m.OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false);
        const GestoFolderController* folder = m.GetFolderController(folderID).get();
        if (!folder) return;
        m.AddChild_Folder(kind, folderID, childID, false, true);
        const Node& n = folder->node();
        m.AddWork_CreateGroupAndAddChild(folderID, n.worldPosition(), n.worldEuler(), n.localScale(), kind, childID);
    }
}

}  // namespace

void gestoMainManager::OnClickGroup_Model() {
    if (curSelectedModel) groupButton(*this, ModelCategory::eHuman, curSelectedModel->uniqueID);
}

void gestoMainManager::OnClickGroup_Props() {
    if (curSelectedProp) groupButton(*this, ModelCategory::eProps, curSelectedProp->uniqueID);
}

// Three kinds share this button; the first one selected in the order dragon, horse, dino is
// grouped.
void gestoMainManager::OnClickGroup_Animals() {
    if (curSelectedDragon) {
        groupButton(*this, ModelCategory::eDragon, curSelectedDragon->uniqueID);
    } else if (curSelectedHorse) {
        groupButton(*this, ModelCategory::eHorse, curSelectedHorse->uniqueID);
    } else if (curSelectedDino) {
        groupButton(*this, ModelCategory::eDino, curSelectedDino->uniqueID);
    }
}

void gestoMainManager::OnClickGroup_Vehicle() {
    if (curSelectedVehicle) groupButton(*this, ModelCategory::eVehicle, curSelectedVehicle->uniqueID);
}

// Puts the folder back at the world origin, unturned and at scale 1. The children are parented to
// its node, so they move with it.
void gestoMainManager::OnClickGroupReset() {
    GestoFolderController* folder = curSelectedFolder.get();
    if (!folder) return;
    folder->node().setWorldPosition(Vec3(0.0f));
    folder->node().setLocalScale(Vec3(1.0f));
    folder->node().setWorldEuler(Vec3(0.0f));
}

// An empty folder is deleted at once, with a history step. One with children first opens a popup,
// since deleting it takes the children too.
void gestoMainManager::OnClickGroupDelete() {
    GestoFolderController* folder = curSelectedFolder.get();
    if (!folder) return;
    if (folder->myChildrenList.empty()) {
        DeleteGroup_GroupOnly(folder->UniqueID, true);
        return;
    }
    if (gestoPopupController* popup = popupManager.get()) popup->InitPopup(kPopupDeleteFolder, GetXmlString(4), GetXmlString(405), 0);
}

// Releasing only makes sense with children inside, so an empty folder opens no popup.
void gestoMainManager::OnClickGroupRealse() {
    GestoFolderController* folder = curSelectedFolder.get();
    if (!folder || folder->myChildrenList.empty()) return;
    if (gestoPopupController* popup = popupManager.get()) popup->InitPopup(kPopupReleaseFolder, GetXmlString(4), GetXmlString(406), 0);
}

void gestoMainManager::AdjustFolderCenter(int folderID, const Vec3& worldMove) {
    if (GestoFolderController* folder = GetFolderController(folderID).get()) folder->AdjustCentral(worldMove);
}

void gestoMainManager::AdjustFolderCenter_ChildrenOnly(int folderID, const Vec3& worldMove) {
    if (GestoFolderController* folder = GetFolderController(folderID).get()) folder->AdjustCentral_ChildrenOnly(worldMove);
}

// Everything is deselected first, so an unknown id leaves nothing selected. The last parameter is
// unnamed and has no effect.
void gestoMainManager::SetSelectFolder(int uniqueID, bool bCameraAutoFocused, bool) {
    DeselectAllObjects();
    const Ref<GestoFolderController> folder = GetFolderController(uniqueID);
    GestoFolderController* f = folder.get();
    if (!f) return;
    f->SelectAll(true);
    curSelectedFolder = folder;
    show(buttonSaveGroup, true);
    if (GestoCursorController* cursor = cursorController.get()) cursor->SetCursor(f->nodeRef());
    if (GestoJointSliderController* panel = mainJointController.get()) panel->SetDataForFolder(*f);
    // Only the selected folder may be dragged; DeselectFolder sets the lock again.
    if (TactraPanRotateScaleScript* drag = f->node().component<TactraPanRotateScaleScript>()) drag->isLockMover = false;
    if (bCameraAutoFocused) FocusCameraOn(f->node());
}

void gestoMainManager::DeselectFolder() {
    // Fetched before the reference is cleared, as the folder still has to be unmarked and locked
    // below.
    GestoFolderController* f = curSelectedFolder.get();
    curSelectedFolder = {};
    show(buttonSaveGroup, false);
    if (!f) return;
    f->SelectAll(false);
    if (TactraPanRotateScaleScript* drag = f->node().component<TactraPanRotateScaleScript>()) drag->isLockMover = true;
}

// Called when a figure is replaced under the same id, so the folder's entry shows the new type.
// When no folder is found for the object, nothing is changed.
void gestoMainManager::RefreshFolderChildType(int category, int childID, int modelType) {
    if (GestoFolderController* folder = GetFolderController(GetFolderIndex(category, childID)).get())
        folder->SetChildModelType(static_cast<ModelCategory>(category), childID, modelType);
}

// Drops all folders without a history step. Unlike DeleteGroup_GroupOnly it does not move children
// to the top level first. The id seed is left alone, so later folders go on counting from where it
// stood.
void gestoMainManager::ClearFolders() {
    // The entries are taken off the list in a pass of their own, while the folders still exist to
    // give their ids.
    for (const Ref<GestoFolderController>& folder : myLoadedFolderList) {
        if (folder) ListDeleteIcon(ModelCategory::eFolders, folder->UniqueID);
    }
    for (const Ref<GestoFolderController>& folder : myLoadedFolderList) {
        if (GestoFolderController* f = folder.get()) {
            f->RemoveMe();
            destroy(f->nodeRef());
        }
    }
    myLoadedFolderList.clear();
    curSelectedFolder = {};
    show(buttonSaveGroup, false);
}
