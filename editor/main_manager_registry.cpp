// Scene objects by kind: lookups by unique id, count limits, the human model-type catalogue, the
// name texts of the other kinds, the clamped material tables, seeds after a load, and removal.
#include "editor/gesto_main_manager.h"

#include <algorithm>
#include <array>

using namespace plat;

namespace {

// One row per human model type 1..32.
struct ModelTypeRow {
    // Index of the type's display text. The texts were numbered apart from the types, so this
    // column is neither sorted nor gap-free, and it can't be computed from the type.
    int name;
    int icon;
    // Several types share one base: types 1, 6, 7, 13 and 14 all have base 1.
    // GetModelHairAcceTransformInfo uses this value as an index into DB_hairAcceTransform, so it
    // must stay zero or above.
    int base;
    // Equal to the base in every row but one: type 22 has base 5 and start pose 0, so the two
    // columns can't be merged.
    int startPose;
    int pack;
};

// Content packs of the pack column; -1 for the types that ship with the app.
constexpr int kShipped = -1;
constexpr int kCostume = 5;
constexpr int kCollabo = 6;
constexpr int kArmor = 7;
constexpr int kSkeleton = 10;

// The position is the key: type t sits at index t - 1, and nothing in a row repeats the type.
// Inserting, removing or sorting rows would shift every later type. The names look out of order on
// purpose of that rule: type 24 has name 382 and type 25 has 381. New types go at the end, with
// the array size raised to match.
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

// Null for a type outside 1..32, so each caller picks its own fallback. The pointer leads into the
// constant table and stays valid. Type 1 gives index 0 and type 32 gives index 31.
const ModelTypeRow* modelRow(int type) {
    return type >= 1 && type <= static_cast<int>(kModelTypes.size()) ? &kModelTypes[type - 1] : nullptr;
}

// Linear scan that returns the first match, so with a duplicate id the later entry can't be
// reached through it. Empty entries are passed over, and an empty Ref means that nothing matched.
template <class T>
Ref<T> findById(const std::vector<Ref<T>>& list, int id) {
    for (const Ref<T>& entry : list) {
        if (entry && entry->uniqueID == id) return entry;
    }
    return {};
}

// A count of -1 means "use the list as it stands", and its size includes empty entries. Another
// count is compared instead of the list, for a caller that does its own counting. Reaching the
// limit already counts: with a limit of 10, a count of 9 gives false and 10 gives true.
template <class T>
bool atLimit(const std::vector<Ref<T>>& list, int count, int limit) {
    return (count == -1 ? static_cast<int>(list.size()) : count) >= limit;
}

// Pre-incremented seeds (human figures) may equal the largest id; post-incremented ones must pass it.
template <class T>
void raiseSeed(const std::vector<Ref<T>>& list, int& seed, bool preIncrement) {
    // With loaded ids 3 and 7 and a seed of 1, a pre-incremented seed becomes 7 and next hands out
    // 8; a post-incremented one becomes 8 and hands out 8 itself. The max keeps a seed that is
    // already higher, so seeds are not lowered here.
    for (const Ref<T>& entry : list) {
        if (entry) seed = std::max(seed, entry->uniqueID + (preIncrement ? 0 : 1));
    }
}

Asset<Material> clampedEntry(const std::vector<Asset<Material>>& table, int index) {
    // The clamp below needs this check: with no entries its upper bound would be -1, below its
    // lower bound, which std::clamp does not allow.
    if (table.empty()) return nullptr;
    // An index out of range takes the nearest end: in a table of 4, index 9 gives entry 3 and
    // index -1 gives entry 0.
    return table[std::clamp(index, 0, static_cast<int>(table.size()) - 1)];
}

}  // namespace

