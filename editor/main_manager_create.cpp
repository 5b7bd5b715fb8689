// New human figures from their templates, and figures replaced in place by another model type or
// by their dressed or undressed variant. A replaced figure keeps its unique id; its node is new.
#include "editor/gesto_main_manager.h"

#include "platform/content.h"
#include "platform/log.h"

using namespace plat;

namespace {

constexpr const char* kUndressedFolder = "NudeModelEye/";
constexpr const char* kDressedFolder = "RashGaurdModelEye/";

// Packs that ship with the app count as usable without a bundle.
bool isShippedPack(DLCAssetIndex pack) {
    switch (pack) {
        case DLCAssetIndex::eHumanAnimation:
        case DLCAssetIndex::eFantasyPack:
        case DLCAssetIndex::eCostumeModels1:
        case DLCAssetIndex::eCollaboration1:
        case DLCAssetIndex::eSkeleton: return true;
        default: return false;
    }
}

void copyEyes(const gestoModelController& from, gestoModelController& to) {
    const std::pair<const Ref<gestoModelEyeController>*, const Ref<gestoModelEyeController>*> eyes[] = {
        {&from.leftEye, &to.leftEye}, {&from.rightEye, &to.rightEye}};
    for (const auto& [src, dst] : eyes) {
        const gestoModelEyeController* s = src->get();
        gestoModelEyeController* d = dst->get();
        if (!s || !d) continue;
        d->myEyePosition = s->myEyePosition;
        d->myMaterial = s->myMaterial;
    }
}

}  // namespace

Ref<Node> gestoMainManager::LoadModelPrefab(int _modelType, int _dressID) { return LoadModelPrefab(_modelType, _dressID != 0); }

Ref<Node> gestoMainManager::LoadModelPrefab(int _modelType, bool _isAttacedGuard) {
    if (_modelType < 0 || _modelType >= static_cast<int>(prefabModelsName.size())) return {};
    const std::string& name = prefabModelsName[_modelType];
    Asset<Template> source;
    if (_modelType == 30 || _modelType == 31) {
        const auto& bundle = myDownloadedBundle[static_cast<int>(DLCAssetIndex::eArmorPack1)];
        if (!bundle) return {};
        const std::string asset = bundle->findFirstContaining(name);
        if (!asset.empty()) source = bundle->load<Template>(asset);
    } else if (_modelType >= 18 && _modelType <= 32) {
        if (!isShippedPack(GetModelPack(_modelType)) || _modelType >= static_cast<int>(myModelFullPath.size())) return {};
        source = content::load<Template>(myModelFullPath[_modelType] + name);
    } else {
        const bool undressed = _modelType <= 12 && !_isAttacedGuard;
        source = content::load<Template>(std::string(undressed ? kUndressedFolder : kDressedFolder) + name);
    }
    if (!source) return {};
    Ref<Node> made = instantiate(source);
    if (made && !made->component<gestoModelController>()) {
        log::warning("gestoMainManager", "the template of model type " + std::to_string(_modelType) + " is not a figure");
        destroy(made);
        return {};
    }
    return made;
}

Ref<Node> gestoMainManager::LoadNewModel(int _modelIndex, bool _bForceUnique, int _uniqueID, int _startPose, int _dressID) {
    const int id = _bForceUnique ? _uniqueID : ++UniqueSeed;
    Ref<Node> made = LoadModelPrefab(_modelIndex, _dressID);
    if (!made) return {};
    made->setLocalPosition(Vec3(0.0f));
    made->setLocalScale(Vec3(1.0f));
    gestoModelController& figure = *made->component<gestoModelController>();
    figure.SetID(_modelIndex, id, 1);
    figure.RefreshHighlightMesh();
    if (figure.isAvaliable_EyeControl) {
        if (gestoModelEyeController* eye = figure.leftEye.get()) eye->myEyePosition = 4;
        if (gestoModelEyeController* eye = figure.rightEye.get()) eye->myEyePosition = 4;
    }
    figure.EquipedDressID = _dressID;
    figure.skirtPhysicsOn = false;
    myLoadedModelList.push_back(refOf(figure));
    if (myLoadedModelList.size() == 1) SetSelectModel(id, true, false);
    return made;
}

Ref<Node> gestoMainManager::ReplaceModel(gestoModelController& old, int modelType, int dressID) {
    Ref<Node> made = LoadModelPrefab(modelType, dressID);
    if (!made) return {};
    gestoModelController& figure = *made->component<gestoModelController>();
    // Under the old figure's parent: its folder when it is in one, the scene root otherwise.
    made->setParent(old.node().parentRef(), Keep::Local);
    made->setLocalPosition(old.node().localPosition());
    made->setLocalRotation(old.node().localRotation());
    made->setLocalScale(Vec3(1.0f));
    figure.ParentFolderIndex = old.ParentFolderIndex;
    figure.SetID(modelType, old.uniqueID, dressID);
    figure.materialIndex = old.materialIndex;
    return made;
}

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
    copyEyes(*old, figure);
    RemoveModel(curSelectedModel);
    myLoadedModelList.push_back(refOf(figure));
    curSelectedModel = refOf(figure);
    return true;
}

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
    if (figure.isAvaliable_EyeControl) copyEyes(*old, figure);
    RemoveModel(oldRef);
    myLoadedModelList.push_back(refOf(figure));
    if (wasSelected) curSelectedModel = GetModelController(_uniqueID);
    return true;
}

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
    old->EquipedDressID = _dressID;
    if (old->ParentFolderIndex >= 0) made->setLocalScale(old->node().localScale());
    gestoModelController& figure = *made->component<gestoModelController>();
    figure.CopyModelInfo(*old, true, true, true);
    copyEyes(*old, figure);
    RemoveModel(oldRef);
    myLoadedModelList.push_back(refOf(figure));
    curSelectedModel = refOf(figure);
    return true;
}
