/*
 * Checks how packs are found, verified, loaded and searched, using small bundles written under the
 * harness's data folder. The fixture writes an armour and a horse bundle in scratch space and
 * builds the configuration from those same bytes. A test then puts bytes in the pack folder, makes
 * a manager from the configuration and puts its own pack table over it. A bundle that passes its
 * checks lands in a slot of that table and later answers come from the slot, so a test about a
 * fresh load needs a new table.
 */
#include "online/content_packs.h"
#include "online/material_loader.h"

#include "pack_fixture.h"

#include <filesystem>

using namespace packtest;

namespace {

class ContentPacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 010 prefab comes before 01 and its name contains the shorter one, so a lookup that
        // just took the first containing name would return 010 for "prefab_armor_01". The lookup
        // test relies on this order and on the mixed case.
        armour = writeBundle(scratch("armour.ovb"), {"assets/armorpack/Prefab_Armor_010.prefab",
                                                     "assets/armorpack/prefab_armor_01.prefab",
                                                     "assets/armorpack/materials/Armor_Inner.mat"});
        horse = writeBundle(scratch("horse.ovb"), {"assets/horsepack/prefabs/prefab_horse_01.prefab"});
        config = makeConfig("https://packs.example/", {{eArmorPack1, armour}, {eHorsePack, horse}});
    }

    std::string scratch(const std::string& name) const { return harness.dataFolder() + "/" + name; }
    std::string stored(const std::string& name) const { return harness.dataFolder() + "/VantloDLC/" + name; }
    // Creates the pack folder itself, since nothing else here does before a bundle is stored. A
    // failed assertion leaves only this helper; the calling test runs on.
    void store(const std::string& name, const plat::Bytes& bytes) const {
        plat::files::createDirectories(harness.dataFolder() + "/VantloDLC");
        ASSERT_TRUE(plat::files::writeAllBytes(stored(name), bytes));
    }

    plat::testing::Harness harness;
    plat::Bytes armour;
    plat::Bytes horse;
    PackConfig config;
};

TEST_F(ContentPacksTest, PacksOnAFreshDeviceBuiltInOnes) {
    AssetBundleManager& abm = makeManager(config);
    EXPECT_EQ(abm.fullPath, harness.dataFolder() + "/VantloDLC");
    ContentPacks packs(plat::refOf(abm));
    ASSERT_EQ(packs.myDownloadedBundle.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // A built-in pack answers true while its slot stays empty, so a true answer alone does not
        // mean there is a bundle to read from.
        EXPECT_EQ(packs.CheckDLCState(i, true), isBuiltInPack(i));
        EXPECT_FALSE(packs.myDownloadedBundle[i]);
    }
    // Asking about packs must not create the folder.
    EXPECT_FALSE(std::filesystem::exists(abm.fullPath));
}

TEST_F(ContentPacksTest, FigureTypesAskTheirPacks) {
    AssetBundleManager& abm = makeManager(config);
    ContentPacks packs(plat::refOf(abm));
    struct Case {
        int type;
        bool ready;
        int pack;
    };
    // Types on both sides of each change of pack: 17 needs none (-1) and is ready, 18 needs pack
    // 5, while 30 and 31 need pack 7, for which nothing is stored yet.
    for (const Case& c : {Case{0, true, -1}, Case{17, true, -1}, Case{18, true, 5}, Case{26, true, 6},
                          Case{29, true, 5}, Case{30, false, 7}, Case{31, false, 7}, Case{32, true, 10},
                          Case{33, true, -1}}) {
        SCOPED_TRACE(c.type);
        // No case expects 99, so a call that left the output untouched would fail, including for
        // types that must report -1.
        int pack = 99;
        EXPECT_EQ(packs.isDLCModelReady(c.type, pack), c.ready);
        EXPECT_EQ(pack, c.pack);
        int same = 99;
        EXPECT_EQ(ContentPacks::isDLCModel(c.type, same), c.pack != -1);
        EXPECT_EQ(same, c.pack);
    }
    // Stored after the same table has already answered false for type 30: a negative answer is not
    // remembered, and the next question finds the file and fills the slot.
    store("armorpack1.ovb", armour);
    int pack = -1;
    EXPECT_TRUE(packs.isDLCModelReady(30, pack));
    EXPECT_EQ(pack, 7);
    EXPECT_TRUE(packs.myDownloadedBundle[eArmorPack1]);
}

