// A project slot's packs before its load: the queue a saved scene gives, packs on the device loaded
// instead of queued, and the whole road from the popup on a fresh data folder (three packs fetched
// one after another, then the load), a cancel half-way and a failed download in the middle.
#include "save_load_fixture.h"
#include "../net/local_server.h"

#include "online/dlc_asset_index.h"
#include "online/pack_config.h"
#include "online/slot_pack_needs.h"
#include "platform/files.h"

#include <filesystem>

using namespace plat;

namespace {

// The first test writes raw slot keys into the preference store and compares the ordered pack
// queue with an expected list. The fixture tests store a slot holding a horse, a dragon and a
// dinosaur, then ask to load it through the popup. The main manager fills reservedDownloadQueue,
// and the confirmation popup asks for one pack at a time, with curIndex naming the pack. The
// scene's lists stay empty until the whole queue is answered. The slot must be stored before it is
// clicked, and each download question must be answered before the next one can be expected.
struct Key {
    std::string name;
    int value;
};

TEST(SlotPackNeeds, TheQueueOfASavedScene) {
    struct Case {
        const char* what;
        bool group;
        std::vector<Key> keys;
        std::vector<int> queue;
    };
    // The queue order is independent of the key order: the last case writes the dinosaur count
    // first but expects armour before it. Model IDs 30 and 31 need the armour pack while their
    // neighbours 29 and 32 need none, and prop category 7 needs the weapon pack while 4 needs
    // none. In the case with huge counts no type keys are stored: the vehicles still yield a
    // single eVehiclePack1, while the models without an ID and the negative prop count add
    // nothing.
    const Case cases[] = {
        {"dragon, horse, car and a weapon in hand",
         false,
         {{"DragonModelNum", 1}, {"HorseModelNum", 1}, {"VehicleModelNum", 1}, {"0_Vehicle_ModelType", 9},
          {"ModelNum", 1}, {"0_model_ModelID", 1}, {"0_model_prop_righthand_category", 4}},
         {eDragonPack, eHorsePack, eCarPack1, eAsianWeapon}},
        {"a bicycle and a car", false, {{"VehicleModelNum", 2}, {"0_Vehicle_ModelType", 2}, {"1_Vehicle_ModelType", 9}},
         {eVehiclePack1, eCarPack1}},
        {"built-in figures and fantasy props only",
         false,
         {{"ModelNum", 3}, {"0_model_ModelID", 18}, {"1_model_ModelID", 29}, {"2_model_ModelID", 32},
          {"GlobalPropNum", 1}, {"0_globalProp_propCategory", 4}},
         {}},
        {"armour, a dinosaur and a weapon prop",
         false,
         {{"ModelNum", 1}, {"0_model_ModelID", 30}, {"DinoModelNum", 1}, {"GlobalPropNum", 2},
          {"1_globalProp_propCategory", 7}},
         {eArmorPack1, eDinoPack, eAsianWeapon}},
        {"counts past every limit", false, {{"ModelNum", 1 << 30}, {"GlobalPropNum", -5}, {"VehicleModelNum", 1 << 30}},
         {eVehiclePack1}},
        {"a group with only a car", true, {{"cntVehicle", 1}, {"0_Vehicle_ModelType", 9}}, {eCarPack1}},
        {"a group with a dinosaur and armour", true, {{"cntDino", 1}, {"cntModel", 1}, {"0_model_ModelID", 31}},
         {eArmorPack1, eDinoPack}},
    };
    plat::testing::Harness h;
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The slot number doubles as the case number, so keys left by earlier cases are not read
        // again. Case 0 reads "0_0_Vehicle_ModelType" (slot 0, vehicle 0), and case 5, a group,
        // reads "GroupCustomSave_5_0_Vehicle_ModelType".
        const std::string prefix = c.group ? "GroupCustomSave_" + std::to_string(slot) + "_" : std::to_string(slot) + "_";
        for (const Key& k : c.keys) prefs().writeInt(prefix + k.name, k.value);
        const SlotPackNeeds needs = c.group ? groupSlotNeeds(prefs(), slot, {}) : projectSlotNeeds(prefs(), slot, {});
        EXPECT_EQ(packQueueOrder(needs), c.queue);
        ++slot;
    }
}

