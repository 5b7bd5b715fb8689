// New human figures from their templates, and figures replaced in place by another model type or
// by their dressed or undressed variant. A replaced figure keeps its unique id; its node is new.
#include "editor/gesto_main_manager.h"
#include "editor/tactra_pan_rotate_scale_script.h"
#include "online/dlc_asset_index.h"

#include "platform/content.h"
#include "platform/format.h"
#include "platform/log.h"

using namespace plat;

namespace {

// Builds new scene objects from templates and swaps a figure for another in its place. A creation
// finds its template in the resources or in a content pack, makes the node, gives it an id and
// lists it; props, animals and vehicles check a limit before that. Swaps run through ReplaceModel,
// which makes the new figure under the old one's id while the old one still exists. The caller
// then copies the looks, removes the old figure and lists the new one, in that order.
constexpr const char* kUndressedFolder = "NudeModelEye/";
constexpr const char* kDressedFolder = "RashGaurdModelEye/";

// Templates by prop category 0..6 (resources) and the pattern of category 7 (a bundle asset).
constexpr const char* kPropPaths[] = {
    "Props/prefab_Props_Figure_{0:00}",
    "Props/prefab_Props_Normal_{0:00}",
    "Props/prefab_Props_Education_{0:00}",
    "Props/prefab_Props_GlobalHand_{0:00}",
    "assetbundleresources/FantasyPack/prefab_Props_Global_Fantasy_{0:00}",
    "Props/prefab_Props_Global_Modern_{0:00}",
    "assetbundleresources/MusicPack/prefab/prefab_Props_Global_Music_{0:00}",
};
constexpr const char* kAsianWeaponAsset =
    "assets/resources/assetbundleresources/asianweapon/prefab_props_global_asianweapon_{0:00}.prefab";

// Toasts of the creation commands.
constexpr int kTextObjectLimit = 164;
constexpr int kTextPropAdded = 459;

// The eyes as the old figure shows them: colours, then the gaze.
void copyEyes(const gestoModelController& from, gestoModelController& to) {
    // Both figures need eye control; if either lacks it, the new one keeps the eyes of its
    // template.
    if (!from.isAvaliable_EyeControl || !to.isAvaliable_EyeControl) return;
    for (int side = 0; side < 2; ++side) to.ChangeMaterialEye(side, from.GetEyeMaterial(side));
    for (int side = 0; side < 2; ++side) to.SetEyeDirection(side, from.GetEyeDirection(side));
}

// What a replaced figure takes from the old one beside its pose: eyes and shoe, and for a new
// model type also its skirt and costume colour.
void carryLooks(const gestoModelController& old, gestoModelController& figure, bool withCostume) {
    copyEyes(old, figure);
    figure.SetChangeShoe(old.myShoeIndex);
    figure.SetChangeShoeMaterial(old.myShoeMaterialIndex);
    // A change of dress stops here and keeps the skirt and costume the new figure came with.
    if (!withCostume) return;
    figure.skirtPhysicsOn = old.skirtPhysicsOn;
    figure.ReloadSkirt();
    figure.SetMaterialCostume(old.costumeMaterialIndex);
}

// The replacement is the selection: only it may be dragged, and the ground mark follows it.
void takeOverSelection(gestoMainManager& m, gestoModelController& figure) {
    m.curSelectedModel = refOf(figure);
    if (TactraPanRotateScaleScript* drag = figure.node().component<TactraPanRotateScaleScript>()) drag->isLockMover = false;
    if (GestoCursorController* cursor = m.cursorController.get()) cursor->SetCursor(figure.nodeRef());
}

}  // namespace

Ref<Node> gestoMainManager::LoadModelPrefab(int _modelType, int _dressID) { return LoadModelPrefab(_modelType, _dressID != 0); }