TEST_F(ContentPacksTest, AStoredBundleLoadsOnceAndStaysLoaded) {
    AssetBundleManager& abm = makeManager(config);
    ContentPacks packs(plat::refOf(abm));
    int shown = 0;
    int hidden = 0;
    packs.startLoadingIndicator = [&] { ++shown; };
    packs.stopLoadingIndicator = [&] { ++hidden; };
    store("horsepack.ovb", horse);
    EXPECT_TRUE(packs.CheckDLCState(eHorsePack, true));
    // One load calls each callback once; a start without its stop would leave the indicator
    // showing.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    ASSERT_TRUE(packs.myDownloadedBundle[eHorsePack]);
    EXPECT_TRUE(packs.myDownloadedBundle[eHorsePack]->contains("assets/horsepack/prefabs/prefab_horse_01.prefab"));

    // Answered from the table: the file is no longer looked at.
    std::filesystem::remove(stored("horsepack.ovb"));
    EXPECT_TRUE(packs.CheckDLCState(eHorsePack, true));
    EXPECT_EQ(shown, 1);
}

TEST_F(ContentPacksTest, AStoredFileThatFailsItsChecksIsAbsent) {
    plat::Bytes truncated(armour.begin(), armour.end() - 3);
    plat::Bytes otherBundle = writeBundle(scratch("other.ovb"), {"assets/armorpack/prefab_armor_01.prefab"});
    plat::Bytes flipped = armour;
    // Changes one bit and keeps the length, so comparing sizes would not tell this file from the
    // real one.
    flipped.back() ^= 1;
    struct Case {
        const char* name;
        plat::Bytes bytes;
    };
    for (const Case& c : {Case{"truncated", truncated}, Case{"another bundle", otherBundle},
                          Case{"one payload bit flipped", flipped}, Case{"an error page", {'<', 'h', '1', '>'}},
                          Case{"empty", {}}}) {
        SCOPED_TRACE(c.name);
        store("armorpack1.ovb", c.bytes);
        // A new manager and table each round, so that no slot carries over while the same file is
        // overwritten with the next case.
        AssetBundleManager& abm = makeManager(config);
        ContentPacks packs(plat::refOf(abm));
        EXPECT_FALSE(packs.CheckDLCState(eArmorPack1, false));
        EXPECT_FALSE(packs.myDownloadedBundle[eArmorPack1]);
        int pack = -1;
        EXPECT_FALSE(packs.isDLCModelReady(31, pack));
    }
}

TEST_F(ContentPacksTest, PackNamesNeverLeaveThePackFolder) {
    // A bundle outside the pack folder that a crafted name would reach.
    store("../escaped.ovb", armour);
    // The first name leads from the pack folder up to the data folder, where a bundle with the
    // expected bytes now lies. Its content would pass, so the false answer has to come from
    // refusing the name.
    for (const char* name : {"../escaped", "/etc/passwd", "Armorpack1", "armor pack", ""}) {
        SCOPED_TRACE(name);
        PackConfig crafted = config;
        crafted.packs[eArmorPack1].name = name;
        AssetBundleManager& abm = makeManager(crafted);
        ContentPacks packs(plat::refOf(abm));
        EXPECT_EQ(abm.bundleFilePath(eArmorPack1), "");
        EXPECT_FALSE(packs.CheckDLCState(eArmorPack1, false));
    }
}

