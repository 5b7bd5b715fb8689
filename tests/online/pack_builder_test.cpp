/*
 * Builds packs from definitions and follows them to the point where a game would use them. The
 * first test writes a small set, reads its configuration back, downloads a pack through the
 * manager and instantiates a template from it. The second applies one bad change at a time to the
 * same set and expects no configuration file. The last inspects the folder written by the
 * gesto_packs target and compares it with the program's own pack tables. Fixture templates must be
 * registered before buildPacks runs, since definitions refer to them by resource name.
 */
#include "content/pack_content.h"
#include "figures/gesto_horse_controller.h"
#include "online/content_packs.h"
#include "online/pack_builder.h"

#include "pack_fixture.h"

#include "../net/local_server.h"

#include "platform/json.h"
#include "platform/template_codec.h"

#include <filesystem>

using namespace packtest;

namespace {

// Holds one asset reference and one plain value, so a round trip through a pack has to restore
// both kinds of field.
struct Hoof : plat::Component {
    plat::Asset<plat::Mesh> mesh;
    float size = 1.0f;
    PLAT_FIELDS(Hoof, mesh, size)
};
PLAT_PACKED_COMPONENT(Hoof, "TestHoof");

// Registered with PLAT_COMPONENT and not PLAT_PACKED_COMPONENT, so a template that carries it
// cannot be written to a pack.
struct NotPacked : plat::Component {};
PLAT_COMPONENT(NotPacked, "TestNotPacked");

void registerFixtureTemplates() {
    plat::content::registerBuilder<plat::Template>("test/horse_01", [] {
        plat::TemplateBuilder b("prefab_horse_01");
        // The component sits on a child node and not on the root, so the round trip also shows
        // that the hierarchy survives.
        Hoof& hoof = plat::Node::create("Hoof", b.root())->attach<Hoof>();
        hoof.mesh = plat::Mesh::create();
        hoof.mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // The order is deliberately not ascending, so sorted or rebuilt indices would not compare
        // equal.
        hoof.mesh->indices = {0, 2, 1};
        // Differs from the default of 1.0, so a field that was never restored would be noticed.
        hoof.size = 2.5f;
        return b.freeze();
    });
    plat::content::registerBuilder<plat::Template>("test/unpackable", [] {
        plat::TemplateBuilder b("unpackable");
        b.root()->attach<NotPacked>();
        return b.freeze();
    });
}

// Returns a new valid set on every call, which lets a caller alter its copy. The positions matter:
// the tests address the built-in pack as 0, dragonpack as 1 and horsepack as 2.
PackDefinitions fixtureDefinitions() {
    PackDefinitions defs;
    defs.packs = {{"humananimation", true, {}},
                  {"dragonpack", false, {{"assets/dragonpack/prefabs/prefab_dragon_01.prefab", "test/horse_01"}}},
                  {"horsepack", false, {{"assets/horsepack/prefabs/prefab_horse_01.prefab", "test/horse_01"}}}};
    return defs;
}

// The pack files of `config` in `folder` match their configured size and digest and open.
void expectPacksMatch(const PackConfig& config, const std::string& folder) {
    for (const PackInfo& pack : config.packs) {
        SCOPED_TRACE(pack.name);
        const std::string path = folder + "/" + pack.name + ".ovb";
        // A built-in pack comes with the program, so the build must not write a bundle for it.
        if (pack.builtIn) {
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), pack.bytes);
        // Opening with the configured digest ties the file on disk to the configuration; a bundle
        // with other contents would not open.
        EXPECT_TRUE(plat::ContentBundle::open(path, *parseSha256(pack.sha256)));
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + pack.name + ".manifest"));
        // The bundle exists twice, as name.ovb and under the bare name, and the two must be byte
        // for byte the same.
        EXPECT_EQ(plat::files::readAllBytes(folder + "/" + pack.name), plat::files::readAllBytes(path))
            << "the bundle under the bare name the download asks for";
    }
}

TEST(PackBuild, PacksTemplatesThatAFreshMachineThenDownloadsAndLoads) {
    plat::testing::Harness harness;
    registerFixtureTemplates();
    const std::string folder = harness.dataFolder() + "/packs";
    std::optional<PackConfig> built = buildPacks(fixtureDefinitions(), folder, "");
    ASSERT_TRUE(built);
    ASSERT_EQ(built->packs.size(), 3u);
    EXPECT_TRUE(built->packs[0].builtIn);
    expectPacksMatch(*built, folder);
    std::optional<plat::Bytes> manifest = plat::files::readAllBytes(folder + "/horsepack.manifest");
    // The manifest is JSON text that lists the pack's asset paths and repeats the bundle's digest.
    std::optional<PackManifest> listed = plat::json::fromText<PackManifest>(std::string(manifest->begin(), manifest->end()));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->assets, std::vector<std::string>{"assets/horsepack/prefabs/prefab_horse_01.prefab"});
    EXPECT_EQ(listed->sha256, built->packs[2].sha256);

    // Read back from disk instead of reusing built, so the download below depends on what was
    // really written.
    std::optional<PackConfig> config = loadPackConfig(folder);
    ASSERT_TRUE(config);
    AssetBundleManager& abm = makeManager(*config);
    ContentPacks packs(plat::refOf(abm));
    // The built files do not count as downloaded: the manager looks in its own pack folder, which
    // is still empty.
    EXPECT_FALSE(packs.CheckDLCState(eHorsePack, false));
    abm.StartDownloadDLC(eHorsePack);
    ASSERT_TRUE(nettest::framesUntil(harness, [&] { return abm.isSuccessDownload || abm.isFailedDownload; }));
    ASSERT_TRUE(abm.isSuccessDownload);
    // Has to succeed before myDownloadedBundle is dereferenced below.
    ASSERT_TRUE(packs.CheckDLCState(eHorsePack, true));
    // Turns the short name into the path stored in the bundle, here
    // assets/horsepack/prefabs/prefab_horse_01.prefab.
    const std::string asset = packs.GetBundleFullPath(eHorsePack, "prefab_horse_01");
    plat::Asset<plat::Template> horse = packs.myDownloadedBundle[eHorsePack]->load<plat::Template>(asset);
    ASSERT_TRUE(horse);
    plat::Ref<plat::Node> made = plat::instantiate(horse);
    ASSERT_TRUE(made);
    const Hoof* hoof = made->child(0)->component<Hoof>();
    ASSERT_TRUE(hoof);
    EXPECT_EQ(hoof->size, 2.5f);
    EXPECT_EQ(hoof->mesh->indices, (std::vector<std::uint32_t>{0, 2, 1}));
}

