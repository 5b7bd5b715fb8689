// Copying objects in place. Every kind lands exactly on its source with a new id, at the top
// level with the source's local scale; the menu commands refuse at the kind's limit, record one
// step, and put a copy of a folder child into that folder (only that join sets its folder).
#include "editor/gesto_main_manager.h"

#include <random>

using namespace plat;

namespace {

// Text numbers that menuCopy hands to ShowToast. Models, animals and vehicles share one limit
// message; props have their own.
constexpr int kTextObjectLimit = 116;
constexpr int kTextPropLimit = 164;
constexpr int kTextCopied = 188;

// Up to 2 m aside on the ground plane.
void moveAside(Node& copy) {
    // Static, so it is seeded once and later calls continue the same sequence instead of starting
    // a new one.
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_real_distribution<float> aside(-2.0f, 2.0f);
    // x and z are drawn separately, each from -2 up to 2, so a copy can land almost 2.83 away
    // along the diagonal. The height stays as it was.
    copy.setWorldPosition(copy.worldPosition() + Vec3(aside(rng), 0.0f, aside(rng)));
}

// Turns a loader's result into the rig on it. An empty result gives null, so the copy functions
// need a single test after loading.
template <class Rig>
Rig* rigOf(const Ref<Node>& made) {
    return made ? made->component<Rig>() : nullptr;
}

}  // namespace

// Builds the copy step by step: load the prefab, place it, set id and materials, register it, then
// carry over the source's pose state. A missing source or a failed load returns an empty Ref
// before any id is used up.
Ref<gestoModelController> gestoMainManager::CopyPasteModel(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                           bool _bAddWorkHistory, bool _bRandomPos) {
    const Ref<gestoModelController> sourceRef = GetModelController(_srcUniqueID);
    const gestoModelController* source = sourceRef.get();
    if (!source) return {};
    Ref<Node> made = LoadModelPrefab(source->modelID, source->EquipedDressID);
    if (!made) return {};
    // The seed is raised before use: at 7 the copy gets id 8 and the seed stays at 8. The other
    // kinds use the seed's value first and raise it afterwards. A forced id leaves the seed
    // untouched.
    const int id = _bForceUniqueID ? _forcedUniqueID : ++UniqueSeed;
    gestoModelController& copy = *made->component<gestoModelController>();
    // World position and rotation are copied because the source may sit inside a folder while the
    // copy starts at the top level; its local values would be relative to that folder.
    made->setWorldPosition(source->node().worldPosition());
    made->setLocalScale(source->node().localScale());
    made->setWorldRotation(source->node().worldRotation());
    copy.SetID(source->modelID, id, source->EquipedDressID);
    copy.SetMaterial(source->materialIndex);
    // Eye materials and directions are carried over only for a source that has eye control.
    if (source->isAvaliable_EyeControl) {
        for (int side = 0; side < 2; ++side) copy.ChangeMaterialEye(side, source->GetEyeMaterial(side));
        for (int side = 0; side < 2; ++side) copy.SetEyeDirection(side, source->GetEyeDirection(side));
    }
    copy.ChangeVisibleMode(curModelVisibleMode);
    copy.SetMaterialCostume(source->costumeMaterialIndex);
    myLoadedModelList.push_back(refOf(copy));
    ListAddIcon(ModelCategory::eHuman, copy.modelID, id);
    gestoModelSaveData state;
    source->FillModelData(state);
    copy.CopyModelInfo(state, true);
    // Written once more after the source's state has been applied, so that the copy ends up with
    // its own id whatever that state carried.
    copy.uniqueID = id;
    if (source->isCostumeModel) {
        copy.isCostumeModel = true;
        // Set before ReloadSkirt, so that the skirt is reloaded with the source's physics setting
        // already in place.
        copy.skirtPhysicsOn = source->skirtPhysicsOn;
        copy.ReloadSkirt();
    }
    // Comes after the last step that could place the copy and before the record, so the recorder
    // is handed the copy where it will stay.
    if (_bRandomPos) moveAside(copy.node());
    if (_bAddWorkHistory) AddWork_CopyModel(id, copy);
    return refOf(copy);
}

