// Applying the records that bring objects into or out of the scene, put whole poses back and
// change the look of an object. Undo reads a record's previous values, redo its changed ones;
// the object is always the one the record's id names, whatever is selected now.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

// Returns a reference to one of its two arguments, so shared pointers in a record are chosen
// between without being copied. The result lasts only as long as the record it came from. With 2
// as previous and 5 as changed, undo gets 2 and redo gets 5.
template <class T>
const T& pick(bool isUndo, const T& prev, const T& changed) {
    return isUndo ? prev : changed;
}

// How a kind takes an object out: plainly (the undo of a load), or first out of the folder its
// record names (deletions and copies).
enum class Removal { Plain, FromFolder };

// What an object is and where it belongs, as far as adding or removing it needs. A category of
// eNone marks a record that is none of the loads, deletions or copies.
struct ObjectRecord {
    ModelCategory category;
    int folder;  // the folder the record names, -1 for none
};

// Deletions and copies both keep their object's data on the previous side, so the folder is read
// from there in either direction. A record without that data counts as having no folder. Loads
// name no folder at all.
ObjectRecord recordOf(const gestoWorkHistoryData& w) {
    switch (w.workType) {
    case HistoryType::deleteModel:
    case HistoryType::copyModel:
        return {ModelCategory::eHuman, w.prevModelData ? w.prevModelData->groupParentID : -1};
    case HistoryType::deleteGlobalProp:
    case HistoryType::copyProp:
        return {ModelCategory::eProps, w.prevPropData ? w.prevPropData->GroupParentIndex : -1};
    case HistoryType::deleteHorse:
    case HistoryType::copyHorse:
        return {ModelCategory::eHorse, w.prevHorseData ? w.prevHorseData->groupParentID : -1};
    case HistoryType::deleteDragon:
    case HistoryType::copyDragon:
        return {ModelCategory::eDragon, w.prevDragonData ? w.prevDragonData->groupParentID : -1};
    case HistoryType::deleteDino:
    case HistoryType::copyDino:
        return {ModelCategory::eDino, w.prevDinoData ? w.prevDinoData->groupParentID : -1};
    case HistoryType::deleteVehicle:
    case HistoryType::copyVehicle:
        return {ModelCategory::eVehicle, w.prevVehicleData ? w.prevVehicleData->ParentGroupIndex : -1};
    case HistoryType::loadNewModel:
        return {ModelCategory::eHuman, -1};
    case HistoryType::loadNewGlobalProp:
        return {ModelCategory::eProps, -1};
    case HistoryType::loadNewHorse:
        return {ModelCategory::eHorse, -1};
    case HistoryType::loadNewDragon:
        return {ModelCategory::eDragon, -1};
    case HistoryType::loadNewDino:
        return {ModelCategory::eDino, -1};
    case HistoryType::loadNewVehicle:
        return {ModelCategory::eVehicle, -1};
    // With eNone, exists answers false, so takeOut and putBack leave the scene alone for such a
    // record.
    default:
        return {ModelCategory::eNone, -1};
    }
}

// The object of that kind and id through its removal helper.
void removeObject(gestoMainManager& m, ModelCategory category, int id) {
    // Each kind has its own lookup and its own controller type, so the category has to pick the
    // pair. takeOut has already checked that the id resolves.
    switch (category) {
    case ModelCategory::eHuman: m.RemoveSceneObject(m.GetModelController(id)); break;
    case ModelCategory::eProps: m.RemoveSceneObject(m.GetPropController(id)); break;
    case ModelCategory::eHorse: m.RemoveSceneObject(m.GetHorseController(id)); break;
    case ModelCategory::eDragon: m.RemoveSceneObject(m.GetDragonController(id)); break;
    case ModelCategory::eDino: m.RemoveSceneObject(m.GetDinoController(id)); break;
    case ModelCategory::eVehicle: m.RemoveSceneObject(m.GetVehicleController(id)); break;
    default: break;
    }
}

// Lets callers ask about an object by category without handling six controller types. A kind
// without a lookup counts as absent.
bool exists(const gestoMainManager& m, ModelCategory category, int id) {
    switch (category) {
    case ModelCategory::eHuman: return bool(m.GetModelController(id));
    case ModelCategory::eProps: return bool(m.GetPropController(id));
    case ModelCategory::eHorse: return bool(m.GetHorseController(id));
    case ModelCategory::eDragon: return bool(m.GetDragonController(id));
    case ModelCategory::eDino: return bool(m.GetDinoController(id));
    case ModelCategory::eVehicle: return bool(m.GetVehicleController(id));
    default: return false;
    }
}