// Finds the template by range of model type. Types 30 and 31 come from the armour pack and are
// tested first, because they also lie within 18..32; the rest of that range needs a built-in pack
// and an entry in myModelFullPath. Only types 0..12 have an undressed form: type 5 without dress
// loads from kUndressedFolder, type 15 from kDressedFolder either way. The result is empty when no
// template is found.
Ref<Node> gestoMainManager::LoadModelPrefab(int _modelType, bool _isAttacedGuard) {
    if (_modelType < 0 || _modelType >= static_cast<int>(prefabModelsName.size())) return {};
    const std::string& name = prefabModelsName[_modelType];
    Asset<Template> source;
    if (_modelType == 30 || _modelType == 31) {
        // ---- content packs: the armour pack is loaded from the device when it is stored ----
        if (!CheckDLCState(eArmorPack1, false)) return {};
        const std::string asset = GetBundleFullPath(eArmorPack1, name);
        if (!asset.empty()) source = myDownloadedBundle[eArmorPack1]->load<Template>(asset);
    } else if (_modelType >= 18 && _modelType <= 32) {
        if (!isBuiltInPack(GetModelPack(_modelType)) || _modelType >= static_cast<int>(myModelFullPath.size())) return {};
        source = content::load<Template>(myModelFullPath[_modelType] + name);
    } else {
        const bool undressed = _modelType <= 12 && !_isAttacedGuard;
        source = content::load<Template>(std::string(undressed ? kUndressedFolder : kDressedFolder) + name);
    }
    if (!source) return {};
    Ref<Node> made = instantiate(source);
    // Callers dereference the controller without a test, so a template lacking one is destroyed
    // here and reported as no figure.
    if (made && !made->component<gestoModelController>()) {
        log::warning("gestoMainManager", "the template of model type " + std::to_string(_modelType) + " is not a figure");
        destroy(made);
        return {};
    }
    if (made) made->attach<TactraPanRotateScaleScript>();
    return made;
}

// Makes a figure at the origin, lists it and selects it when it is the only one listed; later
// figures leave the selection as it was. A failed load returns before the list and the history are
// touched.
Ref<Node> gestoMainManager::LoadNewModel(int _modelIndex, bool _bForceUnique, int _uniqueID, int _startPose, int _dressID) {
    // The counter moves up before it is read, so from 5 the new figure gets 6. A forced id leaves
    // the counter alone.
    const int id = _bForceUnique ? _uniqueID : ++UniqueSeed;
    Ref<Node> made = LoadModelPrefab(_modelIndex, _dressID);
    if (!made) return {};
    made->setLocalPosition(Vec3(0.0f));
    made->setLocalScale(Vec3(1.0f));
    gestoModelController& figure = *made->component<gestoModelController>();
    figure.SetID(_modelIndex, id, 1);
    figure.SetMaterial(0);
    figure.ChangeVisibleMode(curModelVisibleMode);
    if (figure.isAvaliable_EyeControl) {
        if (gestoModelEyeController* eye = figure.leftEye.get()) eye->myEyePosition = 4;
        if (gestoModelEyeController* eye = figure.rightEye.get()) eye->myEyePosition = 4;
    }
    figure.EquipedDressID = _dressID;
    figure.skirtPhysicsOn = false;
    AddWork_NewModel(id, _modelIndex);
    figure.ReloadSkirt();
    figure.SetMaterialCostume(0);
    myLoadedModelList.push_back(refOf(figure));
    // Start poses count from 1; 0 or less skips this. The creation is already recorded by now, so
    // the preset change follows it in the history.
    if (_startPose >= 1) ApplyStartingPose(figure, _startPose);
    ListAddIcon(ModelCategory::eHuman, _modelIndex, id);
    // A figure a load restores leaves the view to the load.
    if (myLoadedModelList.size() == 1) SetSelectModel(id, !isSlotRestorePending, false);
    return made;
}

