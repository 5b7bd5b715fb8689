#include "content/pack_content.h"

#include "content/animal_rigs.h"
#include "content/figure_parts.h"
#include "content/human_figures.h"
#include "content/part_tables.h"
#include "content/prop_templates.h"
#include "content/rig_templates.h"
#include "content/vehicle_rigs.h"

#include "platform/content.h"
#include "platform/format.h"

#include <unordered_map>

namespace content {
namespace {

// Pack numbers of the downloadable packs.
constexpr int kDragonPack = 1;
constexpr int kHorsePack = 2;
constexpr int kVehiclePack = 3;
constexpr int kArmourPack = 7;
constexpr int kDinoPack = 8;
constexpr int kCarPack = 9;
constexpr int kWeaponPack = 11;

constexpr int kWeaponPropCategory = 7;
constexpr int kWeaponHandPropCategory = 4;
constexpr int kArmourHandProps[] = {9, 10, 11};

constexpr const char* kPacks = "assets/resources/assetbundleresources/";

std::string asPrefab(const std::string& path) { return plat::toLowerAscii(path) + ".prefab"; }

std::string twoDigits(int n) { return plat::format("{0:00}", n); }

int weaponPropCount() {
    const PropCatalogue* catalogue = propCatalogue();
    if (!catalogue) return 0;
    for (const PropCategory& c : catalogue->categories)
        if (c.category == kWeaponPropCategory) return static_cast<int>(c.props.size());
    return 0;
}

constexpr int kArmourTables[] = {13, 14, 15};
constexpr const char* kArmourMaterialNames[] = {"armor_inner_", "armor_armor_", "armor_weapon_"};

std::string materialFragment(int table, int colour) {
    return kArmourMaterialNames[table - kArmourTables[0]] + twoDigits(colour) + ".mat";
}

std::string materialAsset(int table, int colour) {
    return std::string(kPacks) + "armorpack_1/materials/" + materialFragment(table, colour);
}

int colourCount(int table) {
    const PartMaterials* materials = partMaterials();
    if (!materials || table < 0 || table >= static_cast<int>(materials->packaged.size())) return 0;
    return static_cast<int>(materials->packaged[static_cast<std::size_t>(table)].size());
}

// Every material of the armour pack with its table and colour.
std::unordered_map<std::string, std::pair<int, int>> packMaterials() {
    std::unordered_map<std::string, std::pair<int, int>> out;
    for (int table : kArmourTables)
        for (int colour = 0; colour < colourCount(table); ++colour) out.emplace(materialAsset(table, colour), std::make_pair(table, colour));
    return out;
}

const std::unordered_map<std::string, TemplateMaker>& recipes() {
    static const std::unordered_map<std::string, TemplateMaker> all = [] {
        std::unordered_map<std::string, TemplateMaker> out;
        forEachPackTemplate([&](int, const std::string& asset, TemplateMaker make) { out.emplace(asset, std::move(make)); });
        return out;
    }();
    return all;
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
    add(kDragonPack, asPrefab(dragonPath()), [] { return buildDragon(); });
    add(kHorsePack, asPrefab(horsePath()), [] { return buildHorse(); });
    for (int type : vehicleTypes()) {
        if (type < 8) add(kVehiclePack, asPrefab(vehiclePath(type)), [type] { return buildVehicle(type); });
    }
    for (int type : {30, 31}) {
        const std::string asset = armourFigureAsset(type);
        if (!asset.empty()) add(kArmourPack, asset, [type] { return buildHumanFigure(type, {true, false}); });
    }
    for (int index : kArmourHandProps) {
        const std::string asset = armourHandPropAsset(index);
        add(kArmourPack, asset, [index, asset] { return buildHandProp(0, index, asset); });
    }
    for (int type : dinosaurTypes()) add(kDinoPack, asPrefab(dinosaurPath(type)), [type] { return buildDinosaur(type); });
    for (int type : vehicleTypes()) {
        if (type >= 8) add(kCarPack, asPrefab(vehiclePath(type)), [type] { return buildVehicle(type); });
    }
    for (int number = 1; number <= weaponPropCount(); ++number) {
        add(kWeaponPack, asPrefab(propPath(kWeaponPropCategory, number)),
            [number] { return buildProp(kWeaponPropCategory, number); });
    }
    const PartTables* tables = partTables();
    const int weaponHandProps = tables ? tables->handPropCount[kWeaponHandPropCategory] : 0;
    for (int index = 1; index <= weaponHandProps; ++index) {
        const std::string asset = weaponHandPropAsset(index);
        add(kWeaponPack, asset, [index, asset] { return buildHandProp(kWeaponHandPropCategory, index, asset); });
    }
}

std::vector<plat::ContentBundle::Entry> packEntries(int index) {
    std::vector<plat::ContentBundle::Entry> entries;
    forEachPackTemplate([&](int pack, const std::string& asset, TemplateMaker) {
        if (pack == index) entries.push_back({asset, kPackRecipeTag, plat::Bytes(asset.begin(), asset.end())});
    });
    if (index != kArmourPack) return entries;
    for (int table : kArmourTables) {
        for (int colour = 0; colour < colourCount(table); ++colour) {
            const std::string asset = materialAsset(table, colour);
            entries.push_back({asset, kPackMaterialTag, plat::Bytes(asset.begin(), asset.end())});
        }
    }
    return entries;
}

void registerPackTemplateDecoder() {
    static const bool registered = [] {
        plat::ContentBundle::registerDecoder<plat::Template>(kPackRecipeTag, [](const plat::Bytes& b) -> plat::Asset<plat::Template> {
            const auto it = recipes().find(std::string(b.begin(), b.end()));
            return it == recipes().end() ? nullptr : it->second();
        });
        plat::ContentBundle::registerDecoder<plat::Material>(kPackMaterialTag, [](const plat::Bytes& b) -> plat::Asset<plat::Material> {
            static const auto materials = packMaterials();
            const auto it = materials.find(std::string(b.begin(), b.end()));
            if (it == materials.end()) return nullptr;
            return partMaterials()->packaged[static_cast<std::size_t>(it->second.first)][static_cast<std::size_t>(it->second.second)];
        });
        return true;
    }();
    (void)registered;
}

}  // namespace content