void takeOut(gestoMainManager& m, const gestoWorkHistoryData& w, Removal how) {
    const ObjectRecord r = recordOf(w);
    // If the object is already gone, nothing else is touched: neither the folder nor the joint
    // panel.
    if (!exists(m, r.category, w.uniqueID)) return;
    // True only for a copied horse with a folder. A copyHorse record with folder 3 keeps the panel
    // open, while the same record with folder -1, or a deleteHorse record with folder 3, hides it.
    const bool horseInFolder = w.workType == HistoryType::copyHorse && r.folder != -1;
    // The folder is left first, while the id still resolves to a live object. With Removal::Plain
    // this step is skipped whatever the record says.
    if (how == Removal::FromFolder && r.folder != -1) m.LeaveFolder(r.category, r.folder, w.uniqueID);
    // A horse copied inside its folder leaves as a folder child does: the joint panel stays.
    if (!horseInFolder) m.HideJointPanel();
    // Removal comes last because the steps above still work with the object's id and folder.
    removeObject(m, r.category, w.uniqueID);
}

// Back into the folder its record names, once it exists again.
void putBack(gestoMainManager& m, const gestoWorkHistoryData& w) {
    const ObjectRecord r = recordOf(w);
    // An object that had no folder stays outside one. The second test covers a re-creation that
    // produced nothing, so a folder is never asked to take in a missing object.
    if (r.folder == -1 || !exists(m, r.category, w.uniqueID)) return;
    m.JoinFolder(r.category, r.folder, w.uniqueID);
}

// The object of a deletion or copy record re-created from that record.
void recreate(gestoMainManager& m, const gestoWorkHistoryData& w) {
    const int id = w.uniqueID;
    // Switching on the category lets a deletion and a copy of the same kind share one case. The
    // DeleteX_Undo calls therefore also serve the redo of a copy. The record's id is passed in,
    // since putBack looks the object up by it.
    switch (recordOf(w).category) {
    case ModelCategory::eHuman:
        // The data is dereferenced for the call, so a record without it re-creates nothing. The
        // cases below follow the same rule.
        if (w.prevModelData) m.DeleteModel_Undo(id, *w.prevModelData);
        break;
    case ModelCategory::eProps:
        if (w.prevPropData) m.DeleteProp_Undo(id, *w.prevPropData);
        break;
    case ModelCategory::eHorse:
        if (w.prevHorseData) m.DeleteHorse_Undo(id, *w.prevHorseData);
        break;
    case ModelCategory::eDragon:
        if (w.prevDragonData) m.DeleteDragon_Undo(id, *w.prevDragonData);
        break;
    case ModelCategory::eDino:
        if (w.prevDinoData) m.DeleteDino_Undo(id, *w.prevDinoData);
        break;
    case ModelCategory::eVehicle:
        if (w.prevVehicleData) m.DeleteVehicle_Undo(id, *w.prevVehicleData);
        break;
    default:
        break;
    }
    // Must follow the switch, because joining a folder needs the object to be in the scene again.
    putBack(m, w);
}

// The redo of a load. It calls the loader again with the values kept in the record and the
// original id, so that other records naming this id can find the object.
void reload(gestoMainManager& m, const gestoWorkHistoryData& w) {
    const int id = w.uniqueID;
    switch (w.workType) {
    case HistoryType::loadNewModel:
        m.LoadModel_Undo(id, w.prevIntValue, 1);
        // Only figures need this extra call, made once the model has been loaded. The panel may be
        // absent, in which case the load stands alone.
        if (GestoJointSliderController* panel = m.mainJointController.get()) panel->DestoryGizmo(0, id);
        break;
    case HistoryType::loadNewGlobalProp:
        // Props need two numbers from the record, and prevIntValue2 goes first. The three vectors
        // are fixed here and not read from the record.
        m.LoadNewProp_Undo(w.prevIntValue2, w.prevIntValue, id, Vec3(0.0f), Vec3(1.0f), Vec3(0.0f), true, 0, -1);
        break;
    case HistoryType::loadNewHorse:
        // A horse also needs the sub-joint flag from its record; the other rigs are loaded from
        // prevIntValue alone.
        m.LoadNewHorse(w.prevIntValue, w.bHasSubJoint, true, id);
        break;
    case HistoryType::loadNewDragon:
        m.LoadNewDragon(w.prevIntValue, true, id);
        break;
    case HistoryType::loadNewDino:
        m.LoadNewDino(w.prevIntValue, true, id);
        break;
    // Stands for loadNewVehicle, the one load kind left. That holds because applyPresence calls
    // this function only after isLoad has accepted the kind.
    default:
        m.LoadNewVehicle(w.prevIntValue, true, id);
        break;
    }
}