Ref<gestoModelController> gestoMainManager::GetModelController(int _uniqueID) const {
    return findById(myLoadedModelList, _uniqueID);
}
Ref<gestoPropController> gestoMainManager::GetPropController(int _uniqueID) const {
    return findById(myLoadedPropList, _uniqueID);
}
Ref<gestoHorseController> gestoMainManager::GetHorseController(int _uniqueID) const {
    return findById(myLoadedHorseList, _uniqueID);
}
Ref<GestoDragonController> gestoMainManager::GetDragonController(int _uniqueID) const {
    return findById(myLoadedDragonList, _uniqueID);
}
Ref<GestoVehicleController> gestoMainManager::GetVehicleController(int _uniqueID) const {
    return findById(myLoadedVehicleList, _uniqueID);
}
Ref<GestoDinoController> gestoMainManager::GetDinoController(int _uniqueID) const {
    return findById(myLoadedDinoList, _uniqueID);
}

// Goes from the id of a loaded figure to its type, the number the static catalogue lookups below
// expect. The -1 for an id not found has no row there, so those lookups answer with their
// fallbacks.
int gestoMainManager::GetModelType(int _uniqueID) const {
    const Ref<gestoModelController> model = GetModelController(_uniqueID);
    return model ? model->modelID : -1;
}

bool gestoMainManager::isLimitLoadModel(int _count) const { return atLimit(myLoadedModelList, _count, limitCountHuman); }
bool gestoMainManager::isLimitPropCount(int _count) const { return atLimit(myLoadedPropList, _count, limitCountProps); }
bool gestoMainManager::isLimitHorseCount(int _count) const { return atLimit(myLoadedHorseList, _count, limitCountHorse); }
bool gestoMainManager::isLimitDragonCount(int _count) const { return atLimit(myLoadedDragonList, _count, limitCountDragon); }
bool gestoMainManager::isLimitVehicleCount(int _count) const {
    return atLimit(myLoadedVehicleList, _count, limitCountVehicle);
}
bool gestoMainManager::isLimitDinoCount(int _count) const { return atLimit(myLoadedDinoList, _count, limitCountDino); }
// There is no list to fall back on here, so -1 has no special meaning and is compared as it
// stands.
bool gestoMainManager::isLimitFolderCount(int _count) { return _count >= limitCountFolder; }

int gestoMainManager::GetModelNameIndex(int _type) {
    const ModelTypeRow* row = modelRow(_type);
    return row ? row->name : kUnknownModelName;
}

int gestoMainManager::GetBaseModelIconID(int _modelType) {
    // The icon table stops at type 29.
    const ModelTypeRow* row = _modelType <= 29 ? modelRow(_modelType) : nullptr;
    // Zero does not prove that a type is unknown: type 12 has icon 0 in its row, and types 30 to
    // 32 end up here as well.
    return row ? row->icon : 0;
}

// The fallback 0 is also a real base, that of type 12 for one, so an unknown type is handled like
// those types.
int gestoMainManager::GetBaseModelIndex(int _curModelIndex) {
    const ModelTypeRow* row = modelRow(_curModelIndex);
    return row ? row->base : 0;
}

int gestoMainManager::GetModelStartPoseIndex(int _type) {
    const ModelTypeRow* row = modelRow(_type);
    return row ? row->startPose : 0;
}

// An unknown type reads as shipped, the same answer as for a type that needs no pack.
int gestoMainManager::GetModelPack(int _type) {
    const ModelTypeRow* row = modelRow(_type);
    return row ? row->pack : kShipped;
}

Ref<Node> gestoMainManager::GetModelHairAcceTransformInfo(int _type) const {
    const int base = GetBaseModelIndex(_type);
    // Only the upper bound needs a check, because neither the base column nor its fallback is
    // negative. An unknown type gets entry 0 when the list has one.
    return base < static_cast<int>(DB_hairAcceTransform.size()) ? DB_hairAcceTransform[base] : Ref<Node>{};
}

int gestoMainManager::GetHorseNameIndex(int) { return 315; }
int gestoMainManager::GetDragonNameIndex(int) { return 341; }