Ref<gestoPropController> gestoMainManager::CopyPasteProp(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                         bool _bAddWorkHistory, bool _bRandomPos) {
    const Ref<gestoPropController> sourceRef = GetPropController(_srcUniqueID);
    const gestoPropController* source = sourceRef.get();
    if (!source) return {};
    // Only read here: a prop seed of 5 gives id 5 and becomes 6 further down, once the prop
    // exists. A failed load therefore leaves the seed at 5.
    const int id = _bForceUniqueID ? _forcedUniqueID : curUniqueSeed_Prop;
    // Made as a re-created prop would be, so that the seed moves only for a copy that exists.
    const Ref<gestoPropController> copyRef =
        LoadNewProp_Undo(source->propCategory, source->propID, id, Vec3(0.0f), source->node().localScale(), Vec3(0.0f),
                         false, source->materialIndex, -1);
    gestoPropController* copy = copyRef.get();
    if (!copy) return {};
    if (!_bForceUniqueID) ++curUniqueSeed_Prop;
    // The prop was made at the origin without rotation; its real place is set here in world space,
    // which also holds for a source inside a folder.
    copy->node().setWorldPosition(source->node().worldPosition());
    copy->node().setWorldRotation(source->node().worldRotation());
    if (_bRandomPos) moveAside(copy->node());
    if (_bAddWorkHistory) AddWork_CopyProps(id, *copy);
    return copyRef;
}

Ref<gestoHorseController> gestoMainManager::CopyPasteHorse(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                           bool _bAddWorkHistory, bool _bRandomPos) {
    const Ref<gestoHorseController> sourceRef = GetHorseController(_srcUniqueID);
    const gestoHorseController* source = sourceRef.get();
    if (!source) return {};
    // The seed moves before loading, so a load that fails leaves a gap in the ids. That does not
    // matter for uniqueness, as no id is given out twice by the seed. With a forced id the
    // increment is not evaluated.
    const int id = _bForceUniqueID ? _forcedUniqueID : curUniqueSeed_Horse++;
    gestoHorseController* copy = rigOf<gestoHorseController>(LoadNewHorse(1, source->isEquipedArmor, true, id));
    if (!copy) return {};
    // The horse takes its pose straight from the source controller, while dragon, dino and vehicle
    // go through a pose record in copyPose.
    copy->SetCopyPose(*source);
    // A copied horse keeps its source's colour, as the other kinds do.
    copy->ChangeMaterial(source->GetMaterialIndex());
    if (_bRandomPos) moveAside(copy->node());
    if (_bAddWorkHistory) AddWork_CopyHorse(id, *copy);
    return refOf(copy);
}

namespace {

// The pose record of the source, its position and colour included, put on the copy.
template <class Data, class Rig>
void copyPose(const Rig& source, Rig& copy) {
    // Data appears in no parameter, so callers must name it, as in copyPose<DinoPoseData>; Rig is
    // deduced. The record is local and lives only for this transfer.
    Data pose;
    source.FillCurPose(pose);
    copy.SetCopyPose(pose, true);
}

}  // namespace

// Position and colour arrive with the pose record, so there is no separate placement or material
// step. The random shift has to follow copyPose, which would otherwise put the copy back on its
// source.
Ref<GestoDragonController> gestoMainManager::CopyPasteDragon(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                             bool _bAddWorkHistory, bool _bRandomPos) {
    const Ref<GestoDragonController> sourceRef = GetDragonController(_srcUniqueID);
    const GestoDragonController* source = sourceRef.get();
    if (!source) return {};
    const int id = _bForceUniqueID ? _forcedUniqueID : curUniqueSeed_Dragon++;
    GestoDragonController* copy = rigOf<GestoDragonController>(LoadNewDragon(1, true, id));
    if (!copy) return {};
    copyPose<DragonPoseData>(*source, *copy);
    if (_bRandomPos) moveAside(copy->node());
    if (_bAddWorkHistory) AddWork_CopyDragon(id, *copy);
    return refOf(copy);
}

