// The folder recorders and the undo and redo of the folder kinds. Folder placements travel as
// world position and Euler angles with the local scale; the folder root stands at the origin
// unrotated at unit scale, so they apply as local values under it.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

// Stores the pose in the changedVector fields, because those are what the create lambda in
// SetWorkBuffer_Folder and deleteGroupFull_Undo read to build the folder again.
gestoWorkHistoryData folderPlacement(HistoryType type, const GestoFolderController& folder) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, folder.UniqueID);
    w.changedVectorPos = folder.node().worldPosition();
    w.changedVectorRot = folder.node().worldEuler();
    w.changedVectorScale = folder.node().localScale();
    return w;
}

// The snapshot is filled from the live folder at the moment of the call, so a delete or release
// has to be recorded while the children are still inside. The record then shares ownership of it,
// and deleteGroupFull_Undo rebuilds from it.
gestoWorkHistoryData folderWithChildren(HistoryType type, const GestoFolderController& folder) {
    gestoWorkHistoryData w = folderPlacement(type, folder);
    auto snapshot = std::make_shared<GestoFolderData>();
    snapshot->SaveFullInfo(folder);
    w.GroupData = std::move(snapshot);
    return w;
}

// Needed for redo alone, since RestoreDeletedFolderChild picks the category itself on undo. A new
// deleteGroupChild kind must be added to both switches and to the case list in
// SetWorkBuffer_Folder.
ModelCategory categoryOfDeletedChild(HistoryType type) {
    switch (type) {
        case HistoryType::deleteGroupChild_Human: return ModelCategory::eHuman;
        case HistoryType::deleteGroupChild_Horse: return ModelCategory::eHorse;
        case HistoryType::deleteGroupChild_Dragon: return ModelCategory::eDragon;
        case HistoryType::deleteGroupChild_Vehicle: return ModelCategory::eVehicle;
        case HistoryType::deleteGroupChild_Props: return ModelCategory::eProps;
        case HistoryType::deleteGroupChild_Dino: return ModelCategory::eDino;
        default: return ModelCategory::eNone;
    }
}

// Returns a reference to one of its arguments, so pass values that outlive the use, such as fields
// of the record.
template <class T>
const T& pick(bool isUndo, const T& prev, const T& changed) {
    return isUndo ? prev : changed;
}

}  // namespace

void gestoMainManager::Addwork_ReleaseGroup(const GestoFolderController& folder) {
    AddWork(folderWithChildren(HistoryType::releaseGroup, folder));
}

void gestoMainManager::Addwork_DeleteGroupFull(const GestoFolderController& folder) {
    AddWork(folderWithChildren(HistoryType::deleteGroupFull, folder));
}

// Has to run after the copies were added to the new folder, because redo re-creates just the
// children in this snapshot, under the same ids. An unknown id records nothing.
void gestoMainManager::Addwork_CopyGroupAll(int folderID) {
    if (const GestoFolderController* folder = GetFolderController(folderID).get())
        AddWork(folderWithChildren(HistoryType::copyGroupFull, *folder));
}

// Carries no child snapshot, so undo brings back the folder alone.
void gestoMainManager::AddWork_DeleteGroupOnly(const GestoFolderController& folder) {
    AddWork(folderPlacement(HistoryType::deleteGroup, folder));
}

void gestoMainManager::AddWork_AdjustGroupCenter(int folderID, const Vec3& prevPivot) {
    const GestoFolderController* folder = GetFolderController(folderID).get();
    if (!folder) return;
    const Vec3 now = folder->node().worldPosition();
    // A pivot that did not move leaves no step in the history.
    if (sameVector(prevPivot, now)) return;
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::moveGroupCentral, folderID);
    // Only the offset back to the old pivot is kept. Moving the pivot from x = 2 to x = 5 stores
    // -3; undo hands -3 to AdjustCentral and redo hands it +3.
    w.prevVectorPos = prevPivot - now;
    AddWork(std::move(w));
}

// Call it once the move is finished: the new pose is read from the selected folder here, while the
// caller supplies the starting pose in the same local terms.
void gestoMainManager::endMoveFolder(const Vec3& prevPos, const Vec3& prevEuler, const Vec3& prevScale) {
    const GestoFolderController* folder = curSelectedFolder.get();
    if (!folder) return;
    const Node& n = folder->node();
    AddWork_MoveFolder(folder->UniqueID, prevPos, n.localPosition(), prevEuler, n.localEuler(), prevScale, n.localScale());
}

