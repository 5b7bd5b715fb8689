/*
 * Reads a slot's saved counts and per-object keys, turns them into flags, and lists the flagged
 * packs as a download queue. Project and group slots share needsOf and differ only in their key
 * prefix and the names of their count keys. The flags start false and are only ever set, so a
 * single matching object is enough to require a pack.
 */
#include "online/slot_pack_needs.h"

#include "online/dlc_asset_index.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kFirstCarType = 8;
constexpr int kWeaponHandCategory = 4;
constexpr int kWeaponPropCategory = 7;

bool isArmourFigure(int modelType) { return modelType == 30 || modelType == 31; }

// "{prefix}{name}" and "{prefix}{index}_{name}" for the slot's key family.
struct Keys {
    // For project slot 3 the prefix is "3_", so the figure count is under "3_ModelNum" and the
    // first figure's type under "3_0_model_ModelID".
    std::string prefix;
    std::string count(const char* name) const { return prefix + name; }
    std::string object(int index, const char* name) const { return prefix + std::to_string(index) + "_" + name; }
};

// Values below 0 become 0 and values above the limit become the limit: with a limit of 10, a
// stored 500 reads as 10. The limit itself must not be negative, since std::clamp needs ordered
// bounds.
int readCount(plat::SecurePrefs& prefs, const std::string& key, int limit) {
    return std::clamp(prefs.readInt(key, 0), 0, limit);
}

// Both callers fill this by position, so a change in the field order must be repeated in
// projectSlotNeeds and groupSlotNeeds.
struct CountNames {
    const char* figures;
    const char* horses;
    const char* dragons;
    const char* vehicles;
    const char* dinos;
    const char* props;
};

SlotPackNeeds needsOf(plat::SecurePrefs& prefs, const Keys& k, const CountNames& n, const storage::SlotLimits& l) {
    SlotPackNeeds needs;
    const int figures = readCount(prefs, k.count(n.figures), l.humans);
    // Horses, dragons and dinosaurs need one pack whatever their type, so the count alone decides
    // and their object keys are not read.
    needs.horse = readCount(prefs, k.count(n.horses), l.horses) > 0;
    needs.dragon = readCount(prefs, k.count(n.dragons), l.dragons) > 0;
    const int vehicles = readCount(prefs, k.count(n.vehicles), l.vehicles);
    // Each vehicle sets one of two flags, so a slot with types 3 and 8 needs both packs.
    for (int i = 0; i < vehicles; ++i) {
        const int type = prefs.readInt(k.object(i, "Vehicle_ModelType"), 0);
        (type >= kFirstCarType ? needs.cars : needs.bicycles) = true;
    }
    needs.dinos = readCount(prefs, k.count(n.dinos), l.dinos) > 0;
    for (int i = 0; i < figures; ++i) {
        if (isArmourFigure(prefs.readInt(k.object(i, "model_ModelID"), 0))) needs.armour = true;
        // Either hand is enough. Category numbers differ between hand props and free props, which
        // is why two constants exist for the same pack.
        if (prefs.readInt(k.object(i, "model_prop_lefthand_category"), 0) == kWeaponHandCategory ||
            prefs.readInt(k.object(i, "model_prop_righthand_category"), 0) == kWeaponHandCategory)
            needs.weapons = true;
    }
    const int props = readCount(prefs, k.count(n.props), l.props);
    for (int i = 0; i < props; ++i)
        if (prefs.readInt(k.object(i, "globalProp_propCategory"), -1) == kWeaponPropCategory) needs.weapons = true;
    // The fallback of -1 used for free props matches no weapon category, so it cannot set the
    // flag.
    return needs;
}

}  // namespace

// The sign stays in the key, so the autosave's keys begin with "-1_".
SlotPackNeeds projectSlotNeeds(plat::SecurePrefs& prefs, int slot, const storage::SlotLimits& limits) {
    return needsOf(prefs, {std::to_string(slot) + "_"},
                   {"ModelNum", "HorseModelNum", "DragonModelNum", "VehicleModelNum", "DinoModelNum", "GlobalPropNum"},
                   limits);
}

SlotPackNeeds groupSlotNeeds(plat::SecurePrefs& prefs, int slot, const storage::SlotLimits& limits) {
    return needsOf(prefs, {"GroupCustomSave_" + std::to_string(slot) + "_"},
                   {"cntModel", "cntHorse", "cntDragon", "cntVehicle", "cntDino", "cntProp"}, limits);
}

std::vector<int> packQueueOrder(const SlotPackNeeds& n) {
    std::vector<int> queue;
    // The table order is the download order, not the order of the pack numbers: a slot with armour
    // and bicycles gives 7 before 3. Each pack has one row and so is queued at most once.
    const std::pair<bool, int> order[] = {{n.dragon, eDragonPack}, {n.horse, eHorsePack},  {n.armour, eArmorPack1},
                                          {n.bicycles, eVehiclePack1}, {n.cars, eCarPack1}, {n.dinos, eDinoPack},
                                          {n.weapons, eAsianWeapon}};
    for (const auto& [needed, pack] : order)
        if (needed) queue.push_back(pack);
    return queue;
}