TEST_F(ContentPacksTest, AssetLookupPrefersTheExactNameThenTheFirstContaining) {
    store("armorpack1.ovb", armour);
    AssetBundleManager& abm = makeManager(config);
    ContentPacks packs(plat::refOf(abm));
    // The file is already stored, but a lookup reads only a loaded slot and does not load one
    // itself.
    EXPECT_EQ(packs.GetBundleFullPath(eArmorPack1, "prefab_armor_01"), "") << "not loaded yet";
    ASSERT_TRUE(packs.CheckDLCState(eArmorPack1, false));
    struct Case {
        const char* name;
        const char* found;
    };
    // Case is ignored, and a whole file name, with or without extension or leading folder, beats a
    // fragment. "refab_armor_01" is no whole name, so it falls to the first path containing it,
    // which is 010; "prefab_armor_01" is one and gets 01.
    for (const Case& c : {
             Case{"prefab_armor_01", "assets/armorpack/prefab_armor_01.prefab"},
             Case{"PREFAB_ARMOR_01.prefab", "assets/armorpack/prefab_armor_01.prefab"},
             Case{"armorpack/prefab_armor_01", "assets/armorpack/prefab_armor_01.prefab"},
             Case{"prefab_armor_010", "assets/armorpack/prefab_armor_010.prefab"},
             Case{"Armor_Inner", "assets/armorpack/materials/armor_inner.mat"},
             Case{"armor_0", "assets/armorpack/prefab_armor_010.prefab"},
             Case{"refab_armor_01", "assets/armorpack/prefab_armor_010.prefab"},
             Case{"prefab_horse_01", ""},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(packs.GetBundleFullPath(eArmorPack1, c.name), c.found);
    }
}

TEST_F(ContentPacksTest, StartLoadAssetFillsTheSlotAtTheEndOfTheFrame) {
    store("horsepack.ovb", horse);
    AssetBundleManager& abm = makeManager(config);
    ContentPacks packs(plat::refOf(abm));
    packs.StartLoadAsset(eHorsePack);
    // The slot is still empty right after the call, so callers must wait a frame before using the
    // bundle.
    EXPECT_FALSE(packs.myDownloadedBundle[eHorsePack]);
    harness.frame();
    EXPECT_TRUE(packs.myDownloadedBundle[eHorsePack]);
    EXPECT_EQ(packs.GetBundleName(eHorsePack), "horsepack");
    EXPECT_EQ(packs.GetBundleSize(eHorsePack), 1);
    EXPECT_EQ(packs.GetBundleSize(eFantasyPack), 0);
}

TEST(PackConfigFile, ReadsTheGeneratedFileAndRefusesAPlainHttpServer) {
    plat::testing::Harness harness;
    // The space in the folder name makes the URL escaping visible.
    const std::string folder = harness.dataFolder() + "/shipped packs";
    plat::files::createDirectories(folder);
    const std::string text =
        R"({"baseURL":"http://packs.example/","packs":[{"name":"horsepack","builtIn":false,"bytes":3000000,"sha256":"ab"}]})";
    plat::files::writeAllBytes(folder + "/packs.json", plat::Bytes(text.begin(), text.end()));
    std::optional<PackConfig> config = loadPackConfig(folder);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->baseURL, "file://" + folder.substr(0, folder.find(' ')) + "%20packs/");
    ASSERT_EQ(config->packs.size(), 1u);
    EXPECT_EQ(config->packs[0].bytes, 3000000);
    EXPECT_EQ(displayedMegabytes(3000000), 3);

    // Malformed text and a missing folder both give an empty optional.
    plat::files::writeAllBytes(folder + "/packs.json", plat::Bytes{'{', 'x'});
    EXPECT_FALSE(loadPackConfig(folder));
    EXPECT_FALSE(loadPackConfig(folder + "/missing"));
}

TEST_F(ContentPacksTest, MaterialLoaderTakesTheFirstMatchOnceAndKeepsIt) {
    // Names each material after its asset's bytes, so the names checked below show which asset was
    // taken.
    plat::ContentBundle::registerDecoder<plat::Material>(kFixtureTag, [](const plat::Bytes& b) {
        return plat::Material::create(std::string(b.begin(), b.end()));
    });
    writeBundle(scratch("first.ovb"), {"a/armor_inner_00.mat", "b/armor_inner_00.mat", "a/armor_armor_00.mat"});
    writeBundle(scratch("second.ovb"), {"c/armor_inner_00.mat", "c/armor_weapon_00.mat"});
    std::optional<plat::ContentBundle> first = plat::ContentBundle::open(scratch("first.ovb"));
    std::optional<plat::ContentBundle> second = plat::ContentBundle::open(scratch("second.ovb"));
    ASSERT_TRUE(first && second);

    MaterialLoader loader{.packName = eArmorPack1, .materialName = {"armor_inner_00", "armor_weapon_00"}};
    // A null bundle must not count as the one load, or the next call would be ignored.
    loader.Init(nullptr);
    EXPECT_FALSE(loader.GetMaterial(0)) << "no bundle, nothing loaded";
    loader.Init(&*first);
    ASSERT_TRUE(loader.GetMaterial(0));
    EXPECT_EQ(loader.GetMaterial(0)->name(), "a/armor_inner_00.mat") << "the first in bundle order";
    EXPECT_FALSE(loader.GetMaterial(1)) << "a fragment the bundle lacks stays empty";
    EXPECT_FALSE(loader.GetMaterial(2));
    // This bundle does hold armor_weapon_00, yet slot 1 stays empty: a filled slot 0 ends loading
    // for all slots.
    loader.Init(&*second);
    EXPECT_EQ(loader.GetMaterial(0)->name(), "a/armor_inner_00.mat") << "slot 0 filled: a second bundle is ignored";
    EXPECT_FALSE(loader.GetMaterial(1));
}

}  // namespace
