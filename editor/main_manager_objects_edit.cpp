// Deleting after a confirmation, mirroring a pose or a hand, setting an object on the ground, and
// what a removal must tell the joint panel. Each edit the user makes records one step.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

// Numbers of texts, not the texts themselves. The popup ones are looked up through GetXmlString,
// while the toast is given its number directly.
constexpr int kTextNoFigureSelected = 2;
constexpr int kTitleConfirm = 4;
constexpr int kTextDeleteFigure = 13;
constexpr int kTextDeleteObject = 174;

// Takes a snapshot of the rig's current pose for a history step. It is handed out as const, so
// whoever shares it cannot alter the step through that pointer. Data comes first because it must
// be named, while Rig is deduced.
template <class Data, class Rig>
std::shared_ptr<const Data> poseOf(const Rig& rig) {
    auto pose = std::make_shared<Data>();
    rig.FillCurPose(*pose);
    return pose;
}

// True for the object itself and for anything below it in the hierarchy; a null node is never
// within.
bool within(const Node& object, const Node* n) { return n && (n == &object || object.isAncestorOf(*n)); }

// Two overloads let the same code test references to nodes and to components. A null component
// gives a null node, which within then rejects.
const Node* nodeOf(const Node* n) { return n; }
const Node* nodeOf(const Component* c) { return c ? &c->node() : nullptr; }

// Any highlight collider to stand on; without one a rig reports no ground.
bool hasGroundCollider(const std::vector<Ref<GestoHighlightController>>& parts) {
    // Empty entries are skipped and the first collider found is enough. An empty list gives false.
    for (const Ref<GestoHighlightController>& part : parts) {
        const GestoHighlightController* p = part.get();
        if (p && p->node().component<HitShape>()) return true;
    }
    return false;
}

// A positive height moves down and a negative one up: from a world y of 1.5, a height of 0.4 gives
// 1.1 and -0.2 gives 1.7.
Vec3 lowered(const Node& n, float height) { return n.worldPosition() - Vec3(0.0f, height, 0.0f); }

}  // namespace

void gestoMainManager::OnClickDeleteModel() {
    // Only asks the question. The code given to the popup is the one DeleteSelectedObject later
    // switches on, so both switches must pair the same code with the same kind.
    auto ask = [this](int code, int text) {
        if (gestoPopupController* popup = popupManager.get()) {
            popup->InitPopup(code, GetXmlString(kTitleConfirm), GetXmlString(text), 0);
        }
    };
    // The cases use the matching selection directly, so SelectedHistoryCategory must name a kind
    // only while an object of that kind is selected.
    switch (SelectedHistoryCategory()) {
    case ModelCategory::eHuman:
        curSelectedModel->SelectAll(true);
        ask(kPopupDeleteFigure, kTextDeleteFigure);
        break;
    case ModelCategory::eProps:
        curSelectedProp->SetSelect(true);
        ask(kPopupDeleteProp, kTextDeleteObject);
        break;
    case ModelCategory::eHorse:
        curSelectedHorse->SetSelect(true);
        ask(kPopupDeleteHorse, kTextDeleteObject);
        break;
    case ModelCategory::eDragon:
        curSelectedDragon->SetSelect(true);
        ask(kPopupDeleteDragon, kTextDeleteObject);
        break;
    case ModelCategory::eVehicle:
        curSelectedVehicle->SetSelect(true);
        ask(kPopupDeleteVehicle, kTextDeleteObject);
        break;
    case ModelCategory::eDino:
        curSelectedDino->SetSelect(true);
        ask(kPopupDeleteDino, kTextDeleteObject);
        break;
    case ModelCategory::eNone:
        // The object list's category follows the selection; with nothing selected it is the
        // figures', whose refusal names the missing figure.
        ShowToast(kTextNoFigureSelected, 2.0f);
        break;
    default:
        break;
    }
}

// Both menus lead to the same question, and what gets deleted depends on the selection, not on the
// menu used.
void gestoMainManager::OnClickModelMenu_DeleteModel() { OnClickDeleteModel(); }
void gestoMainManager::OnClickPropMenu_Delete() { OnClickDeleteModel(); }

namespace {

// Recorded while the object still names its folder, then out of the folder and the scene.
template <class Rig, class Record>
void deleteSelected(gestoMainManager& m, Ref<Rig> selected, ModelCategory category, Record record) {
    // The reference was passed by value, so this function keeps its own handle even if the
    // manager's selection is cleared along the way.
    Rig* rig = selected.get();
    if (!rig) return;
    // The recorder reads the live object, including its pose, so it has to run before anything is
    // taken apart.
    record(*rig);
    if (rig->ParentFolderIndex != -1) m.LeaveFolder(category, rig->ParentFolderIndex, rig->uniqueID);
    m.HideJointPanel();
    m.RemoveSceneObject(selected);
}

}  // namespace