Ref<GestoDinoController> gestoMainManager::CopyPasteDino(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                         bool _bAddWorkHistory, bool _bRandomPos) {
    const Ref<GestoDinoController> sourceRef = GetDinoController(_srcUniqueID);
    const GestoDinoController* source = sourceRef.get();
    if (!source) return {};
    const int id = _bForceUniqueID ? _forcedUniqueID : curUniqueSeed_Dino++;
    // Loaded with the source's dinoTypeID, so the pose record is applied to a rig of the same type
    // as the one it was read from.
    GestoDinoController* copy = rigOf<GestoDinoController>(LoadNewDino(source->dinoTypeID, true, id));
    if (!copy) return {};
    copyPose<DinoPoseData>(*source, *copy);
    if (_bRandomPos) moveAside(copy->node());
    if (_bAddWorkHistory) AddWork_CopyDino(id, *copy);
    return refOf(copy);
}

Ref<GestoVehicleController> gestoMainManager::CopyPasteVehicle(int _srcUniqueID, bool _bForceUniqueID,
                                                               int _forcedUniqueID, bool _bAddWorkHistory,
                                                               bool _bRandomPos) {
    const Ref<GestoVehicleController> sourceRef = GetVehicleController(_srcUniqueID);
    const GestoVehicleController* source = sourceRef.get();
    if (!source) return {};
    const int id = _bForceUniqueID ? _forcedUniqueID : curUniqueSeed_Vehicle++;
    // bikeID selects the same vehicle as the source; pose, position and colour then follow through
    // copyPose.
    GestoVehicleController* copy = rigOf<GestoVehicleController>(LoadNewVehicle(source->bikeID, true, id));
    if (!copy) return {};
    copyPose<VehiclePoseData>(*source, *copy);
    if (_bRandomPos) moveAside(copy->node());
    if (_bAddWorkHistory) AddWork_CopyVehicle(id, *copy);
    return refOf(copy);
}

namespace {

// The menu copy of one selected object: refused at the limit; outside a folder the copy records
// itself, inside one it joins the folder first and then records the copy-into-folder step.
template <class Object, class Copy, class Record>
void menuCopy(gestoMainManager& m, const Object* selected, bool atLimit, int limitText, ModelCategory category, Copy copy,
              Record recordInFolder) {
    // Nothing selected means no copy and no toast.
    if (!selected) return;
    if (atLimit) {
        m.ShowToast(limitText, 2.0f);
        return;
    }
    // -1 means that the object is in no folder.
    const int folder = selected->ParentFolderIndex;
    if (folder == -1) {
        // The second argument decides who records. Outside a folder the copy function adds the
        // step itself; inside one it is told not to, so that a single command never leaves two
        // steps.
        copy(selected->uniqueID, true);
    } else if (Object* made = copy(selected->uniqueID, false).get()) {
        // Joining comes before recording, so the recorder gets the copy as a member of the folder.
        // If no copy was made, neither happens.
        m.JoinFolder(category, folder, made->uniqueID);
        recordInFolder(*made);
    }
    m.ShowToast(kTextCopied, 1.5f);
}

}  // namespace

void gestoMainManager::OnClickModelMenu_CopyPaste() {
    // The limit is worked out before menuCopy starts. Since _bForceUniqueID is false, the -1 after
    // it is never used as an id, and the copy stays on its source because the random shift is off.
    menuCopy(*this, curSelectedModel.get(), isLimitLoadModel(-1), kTextObjectLimit, ModelCategory::eHuman,
             [this](int src, bool record) { return CopyPasteModel(src, false, -1, record, false); },
             [this](const gestoModelController& c) { AddWork_CopyPasteAndAddGroup_Human(c); });
}

