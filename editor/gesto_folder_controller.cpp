/*
 * Keeps a folder's children as entries of category and id, and carries out folder-wide work by
 * resolving each entry through the main manager. Entries hold no node references, so every
 * operation looks its children up afresh and passes over those that are gone. The per-category
 * counts are a cache rebuilt by RefreshCount; code that edits the public list directly has to call
 * it before reading them.
 */
#include "editor/gesto_folder_controller.h"

#include "editor/gesto_main_manager.h"
#include "editor/tactra_pan_rotate_scale_script.h"
#include "platform/content.h"

#include <algorithm>

using namespace plat;

namespace {

// The drag script of a scene object, when it carries one.
TactraPanRotateScaleScript* dragOf(const Ref<Node>& node) {
    return node ? node->component<TactraPanRotateScaleScript>() : nullptr;
}

// Reduces the differently typed controller references to one node type, so the lookup switch can
// return any of them. An empty reference gives an empty node.
template <class T>
Ref<Node> nodeOf(const Ref<T>& object) {
    T* o = object.get();
    return o ? o->nodeRef() : Ref<Node>();
}

}  // namespace

void GestoFolderController::RegisterTemplate() {
    // The static's initialiser runs once, so repeated calls do not register the builder again.
    static const bool registered = [] {
        content::registerBuilder<Template>(kTemplatePath, [] {
            TemplateBuilder builder(kTemplatePath);
            builder.root()->attach<GestoFolderController>();
            builder.root()->attach<TactraPanRotateScaleScript>();
            return builder.freeze();
        });
        return true;
    }();
    (void)registered;
}

void GestoFolderController::AddChildren(ModelCategory category, int modelType, int uniqueID) {
    // Duplicates are not checked: an object added twice is listed and counted twice, and one
    // DeleteChildren call takes away one of the two.
    myChildrenList.push_back({category, modelType, uniqueID});
    RefreshCount();
}

void GestoFolderController::DeleteChildren(ModelCategory category, int uniqueID) {
    // The category has to match as well, because an id is looked up per category and does not
    // identify an object alone.
    const auto it = std::find_if(myChildrenList.begin(), myChildrenList.end(), [&](const GestoGroupItem& item) {
        return item.category == category && item.uniqueID == uniqueID;
    });
    if (it != myChildrenList.end()) myChildrenList.erase(it);
    RefreshCount();
}

// Recounts from zero instead of adjusting, so the counts cannot drift from the list. Entries of
// other categories are not counted: two humans, a prop and one such entry give a GetTotalObject of
// 3 for a list of 4.
void GestoFolderController::RefreshCount() {
    cntModels = cntProps = cntVehicles = cntDragons = cntHorse = cntDinos = 0;
    for (const GestoGroupItem& item : myChildrenList) {
        switch (item.category) {
            case ModelCategory::eHuman: ++cntModels; break;
            case ModelCategory::eProps: ++cntProps; break;
            case ModelCategory::eHorse: ++cntHorse; break;
            case ModelCategory::eDragon: ++cntDragons; break;
            case ModelCategory::eVehicle: ++cntVehicles; break;
            case ModelCategory::eDino: ++cntDinos; break;
            default: break;
        }
    }
}

// Needs no recount, since the counts depend on the category and that stays the same.
void GestoFolderController::SetChildModelType(ModelCategory category, int uniqueID, int modelType) {
    for (GestoGroupItem& item : myChildrenList) {
        if (item.category == category && item.uniqueID == uniqueID) item.modelType = modelType;
    }
}

int GestoFolderController::GetTotalObject() const {
    return cntModels + cntProps + cntVehicles + cntDragons + cntHorse + cntDinos;
}

int GestoFolderController::CountOf(ModelCategory category) const {
    switch (category) {
        case ModelCategory::eHuman: return cntModels;
        case ModelCategory::eProps: return cntProps;
        case ModelCategory::eHorse: return cntHorse;
        case ModelCategory::eDragon: return cntDragons;
        case ModelCategory::eVehicle: return cntVehicles;
        case ModelCategory::eDino: return cntDinos;
        default: return 0;
    }
}

// Also gives an empty reference when there is no manager or the category has no lookup.
Ref<Node> GestoFolderController::GetFolderChildObject(int uniqueID, ModelCategory category) const {
    const gestoMainManager* m = gestoMainManager::instance.get();
    if (!m) return {};
    switch (category) {
        case ModelCategory::eHuman: return nodeOf(m->GetModelController(uniqueID));
        case ModelCategory::eProps: return nodeOf(m->GetPropController(uniqueID));
        case ModelCategory::eHorse: return nodeOf(m->GetHorseController(uniqueID));
        case ModelCategory::eDragon: return nodeOf(m->GetDragonController(uniqueID));
        case ModelCategory::eVehicle: return nodeOf(m->GetVehicleController(uniqueID));
        case ModelCategory::eDino: return nodeOf(m->GetDinoController(uniqueID));
        default: return {};
    }
}

void GestoFolderController::SelectAll(bool show) {
    for (const GestoGroupItem& item : myChildrenList) {
        const Ref<Node> child = GetFolderChildObject(item.uniqueID, item.category);
        Node* n = child.get();
        if (!n) continue;
        // Props and humans have their own selection calls; the remaining kinds are reached through
        // their shared rig controller type.
        if (item.category == ModelCategory::eProps) {
            if (gestoPropController* p = n->component<gestoPropController>()) p->SetSelect(show);
        } else if (item.category == ModelCategory::eHuman) {
            if (gestoModelController* f = n->component<gestoModelController>()) f->SelectAll(show);
        } else if (GestoRigController* rig = n->component<GestoRigController>()) {
            rig->SelectAll(show);
        }
        // A child never follows a drag of its own: the folder moves as a whole.
        if (TactraPanRotateScaleScript* drag = dragOf(child)) drag->isLockMover = true;
    }
}

void GestoFolderController::AdjustCentral(const Vec3& move) {
    // Moving the folder carries its children along, so they are then shifted back. With the folder
    // at x = 0, a child at x = 5 and a move of 1, the child goes to 6 and returns to 5 while the
    // folder stays at 1.
    node().translate(move, Space::World);
    AdjustCentral_ChildrenOnly(move);
}

void GestoFolderController::AdjustCentral_ChildrenOnly(const Vec3& move) {
    for (const GestoGroupItem& item : myChildrenList) {
        // The shift is in world space, like the folder's own move, so the folder's rotation or
        // scale does not distort it.
        if (Node* child = GetFolderChildObject(item.uniqueID, item.category).get()) child->translate(-move, Space::World);
    }
}

void GestoFolderController::RemoveMe() {
    if (TactraPanRotateScaleScript* drag = node().component<TactraPanRotateScaleScript>()) drag->DestroyThis();
}