// Puts the figure into a start pose of its group, where startPose 1 is child 0. A negative group
// turns into a huge unsigned index and fails the size test, so a bad group or pose leaves the
// figure and the history as they were.
void gestoMainManager::ApplyStartingPose(gestoModelController& figure, int startPose) {
    const std::size_t group = static_cast<std::size_t>(GetModelStartPoseIndex(figure.modelID));
    const gestoBodyPresetGorupController* poses = group < StartPoseCategory.size() ? StartPoseCategory[group].get() : nullptr;
    const std::size_t index = static_cast<std::size_t>(startPose - 1);
    const Node* holder = poses && index < poses->myChildrenPose.size() ? poses->myChildrenPose[index].get() : nullptr;
    const RenewalGestoPresetController* preset = holder ? holder->component<RenewalGestoPresetController>() : nullptr;
    if (!preset) return;
    // Captured before the preset overwrites the pose; the history gets this copy together with the
    // figure in its new state.
    auto before = std::make_shared<gestoModelSaveData>();
    figure.FillModelData(*before);
    figure.CopyModelPreset(*preset, false, false);
    GroundPresetPose(figure, *preset);
    AddWork_PresetChange(figure.uniqueID, std::move(before), figure);
}

// Makes the replacement but neither removes the old figure nor lists the new one, so both carry
// the same id until the caller finishes the swap. If it returns empty, the old figure has not been
// changed.
Ref<Node> gestoMainManager::ReplaceModel(gestoModelController& old, int modelType, int dressID) {
    Ref<Node> made = LoadModelPrefab(modelType, dressID);
    if (!made) return {};
    gestoModelController& figure = *made->component<gestoModelController>();
    // Under the old figure's parent: its folder when it is in one, the scene root otherwise.
    made->setParent(old.node().parentRef(), Keep::Local);
    // Local values only give the old place once setParent has put the new node under the same
    // parent.
    made->setLocalPosition(old.node().localPosition());
    made->setLocalRotation(old.node().localRotation());
    made->setLocalScale(Vec3(1.0f));
    figure.ParentFolderIndex = old.ParentFolderIndex;
    figure.SetID(modelType, old.uniqueID, dressID);
    // The folder keeps its own note of a child's model type, so the new type has to be passed on.
    RefreshFolderChildType(static_cast<int>(ModelCategory::eHuman), old.uniqueID, modelType);
    figure.SetMaterial(old.materialIndex);
    figure.ChangeVisibleMode(curModelVisibleMode);
    return made;
}

// Replaces the selected figure by one of another type. Without a selection the toast is 1 if no
// figures are loaded and 2 if there are some; picking the current type again only shows toast 14.
// A step is recorded only once the swap is done.
bool gestoMainManager::ChangeNewModel(int _modelIndex) {
    gestoModelController* old = curSelectedModel.get();
    if (!old) {
        ShowToast(myLoadedModelList.empty() ? 1 : 2, 2.0f);
        return false;
    }
    if (old->modelID == _modelIndex) {
        ShowToast(14, 2.0f);
        return false;
    }
    Ref<Node> made = ReplaceModel(*old, _modelIndex, old->EquipedDressID);
    if (!made) return false;
    prevHair = old->EquipHairType;
    prevGlasses = old->EquipAcceType;
    prevHairAcce = old->EquipHairAcceType;
    gestoModelController& figure = *made->component<gestoModelController>();
    figure.CopyModelInfo(*old, false, false, true);
    carryLooks(*old, figure, true);
    // Read before the removal below, since the history step still needs the old type afterwards.
    const int oldType = old->modelID;
    RemoveSceneObject(curSelectedModel, true);
    myLoadedModelList.push_back(refOf(figure));
    if (GestoUISelectorController* list = myModels_UISelector.get()) list->RefreshModelType(figure.uniqueID, _modelIndex);
    takeOverSelection(*this, figure);
    AddWork_ChangeModel(figure.uniqueID, oldType, _modelIndex, prevHair, prevGlasses, prevHairAcce);
    return true;
}