// Has to stay in step with the cases of reload and recordOf. A kind added here but not in reload
// would be loaded as a vehicle.
bool isLoad(HistoryType t) {
    return t == HistoryType::loadNewModel || t == HistoryType::loadNewGlobalProp || t == HistoryType::loadNewHorse ||
           t == HistoryType::loadNewDragon || t == HistoryType::loadNewDino || t == HistoryType::loadNewVehicle;
}

// Each kind listed here, and in isCopy below, also needs a case in recordOf. Without one its
// category would be eNone and the step would be accepted but change nothing.
bool isDeletion(HistoryType t) {
    return t == HistoryType::deleteModel || t == HistoryType::deleteGlobalProp || t == HistoryType::deleteHorse ||
           t == HistoryType::deleteDragon || t == HistoryType::deleteDino || t == HistoryType::deleteVehicle;
}

bool isCopy(HistoryType t) {
    return t == HistoryType::copyModel || t == HistoryType::copyProp || t == HistoryType::copyHorse ||
           t == HistoryType::copyDragon || t == HistoryType::copyDino || t == HistoryType::copyVehicle;
}

// Loads, deletions and copies; false for any other kind.
bool applyPresence(gestoMainManager& m, const gestoWorkHistoryData& w, bool isUndo) {
    const HistoryType t = w.workType;
    if (isLoad(t)) {
        if (isUndo) {
            // A load is undone without consulting a folder, as its record holds none.
            takeOut(m, w, Removal::Plain);
        } else {
            reload(m, w);
        }
        return true;
    }
    // The two groups run in opposite directions, which one comparison settles. Undoing a deletion
    // compares true with true and re-creates; redoing a copy compares false with false and
    // re-creates too. The two mixed cases take the object out.
    if (isDeletion(t) || isCopy(t)) {
        // A deletion comes back on undo, a copy on redo.
        if (isUndo == isDeletion(t)) {
            recreate(m, w);
        } else {
            takeOut(m, w, Removal::FromFolder);
        }
        // True means the kind was recognised, not that the scene changed. It is also returned when
        // the object was missing, so the later groups are not tried.
        return true;
    }
    return false;
}

// Whole poses; false for any other kind.
bool applyPose(gestoMainManager& m, const gestoWorkHistoryData& w, bool isUndo) {
    const int id = w.uniqueID;
    switch (w.workType) {
    case HistoryType::setPresetModel:
        // The pose is lent as a raw pointer that the record still owns. It is null when the record
        // has no pose on the chosen side.
        m.ChangeFullModelPose(id, pick(isUndo, w.prevModelData, w.changedModelData).get());
        return true;
    case HistoryType::resetTPose:
        // A reset has no changed pose to read, so redo passes null where undo passes the earlier
        // pose.
        m.ChangeFullModelPose(id, isUndo ? w.prevModelData.get() : nullptr);
        return true;
    case HistoryType::setPresetHorse:
        m.ChangeHorsePreset(id, pick(isUndo, w.prevHorseData, w.changedHorseData).get());
        return true;
    case HistoryType::setPresetDragon:
        m.ChangeDragonPreset(id, pick(isUndo, w.prevDragonData, w.changedDragonData).get());
        return true;
    case HistoryType::setPresetDino:
        m.ChangeDinoPreset(id, pick(isUndo, w.prevDinoData, w.changedDinoData).get());
        return true;
    // Leaves the record to applyLook, the next group that SetWorkBuffer_Objects tries.
    default:
        return false;
    }
}

