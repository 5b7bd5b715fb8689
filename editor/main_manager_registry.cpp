// Scene objects by kind: lookups by unique id, count limits, the human model-type catalogue, the
// name texts of the other kinds, the clamped material tables, seeds after a load, and removal.
#include "editor/gesto_main_manager.h"

#include <algorithm>
#include <array>

using namespace plat;

namespace {

// One row per human model type 1..32.
struct ModelTypeRow {
    int name;
    int icon;
    int base;
    int startPose;
    DLCAssetIndex pack;
};

constexpr DLCAssetIndex kShipped = DLCAssetIndex::eNone;
constexpr DLCAssetIndex kCostume = DLCAssetIndex::eCostumeModels1;
constexpr DLCAssetIndex kCollabo = DLCAssetIndex::eCollaboration1;
constexpr DLCAssetIndex kArmor = DLCAssetIndex::eArmorPack1;
constexpr DLCAssetIndex kSkeleton = DLCAssetIndex::eSkeleton;

constexpr std::array<ModelTypeRow, 32> kModelTypes{{
    {118, 1, 1, 1, kShipped}, {119, 2, 2, 2, kShipped}, {120, 3, 3, 3, kShipped}, {151, 4, 4, 4, kShipped},
    {152, 5, 4, 4, kShipped}, {153, 1, 1, 1, kShipped}, {154, 1, 1, 1, kShipped}, {155, 3, 3, 3, kShipped},
    {185, 6, 5, 5, kShipped}, {201, 7, 6, 6, kShipped}, {292, 8, 7, 7, kShipped}, {325, 0, 0, 0, kShipped},
    {327, 1, 1, 1, kShipped}, {328, 1, 1, 1, kShipped}, {346, 0, 0, 0, kShipped}, {347, 0, 0, 0, kShipped},
    {348, 0, 0, 0, kShipped}, {363, 7, 6, 6, kCostume}, {364, 7, 6, 6, kCostume}, {365, 6, 5, 5, kCostume},
    {366, 6, 5, 5, kCostume}, {367, 6, 5, 0, kCostume}, {380, 0, 0, 0, kCollabo}, {382, 0, 0, 0, kCollabo},
    {381, 0, 0, 0, kCollabo}, {383, 0, 0, 0, kCollabo}, {377, 4, 4, 4, kCostume}, {378, 4, 4, 4, kCostume},
    {379, 5, 4, 4, kCostume}, {385, 0, 5, 5, kArmor}, {386, 0, 5, 5, kArmor}, {483, 0, 5, 5, kSkeleton},
}};

constexpr int kUnknownModelName = 117;

const ModelTypeRow* modelRow(int type) {
    return type >= 1 && type <= static_cast<int>(kModelTypes.size()) ? &kModelTypes[type - 1] : nullptr;
}

Asset<Material> clampedEntry(const std::vector<Asset<Material>>& table, int index) {
    if (table.empty()) return nullptr;
    return table[std::clamp(index, 0, static_cast<int>(table.size()) - 1)];
}

}  // namespace

Ref<gestoModelController> gestoMainManager::GetModelController(int _uniqueID) const {
    for (const auto& model : myLoadedModelList) {
        if (model && model->uniqueID == _uniqueID) return model;
    }
    return {};
}

int gestoMainManager::GetModelType(int _uniqueID) const {
    const Ref<gestoModelController> model = GetModelController(_uniqueID);
    return model ? model->modelID : -1;
}

bool gestoMainManager::isLimitLoadModel(int _count) const {
    const int n = _count == -1 ? static_cast<int>(myLoadedModelList.size()) : _count;
    return n >= limitCountHuman;
}

int gestoMainManager::GetModelNameIndex(int _type) {
    const ModelTypeRow* row = modelRow(_type);
    return row ? row->name : kUnknownModelName;
}

int gestoMainManager::GetBaseModelIconID(int _modelType) {
    // The icon table stops at type 29.
    const ModelTypeRow* row = _modelType <= 29 ? modelRow(_modelType) : nullptr;
    return row ? row->icon : 0;
}

int gestoMainManager::GetBaseModelIndex(int _curModelIndex) {
    const ModelTypeRow* row = modelRow(_curModelIndex);
    return row ? row->base : 0;
}

int gestoMainManager::GetModelStartPoseIndex(int _type) {
    const ModelTypeRow* row = modelRow(_type);
    return row ? row->startPose : 0;
}

DLCAssetIndex gestoMainManager::GetModelPack(int _type) {
    const ModelTypeRow* row = modelRow(_type);
    return row ? row->pack : kShipped;
}

Ref<Node> gestoMainManager::GetModelHairAcceTransformInfo(int _type) const {
    const int base = GetBaseModelIndex(_type);
    return base < static_cast<int>(DB_hairAcceTransform.size()) ? DB_hairAcceTransform[base] : Ref<Node>{};
}

int gestoMainManager::GetHorseNameIndex(int) { return 315; }
int gestoMainManager::GetDragonNameIndex(int) { return 341; }

Asset<Material> gestoMainManager::GetModelMaterial(int _index) const { return clampedEntry(bodyMaterials, _index); }
Asset<Material> gestoMainManager::GetEyeMaterial(int _index) const { return clampedEntry(eyeMaterials, _index); }
Asset<Material> gestoMainManager::GetPropMaterial(int _index) const { return clampedEntry(propMaterials, _index); }
Asset<Material> gestoMainManager::GetPropMaterial_Selected() const { return material_Selected; }

int gestoMainManager::GetFolderIndex(int category, int uniqueID) const {
    if (category != static_cast<int>(ModelCategory::eHuman)) return -1;
    const Ref<gestoModelController> model = GetModelController(uniqueID);
    return model ? model->ParentFolderIndex : -1;
}

void gestoMainManager::RaiseUniqueSeedsAboveLoaded() {
    // Human ids are taken pre-incremented, so a seed equal to the largest id is already enough.
    for (const auto& model : myLoadedModelList) {
        if (model) UniqueSeed = std::max(UniqueSeed, model->uniqueID);
    }
}

void gestoMainManager::RemoveModel(Ref<gestoModelController> model) {
    std::erase(myLoadedModelList, model);
    DeselectAllIfNamed(model);
    if (model) destroy(model->nodeRef());
}

void gestoMainManager::DeselectAllIfNamed(const Ref<gestoModelController>& model) {
    if (curSelectedModel == model) curSelectedModel = {};
    if (model && curTouchModelUniqID == model->uniqueID && curTouchType == TouchedModelType::eHumanModel) {
        curTouchModelUniqID = -1;
        curTouchJointID = -1;
        curTouchType = TouchedModelType::eNone;
    }
}
