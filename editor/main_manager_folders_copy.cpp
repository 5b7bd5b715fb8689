// Folders rebuilt from records: the undo of a folder deletion or a release, the redo of a folder
// copy, a deleted child brought back, and the copy of a folder with its children.
#include "editor/gesto_main_manager.h"

#include <algorithm>

using namespace plat;

namespace {

constexpr int kTextObjectLimit = 164;

template <class Rig>
Rig* rigOf(const Ref<Node>& made) {
    return made ? made->component<Rig>() : nullptr;
}

// Each re-creation makes the object at the top level with the record's world place and turn and
// its local scale, which is relative to the folder it goes back into (added without fitting).
// Figures come back the way an undone deletion brings them, which records no load step.
bool recreate(gestoMainManager& m, const gestoModelSaveData& r, int id) {
    m.DeleteModel_Undo(id, r);
    gestoModelController* figure = m.GetModelController(id).get();
    if (!figure) return false;
    figure->RefreshHighlightMesh();
    return true;
}

bool recreate(gestoMainManager& m, const GestoPropData& r, int id) {
    gestoPropController* prop = rigOf<gestoPropController>(m.LoadNewProp(r.propCategory, r.propID, true, id));
    if (!prop) return false;
    prop->ChangeMaterial(r.propColor, false);
    prop->node().setWorldPosition(r.position);
    prop->node().setWorldEuler(r.rotate);
    prop->node().setLocalScale(r.scale);
    return true;
}

bool recreate(gestoMainManager& m, const HorsePoseData& r, int id) {
    gestoHorseController* horse = rigOf<gestoHorseController>(m.LoadNewHorse(std::max(r.horseID, 1), r.isEquipArmor, true, id));
    if (!horse) return false;
    horse->SetCopyPose(r, true, false);
    return true;
}

bool recreate(gestoMainManager& m, const DragonPoseData& r, int id) {
    GestoDragonController* dragon = rigOf<GestoDragonController>(m.LoadNewDragon(1, true, id));
    if (!dragon) return false;
    dragon->SetCopyPose(r, true);
    return true;
}

bool recreate(gestoMainManager& m, const DinoPoseData& r, int id) {
    GestoDinoController* dino = rigOf<GestoDinoController>(m.LoadNewDino(r.modelType, true, id));
    if (!dino) return false;
    dino->SetCopyPose(r, true);
    return true;
}

bool recreate(gestoMainManager& m, const VehiclePoseData& r, int id) {
    GestoVehicleController* vehicle = rigOf<GestoVehicleController>(m.LoadNewVehicle(r.vehicleType, true, id));
    if (!vehicle) return false;
    vehicle->SetCopyPose(r, true);
    return true;
}

int idOf(const gestoModelSaveData& r) { return r._uniqueID; }
template <class Pose>
int idOf(const Pose& r) {
    return r.uniqueID;
}

// Puts the snapshot's children of one kind (back) into the folder: re-created under their own
// ids unless they still exist (children only), then added.
template <class Record>
void restoreKind(gestoMainManager& m, const std::vector<Record>& records, ModelCategory category, int folderID,
                 bool childrenOnly) {
    for (const Record& r : records) {
        const int id = idOf(r);
        if (!childrenOnly && !recreate(m, r, id)) continue;
        // Objects that stayed at the top level carry their world size: fitting keeps it.
        m.AddChild_Folder(static_cast<int>(category), folderID, id, false, childrenOnly);
    }
}

// The next id of a kind, as a new object of it would take.
int nextId(gestoMainManager& m, ModelCategory category) {
    switch (category) {
        case ModelCategory::eHuman: return ++m.UniqueSeed;
        case ModelCategory::eProps: return m.curUniqueSeed_Prop++;
        case ModelCategory::eHorse: return m.curUniqueSeed_Horse++;
        case ModelCategory::eDragon: return m.curUniqueSeed_Dragon++;
        case ModelCategory::eVehicle: return m.curUniqueSeed_Vehicle++;
        case ModelCategory::eDino: return m.curUniqueSeed_Dino++;
        default: return -1;
    }
}

// A rig or prop made again from its current pose under a new id.
template <class Pose, class Object>
bool copyOf(gestoMainManager& m, const Object* source, int id) {
    if (!source) return false;
    Pose r;
    source->FillCurPose(r);
    return recreate(m, r, id);
}

// A copy of one child, in place and under a new id; false when it cannot be made.
bool copyChild(gestoMainManager& m, const GestoGroupItem& item, int id) {
    const int source = item.uniqueID;
    switch (item.category) {
        case ModelCategory::eHuman:
            if (const gestoModelController* f = m.GetModelController(source).get()) {
                gestoModelSaveData r;
                f->FillModelData(r);
                r.EquipBody = f->EquipedDressID;
                return recreate(m, r, id);
            }
            return false;
        case ModelCategory::eProps: return copyOf<GestoPropData>(m, m.GetPropController(source).get(), id);
        case ModelCategory::eHorse: return copyOf<HorsePoseData>(m, m.GetHorseController(source).get(), id);
        case ModelCategory::eDragon: return copyOf<DragonPoseData>(m, m.GetDragonController(source).get(), id);
        case ModelCategory::eVehicle: return copyOf<VehiclePoseData>(m, m.GetVehicleController(source).get(), id);
        case ModelCategory::eDino: return copyOf<DinoPoseData>(m, m.GetDinoController(source).get(), id);
        default: return false;
    }
}

// Every copy must fit: the loaded objects of a kind plus the folder's children of that kind may
// reach the kind's limit but not pass it, and one more folder must be allowed.
bool copyFits(const gestoMainManager& m, const GestoFolderController& f) {
    auto fits = [](std::size_t loaded, int copies, int limit) { return static_cast<int>(loaded) + copies <= limit; };
    return !gestoMainManager::isLimitFolderCount(static_cast<int>(m.myLoadedFolderList.size())) &&
           fits(m.myLoadedModelList.size(), f.GetModelCount(), gestoMainManager::limitCountHuman) &&
           fits(m.myLoadedPropList.size(), f.GetPropCount(), gestoMainManager::limitCountProps) &&
           fits(m.myLoadedHorseList.size(), f.GetHorseCount(), gestoMainManager::limitCountHorse) &&
           fits(m.myLoadedDragonList.size(), f.GetDragonCount(), gestoMainManager::limitCountDragon) &&
           fits(m.myLoadedVehicleList.size(), f.GetVehicleCount(), gestoMainManager::limitCountVehicle) &&
           fits(m.myLoadedDinoList.size(), f.GetDinoCount(), gestoMainManager::limitCountDino);
}

}  // namespace