// Swaps the figure with the given id, selected or not, and records no step. The replacement
// becomes the selection only if the old figure was it.
bool gestoMainManager::ChangeModel_Undo(int _uniqueID, int newModelID, int _hair, int _glasses, int _hairAcce) {
    const Ref<gestoModelController> oldRef = GetModelController(_uniqueID);
    gestoModelController* old = oldRef.get();
    if (!old) return false;
    const bool wasSelected = curSelectedModel == oldRef;
    Ref<Node> made = ReplaceModel(*old, newModelID, old->EquipedDressID);
    if (!made) return false;
    made->setLocalScale(old->node().localScale());
    gestoModelController& figure = *made->component<gestoModelController>();
    figure.CopyModelInfo(*old, false, false, false);
    // Set after the general copy, so the hair, glasses and accessory passed in win over whatever
    // it brought from the old figure.
    figure.SetHairProp(_hair);
    figure.SetGlassesProp(_glasses);
    figure.SetHairAcceProp(_hairAcce);
    figure.ChangeMaterialGlasses(old->materialIndex_Glasses);
    figure.ChangeMaterialHairAcce(old->EquipHairAcceMaterial);
    carryLooks(*old, figure, true);
    RemoveSceneObject(oldRef, true);
    myLoadedModelList.push_back(refOf(figure));
    if (GestoUISelectorController* list = myModels_UISelector.get()) list->RefreshModelType(_uniqueID, newModelID);
    if (wasSelected) takeOverSelection(*this, figure);
    return true;
}

// Swaps a figure for its dressed or undressed form. The model type stays, so LoadModelPrefab picks
// a different template only for types 0..12. The replacement becomes the selection even if another
// figure was selected before.
bool gestoMainManager::ChangeDress(int _UniqueID, int _dressID) {
    const Ref<gestoModelController> oldRef = GetModelController(_UniqueID);
    gestoModelController* old = oldRef.get();
    if (!old) return false;
    Ref<Node> made = ReplaceModel(*old, old->modelID, _dressID);
    if (!made) return false;
    curSelectedModel = oldRef;
    prevHair = old->EquipHairType;
    prevGlasses = old->EquipAcceType;
    prevHairAcce = old->EquipHairAcceType;
    // Written ahead of CopyModelInfo, so whatever that copy takes from this field is the new
    // dress.
    old->EquipedDressID = _dressID;
    if (old->ParentFolderIndex >= 0) made->setLocalScale(old->node().localScale());
    gestoModelController& figure = *made->component<gestoModelController>();
    figure.CopyModelInfo(*old, true, true, true);
    carryLooks(*old, figure, false);
    RemoveSceneObject(oldRef, true);
    myLoadedModelList.push_back(refOf(figure));
    // The entry's name panel shows the dressed or undressed figure.
    if (GestoUISelectorController* list = myModels_UISelector.get()) list->RefreshModelType(figure.uniqueID, figure.modelID);
    takeOverSelection(*this, figure);
    return true;
}

namespace {

// The template of an asset of a loaded pack, or none.
Asset<Template> bundleTemplate(std::vector<std::optional<ContentBundle>>& bundles, int pack, const std::string& asset) {
    // The pack number is not checked here and must be a valid slot; a pack that is not loaded
    // gives no template.
    std::optional<ContentBundle>& bundle = bundles[pack];
    // Names are looked up in lower case, so the CarPack/Prefabs path built for cars becomes
    // carpack/prefabs.
    return bundle ? bundle->load<Template>(toLowerAscii(asset)) : nullptr;
}

// A new rig object at the origin with its id, listed and drawn in the current visible mode; none
// when the template holds no rig of that kind.
template <class Rig>
Rig* placeNewRig(const Asset<Template>& source, std::vector<Ref<Rig>>& list, bool force, int forcedId, int& seed,
                 int visibleMode) {
    if (!source) return nullptr;
    Ref<Node> made = instantiate(source);
    Rig* rig = made ? made->component<Rig>() : nullptr;
    if (!rig) {
        if (made) destroy(made);
        return nullptr;
    }
    made->setLocalPosition(Vec3(0.0f));
    made->setLocalScale(Vec3(1.0f));
    made->setLocalRotation(identityQuat());
    // The seed is the caller's own counter and is read before it moves up: from 5 this rig gets 5
    // and the next one 6. It is reached only with a valid rig, so a failed creation uses up no
    // number.
    rig->uniqueID = force ? forcedId : seed++;
    made->attach<TactraPanRotateScaleScript>();
    list.push_back(refOf(rig));
    rig->ChangeVisibleMode(visibleMode);
    return rig;
}

}  // namespace