// Keeps the whole route in helpers: storeAnimals, askToLoad, then download for each expected pack.
// Their ASSERTs end just the helper, so the calling test goes on after a failure in one of them.
class PackQueueTest : public SaveLoadTest {
protected:
    // An empty extension gives the bare bundle name that the failure test's server folder needs;
    // the default gives the name used in the data folder.
    static std::string shippedPack(const std::string& name, const char* extension = ".ovb") {
        return std::string(GESTO_BUILD_PACKS_DIR) + "/" + name + extension;
    }
    // Puts a shipped pack into the data folder, as an earlier download would have.
    static void install(const gestoMainManager& m, const std::string& name) {
        ASSERT_TRUE(files::createDirectories(m.myAssetBundleManager->fullPath));
        // This overload of copy_file throws when the shipped pack is missing, so a build without
        // packs fails here and not later in a load.
        std::filesystem::copy_file(shippedPack(name), m.myAssetBundleManager->fullPath + "/" + name + ".ovb",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A stored slot with a dragon, a horse and a dinosaur (three downloadable packs).
    static void storeAnimals(int slot) {
        storage::ProjectSlot s;
        s.version = storage::kProjectVersion;
        HorsePoseData& h = s.horses.emplace_back();
        // The test of the full download looks for this ID again to tell that the loaded horse came
        // from the slot.
        h.uniqueID = 4;
        h.Scale = Vec3(1.0f);
        h.Position = {2.0f, 0.0f, 0.0f};
        DragonPoseData& d = s.dragons.emplace_back();
        d.uniqueID = 6;
        d.Scale = Vec3(1.0f);
        DinoPoseData& n = s.dinos.emplace_back();
        n.uniqueID = 8;
        n.modelType = 3;
        n.Scale = Vec3(1.0f);
        storage::writeProjectSlot(prefs(), slot, s);
        storage::writeSlotDescription(prefs(), slot, "animals");
        ASSERT_TRUE(prefs().commit());
    }
    gestoPopupController& popup(gestoMainManager& m) { return *m.popupManager.get(); }
    // curIndex also carries the ids of ordinary confirmations such as kPopupLoadFile, so the
    // number alone is not enough: the popup must be showing and locked against closing as well.
    bool downloadAsked(gestoMainManager& m, int pack) {
        return confirmationShown(m) && popup(m).bLockClosePopup && popup(m).curIndex == pack;
    }
    // The load button of slot `slot` in load mode, and the confirmation's Yes.
    void askToLoad(gestoMainManager& m, int slot) {
        clickNamed("ButtonLoadProject");
        harness.frames(2);
        // The slot has to be chosen first, because ButtonLoad is not offered without a selection.
        clickSlot(m, slot);
        clickPopupButton(m, "ButtonLoad");
        clickNamed("Yes");
    }
    // Yes on the download question of `pack`, then frames until it is answered.
    void download(gestoMainManager& m, int pack) {
        ASSERT_TRUE(downloadAsked(m, pack)) << "asked for " << popup(m).curIndex << " instead of " << pack;
        popup(m).OnClickYes();
        // The wait ends as soon as this pack's question is gone. When the horse question follows
        // the dragon one, curIndex has changed, so the helper returns with the next question
        // already up.
        ASSERT_TRUE(nettest::framesUntil(harness, [&] { return !downloadAsked(m, pack) || !popup(m).bLockClosePopup; }));
    }
};

TEST_F(PackQueueTest, BuiltInContentQueuesNothingAndPacksOnTheDeviceAreLoaded) {
    gestoMainManager& m = open();
    storage::ProjectSlot figures;
    figures.version = storage::kProjectVersion;
    storage::writeProjectSlot(prefs(), 1, figures);
    EXPECT_TRUE(m.CheckDLC_FromSavedFile(1));
    EXPECT_TRUE(m.reservedDownloadQueue.empty());

    storeAnimals(2);
    install(m, "horsepack");
    install(m, "dragonpack");
    install(m, "dinopack");
    // True means the load may go ahead. The check itself opens the packs found on the device,
    // which is why the bundles are expected right after it without a frame in between.
    EXPECT_TRUE(m.CheckDLC_FromSavedFile(2));
    EXPECT_TRUE(m.myDownloadedBundle[eHorsePack]);
    EXPECT_TRUE(m.myDownloadedBundle[eDragonPack]);
    EXPECT_TRUE(m.myDownloadedBundle[eDinoPack]);
    EXPECT_FALSE(confirmationShown(m));
}

TEST_F(PackQueueTest, AFreshDeviceFetchesThePacksOneAfterAnotherThenLoads) {
    gestoMainManager& m = open();
    EXPECT_EQ(m.reservedAction, -1);
    storeAnimals(3);
    askToLoad(m, 3);
    // The slot was written with the horse first, yet the dragon leads: the queue follows the pack
    // order and not the slot's.
    EXPECT_EQ(m.reservedDownloadQueue, (std::vector<int>{eDragonPack, eHorsePack, eDinoPack}));
    EXPECT_TRUE(popupShown(m)) << "the slots stay while the packs come";
    download(m, eDragonPack);
    EXPECT_TRUE(m.myLoadedDragonList.empty()) << "nothing loads before the last pack";
    download(m, eHorsePack);
    download(m, eDinoPack);
    // The load runs by itself after the last answer; these frames let it finish and the popups
    // close.
    harness.frames(3);
    EXPECT_FALSE(popupShown(m));
    EXPECT_FALSE(m.popupsBG->activeInTree());
    ASSERT_EQ(m.myLoadedHorseList.size(), 1u);
    EXPECT_EQ(m.myLoadedHorseList[0]->uniqueID, 4);
    EXPECT_EQ(m.myLoadedDragonList.size(), 1u);
    EXPECT_EQ(m.myLoadedDinoList.size(), 1u);
    EXPECT_EQ(m.reservedAction_Sub, ReserveAfterDownloadState::eNone);
}

TEST_F(PackQueueTest, ACancelHalfWayLoadsNothingAndTheNextTryAsksForWhatIsStillMissing) {
    gestoMainManager& m = open();
    storeAnimals(3);
    askToLoad(m, 3);
    download(m, eDragonPack);
    ASSERT_TRUE(downloadAsked(m, eHorsePack));
    popup(m).OnClickNo();
    harness.frames(3);
    EXPECT_TRUE(m.myLoadedDragonList.empty());
    EXPECT_TRUE(m.myLoadedHorseList.empty());
    // Cancelling drops the load but must leave the stored project as it was.
    EXPECT_EQ(storage::readSlotHead(prefs(), 3).version, storage::kProjectVersion);

    // The slots popup is still open with slot 3 selected, so Load can be pressed again without
    // another click on the slot.
    clickPopupButton(m, "ButtonLoad");
    clickNamed("Yes");
    // The queue is built afresh from what is missing now. The dragon pack arrived before the
    // cancel, so two packs remain and the cursor starts again at 0.
    EXPECT_EQ(m.reservedDownloadQueue, (std::vector<int>{eHorsePack, eDinoPack}));
    EXPECT_EQ(m.reservedDownloadCursor, 0);
    EXPECT_TRUE(downloadAsked(m, eHorsePack));
}

TEST_F(PackQueueTest, AFailedDownloadInTheMiddleStopsTheQueueAndSaysSo) {
    gestoMainManager& m = open();
    // A server that has the dragon pack (its bundle under the bare name, and its manifest) but not the horse pack.
    const std::string server = harness.dataFolder() + "/server";
    ASSERT_TRUE(files::createDirectories(server));
    for (const char* ext : {"", ".manifest"})
        std::filesystem::copy_file(shippedPack("dragonpack", ext), server + "/dragonpack" + ext);
    // Must be set before the load is asked for, so that the dragon pack already comes from this
    // folder.
    m.myAssetBundleManager->baseURL = fileUrlOf(server);
    storeAnimals(3);
    askToLoad(m, 3);
    download(m, eDragonPack);
    ASSERT_TRUE(downloadAsked(m, eHorsePack));
    // Pressed directly and not through download(), because here the wait is for the failure text
    // to appear in the popup.
    popup(m).OnClickYes();
    ASSERT_TRUE(nettest::framesUntil(harness, [&] { return popup(m).labelDesc->text() == m.GetXmlString(493); }));
    EXPECT_TRUE(confirmationShown(m)) << "the failure waits for No";
    popup(m).OnClickNo();
    harness.frames(3);
    EXPECT_TRUE(m.myLoadedDragonList.empty());
    EXPECT_TRUE(m.myLoadedHorseList.empty());
    EXPECT_TRUE(m.myDownloadedBundle[eDragonPack]) << "what arrived is kept";
}

TEST_F(PackQueueTest, APackThatArrivesButDoesNotOpenKeepsTheSlotUnloaded) {
    gestoMainManager& m = open();
    storeAnimals(3);
    askToLoad(m, 3);
    download(m, eDragonPack);
    download(m, eHorsePack);
    ASSERT_TRUE(downloadAsked(m, eDinoPack));
    // The dinosaur pack reported as stored, but the file is gone: the load must not drop the dinosaur.
    m.myDownloadedBundle[eDinoPack].reset();
    files::remove(m.myAssetBundleManager->fullPath + "/dinopack.ovb");
    clearToast(m);
    // Index 2 is the dinosaur pack, the last of the queue (0 dragon, 1 horse, 2 dinosaur), so
    // running the reserved action by hand continues as if that download had just ended.
    m.reservedDownloadCursor = 2;
    popup(m).node().setActive(false);
    m.ExcuteReservedAction();
    harness.frames(3);
    // One pack that cannot be opened holds back the whole slot, including the horse whose pack is
    // ready.
    EXPECT_TRUE(m.myLoadedHorseList.empty());
    EXPECT_NE(toastText(m).find("dinopack"), std::string::npos) << toastText(m);
}

}  // namespace