void gestoMainManager::DeleteSelectedObject(int popupCode) {
    switch (popupCode) {
    case kPopupDeleteFigure:
        // A selected hand prop is deselected and forgotten before the figure is removed, so the
        // selection does not go on naming it afterwards.
        if (gestoPropController* held = curSelectedHandProp.get()) held->SetSelect(false);
        curSelectedHandProp = {};
        // Figures and props are handed to their recorders whole. The rigs below are first turned
        // into a pose snapshot by poseOf.
        deleteSelected(*this, curSelectedModel, ModelCategory::eHuman,
                       [this](const gestoModelController& f) { AddWork_DeleteModel(f.uniqueID, f); });
        break;
    case kPopupDeleteProp:
        deleteSelected(*this, curSelectedProp, ModelCategory::eProps,
                       [this](const gestoPropController& p) { AddWork_DeleteGlobalProp(p.uniqueID, p); });
        break;
    case kPopupDeleteHorse:
        deleteSelected(*this, curSelectedHorse, ModelCategory::eHorse, [this](const gestoHorseController& h) {
            AddWork_DeleteHorse(h.uniqueID, poseOf<HorsePoseData>(h));
        });
        break;
    case kPopupDeleteDragon:
        deleteSelected(*this, curSelectedDragon, ModelCategory::eDragon, [this](const GestoDragonController& d) {
            AddWork_DeleteDragon(d.uniqueID, poseOf<DragonPoseData>(d));
        });
        break;
    case kPopupDeleteVehicle:
        deleteSelected(*this, curSelectedVehicle, ModelCategory::eVehicle, [this](const GestoVehicleController& v) {
            AddWork_DeleteVehicle(v.uniqueID, poseOf<VehiclePoseData>(v));
        });
        break;
    case kPopupDeleteDino:
        deleteSelected(*this, curSelectedDino, ModelCategory::eDino, [this](const GestoDinoController& d) {
            AddWork_DeleteDino(d.uniqueID, poseOf<DinoPoseData>(d));
        });
        break;
    // Codes that belong to other popups delete nothing.
    default:
        break;
    }
}

// Passing false mirrors the pose without adding a history step. The step itself stores just the id
// and no pose.
void gestoMainManager::SetMirrorModel(int _uniqueID, bool _bAddWorkHistory) {
    gestoModelController* figure = GetModelController(_uniqueID).get();
    if (!figure) return;
    figure->SetMirrorPose();
    if (_bAddWorkHistory) AddWork_ModelMirror(_uniqueID);
}

void gestoMainManager::OnClickModelMenu_Symm() {
    if (const gestoModelController* figure = curSelectedModel.get()) SetMirrorModel(figure->uniqueID, true);
}

void gestoMainManager::SetHandPoseMirror(int pivotHand) {
    gestoModelController* figure = curSelectedModel.get();
    // With equal hands there is nothing to copy, so no empty step is recorded.
    if (!figure || figure->curLeftHandPose == figure->curRightHandPose) return;
    // The pivot hand is the source and the other one changes. With left 3, right 7 and a pivot of
    // 1, the left hand becomes 7 and the step reads hand 0, from 3 to 7.
    if (pivotHand != 0) {
        // Must be read before the preset is set, which changes this field. The new value is read
        // back from the figure afterwards, so the step holds what the figure really has.
        const int before = figure->curLeftHandPose;
        figure->SetHandPresetLeft(figure->curRightHandPose);
        AddWork_ChangeHand(figure->uniqueID, 0, before, figure->curLeftHandPose);
    } else {
        const int before = figure->curRightHandPose;
        figure->SetHandPresetRight(figure->curLeftHandPose);
        AddWork_ChangeHand(figure->uniqueID, 1, before, figure->curRightHandPose);
    }
}

// Gives the four rig kinds through their common base, so OnClickFindGround can treat them alike.
// Figures and props yield null because they are handled separately there.
GestoRigController* gestoMainManager::selectedRig(ModelCategory category) const {
    switch (category) {
    case ModelCategory::eHorse: return curSelectedHorse.get();
    case ModelCategory::eDragon: return curSelectedDragon.get();
    case ModelCategory::eDino: return curSelectedDino.get();
    case ModelCategory::eVehicle: return curSelectedVehicle.get();
    default: return nullptr;
    }
}