void gestoMainManager::deleteGroupFull_Undo(const gestoWorkHistoryData& work, bool childrenOnly) {
    const int folderID = work.uniqueID;
    if (!childrenOnly) {
        OnCreateFolder(folderID, work.changedVectorPos, work.changedVectorRot, work.changedVectorScale, false);
    }
    const GestoFolderData* snapshot = work.GroupData.get();
    if (!snapshot || !GetFolderController(folderID)) return;
    restoreKind(*this, snapshot->myChildrenDetailInfo_Human, ModelCategory::eHuman, folderID, childrenOnly);
    restoreKind(*this, snapshot->myChildrenDetailInfo_Props, ModelCategory::eProps, folderID, childrenOnly);
    restoreKind(*this, snapshot->myChildrenDetailInfo_Horse, ModelCategory::eHorse, folderID, childrenOnly);
    restoreKind(*this, snapshot->myChildrenDetailInfo_Dragon, ModelCategory::eDragon, folderID, childrenOnly);
    restoreKind(*this, snapshot->myChildrenDetailInfo_Vehicle, ModelCategory::eVehicle, folderID, childrenOnly);
    restoreKind(*this, snapshot->myChildrenDetailInfo_Dino, ModelCategory::eDino, folderID, childrenOnly);
}

void gestoMainManager::OnClickGroupCopyPaste() {
    const GestoFolderController* source = curSelectedFolder.get();
    if (!source) return;
    if (!copyFits(*this, *source)) {
        ShowToast(kTextObjectLimit, 2.0f);
        return;
    }
    const int folderID = OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false);
    GestoFolderController* copy = GetFolderController(folderID).get();
    if (!copy) return;
    copy->node().setWorldPosition(source->node().worldPosition());
    copy->node().setWorldRotation(source->node().worldRotation());
    copy->node().setLocalScale(source->node().localScale());
    const std::vector<GestoGroupItem> children = source->myChildrenList;
    for (const GestoGroupItem& item : children) {
        const int id = nextId(*this, item.category);
        if (copyChild(*this, item, id)) AddChild_Folder(static_cast<int>(item.category), folderID, id, false, false);
    }
    Addwork_CopyGroupAll(folderID);
}

namespace {

template <class Record>
void bringBackChild(gestoMainManager& m, const std::shared_ptr<const Record>& record, ModelCategory category,
                    const gestoWorkHistoryData& w) {
    if (record && recreate(m, *record, w.uniqueID)) {
        m.AddChild_Folder(static_cast<int>(category), w.prevIntValue, w.uniqueID, false, false);
    }
}

}  // namespace

void gestoMainManager::RestoreDeletedFolderChild(const gestoWorkHistoryData& w) {
    switch (w.workType) {
        case HistoryType::deleteGroupChild_Human: bringBackChild(*this, w.prevModelData, ModelCategory::eHuman, w); break;
        case HistoryType::deleteGroupChild_Horse: bringBackChild(*this, w.prevHorseData, ModelCategory::eHorse, w); break;
        case HistoryType::deleteGroupChild_Dragon: bringBackChild(*this, w.prevDragonData, ModelCategory::eDragon, w); break;
        case HistoryType::deleteGroupChild_Vehicle: bringBackChild(*this, w.prevVehicleData, ModelCategory::eVehicle, w); break;
        case HistoryType::deleteGroupChild_Props: bringBackChild(*this, w.prevPropData, ModelCategory::eProps, w); break;
        case HistoryType::deleteGroupChild_Dino: bringBackChild(*this, w.prevDinoData, ModelCategory::eDino, w); break;
        default: break;
    }
}