void gestoMainManager::endAdjustCenter(const Vec3& prevPivot) {
    if (const GestoFolderController* folder = curSelectedFolder.get()) AddWork_AdjustGroupCenter(folder->UniqueID, prevPivot);
}

// Returns true when the kind belongs to folders, even if the folder or child is no longer found,
// and false for other kinds.
bool gestoMainManager::SetWorkBuffer_Folder(const gestoWorkHistoryData& w, bool isUndo) {
    const int id = w.uniqueID;
    const int category = w.changedIntValue;
    const int child = w.changedIntValue2;
    // Reuses the recorded id, so that other history steps naming this folder still find it.
    auto create = [&] { OnCreateFolder(id, w.changedVectorPos, w.changedVectorRot, w.changedVectorScale, false); };
    // Objects that return from the top level keep their size in the world.
    constexpr bool kFit = true;
    switch (w.workType) {
        case HistoryType::createGroup:
            if (isUndo) {
                DeleteGroup_GroupOnly(id, false);
            } else {
                create();
            }
            break;
        case HistoryType::createGroupAndAddChild:
            if (isUndo) {
                // The child leaves first, while the folder still exists to release it; redo runs
                // the reverse order, as the folder must exist before it can take the child.
                RemoveChild_Folder(category, id, child, false);
                DeleteGroup_GroupOnly(id, false);
            } else {
                create();
                AddChild_Folder(category, id, child, false, kFit);
            }
            break;
        case HistoryType::addChild_Group:
        case HistoryType::releaseChild_Group:
            // Undoing an add and redoing a release both take the child out. Undoing a release
            // compares true with false and so puts it back.
            if (isUndo == (w.workType == HistoryType::addChild_Group)) {
                RemoveChild_Folder(category, id, child, false);
            } else {
                AddChild_Folder(category, id, child, false, kFit);
            }
            break;
        case HistoryType::releaseGroup:
            if (isUndo) {
                // The released children still exist, so they are only added again and nothing is
                // re-created.
                deleteGroupFull_Undo(w, true);
            } else {
                ReleaseGroup(GetFolderController(id), false);
            }
            break;
        case HistoryType::deleteGroup:
            if (isUndo) {
                create();
            } else {
                DeleteGroup_GroupOnly(id, false);
            }
            break;
        case HistoryType::deleteGroupFull:
        case HistoryType::copyGroupFull:
            // Undoing a delete and redoing a copy both rebuild folder and children from the
            // snapshot; the other two cases delete them all.
            if (isUndo == (w.workType == HistoryType::deleteGroupFull)) {
                deleteGroupFull_Undo(w, false);
            } else {
                DeleteGroup(GetFolderController(id), false);
            }
            break;
        case HistoryType::deleteGroupChild_Human:
        case HistoryType::deleteGroupChild_Horse:
        case HistoryType::deleteGroupChild_Dragon:
        case HistoryType::deleteGroupChild_Vehicle:
        case HistoryType::deleteGroupChild_Props:
        case HistoryType::deleteGroupChild_Dino:
            if (isUndo) {
                RestoreDeletedFolderChild(w);
            } else {
                // In these records uniqueID is the child and prevIntValue the folder, unlike the
                // add and release kinds, where uniqueID is the folder.
                DeleteChild_Folder(static_cast<int>(categoryOfDeletedChild(w.workType)), w.prevIntValue, id, false);
            }
            break;
        case HistoryType::moveGroup:
            if (GestoFolderController* folder = GetFolderController(id).get()) {
                Node& n = folder->node();
                // These are absolute values, so the result does not depend on where the folder
                // stands now, whereas moveGroupCentral below applies a relative offset.
                n.setWorldPosition(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
                n.setWorldRotation(pick(isUndo, w.prevRotationMain, w.changedRotationMain));
                n.setLocalScale(pick(isUndo, w.prevVectorScale, w.changedVectorScale));
            }
            break;
        case HistoryType::moveGroupCentral:
            if (GestoFolderController* folder = GetFolderController(id).get())
                folder->AdjustCentral(isUndo ? w.prevVectorPos : -w.prevVectorPos);
            break;
        default:
            return false;
    }
    return true;
}
