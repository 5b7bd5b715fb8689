/*
 * Reads the table of animation categories and offers each category's set by one of two routes:
 * rows with a negative pack become builders in the content library, the others become template
 * makers handed to a callback. Both routes end in buildCategorySet, which finds the ClipRig for
 * the row's rig name and passes it with the clip file's text to buildClipSet. The table is read on
 * first use and kept for the run, while sets are built only when a builder or maker is called.
 * humanClipsFor goes its own way, building a set for a given body and keeping it.
 */
#include "content/anim_clips_catalogue.h"

#include "content/anim_clips.h"
#include "content/animal_rigs.h"
#include "content/data_files.h"
#include "content/human_figures.h"

#include "platform/log.h"
#include "platform/scene.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <optional>

namespace content {
namespace {

using Json = nlohmann::json;

constexpr const char* kCategories = "animations/categories.json";
constexpr const char* kLocalPrefix = "AssetBundleResources/";
// The body the human clips are written for (its ground contacts and hip height).
constexpr int kClipFigureType = 0;

// An entry without a name gives an empty string instead of being skipped, so positions here match
// those in the file.
std::optional<std::vector<std::string>> clipNamesOf(const std::string& file) {
    const std::optional<std::string> text = readDataFile(file);
    const Json j = text ? Json::parse(*text, nullptr, false) : Json();
    const Json clips = j.is_object() ? j.value("clips", Json()) : Json();
    if (!clips.is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const Json& c : clips) names.push_back(c.is_object() ? c.value("name", std::string()) : std::string());
    return names;
}

// One bad row drops the whole table, since callers treat the table as either complete or absent.
std::optional<std::vector<AnimationCategoryRow>> readCategories() {
    const std::optional<std::string> text = readDataFile(kCategories);
    const Json j = text ? Json::parse(*text, nullptr, false) : Json();
    const Json list = j.is_object() ? j.value("categories", Json()) : Json();
    if (!list.is_array()) {
        plat::log::error("Content", std::string(kCategories) + " holds no categories");
        return std::nullopt;
    }
    std::vector<AnimationCategoryRow> rows;
    for (const Json& c : list) {
        AnimationCategoryRow row;
        row.name = c.value("name", std::string());
        row.title = c.value("title", 0);
        row.icon = c.value("icon", std::string());
        // A row that names no pack counts as built in.
        row.pack = c.value("pack", -1);
        row.asset = c.value("asset", std::string());
        row.clips = c.value("clips", std::string());
        row.rig = c.value("rig", std::string());
        std::optional<std::vector<std::string>> names = clipNamesOf(row.clips);
        if (row.name.empty() || row.asset.empty() || !names) {
            plat::log::error("Content", std::string(kCategories) + ": category \"" + row.name + "\" lacks its asset or clips");
            return std::nullopt;
        }
        row.clipNames = std::move(*names);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<RigLayout> animalLayout(const std::string& rig) {
    const AnimalType* type = nullptr;
    if (rig == "horse") type = shippedAnimal("rigs/horse.json", -1);
    if (rig == "dragon") type = shippedAnimal("rigs/dragon.json", -1);
    // The number follows the four letters: "dino3" asks for type 3. The size test turns away a
    // bare "dino".
    if (rig.rfind("dino", 0) == 0 && rig.size() > 4) type = shippedAnimal("rigs/dinosaurs.json", std::atoi(rig.c_str() + 4));
    if (!type) return std::nullopt;
    return type->rig;
}

std::optional<ClipRig> clipRigOf(const std::string& rig) {
    if (rig == "human") {
        const std::optional<RigLayout> layout = humanRigLayout(kClipFigureType);
        if (!layout) return std::nullopt;
        return humanClipRig(*layout);
    }
    const std::optional<RigLayout> layout = animalLayout(rig);
    if (!layout) return std::nullopt;
    // The horse marks its sides with "_left" and "_right", the other animals with "L_" and "R_";
    // wrong tags would make mirrored clips leave each turn on its own side.
    return rig == "horse" ? animalClipRig(*layout, "_left", "_right") : animalClipRig(*layout, "L_", "R_");
}

// The clip file of the built-in category with that asset; empty for none.
std::string rowOf(const std::vector<AnimationCategoryRow>& rows, const std::string& asset) {
    for (const AnimationCategoryRow& row : rows)
        if (row.pack < 0 && row.asset == asset) return row.clips;
    return {};
}

// The player is there to hold the set and is disabled, so an instance of the carrier does not
// start playing. Without a set there is no carrier.
plat::Asset<plat::Template> carrierOf(const std::string& asset, plat::Asset<plat::AnimSet> set) {
    if (!set) return nullptr;
    plat::TemplateBuilder builder(asset);
    auto& player = builder.root()->attach<plat::AnimPlayer>();
    player.setAnimSet(std::move(set));
    player.setEnabled(false);
    return builder.freeze();
}

}  // namespace

const std::vector<AnimationCategoryRow>* animationCategories() {
    // A failed read is kept as well, so a broken table is logged once and not read again.
    static const std::optional<std::vector<AnimationCategoryRow>> rows = readCategories();
    return rows ? &*rows : nullptr;
}

plat::Asset<plat::AnimSet> buildCategorySet(const AnimationCategoryRow& row) {
    const std::optional<ClipRig> rig = clipRigOf(row.rig);
    const std::optional<std::string> text = readDataFile(row.clips);
    if (!rig || !text) {
        plat::log::error("Content", "animation category " + row.name + ": no rig \"" + row.rig + "\" or no clip file");
        return nullptr;
    }
    return buildClipSet(*rig, *text, row.clips);
}

void registerAnimationSets() {
    const std::vector<AnimationCategoryRow>* rows = animationCategories();
    for (std::size_t i = 0; rows && i < rows->size(); ++i) {
        const AnimationCategoryRow& row = (*rows)[i];
        if (row.pack >= 0) continue;
        // The row is captured by value, so the builder owns what it needs whenever it is called.
        plat::content::registerBuilder<plat::AnimSet>(kLocalPrefix + row.asset, [row] { return buildCategorySet(row); });
    }
}

void forEachAnimationPackTemplate(const std::function<void(int pack, const std::string& asset, TemplateMaker make)>& add) {
    const std::vector<AnimationCategoryRow>* rows = animationCategories();
    for (std::size_t i = 0; rows && i < rows->size(); ++i) {
        const AnimationCategoryRow& row = (*rows)[i];
        if (row.pack < 0) continue;
        // Building is left to the maker, so listing the templates costs no clip work.
        add(row.pack, row.asset, [row] { return carrierOf(row.asset, buildCategorySet(row)); });
    }
}

plat::Asset<plat::AnimSet> animationSetOf(const plat::Asset<plat::Template>& carrier) {
    if (!carrier) return nullptr;
    const plat::AnimPlayer* player = carrier->root().component<plat::AnimPlayer>();
    return player ? player->animSet() : nullptr;
}

plat::Asset<plat::AnimSet> humanClipsFor(const std::string& asset, int modelType) {
    static std::map<std::pair<std::string, int>, plat::Asset<plat::AnimSet>> made;
    const auto key = std::make_pair(asset, modelType);
    if (auto it = made.find(key); it != made.end()) return it->second;
    const std::vector<AnimationCategoryRow>* rows = animationCategories();
    const std::optional<RigLayout> layout = humanRigLayout(modelType);
    // The text is read only when the layout exists, so having a text also means that the layout
    // may be used below.
    const std::optional<std::string> text = layout ? readDataFile(rows ? rowOf(*rows, asset) : std::string()) : std::nullopt;
    plat::Asset<plat::AnimSet> set = text ? buildClipSet(humanClipRig(*layout), *text, asset) : nullptr;
    // A null set is stored too: a failed pair of asset and body is not tried again during the run.
    made.emplace(key, set);
    return set;
}

}  // namespace content
