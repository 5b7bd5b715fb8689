// limits_scene.h: the editing scene on the headless harness filled to the object limits (100
// figures, plain or costumed, 1,500 props, 32 horses, dragons, dinosaurs and vehicles, 100 folders holding one prop
// each), every object made through the manager's creation operations as a user would make them.
// The animal and vehicle packs are small bundles whose entries name the rig to build.
#pragma once

#include "common/gesto_kinds.h"
#include "content/animal_rigs.h"
#include "content/vehicle_rigs.h"
#include "editor/gesto_main_manager.h"
#include "editor/main_scene.h"
#include "platform/content.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

#include <cstdint>
#include <string>
#include <vector>

namespace limits_scene {

constexpr std::uint32_t kTag = 0x0B1E;
constexpr int kDinoType = 3;

inline void registerPackDecoder() {
    plat::ContentBundle::registerDecoder<plat::Template>(kTag, [](const plat::Bytes& b) -> plat::Asset<plat::Template> {
        const std::string what(b.begin(), b.end());
        if (what == "horse") return ::content::buildHorse();
        if (what == "dragon") return ::content::buildDragon();
        if (what == "dino") return ::content::buildDinosaur(kDinoType);
        if (what == "vehicle") return ::content::buildVehicle(0);
        return nullptr;
    });
}

inline void loadPack(const plat::testing::Harness& harness, gestoMainManager& m, int pack, const std::string& asset,
                     const std::string& what) {
    const std::vector<plat::ContentBundle::Entry> entries{{asset, kTag, plat::Bytes(what.begin(), what.end())}};
    const std::string path = harness.dataFolder() + "/pack" + std::to_string(pack) + ".bundle";
    plat::ContentBundle::write(path, entries);
    m.myDownloadedBundle[pack] = plat::ContentBundle::open(path);
}

inline void loadPacks(const plat::testing::Harness& harness, gestoMainManager& m) {
    const std::string prefix = "assets/resources/assetbundleresources/";
    loadPack(harness, m, 2, prefix + "horsepack/prefabs/prefab_horse_01.prefab", "horse");
    loadPack(harness, m, 1, prefix + "dragonpack/prefabs/prefab_dragon_01.prefab", "dragon");
    loadPack(harness, m, 8, prefix + "dinopack/prefabs/prefab_dino_03.prefab", "dino");
    loadPack(harness, m, 3, prefix + "bicyclepack/prefabs/prefab_vehicle_00.prefab", "vehicle");
}

// The editing scene after its first frame; nullptr when the manager did not start.
inline gestoMainManager* open(plat::testing::Harness& harness) {
    registerPackDecoder();
    editor::registerMainScene();
    if (!plat::scene::loadScene(editor::kMainScene)) return nullptr;
    harness.frame();
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m) return nullptr;
    // Past the start menu: the editing layer shows and autosaves are written.
    if (GestoStartMenu* menu = m->startMenu.get()) menu->CloseMenu();
    loadPacks(harness, *m);
    return m;
}

// Spread on a grid so that the objects do not all stand in one place.
inline plat::Vec3 spot(int i, float step) { return {(i % 40 - 20) * step, 0.0f, (i / 40) * step}; }

// The plain figure types the scene is filled with, and the costume, armour and skeleton types
// (the heaviest figures) for the costumed variant.
inline const std::vector<int> kPlainTypes{1, 2};
inline const std::vector<int> kCostumeTypes{18, 19, 20, 21, 22, 27, 28, 29, 32};

// `figures` figures (the limit by default) of `types` in turn and, when `full`, every other kind at
// its limit.
inline void fill(plat::testing::Harness& harness, gestoMainManager& m, int figures = gestoMainManager::limitCountHuman,
                 bool full = true, const std::vector<int>& types = kPlainTypes) {
    for (int i = 0; i < figures; ++i) {
        const int type = types[static_cast<std::size_t>(i) % types.size()];
        const plat::Ref<plat::Node> made = m.LoadNewModel(type, false, 0, 0, 1);
        if (made) made->setWorldPosition(spot(i, 1.2f));
    }
    if (full) {
        for (int i = 0; i < gestoMainManager::limitCountProps; ++i) {
            const plat::Ref<plat::Node> made = m.LoadNewProp(1, 1 + i % 5, false, 0);
            if (made) made->setWorldPosition(spot(i, 0.5f) + plat::Vec3(0.0f, 0.0f, -10.0f));
        }
        for (int i = 0; i < gestoMainManager::limitCountHorse; ++i) m.LoadNewHorse(1, false, false, 0);
        for (int i = 0; i < gestoMainManager::limitCountDragon; ++i) m.LoadNewDragon(1, false, 0);
        for (int i = 0; i < gestoMainManager::limitCountDino; ++i) m.LoadNewDino(kDinoType, false, 0);
        for (int i = 0; i < gestoMainManager::limitCountVehicle; ++i) m.LoadNewVehicle(0, false, 0);
        for (int i = 0; i < gestoMainManager::limitCountFolder; ++i) {
            const int folder = m.OnCreateFolder(-1, spot(i, 2.0f), plat::Vec3(0.0f), plat::Vec3(1.0f), false);
            const gestoPropController* prop = m.myLoadedPropList[i].get();
            if (prop) m.AddChild_Folder(static_cast<int>(ModelCategory::eProps), folder, prop->uniqueID, false, true);
        }
    }
    m.ClearHistoryBuffer();
    harness.frame();  // the new objects start
}

}  // namespace limits_scene
