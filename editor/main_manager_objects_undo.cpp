// Objects brought back by undo and redo under their recorded ids, and whole poses and looks put
// back on the object a record names. Nothing here records a step or moves a seed; a missing
// object or template applies nothing.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

// A new figure of that type at the origin with its id and dress, drawn in the visible mode.
gestoModelController* placeFigure(const Ref<Node>& made, int type, int id, int dress, int bodyColour, int visibleMode) {
    // LoadModelPrefab may hand back no node. The null is passed on, so both callers stop before
    // the figure list or the icon list is touched.
    if (!made) return nullptr;
    // The transform is set outright, so nothing the template carries shows through.
    // DeleteModel_Undo puts the recorded scale over this one later.
    made->setWorldPosition(Vec3(0.0f));
    made->setLocalScale(Vec3(1.0f));
    gestoModelController& figure = *made->component<gestoModelController>();
    figure.SetID(type, id, dress);
    figure.SetMaterial(bodyColour);
    figure.ChangeVisibleMode(visibleMode);
    return &figure;
}

}  // namespace

// Builds a plain figure from type, dress and id alone, with body colour 0 and costume colour 0.
// Poses and looks have to come from other steps that name the same id.
bool gestoMainManager::LoadModel_Undo(int _uniqueID, int _modelIndex, int _equipDress) {
    gestoModelController* figure = placeFigure(LoadModelPrefab(_modelIndex, _equipDress), _modelIndex, _uniqueID,
                                               _equipDress, 0, curModelVisibleMode);
    if (!figure) return false;
    figure->RefreshHighlightMesh();
    figure->ReloadSkirt();
    figure->SetMaterialCostume(0);
    myLoadedModelList.push_back(refOf(figure));
    ListAddIcon(ModelCategory::eHuman, _modelIndex, _uniqueID);
    // The size is read after push_back, so 1 means the scene held no figure before. Only then is
    // the returned figure selected; with others present the current selection stays as it is.
    if (myLoadedModelList.size() == 1) SetSelectModel(_uniqueID, true, false);
    return false;
}

// Rebuilds a deleted figure in two stages. The type and EquipBody choose the template and
// materialIndex the body colour, then CopyModelInfo lays the record over the new figure and the
// lines after it restore what is handled separately.
void gestoMainManager::DeleteModel_Undo(int _uniqueID, const gestoModelSaveData& _data) {
    gestoModelController* figure = placeFigure(LoadModelPrefab(_data._modelType, _data.EquipBody), _data._modelType,
                                               _uniqueID, _data.EquipBody, _data.materialIndex, curModelVisibleMode);
    if (!figure) return;
    figure->CopyModelInfo(_data, true);
    // The id is set again once CopyModelInfo has had the whole record, so the figure ends up with
    // the id asked for, whatever the copy did to it.
    figure->uniqueID = _uniqueID;
    // The pose record leaves these out; the deletion record carries them.
    figure->node().setLocalScale(_data.myScale);
    // Set before ReloadSkirt, so that the reload runs with the recorded setting and not with that
    // of a new figure.
    figure->skirtPhysicsOn = _data.skirtPhysicsOn;
    figure->ReloadSkirt();
    figure->SetMaterialCostume(_data.material_Costume);
    figure->costumeMaterialIndex_Sub = _data.material_SubCostume;
    // The figure is listed once its pose, scale, skirt and costume are in place, so the selection
    // made below meets a finished figure.
    myLoadedModelList.push_back(refOf(figure));
    ListAddIcon(ModelCategory::eHuman, _data._modelType, _uniqueID);
    if (myLoadedModelList.size() == 1) SetSelectModel(_uniqueID, true, false);
}

// Makes a prop under a given id and returns an empty ref when the index is 0 or less or MakeProp
// yields nothing; the prop list and the icons are then unchanged. Position, scale and rotation are
// taken as local values.
Ref<gestoPropController> gestoMainManager::LoadNewProp_Undo(int _propCategory, int _propIndex, int _uniqueID,
                                                            const Vec3& _pos, const Vec3& _scale, const Vec3& _rotate,
                                                            bool _needGround, int _materialIndex, int _parentGroupIndex) {
    if (_propIndex <= 0) return {};
    Ref<Node> made = MakeProp(_propCategory, _propIndex);
    if (!made) return {};
    gestoPropController& prop = *made->component<gestoPropController>();
    prop.propCategory = _propCategory;
    prop.uniqueID = _uniqueID;
    prop.propID = _propIndex;
    prop.SetSelect(false);
    made->setLocalPosition(_pos);
    made->setLocalScale(_scale);
    made->setLocalEuler(_rotate);
    prop.ChangeMaterial(_materialIndex, true);
    // The correction comes after scale and rotation, so FindGround measures the prop as it will
    // stand. Its result is taken off the given height: with _pos.y at 2 and FindGround returning
    // 0.5 the prop ends at 1.5. It starts from _pos again, so x and z keep their values.
    if (_needGround) made->setLocalPosition(_pos - Vec3(0.0f, prop.FindGround(), 0.0f));
    myLoadedPropList.push_back(refOf(prop));
    ListAddIcon(ModelCategory::eProps, _propIndex, _uniqueID);
    // Made at the top level; joining sets its folder, keeping the world pose.
    if (_parentGroupIndex != -1) JoinFolder(ModelCategory::eProps, _parentGroupIndex, _uniqueID);
    return refOf(prop);
}

// The recorded position is already final, so _needGround is false; grounding again could move a
// prop that was left in the air. propColor serves as the material index.
void gestoMainManager::DeleteProp_Undo(int _uniqueID, const GestoPropData& _data) {
    LoadNewProp_Undo(_data.propCategory, _data.propID, _uniqueID, _data.position, _data.scale, _data.rotate, false,
                     _data.propColor, _data.GroupParentIndex);
}

