// every_kind_fixture.h: the editing scene with one object of every kind. The animal and vehicle
// packs are written as small bundles whose entries name the rig to build, so that the manager
// makes the objects the way the pickers do.
#pragma once

#include "../editor/editor_fixture.h"
#include "content/animal_rigs.h"
#include "content/vehicle_rigs.h"
#include "platform/content.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rig_packs {

constexpr std::uint32_t kTag = 0x0B1E;

// A vehicle with nothing but its root hip.
inline plat::Asset<plat::Template> bareVehicle() {
    plat::TemplateBuilder b("prefab_vehicle");
    plat::Ref<plat::Node> hip = plat::Node::create("RootHip", b.root());
    b.root()->attach<GestoVehicleController>().RootHip = hip;
    return b.freeze();
}

// Builds the rig a pack entry names ("bare vehicle" for the vehicle above); the dinosaur is of
// the given type whichever prefab holds it.
inline void registerDecoder(int dinoType) {
    plat::ContentBundle::registerDecoder<plat::Template>(kTag, [dinoType](const plat::Bytes& b) -> plat::Asset<plat::Template> {
        const std::string what(b.begin(), b.end());
        if (what == "horse") return ::content::buildHorse();
        if (what == "dragon") return ::content::buildDragon();
        if (what == "dino") return ::content::buildDinosaur(dinoType);
        if (what == "vehicle") return ::content::buildVehicle(0);
        if (what == "bare vehicle") return bareVehicle();
        return nullptr;
    });
}

inline std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

inline void loadPack(const plat::testing::Harness& harness, gestoMainManager& m, int pack, const std::string& asset,
                     const std::string& what) {
    const std::vector<plat::ContentBundle::Entry> entries{{asset, kTag, plat::Bytes(what.begin(), what.end())}};
    const std::string path = harness.dataFolder() + "/pack" + std::to_string(pack) + ".bundle";
    ASSERT_TRUE(plat::ContentBundle::write(path, entries));
    m.myDownloadedBundle[pack] = plat::ContentBundle::open(path);
    ASSERT_TRUE(m.myDownloadedBundle[pack]);
}

// The horse, dragon, dinosaur and bicycle packs in the manager, each holding the prefab of the
// given type.
inline void load(const plat::testing::Harness& harness, gestoMainManager& m, int dinoType, int vehicleType,
                 const std::string& vehicleRig) {
    const std::string prefix = "assets/resources/assetbundleresources/";
    loadPack(harness, m, 2, prefix + "horsepack/prefabs/prefab_horse_01.prefab", "horse");
    loadPack(harness, m, 1, prefix + "dragonpack/prefabs/prefab_dragon_01.prefab", "dragon");
    loadPack(harness, m, 8, prefix + "dinopack/prefabs/prefab_dino_" + twoDigits(dinoType) + ".prefab", "dino");
    loadPack(harness, m, 3, prefix + "bicyclepack/prefabs/prefab_vehicle_" + twoDigits(vehicleType) + ".prefab", vehicleRig);
}

}  // namespace rig_packs

class EveryKindTest : public EditorTest {
protected:
    static constexpr int kPropCategory = 1;
    static constexpr int kPropIndex = 3;

    gestoMainManager* m = nullptr;
    gestoModelController* figure = nullptr;
    gestoPropController* prop = nullptr;
    gestoHorseController* horse = nullptr;
    GestoDragonController* dragon = nullptr;
    GestoDinoController* dino = nullptr;
    GestoVehicleController* vehicle = nullptr;

    // A figure and one object of every other kind, made by the manager and recorded as it records them.
    void makeEveryKind(int dinoType, int vehicleType) {
        figure = &addFigure(*m);
        prop = rigOf<gestoPropController>(m->LoadNewProp(kPropCategory, kPropIndex, false, 0));
        horse = rigOf<gestoHorseController>(m->LoadNewHorse(1, false, false, 0));
        dragon = rigOf<GestoDragonController>(m->LoadNewDragon(1, false, 0));
        dino = rigOf<GestoDinoController>(m->LoadNewDino(dinoType, false, 0));
        vehicle = rigOf<GestoVehicleController>(m->LoadNewVehicle(vehicleType, false, 0));
    }

    template <class Rig>
    static Rig* rigOf(const plat::Ref<plat::Node>& node) {
        EXPECT_TRUE(node);
        return node ? node->component<Rig>() : nullptr;
    }
};