// Takes the unique id of a loaded vehicle, not a type as GetModelNameIndex does. The names follow
// bikeID 1..10, so bikeID 8 gives 452. A vehicle not found counts as type 0 and gets 351, the same
// name as bikeID 1.
int gestoMainManager::GetVehicleNameIndex(int _uniqueID) const {
    static constexpr int kNames[] = {351, 352, 353, 354, 399, 400, 401, 452, 447, 449};
    const Ref<GestoVehicleController> vehicle = GetVehicleController(_uniqueID);
    const int type = vehicle ? vehicle->bikeID : 0;
    return type >= 1 && type <= 10 ? kNames[type - 1] : 351;
}

// Looks up by unique id like the vehicles, but the fallback 431 belongs to none of the six types.
// The names are not in ascending order: type 2 gives 434 and type 3 gives 433.
int gestoMainManager::GetDinoNameIndex(int _uniqueID) const {
    static constexpr int kNames[] = {432, 434, 433, 444, 446, 445};
    const Ref<GestoDinoController> dino = GetDinoController(_uniqueID);
    const int type = dino ? dino->dinoTypeID : 0;
    return type >= 1 && type <= 6 ? kNames[type - 1] : 431;
}

Asset<Material> gestoMainManager::GetModelMaterial(int _index) const { return clampedEntry(bodyMaterials, _index); }
Asset<Material> gestoMainManager::GetEyeMaterial(int _index) const { return clampedEntry(eyeMaterials, _index); }
Asset<Material> gestoMainManager::GetPropMaterial(int _index) const { return clampedEntry(propMaterials, _index); }
Asset<Material> gestoMainManager::GetPropMaterial_Selected() const { return material_Selected; }

int gestoMainManager::GetFolderIndex(int category, int uniqueID) const {
    // Generic, because each kind has its own controller class with a ParentFolderIndex. An object
    // not found gives -1, the same as a category without a case below.
    auto folderOf = [](const auto& found) { return found ? found->ParentFolderIndex : -1; };
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: return folderOf(GetModelController(uniqueID));
        case ModelCategory::eProps: return folderOf(GetPropController(uniqueID));
        case ModelCategory::eHorse: return folderOf(GetHorseController(uniqueID));
        case ModelCategory::eDragon: return folderOf(GetDragonController(uniqueID));
        case ModelCategory::eVehicle: return folderOf(GetVehicleController(uniqueID));
        case ModelCategory::eDino: return folderOf(GetDinoController(uniqueID));
        default: return -1;
    }
}

// Must run once the lists are filled, since it takes the ids from them. Without it, a new object
// could get an id that a loaded one already has, and findById would return just the first of the
// two.
void gestoMainManager::RaiseUniqueSeedsAboveLoaded() {
    raiseSeed(myLoadedModelList, UniqueSeed, true);
    raiseSeed(myLoadedPropList, curUniqueSeed_Prop, false);
    raiseSeed(myLoadedHorseList, curUniqueSeed_Horse, false);
    raiseSeed(myLoadedDragonList, curUniqueSeed_Dragon, false);
    raiseSeed(myLoadedVehicleList, curUniqueSeed_Vehicle, false);
    raiseSeed(myLoadedDinoList, curUniqueSeed_Dino, false);
}

namespace {

// Out of its list and its selection field, its drag unhooked, then destroyed.
template <class T>
void removeFrom(std::vector<Ref<T>>& list, Ref<T>& selected, const Ref<T>& object) {
    // The object must not refer to an element of the list or to the selection field itself,
    // because both change before it is used again below. The RemoveSceneObject overloads pass
    // their own by-value parameter for this reason.
    std::erase(list, object);
    if (selected == object) selected = {};
    if (T* o = object.get()) {
        o->RemoveMe();
        destroy(o->nodeRef());
    }
}

}  // namespace

