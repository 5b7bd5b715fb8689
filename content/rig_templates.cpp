/*
 * Composes the asset paths of animals and vehicles from one common folder, and gives the sink a
 * path and a builder for each catalogue prop outside the pack category. Registration builds no
 * prop itself; buildProp runs when a builder is called.
 */
#include "content/rig_templates.h"

#include "content/prop_templates.h"

#include <cstdio>

namespace content {
namespace {

constexpr const char* kPacks = "assets/resources/assetbundleresources/";
// Its props ship in the oriental-weapon pack.
constexpr int kPackPropCategory = 7;

// Pads to at least two digits: 3 gives "03", 12 gives "12". The buffer holds any int with its
// sign.
std::string twoDigits(int n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return digits;
}

}  // namespace

std::string horsePath() { return std::string(kPacks) + "horsepack/prefabs/prefab_horse_01"; }

std::string dragonPath() { return std::string(kPacks) + "dragonpack/prefabs/prefab_dragon_01"; }

std::string dinosaurPath(int type) { return std::string(kPacks) + "dinopack/prefabs/prefab_dino_" + twoDigits(type); }

// The car pack counts from 1, so type 8 becomes car01, while type 7 is still 07 in the bicycle
// pack.
std::string vehiclePath(int type) {
    if (type >= 8) return std::string(kPacks) + "CarPack/Prefabs/prefab_vehicle_car" + twoDigits(type - 7);
    return std::string(kPacks) + "bicyclepack/prefabs/prefab_vehicle_" + twoDigits(type);
}

void registerRigTemplates(const TemplateSink& add) {
    // Without a catalogue no prop is registered.
    const PropCatalogue* catalogue = propCatalogue();
    if (!catalogue) return;
    for (const PropCategory& category : catalogue->categories) {
        if (category.category == kPackPropCategory) continue;
        for (int number = 1; number <= static_cast<int>(category.props.size()); ++number)
            add(propPath(category.category, number), [c = category.category, number] { return buildProp(c, number); });
    }
}

}  // namespace content
