// Folders in project slots: captured after the objects, rebuilt after the objects are restored.
#include "editor/gesto_main_manager.h"

#include "platform/log.h"

#include <algorithm>

using namespace plat;

void gestoMainManager::CaptureFolders(storage::ProjectSlot& slot) const {
    slot.folderSeed = curUniqueSeed_Folder;
    slot.folders.clear();
    for (const Ref<GestoFolderController>& folder : myLoadedFolderList) {
        const GestoFolderController* f = folder.get();
        if (!f) continue;
        storage::SlotFolder& out = slot.folders.emplace_back();
        out.uniqueID = f->UniqueID;
        out.position = f->node().worldPosition();
        out.scale = f->node().localScale();
        out.euler = f->node().worldEuler();
        out.children = f->myChildrenList;
    }
}

void gestoMainManager::RestoreFolders(const storage::ProjectSlot& slot) {
    curUniqueSeed_Folder = slot.folderSeed;
    for (const storage::SlotFolder& saved : slot.folders) {
        // A folder without a usable id, or with the id of one already made, is damage: its
        // children stay at the top level.
        if (saved.uniqueID < 0 || GetFolderController(saved.uniqueID)) {
            log::warning("storage", "a saved folder with id " + std::to_string(saved.uniqueID) + " is skipped");
            continue;
        }
        const int id = OnCreateFolder(saved.uniqueID, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false);
        GestoFolderController* folder = GetFolderController(id).get();
        if (!folder) continue;
        folder->node().setWorldPosition(saved.position);
        folder->node().setLocalScale(saved.scale);
        folder->node().setWorldEuler(saved.euler);
        // Unknown kinds, missing objects and objects already in a folder are not added.
        for (const GestoGroupItem& child : saved.children)
            AddChild_Folder(static_cast<int>(child.category), id, child.uniqueID, false, false);
    }
    for (const Ref<GestoFolderController>& folder : myLoadedFolderList)
        if (folder) curUniqueSeed_Folder = std::max(curUniqueSeed_Folder, folder->UniqueID + 1);
}
