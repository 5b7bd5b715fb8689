/*
 * Lists what goes into each downloadable pack and turns one pack's share of that list into encoded
 * bundle entries. forEachPackTemplate hands a sink the pack number, the asset name and a function
 * that makes the template, so walking the list builds nothing by itself. packEntries is such a
 * sink: it keeps one pack's items, makes and encodes them, then adds the armour materials where
 * they belong. Asset names come from the same helpers for packing and for lookup, so a change to a
 * name reaches both sides. A catalogue or table that is not available shortens the list.
 */
#include "content/pack_content.h"

#include "content/anim_clips_catalogue.h"
#include "content/animal_rigs.h"
#include "content/figure_parts.h"
#include "content/human_figures.h"
#include "content/part_tables.h"
#include "content/prop_templates.h"
#include "content/rig_templates.h"
#include "content/vehicle_rigs.h"
#include "online/dlc_asset_index.h"

#include "platform/content.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/template_codec.h"

namespace content {
namespace {

constexpr int kWeaponPropCategory = 7;
constexpr int kWeaponHandPropCategory = 4;
constexpr int kArmourHandProps[] = {9, 10, 11};

constexpr const char* kPacks = "assets/resources/assetbundleresources/";

std::string asPrefab(const std::string& path) { return plat::toLowerAscii(path) + ".prefab"; }

std::string twoDigits(int n) { return plat::format("{0:00}", n); }

// Gives 0 when there is no catalogue or it lacks the category, so the weapon loop in
// forEachPackTemplate adds nothing.
int weaponPropCount() {
    const PropCatalogue* catalogue = propCatalogue();
    if (!catalogue) return 0;
    for (const PropCategory& c : catalogue->categories)
        if (c.category == kWeaponPropCategory) return static_cast<int>(c.props.size());
    return 0;
}

// The table numbers must stay consecutive and in step with the names below: isPackMaterialTable
// tests only the first and last, and materialFragment subtracts the first to get the name's index.
// Table 14 gives 14 - 13 = 1, "armor_armor_".
constexpr int kArmourTables[] = {13, 14, 15};
constexpr const char* kArmourMaterialNames[] = {"armor_inner_", "armor_armor_", "armor_weapon_"};

// Needs a table from kArmourTables, as the index is not checked here. Table 15 with colour 3 gives
// "armor_weapon_03.mat".
std::string materialFragment(int table, int colour) {
    return kArmourMaterialNames[table - kArmourTables[0]] + twoDigits(colour) + ".mat";
}

// Ends in the fragment that packMaterialFragments reports, which is how a search by fragment finds
// it. The path skips asPrefab and its lower-casing, so its literals must be lower case already.
std::string materialAsset(int table, int colour) {
    return std::string(kPacks) + "armorpack_1/materials/" + materialFragment(table, colour);
}

// The 0 for absent materials or a table out of range also guards packEntries, which dereferences
// partMaterials() only inside a loop bounded by this count.
int colourCount(int table) {
    const PartMaterials* materials = partMaterials();
    if (!materials || table < 0 || table >= static_cast<int>(materials->packaged.size())) return 0;
    return static_cast<int>(materials->packaged[static_cast<std::size_t>(table)].size());
}

}  // namespace

bool isPackFigureType(int type) { return type == 30 || type == 31; }

bool isPackMaterialTable(int table) { return table >= kArmourTables[0] && table <= kArmourTables[2]; }

std::vector<std::string> packMaterialFragments(int table) {
    std::vector<std::string> out;
    if (!isPackMaterialTable(table)) return out;
    for (int colour = 0; colour < colourCount(table); ++colour) out.push_back(materialFragment(table, colour));
    return out;
}

// An empty string means the type is not a pack figure or the catalogue does not know it;
// forEachPackTemplate leaves such a figure out.
std::string armourFigureAsset(int type) {
    const HumanFigureCatalogue* catalogue = humanFigureCatalogue();
    const HumanFigureType* entry = catalogue ? catalogue->find(type) : nullptr;
    if (!entry || !isPackFigureType(type)) return {};
    return asPrefab(std::string(kPacks) + "armorpack_1/prefabs/" + entry->name);
}

std::string armourHandPropAsset(int index) {
    return asPrefab(std::string(kPacks) + "armorpack_1/prefabs/prefab_props_hand_" + twoDigits(index));
}

std::string weaponHandPropAsset(int index) {
    return asPrefab(std::string(kPacks) + "asianweapon/prefab_props_hand_asianweapon_" + twoDigits(index));
}

void forEachPackTemplate(const PackTemplateSink& add) {
    add(eDragonPack, asPrefab(dragonPath()), [] { return buildDragon(); });
    add(eHorsePack, asPrefab(horsePath()), [] { return buildHorse(); });
    for (int type : vehicleTypes()) {
        // Vehicles are split at type 8 between two packs. The second pass over the same types
        // comes after the dinosaurs, which keeps each pack's items together.
        if (type < 8) add(eVehiclePack1, asPrefab(vehiclePath(type)), [type] { return buildVehicle(type); });
    }
    for (int type : {30, 31}) {
        const std::string asset = armourFigureAsset(type);
        if (!asset.empty()) add(eArmorPack1, asset, [type] { return buildHumanFigure(type, {true, false}); });
    }
    for (int index : kArmourHandProps) {
        const std::string asset = armourHandPropAsset(index);
        // The maker may run after this iteration has ended, so it holds its own copies of the
        // index and the name.
        add(eArmorPack1, asset, [index, asset] { return buildHandProp(0, index, asset); });
    }
    for (int type : dinosaurTypes()) add(eDinoPack, asPrefab(dinosaurPath(type)), [type] { return buildDinosaur(type); });
    for (int type : vehicleTypes()) {
        if (type >= 8) add(eCarPack1, asPrefab(vehiclePath(type)), [type] { return buildVehicle(type); });
    }
    // Prop numbers start at 1, so the count itself is the last valid number.
    for (int number = 1; number <= weaponPropCount(); ++number) {
        add(eAsianWeapon, asPrefab(propPath(kWeaponPropCategory, number)),
            [number] { return buildProp(kWeaponPropCategory, number); });
    }
    forEachAnimationPackTemplate(add);
    const PartTables* tables = partTables();
    const int weaponHandProps = tables ? tables->handPropCount[kWeaponHandPropCategory] : 0;
    for (int index = 1; index <= weaponHandProps; ++index) {
        const std::string asset = weaponHandPropAsset(index);
        add(eAsianWeapon, asset, [index, asset] { return buildHandProp(kWeaponHandPropCategory, index, asset); });
    }
}

std::optional<std::vector<plat::ContentBundle::Entry>> packEntries(int index) {
    std::vector<plat::ContentBundle::Entry> entries;
    bool complete = true;
    forEachPackTemplate([&](int pack, const std::string& asset, TemplateMaker make) {
        // The walk cannot be stopped from inside the sink, so after a failure the remaining calls
        // return here without building anything.
        if (pack != index || !complete) return;
        const plat::Asset<plat::Template> made = make();
        // A maker that gives no template and an encoder that fails end the same way, with no
        // bytes.
        std::optional<plat::Bytes> bytes = made ? plat::encodeTemplate(*made) : std::nullopt;
        if (!bytes) {
            plat::log::error("PackBuild", "pack " + std::to_string(index) + ": " + asset + " cannot be made and packed");
            complete = false;
            return;
        }
        entries.push_back({asset, plat::kTemplateTypeTag, std::move(*bytes)});
    });
    // One failure discards the entries already made, so a caller never receives part of a pack. A
    // pack number that matches nothing is no failure and gives an empty list.
    if (!complete) return std::nullopt;
    if (index != eArmorPack1) return entries;
    for (int table : kArmourTables) {
        for (int colour = 0; colour < colourCount(table); ++colour) {
            const auto& material = partMaterials()->packaged[static_cast<std::size_t>(table)][static_cast<std::size_t>(colour)];
            entries.push_back({materialAsset(table, colour), plat::kMaterialTypeTag, plat::encodeMaterial(*material)});
        }
    }
    return entries;
}

}  // namespace content