namespace {

// Gives the controller of a newly made node, or null when nothing was made or the node has no such
// component, so the callers below need one test for both.
template <class Rig>
Rig* rigOf(const Ref<Node>& made) {
    return made ? made->component<Rig>() : nullptr;
}

}  // namespace

// The recorded id goes in together with true, where AddNewHorse passes false and 0. Type and
// armour are needed to make the horse; the pose is copied on afterwards.
void gestoMainManager::DeleteHorse_Undo(int _uniqueID, const HorsePoseData& _data) {
    if (gestoHorseController* horse = rigOf<gestoHorseController>(LoadNewHorse(_data.horseID, _data.isEquipArmor, true, _uniqueID))) {
        // The last argument is false for a horse that has just been made, and true in
        // ChangeHorsePreset, which works on one already in the scene.
        horse->SetCopyPose(_data, true, false);
    }
}

void gestoMainManager::DeleteDragon_Undo(int _uniqueID, const DragonPoseData& _data) {
    if (GestoDragonController* dragon = rigOf<GestoDragonController>(LoadNewDragon(1, true, _uniqueID))) {
        dragon->SetCopyPose(_data, true);
    }
}

void gestoMainManager::DeleteDino_Undo(int _uniqueID, const DinoPoseData& _data) {
    if (GestoDinoController* dino = rigOf<GestoDinoController>(LoadNewDino(_data.modelType, true, _uniqueID))) {
        dino->SetCopyPose(_data, true);
    }
}

void gestoMainManager::DeleteVehicle_Undo(int _uniqueID, const VehiclePoseData& _data) {
    if (GestoVehicleController* vehicle = rigOf<GestoVehicleController>(LoadNewVehicle(_data.vehicleType, true, _uniqueID))) {
        vehicle->SetCopyPose(_data, true);
    }
}

// A null record is not an error: it means the default pose. An id that finds no figure changes
// nothing.
void gestoMainManager::ChangeFullModelPose(int _uniqueID, const gestoModelSaveData* _data) {
    gestoModelController* figure = GetModelController(_uniqueID).get();
    if (!figure) return;
    if (_data) {
        figure->CopyModelInfo(*_data, true);
    } else {
        figure->SetDefaultPose();
    }
}

// Written out instead of going through changePreset because the horse's SetCopyPose takes a third
// argument. Null data resets the pose.
void gestoMainManager::ChangeHorsePreset(int _uniqueID, const HorsePoseData* _data) {
    gestoHorseController* horse = GetHorseController(_uniqueID).get();
    if (!horse) return;
    if (_data) {
        horse->SetCopyPose(*_data, true, true);
    } else {
        horse->ResetPose();
    }
}

namespace {

// Shared by dragon and dino, whose SetCopyPose takes two arguments. A null rig is passed over,
// while null data asks for ResetPose.
template <class Rig, class Data>
void changePreset(Rig* rig, const Data* data) {
    if (!rig) return;
    if (data) {
        rig->SetCopyPose(*data, true);
    } else {
        rig->ResetPose();
    }
}

}  // namespace

void gestoMainManager::ChangeDragonPreset(int _uniqueID, const DragonPoseData* _data) {
    changePreset(GetDragonController(_uniqueID).get(), _data);
}

void gestoMainManager::ChangeDinoPreset(int _uniqueID, const DinoPoseData* _data) {
    changePreset(GetDinoController(_uniqueID).get(), _data);
}

void gestoMainManager::SetHandPose_Undo(int _uniqueID, int _handSide, int _handIndex) {
    gestoModelController* figure = GetModelController(_uniqueID).get();
    if (!figure) return;
    // Every side but 0 counts as the right hand, as in SetHandPose. A side of -1 would therefore
    // reach the right hand here, whereas SetHandPose turns it away first.
    if (_handSide != 0) {
        figure->SetHandPresetRight(_handIndex);
    } else {
        figure->SetHandPresetLeft(_handIndex);
    }
}

void gestoMainManager::ChangeModelColor_Undo(int _uniqueID, int _destIndex) {
    gestoModelController* figure = GetModelController(_uniqueID).get();
    if (!figure) return;
    figure->SetMaterial(_destIndex);
    // The visible mode is applied after the material, in the same order as in placeFigure. It is
    // the mode in force now, not one kept with the step.
    figure->ChangeVisibleMode(curModelVisibleMode);
}

void gestoMainManager::changeCostumeColor_Undo(int _uniqueID, int _destIndex) {
    // An id that finds no figure makes this setter and the four below it do nothing, so a step
    // about a figure that is gone passes quietly.
    if (gestoModelController* figure = GetModelController(_uniqueID).get()) figure->SetMaterialCostume(_destIndex);
}

void gestoMainManager::SetHairProp_Undo(int _uniqueID, int _newIndex) {
    if (gestoModelController* figure = GetModelController(_uniqueID).get()) figure->SetHairProp(_newIndex);
}

void gestoMainManager::SetShoe_Undo(int _uniqueID, int _newIndex) {
    if (gestoModelController* figure = GetModelController(_uniqueID).get()) figure->SetChangeShoe(_newIndex);
}

void gestoMainManager::SetGlassesProp_Undo(int _uniqueID, int _newIndex) {
    if (gestoModelController* figure = GetModelController(_uniqueID).get()) figure->SetGlassesProp(_newIndex);
}

void gestoMainManager::SetHairAcce_Undo(int _uniqueID, int _newIndex) {
    if (gestoModelController* figure = GetModelController(_uniqueID).get()) figure->SetHairAcceProp(_newIndex);
}