void gestoMainManager::ForgetTouchOf(TouchedModelType type, int uniqueID) {
    // Both must match: each kind counts its ids with its own seed, so a prop and a horse can carry
    // the same number.
    if (curTouchType != type || curTouchModelUniqID != uniqueID) return;
    curTouchModelUniqID = -1;
    curTouchJointID = -1;
    curTouchType = TouchedModelType::eNone;
}

// Clears what still points at an object about to go: the touch by kind and id, the joint panel and
// the cursor by node. It has to run before removeFrom, which destroys that node.
void gestoMainManager::ForgetSceneObject(TouchedModelType type, int uniqueID, const Node& object) {
    ForgetTouchOf(type, uniqueID);
    ForgetInJointPanel(object);
    if (GestoCursorController* cursor = cursorController.get(); cursor && cursor->isFollowing(object)) cursor->SetCursor({});
}

// With keepListEntry only the icon in the list panel stays; the figure still leaves
// myLoadedModelList and is destroyed.
void gestoMainManager::RemoveSceneObject(Ref<gestoModelController> model, bool keepListEntry) {
    gestoModelController* m = model.get();
    if (!m) return;
    if (!keepListEntry) ListDeleteIcon(ModelCategory::eHuman, m->uniqueID);
    ForgetSceneObject(TouchedModelType::eHumanModel, m->uniqueID, m->node());
    // A held prop goes with its figure.
    if (gestoPropController* held = curSelectedHandProp.get(); held && m->node().isAncestorOf(held->node())) {
        curSelectedHandProp = {};
    }
    removeFrom(myLoadedModelList, curSelectedModel, model);
}

void gestoMainManager::RemoveSceneObject(Ref<gestoPropController> prop) {
    gestoPropController* p = prop.get();
    if (!p) return;
    ListDeleteIcon(ModelCategory::eProps, p->uniqueID);
    ForgetSceneObject(TouchedModelType::eProps, p->uniqueID, p->node());
    // A prop can sit in two selection fields. removeFrom clears only curSelectedProp, so the hand
    // field is cleared here.
    if (curSelectedHandProp == prop) curSelectedHandProp = {};
    removeFrom(myLoadedPropList, curSelectedProp, prop);
}

// The horse, dragon, vehicle and dino overloads keep the same order: list icon, then outside
// references, then the object. The first two steps read the id and node, which the last one takes
// away.
void gestoMainManager::RemoveSceneObject(Ref<gestoHorseController> horse) {
    if (!horse) return;
    ListDeleteIcon(ModelCategory::eHorse, horse->uniqueID);
    ForgetSceneObject(TouchedModelType::eHorse, horse->uniqueID, horse->node());
    removeFrom(myLoadedHorseList, curSelectedHorse, horse);
}

void gestoMainManager::RemoveSceneObject(Ref<GestoDragonController> dragon) {
    if (!dragon) return;
    ListDeleteIcon(ModelCategory::eDragon, dragon->uniqueID);
    ForgetSceneObject(TouchedModelType::eDragon, dragon->uniqueID, dragon->node());
    removeFrom(myLoadedDragonList, curSelectedDragon, dragon);
}

void gestoMainManager::RemoveSceneObject(Ref<GestoVehicleController> vehicle) {
    if (!vehicle) return;
    ListDeleteIcon(ModelCategory::eVehicle, vehicle->uniqueID);
    ForgetSceneObject(TouchedModelType::eVehicle, vehicle->uniqueID, vehicle->node());
    removeFrom(myLoadedVehicleList, curSelectedVehicle, vehicle);
}

void gestoMainManager::RemoveSceneObject(Ref<GestoDinoController> dino) {
    if (!dino) return;
    ListDeleteIcon(ModelCategory::eDino, dino->uniqueID);
    ForgetSceneObject(TouchedModelType::eDino, dino->uniqueID, dino->node());
    removeFrom(myLoadedDinoList, curSelectedDino, dino);
}