void gestoMainManager::OnClickFindGround() {
    // Lowered in world space, so that an object in a transformed folder meets the ground too;
    // recorded as the kind's move step in local values.
    const ModelCategory category = SelectedHistoryCategory();
    if (category == ModelCategory::eHuman) {
        gestoModelController& figure = *curSelectedModel.get();
        const float h = figure.GetLowestParts();
        // Zero means there is no distance to move, so neither the object nor the history changes.
        if (h == 0.0f) return;
        Node& n = figure.node();
        // Kept in local values before the world move. In an unrotated, unscaled folder at height
        // 2, an object at local y 1 stands at world y 3; lowered by 3 it reaches world 0, and the
        // step records 1 to -2.
        const Vec3 before = n.localPosition();
        n.setWorldPosition(lowered(n, h));
        const Vec3 euler = n.localEuler();
        // Only the position changes, so the same rotation and scale are given for both sides of
        // the step.
        AddWork_MoveModel(figure.uniqueID, before, n.localPosition(), euler, euler, n.localScale(), n.localScale());
    } else if (category == ModelCategory::eProps) {
        Node& n = curSelectedProp->node();
        const float g = curSelectedProp->FindGround();
        if (g == 0.0f) return;
        const Vec3 before = n.localPosition();
        n.setWorldPosition(lowered(n, g));
        AddWork_MoveGlobalProp(curSelectedProp->uniqueID, before, n.localPosition());
    } else {
        GestoRigController* rig = selectedRig(category);
        // Also ends the call when nothing is selected, as selectedRig then returns null.
        if (!rig || !hasGroundCollider(rig->HighlightArrys)) return;
        Node& n = rig->node();
        const Vec3 before = n.localPosition();
        const Vec3 euler = n.localEuler();
        n.setWorldPosition(lowered(n, rig->GetLowestParts()));
        const int id = rig->uniqueID;
        // The category is one of these four here, so exactly one step is recorded.
        if (category == ModelCategory::eHorse) AddWork_MoveHorse(id, before, n.localPosition(), euler, euler);
        if (category == ModelCategory::eDragon) AddWork_MoveDragon(id, before, n.localPosition(), euler, euler);
        if (category == ModelCategory::eDino) AddWork_MoveDino(id, before, n.localPosition(), euler, euler);
        if (category == ModelCategory::eVehicle) Addwork_MoveVehicle(id, before, n.localPosition(), euler, euler);
    }
    // Reached only after an object was moved; the refusals above return before it.
    if (GestoJointSliderController* panel = mainJointController.get()) panel->SetOldPosition();
}

void gestoMainManager::OnClickModelMenu_ResetPose() { ResetAllWork(); }
void gestoMainManager::OnClickPropMenu_Reset() { ResetAllWork(); }

void gestoMainManager::HideJointPanel() {
    if (GestoJointSliderController* panel = mainJointController.get()) panel->SetHideAll();
}

// Clears the panel's references to an object and to everything inside it. It walks the hierarchy,
// so it must be called while the object's nodes are still in place.
void gestoMainManager::ForgetInJointPanel(const Node& object) {
    GestoJointSliderController* panel = mainJointController.get();
    if (!panel) return;
    bool named = false;
    // Generic because the panel's references have different types. It works on the reference
    // itself, so resetting it empties the panel's own field.
    auto forget = [&](auto& ref) {
        if (!within(object, nodeOf(ref.get()))) return;
        ref = {};
        named = true;
    };
    GestoJointSliderController& p = *panel;
    // Each reference the panel holds into the scene needs its own line here, or it would go on
    // naming a removed object. Joints and gizmo targets are listed too, since they can lie inside
    // the object.
    forget(p.targetModel);
    forget(p.targetHorse);
    forget(p.targetDragon);
    forget(p.targetVehicle);
    forget(p.targetDino);
    forget(p.targetProp);
    forget(p.curSelectedHorse);
    forget(p.curSelectedDragon);
    forget(p.curSelectedVehicle);
    forget(p.curSelectedDino);
    forget(p.targetJoint);
    forget(p.targetSubJoint);
    forget(p.targetMirrorJoint);
    forget(p.targetMirrorSubJoint);
    forget(p.targetJointLeft);
    forget(p.targetJointRight);
    forget(p.gizmoTarget);
    forget(p.gizmoSubTarget);
    // The panel is hidden only if it named something that is going away. Removing an unrelated
    // object leaves it as it is.
    if (named) p.SetHideAll();
}