// Looks of a figure that take only the record's value.
void applyFigureLook(gestoMainManager& m, const gestoWorkHistoryData& w, int value) {
    gestoModelController* figure = m.GetModelController(w.uniqueID).get();
    // The calls below go straight to the controller, so a figure that is no longer in the scene
    // has to be caught here.
    if (!figure) return;
    // Which hand or eye the record is about. It is the same for undo and redo, so it is read
    // directly and not chosen with pick.
    const int side = w.prevIntValue2;
    switch (w.workType) {
    case HistoryType::changeColor_Hair: figure->ChangeMaterialHair(value); break;
    case HistoryType::changeColor_Glasses: figure->ChangeMaterialGlasses(value); break;
    case HistoryType::changeColor_HairAcce: figure->ChangeMaterialHairAcce(value); break;
    case HistoryType::changeColor_Shoe: figure->SetChangeShoeMaterial(value); break;
    case HistoryType::changeColor_HandProp: figure->ChangeMaterialHandProp(side, value); break;
    case HistoryType::changeColor_Eye: figure->ChangeMaterialEye(side, value); break;
    case HistoryType::changePos_Eye: figure->SetEyeDirection(side, value); break;
    default: break;
    }
}

// Works for any controller whose ChangeMaterial takes a single number, and skips a missing one.
// Props do not come through here because theirs takes a second argument.
template <class Rig>
void recolour(Rig* rig, int value) {
    if (rig) rig->ChangeMaterial(value);
}

// Appearance; false for any other kind.
bool applyLook(gestoMainManager& m, const gestoWorkHistoryData& w, bool isUndo) {
    const int id = w.uniqueID;
    // Chosen once for all the kinds below; undo restores the previous number and redo the changed
    // one.
    const int value = pick(isUndo, w.prevIntValue, w.changedIntValue);
    switch (w.workType) {
    // The middle argument names the hand, 0 for the left and 1 for the right, the same numbering
    // SetHandPoseMirror uses when it records a step.
    case HistoryType::setLeftHand: m.SetHandPose_Undo(id, 0, value); return true;
    case HistoryType::setRightHand: m.SetHandPose_Undo(id, 1, value); return true;
    case HistoryType::changeModel:
        if (isUndo) {
            // Three whole numbers travel in the vector as floats and are cast back, so (3.0, 0.0,
            // 2.0) becomes 3, 0 and 2. Redo has no such numbers to restore and passes zeros.
            const Vec3& heads = w.prevVectorPos;
            m.ChangeModel_Undo(id, value, static_cast<int>(heads.x), static_cast<int>(heads.y), static_cast<int>(heads.z));
        } else {
            m.ChangeModel_Undo(id, value, 0, 0, 0);
        }
        return true;
    case HistoryType::setHeadProp: m.SetHairProp_Undo(id, value); return true;
    case HistoryType::setShoeProp: m.SetShoe_Undo(id, value); return true;
    case HistoryType::setGlassesProp: m.SetGlassesProp_Undo(id, value); return true;
    case HistoryType::setHairAcceProp: m.SetHairAcce_Undo(id, value); return true;
    case HistoryType::changeDress: m.ChangeDress(id, value); return true;
    case HistoryType::changeColor_Body: m.ChangeModelColor_Undo(id, value); return true;
    case HistoryType::changeColor_Costume: m.changeCostumeColor_Undo(id, value); return true;
    // These kinds are changed on the figure's controller itself, so they share one lookup in
    // applyFigureLook.
    case HistoryType::changeColor_Hair:
    case HistoryType::changeColor_Glasses:
    case HistoryType::changeColor_HairAcce:
    case HistoryType::changeColor_Shoe:
    case HistoryType::changeColor_HandProp:
    case HistoryType::changeColor_Eye:
    case HistoryType::changePos_Eye:
        applyFigureLook(m, w, value);
        return true;
    case HistoryType::changeColor_GlobalProp:
        if (gestoPropController* prop = m.GetPropController(id).get()) prop->ChangeMaterial(value, true);
        return true;
    case HistoryType::changeColor_Vehicle: recolour(m.GetVehicleController(id).get(), value); return true;
    case HistoryType::changeColor_Dragon: recolour(m.GetDragonController(id).get(), value); return true;
    case HistoryType::changeColor_Horse: recolour(m.GetHorseController(id).get(), value); return true;
    case HistoryType::changeColor_Dino: recolour(m.GetDinoController(id).get(), value); return true;
    default: return false;
    }
}

}  // namespace

// The groups have no kind in common, and the first one to recognise the record ends the search. A
// kind that none of them knows is ignored, since the last answer is not used.
void gestoMainManager::SetWorkBuffer_Objects(const gestoWorkHistoryData& w, bool isUndo) {
    if (applyPresence(*this, w, isUndo)) return;
    if (applyPose(*this, w, isUndo)) return;
    applyLook(*this, w, isUndo);
}