void gestoMainManager::OnClickAnimalMenu_CopyPaste() {
    // The animal menu serves three kinds, each with its own selection, limit and recorder, so the
    // category has to be settled first. Any other category does nothing.
    switch (SelectedHistoryCategory()) {
    case ModelCategory::eHorse:
        menuCopy(*this, curSelectedHorse.get(), isLimitHorseCount(-1), kTextObjectLimit, ModelCategory::eHorse,
                 [this](int src, bool record) { return CopyPasteHorse(src, false, -1, record, false); },
                 [this](const gestoHorseController& c) { AddWork_CopyPasteAndAddGroup_Horse(c); });
        break;
    case ModelCategory::eDragon:
        menuCopy(*this, curSelectedDragon.get(), isLimitDragonCount(-1), kTextObjectLimit, ModelCategory::eDragon,
                 [this](int src, bool record) { return CopyPasteDragon(src, false, -1, record, false); },
                 [this](const GestoDragonController& c) { AddWork_CopyPasteAndAddGroup_Dragon(c); });
        break;
    case ModelCategory::eDino:
        menuCopy(*this, curSelectedDino.get(), isLimitDinoCount(-1), kTextObjectLimit, ModelCategory::eDino,
                 [this](int src, bool record) { return CopyPasteDino(src, false, -1, record, false); },
                 [this](const GestoDinoController& c) { AddWork_CopyPasteAndAddGroup_Dino(c); });
        break;
    default:
        break;
    }
}

void gestoMainManager::OnClickVehicleMenu_CopyPaste() {
    menuCopy(*this, curSelectedVehicle.get(), isLimitVehicleCount(-1), kTextObjectLimit, ModelCategory::eVehicle,
             [this](int src, bool record) { return CopyPasteVehicle(src, false, -1, record, false); },
             [this](const GestoVehicleController& c) { AddWork_CopyPasteAndAddGroup_Vehicle(c); });
}

// Same path as the other kinds, but with the props' own limit message.
void gestoMainManager::OnClickPropMenu_CopyPaste() {
    menuCopy(*this, curSelectedProp.get(), isLimitPropCount(-1), kTextPropLimit, ModelCategory::eProps,
             [this](int src, bool record) { return CopyPasteProp(src, false, -1, record, false); },
             [this](const gestoPropController& c) { AddWork_CopyPasteAndAddGroup_Props(c); });
}

void gestoMainManager::CopySelectedObject() {
    // A selected folder takes precedence over the category: the whole folder is copied and the
    // function returns before looking at single objects.
    if (curSelectedFolder) {
        OnClickGroupCopyPaste();
        return;
    }
    switch (SelectedHistoryCategory()) {
    case ModelCategory::eHuman:
        OnClickModelMenu_CopyPaste();
        break;
    case ModelCategory::eHorse:
    case ModelCategory::eDragon:
    case ModelCategory::eDino:
        OnClickAnimalMenu_CopyPaste();
        break;
    case ModelCategory::eVehicle:
        OnClickVehicleMenu_CopyPaste();
        break;
    case ModelCategory::eProps:
        OnClickPropMenu_CopyPaste();
        break;
    default:
        break;
    }
}

// The folder id comes before the object id. Both are plain ints, so swapped arguments would
// compile unnoticed.
void gestoMainManager::LeaveFolder(ModelCategory category, int folderID, int uniqueID) {
    RemoveChild_Folder(static_cast<int>(category), folderID, uniqueID, false);
}

// Copies and re-created objects carry their folder-relative scale already.
void gestoMainManager::JoinFolder(ModelCategory category, int folderID, int uniqueID) {
    // Adds no history step of its own accord here; menuCopy records after joining.
    AddChild_Folder(static_cast<int>(category), folderID, uniqueID, false, false);
}