// Categories 0..6 load from the resources, 7 from its pack once CheckDLCState agrees; other
// numbers end with no template. Index 3 in category 1 gives Props/prefab_Props_Normal_03.
Ref<Node> gestoMainManager::MakeProp(int _propCategory, int _propIndex) {
    Asset<Template> source;
    if (_propCategory >= 0 && _propCategory < static_cast<int>(std::size(kPropPaths))) {
        source = content::load<Template>(format(kPropPaths[_propCategory], _propIndex));
    } else if (_propCategory == 7 && CheckDLCState(eAsianWeapon, true)) {  // content packs: loaded on demand
        source = bundleTemplate(myDownloadedBundle, eAsianWeapon, format(kAsianWeaponAsset, _propIndex));
    }
    if (!source) return {};
    Ref<Node> made = instantiate(source);
    if (made && !made->component<gestoPropController>()) {
        destroy(made);
        return {};
    }
    return made;
}

// Prop numbers start at 1. With a forced id the prop gets no toast and no history step, and the
// seed does not move.
Ref<Node> gestoMainManager::LoadNewProp(int _propCategory, int _propIndex, bool _bForceUniqueID, int _uniqueID) {
    if (_propIndex <= 0) return {};
    if (isLimitPropCount(-1)) {
        ShowToast(kTextObjectLimit, 2.0f);
        return {};
    }
    Ref<Node> made = MakeProp(_propCategory, _propIndex);
    if (!made) return {};
    gestoPropController* prop = made->component<gestoPropController>();
    made->setLocalPosition(Vec3(0.0f));
    made->setLocalScale(Vec3(1.0f));
    made->setLocalRotation(identityQuat());
    prop->propCategory = _propCategory;
    prop->uniqueID = _bForceUniqueID ? _uniqueID : curUniqueSeed_Prop++;
    prop->propID = _propIndex;
    prop->SetSelect(false);
    made->attach<TactraPanRotateScaleScript>();
    // Measured at the origin with scale 1 and no turn, so the result serves directly as the shift:
    // 0.2 puts the prop at height -0.2.
    made->setLocalPosition({0.0f, -prop->FindGround(), 0.0f});
    myLoadedPropList.push_back(refOf(prop));
    ListAddIcon(ModelCategory::eProps, _propIndex, prop->uniqueID);
    if (!_bForceUniqueID) {
        ShowToast(kTextPropAdded, 1.5f);
        AddWork_NewProp(prop->uniqueID, _propCategory, _propIndex);
    }
    return made;
}

// Needs the horse pack to be in myDownloadedBundle already; unlike LoadNewVehicle it does not ask
// CheckDLCState for it. With the slot empty it returns an empty Ref and changes nothing.
Ref<Node> gestoMainManager::LoadNewHorse(int _horseID, bool _equipArmor, bool _bForceUniqueID, int _uniqueID) {
    if (_horseID < 1) return {};
    if (isLimitHorseCount(-1)) {
        ShowToast(kTextObjectLimit, 2.0f);
        return {};
    }
    const auto source =
        bundleTemplate(myDownloadedBundle, eHorsePack, "assets/resources/assetbundleresources/horsepack/prefabs/prefab_horse_01.prefab");
    gestoHorseController* horse =
        placeNewRig(source, myLoadedHorseList, _bForceUniqueID, _uniqueID, curUniqueSeed_Horse, curModelVisibleMode);
    if (!horse) return {};
    ListAddIcon(ModelCategory::eHorse, _horseID, horse->uniqueID);
    if (!_bForceUniqueID) AddWork_LoadNewHorse(horse->uniqueID, _horseID, _equipArmor);
    return horse->nodeRef();
}

