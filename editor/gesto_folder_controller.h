// gesto_folder_controller.h: a folder (the interface calls it a group), the parent of a set of
// scene objects of any kind that is moved, rotated, scaled, copied, saved and deleted as a whole.
//
// The folder's node is made from the template "Prefab_FolderController", named "Group {id}" and
// placed under the manager's `folderManager`; its children are re-parented under it and listed in
// `myChildrenList` by (category, type number, unique id). The manager owns every folder operation
// (main_manager_folders*.cpp); this class keeps the list, its counts and the pivot moves.
//
//   folder.AddChildren(ModelCategory::eProps, prop.propID, prop.uniqueID);
//   folder.GetPropCount();                          // as of the last RefreshCount
//   folder.AdjustCentral({1, 0, 0});                // pivot moves, children stay in place
#pragma once

#include "common/gesto_kinds.h"
#include "platform/math.h"
#include "platform/scene.h"

#include <vector>

class GestoFolderController : public plat::Component {
public:
    static constexpr const char* kTemplatePath = "Prefab_FolderController";

    std::vector<GestoGroupItem> myChildrenList;
    int UniqueID = 0;
    int cntModels = 0, cntProps = 0, cntVehicles = 0, cntDragons = 0, cntHorse = 0, cntDinos = 0;

    // Makes the folder template reachable by its path (once).
    static void RegisterTemplate();

    // Appends an entry and recounts.
    void AddChildren(ModelCategory category, int modelType, int uniqueID);
    // Removes the first entry with that category and id (none when nothing matches), then recounts.
    void DeleteChildren(ModelCategory category, int uniqueID);
    void RefreshCount();
    // The entry of a figure whose model was replaced takes the new type.
    void SetChildModelType(ModelCategory category, int uniqueID, int modelType);

    int GetTotalObject() const;
    int GetModelCount() const { return cntModels; }
    int GetPropCount() const { return cntProps; }
    int GetDragonCount() const { return cntDragons; }
    int GetDinoCount() const { return cntDinos; }
    int GetHorseCount() const { return cntHorse; }
    int GetVehicleCount() const { return cntVehicles; }
    // The count of one kind (0 for any other category).
    int CountOf(ModelCategory category) const;

    // The child's scene object through the manager's lookup of its kind; none when it is gone.
    plat::Ref<plat::Node> GetFolderChildObject(int uniqueID, ModelCategory category) const;
    // Shows or hides every child's highlight; every child's own drag stays locked either way.
    void SelectAll(bool show);
    // The folder moves by `move` (world) and every child by -move: only the pivot moves.
    void AdjustCentral(const plat::Vec3& move);
    // Only the children move by -move, for a folder that has already been moved.
    void AdjustCentral_ChildrenOnly(const plat::Vec3& move);
    // Detaches the folder's drag gestures; before its node is destroyed.
    void RemoveMe();
};