TEST(PackBuild, RefusesDefinitionsThatCannotBecomePacks) {
    plat::testing::Harness harness;
    registerFixtureTemplates();
    // A case is one change to an otherwise valid set, so a refusal can only come from that change
    // or from the server address.
    struct Case {
        const char* name;
        std::function<void(PackDefinitions&)> change;
        std::string server;
    };
    // The unpackable template is added behind a good asset, so one bad asset must be enough to
    // refuse the build.
    const std::vector<Case> cases = {
        {"name with a path", [](PackDefinitions& d) { d.packs[1].name = "../dragonpack"; }, ""},
        {"name used twice", [](PackDefinitions& d) { d.packs[1].name = "horsepack"; }, ""},
        {"missing template", [](PackDefinitions& d) { d.packs[2].assets[0].resource = "test/missing"; }, ""},
        {"unpackable template", [](PackDefinitions& d) { d.packs[2].assets.push_back({"x.prefab", "test/unpackable"}); }, ""},
        {"built-in pack with assets", [](PackDefinitions& d) { d.packs[0].assets = d.packs[2].assets; }, ""},
        {"empty downloadable pack", [](PackDefinitions& d) { d.packs[1].assets.clear(); }, ""},
        {"plain http server", [](PackDefinitions&) {}, "http://packs.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackDefinitions defs = fixtureDefinitions();
        c.change(defs);
        // c refers into the vector, so the pointer difference is the index of the case: "missing
        // template" writes to folder 2. Separate folders keep one case from seeing the files of
        // another.
        const std::string folder = harness.dataFolder() + "/" + std::to_string(&c - cases.data());
        EXPECT_FALSE(buildPacks(defs, folder, c.server));
        // A refused build must not leave a configuration that loadPackConfig could pick up.
        EXPECT_FALSE(std::filesystem::exists(folder + "/packs.json"));
    }
}

// Needs the output of the gesto_packs target, so that has to be built before this test runs.
TEST(PackBuild, TheBuildShipsEveryPackWithItsTemplates) {
    plat::testing::Harness harness;
    std::optional<PackConfig> config = loadPackConfig(GESTO_BUILD_PACKS_DIR);
    ASSERT_TRUE(config) << "the gesto_packs target writes " GESTO_BUILD_PACKS_DIR;
    ASSERT_EQ(config->packs.size(), 12u);
    // The flag in the configuration must agree with the program's own isBuiltInPack for indices 0
    // to 11.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(config->packs[i].builtIn, isBuiltInPack(i)) << i;
    expectPacksMatch(*config, GESTO_BUILD_PACKS_DIR);

    // Every downloadable pack holds the program's templates of that pack, and they load from it.
    plat::registerTemplateDecoder();
    for (int i = 0; i < 12; ++i) {
        if (isBuiltInPack(i)) continue;
        SCOPED_TRACE(config->packs[i].name);
        const auto entries = content::packEntries(i);
        ASSERT_TRUE(entries);
        std::vector<std::string> expected;
        // Keeps the order of packEntries, because the comparison with the manifest below is
        // sensitive to order.
        for (const auto& e : *entries) expected.push_back(e.name);
        // With an empty list the loading loop below would pass without checking anything.
        ASSERT_FALSE(expected.empty());
        const std::string stem = std::string(GESTO_BUILD_PACKS_DIR) + "/" + config->packs[i].name;
        std::optional<plat::Bytes> manifest = plat::files::readAllBytes(stem + ".manifest");
        ASSERT_TRUE(manifest);
        std::optional<PackManifest> listed = plat::json::fromText<PackManifest>(std::string(manifest->begin(), manifest->end()));
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->assets, expected);
        // Opened without a digest, which expectPacksMatch has already compared.
        std::optional<plat::ContentBundle> bundle = plat::ContentBundle::open(stem + ".ovb");
        ASSERT_TRUE(bundle);
        for (const std::string& asset : expected) {
            // The file extension selects the type to load: .mat is a material, and other names are
            // templates.
            const bool made = asset.ends_with(".mat") ? bool(bundle->load<plat::Material>(asset))
                                                      : bool(bundle->load<plat::Template>(asset));
            EXPECT_TRUE(made) << asset;
        }
    }
    std::optional<plat::ContentBundle> horses = plat::ContentBundle::open(std::string(GESTO_BUILD_PACKS_DIR) + "/horsepack.ovb");
    ASSERT_TRUE(horses);
    plat::Asset<plat::Template> horse =
        horses->load<plat::Template>("assets/resources/assetbundleresources/horsepack/prefabs/prefab_horse_01.prefab");
    ASSERT_TRUE(horse);
    // The program's own controller must come back on the root, not just a bare node tree.
    EXPECT_NE(horse->root().component<gestoHorseController>(), nullptr);
}

}  // namespace