Ref<Node> gestoMainManager::LoadNewDragon(int _dragonID, bool _bForceUniqueID, int _uniqueID) {
    if (_dragonID < 1) return {};
    if (isLimitDragonCount(-1)) {
        ShowToast(kTextObjectLimit, 2.0f);
        return {};
    }
    const auto source = bundleTemplate(myDownloadedBundle, eDragonPack,
                                       "assets/resources/assetbundleresources/dragonpack/prefabs/prefab_dragon_01.prefab");
    GestoDragonController* dragon =
        placeNewRig(source, myLoadedDragonList, _bForceUniqueID, _uniqueID, curUniqueSeed_Dragon, curModelVisibleMode);
    if (!dragon) return {};
    ListAddIcon(ModelCategory::eDragon, _dragonID, dragon->uniqueID);
    if (!_bForceUniqueID) AddWork_LoadNewDragon(dragon->uniqueID, _dragonID);
    return dragon->nodeRef();
}

// Here the number picks the template: 4 loads prefab_dino_04. It is also kept in dinoTypeID, which
// the folder code reads as the child's model type.
Ref<Node> gestoMainManager::LoadNewDino(int _dinoID, bool _bForceUniqueID, int _uniqueID) {
    if (_dinoID < 1) return {};
    if (isLimitDinoCount(-1)) {
        ShowToast(kTextObjectLimit, 2.0f);
        return {};
    }
    const auto source = bundleTemplate(
        myDownloadedBundle, eDinoPack, format("assets/resources/assetbundleresources/dinopack/prefabs/prefab_dino_{0:00}.prefab", _dinoID));
    GestoDinoController* dino =
        placeNewRig(source, myLoadedDinoList, _bForceUniqueID, _uniqueID, curUniqueSeed_Dino, curModelVisibleMode);
    if (!dino) return {};
    dino->dinoTypeID = _dinoID;
    ListAddIcon(ModelCategory::eDino, _dinoID, dino->uniqueID);
    if (!_bForceUniqueID) AddWork_LoadNewDino(dino->uniqueID, _dinoID);
    return dino->nodeRef();
}

// Vehicle numbers start at 0 and cover two packs. 0..7 lie in the bicycle pack under their own
// number, 8 and up in the car pack counted from 1, so 8 gives prefab_vehicle_car01 and 10 gives
// prefab_vehicle_car03.
Ref<Node> gestoMainManager::LoadNewVehicle(int _VehicleID, bool _bForceUniqueID, int _uniqueID) {
    if (_VehicleID < 0) return {};
    if (isLimitVehicleCount(-1)) {
        ShowToast(kTextObjectLimit, 2.0f);
        return {};
    }
    const bool car = _VehicleID >= 8;
    const std::string asset =
        car ? format("assets/resources/assetbundleresources/CarPack/Prefabs/prefab_vehicle_car{0:00}.prefab", _VehicleID - 7)
            : format("assets/resources/assetbundleresources/bicyclepack/prefabs/prefab_vehicle_{0:00}.prefab", _VehicleID);
    // ---- content packs: the vehicle's pack is loaded on demand ----
    if (!CheckDLCState(car ? eCarPack1 : eVehiclePack1, true)) return {};
    const auto source = bundleTemplate(myDownloadedBundle, car ? eCarPack1 : eVehiclePack1, asset);
    GestoVehicleController* vehicle =
        placeNewRig(source, myLoadedVehicleList, _bForceUniqueID, _uniqueID, curUniqueSeed_Vehicle, curModelVisibleMode);
    if (!vehicle) return {};
    vehicle->bikeID = _VehicleID;
    ListAddIcon(ModelCategory::eVehicle, _VehicleID, vehicle->uniqueID);
    if (!_bForceUniqueID) AddWork_LoadVehicle(vehicle->uniqueID, _VehicleID);
    return vehicle->nodeRef();
}
