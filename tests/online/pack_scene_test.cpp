// Content packs in the editing scene: a horse chosen in the model picker on a fresh data folder goes
// through the download question against the packs shipped with the program; stored packs that fail
// their check are offered again; the popup's download widgets; armour and weapon hand props from
// their packs.
#include "../editor/editor_fixture.h"
#include "../net/local_server.h"
#include "../support/picker_road.h"

#include "online/dlc_asset_index.h"
#include "online/pack_config.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/format.h"
#include "platform/image.h"
#include "platform/ui_canvas.h"
#include "platform/testing/pictures.h"

#include <cmath>
#include <cstdlib>

#include <filesystem>

using plat::input::Key;

namespace {

// Drives a whole gestoMainManager and its popup through the harness, with two folders in play.
// shippedPack names a file in the build's pack folder, which the downloads read from, and
// storedPack names the same pack in the manager's data folder, which the downloads write to.
class PackSceneTest : public EditorTest {
protected:
    gestoPopupController& popup(gestoMainManager& m) {
        EXPECT_TRUE(m.popupManager);
        return *m.popupManager.get();
    }
    // Reads the popup node's own flag, so an inactive parent would not make the popup count as
    // hidden.
    static bool shown(const gestoPopupController& p) { return p.node().ownActive(); }
    static std::string shippedPack(const std::string& name, const char* extension = ".ovb") {
        return std::string(GESTO_BUILD_PACKS_DIR) + "/" + name + extension;
    }
    // The folder comes from the manager, so a test needs an open one before asking for this path,
    // and must keep the string if it is to outlive that manager.
    static std::string storedPack(const gestoMainManager& m, const std::string& name) {
        return m.myAssetBundleManager->fullPath + "/" + name + ".ovb";
    }
    // Puts a shipped pack into the data folder, as an earlier download would have.
    static void install(const gestoMainManager& m, const std::string& name) {
        // copy_file does not create missing parent folders, so the pack folder has to exist first.
        // A failed ASSERT here leaves install alone; the calling test goes on.
        ASSERT_TRUE(plat::files::createDirectories(m.myAssetBundleManager->fullPath));
        std::filesystem::copy_file(shippedPack(name), storedPack(m, name), std::filesystem::copy_options::overwrite_existing);
    }
    // A download finishes over several frames after Yes is clicked, and the popup hides when it is
    // done, so hiding serves as the signal that the pack has arrived.
    bool untilHidden(gestoPopupController& p) {
        return nettest::framesUntil(harness, [&] { return !shown(p); });
    }
};

// Walks the first use from picker to saved scene: the question comes up before a horse exists, Yes
// fetches and stores the pack and then adds the horse, and both a second horse and a restart use
// the stored pack without asking.
TEST_F(PackSceneTest, ANewcomerAddingAHorseIsAskedDownloadsAndGetsIt) {
    gestoMainManager& m = open();
    // The base address is a file URL to the build's pack folder, so the download reads from disk
    // and needs no server.
    EXPECT_EQ(m.myAssetBundleManager->baseURL, fileUrlOf(GESTO_BUILD_PACKS_DIR));
    EXPECT_FALSE(std::filesystem::exists(m.myAssetBundleManager->fullPath));

    // The horse comes from the model picker's animal tab.
    ASSERT_TRUE(clickWidget(picker_road::addModelButton(m)));
    ASSERT_TRUE(clickWidget(picker_road::addMenuEntry(m, "AddFigure")));
    ASSERT_TRUE(clickWidget(picker_road::tabOf(*m.myPopupUI_ModelSelector.get(), 3)));
    ASSERT_TRUE(clickWidget(picker_road::modelButton(m.myPopupUI_ModelSelector->myAnimal, 0)));
    gestoPopupController& p = popup(m);
    ASSERT_TRUE(shown(p));
    EXPECT_TRUE(p.bLockClosePopup);
    EXPECT_EQ(p.curIndex, eHorsePack);
    EXPECT_EQ(p.labelTitle->text(), m.GetXmlString(395));
    EXPECT_NE(p.labelDesc->text().find("horsepack"), std::string::npos);
    // The choice is held back while the question is open: the horse is added after the pack
    // arrives, not when the button is clicked.
    EXPECT_TRUE(m.myLoadedHorseList.empty());

    harness.pressKey(Key::Return);
    harness.frame();
    EXPECT_TRUE(shown(p)) << "Return does not answer the download question";
    p.OnClickYes();
    ASSERT_TRUE(untilHidden(p));
    ASSERT_EQ(m.myLoadedHorseList.size(), 1u);
    EXPECT_TRUE(m.myDownloadedBundle[eHorsePack]);
    EXPECT_TRUE(std::filesystem::exists(storedPack(m, "horsepack")));
    EXPECT_TRUE(std::filesystem::exists(m.myAssetBundleManager->fullPath + "/horsepack.manifest"));

    // No frame runs between this call and the checks, so with the pack loaded the horse must be
    // added within the call itself.
    m.AddNewHorse(1);
    EXPECT_FALSE(shown(p)) << "a loaded pack asks nothing";
    EXPECT_EQ(m.myLoadedHorseList.size(), 2u);

    // The next run loads the stored pack for the saved horses and asks nothing.
    ASSERT_TRUE(m.SaveFile_AutoWorks());
    gestoMainManager& next = restart();
    harness.frame();
    EXPECT_EQ(next.myLoadedHorseList.size(), 2u);
    EXPECT_FALSE(shown(popup(next)));
}

// A file under the right name is not enough. In each case the stored horse pack is unusable,
// direct loading refuses it, adding a horse asks for the download, and Yes puts the shipped bytes
// in its place.
TEST_F(PackSceneTest, AStoredPackThatFailsItsCheckIsOfferedAgain) {
    const plat::Bytes real = *plat::files::readAllBytes(shippedPack("horsepack"));
    const plat::Bytes dragon = *plat::files::readAllBytes(shippedPack("dragonpack"));
    struct Case {
        const char* name;
        plat::Bytes bytes;
    };
    // The cases spoil different things. The truncated file begins like the real pack but has half
    // its length, 500 bytes for a pack of 1000. The filler has exactly the right length but no
    // valid content. The dragon pack is a well-formed bundle whose contents belong to another
    // pack.
    const Case cases[] = {
        {"truncated", plat::Bytes(real.begin(), real.begin() + static_cast<std::ptrdiff_t>(real.size() / 2))},
        {"not a bundle", plat::Bytes(real.size(), 0x5A)},
        {"another pack's bundle", dragon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gestoMainManager& m = open();
        ASSERT_TRUE(plat::files::createDirectories(m.myAssetBundleManager->fullPath));
        ASSERT_TRUE(plat::files::writeAllBytes(storedPack(m, "horsepack"), c.bytes));
        // The file is on disk at this point, yet neither call accepts it: being stored does not
        // count as being downloaded.
        EXPECT_FALSE(m.CheckDLCState(eHorsePack, false));
        EXPECT_FALSE(m.LoadNewHorse(1, false, false, 0));

        m.AddNewHorse(1);
        gestoPopupController& p = popup(m);
        ASSERT_TRUE(shown(p));
        EXPECT_EQ(p.curIndex, eHorsePack);
        EXPECT_FALSE(m.myDownloadedBundle[eHorsePack]);
        p.OnClickYes();
        ASSERT_TRUE(untilHidden(p));
        EXPECT_EQ(m.myLoadedHorseList.size(), 1u);
        EXPECT_EQ(*plat::files::readAllBytes(storedPack(m, "horsepack")), real) << "the download replaced it";
        // The path is copied out first because destroyAll takes the manager that owns it. The
        // scene, the preferences and the pack folder all go, so the next case opens a new manager
        // with nothing left over from this download.
        const std::string folder = m.myAssetBundleManager->fullPath;
        plat::scene::destroyAll();
        plat::closePrefs();
        std::filesystem::remove_all(folder);
    }
}

// Three starts share one autosave. The first saves a horse, the second finds the pack damaged and
// must leave the autosave alone, and the third finds the pack whole and must get the horse back.
TEST_F(PackSceneTest, AnAutosaveWhoseHorsePackIsBrokenAtStartIsKeptForThePacksReturn) {
    gestoMainManager& m = open();
    install(m, "horsepack");
    m.AddNewHorse(1);
    ASSERT_EQ(m.myLoadedHorseList.size(), 1u);
    harness.pressKey(Key::F5);
    harness.frame();
    // The path and the good bytes are taken while the manager still exists; the later starts use
    // them to damage the pack and then to restore it.
    const std::string stored = storedPack(m, "horsepack");
    const plat::Bytes real = *plat::files::readAllBytes(stored);
    plat::scene::destroyAll();
    plat::closePrefs();

    // The pack damaged: the start offers to fetch it again; declined, it says the autosave is kept,
    // and the pause saves nothing.
    ASSERT_TRUE(plat::files::writeAllBytes(stored, plat::Bytes(real.begin(), real.begin() + real.size() / 2)));
    gestoMainManager& broken = open();
    harness.frames(3);
    EXPECT_TRUE(broken.myLoadedHorseList.empty());
    // The flag records that the scene on screen holds less than the autosave does. The pause
    // further down must respect it.
    EXPECT_TRUE(broken.isAutoSaveSlotIncomplete);
    ASSERT_TRUE(popup(broken).node().activeInTree()) << "the download question";
    popup(broken).OnClickNo();
    harness.frame();
    EXPECT_EQ(toastText(broken), broken.GetXmlString(530));
    // Going to the background is the pause that could save. Writing the present scene, which has
    // no horse, over the autosave would make the horse count in the third start 0 instead of 1.
    plat::frame::enterBackground();
    plat::frame::enterForeground();
    harness.frame();
    plat::scene::destroyAll();
    plat::closePrefs();

    // The pack whole again: the horse is back.
    ASSERT_TRUE(plat::files::writeAllBytes(stored, real));
    // Just the pack file was put back, not the autosave, so finding the horse here also proves
    // that the second start did not overwrite the slot.
    gestoMainManager& mended = open();
    harness.frames(3);
    EXPECT_EQ(mended.myLoadedHorseList.size(), 1u);
    EXPECT_FALSE(mended.isAutoSaveSlotIncomplete);
}

// Takes one popup and one manager through four states in turn: a made-up half-way download, a
// cancelled one, a failed one and an ordinary question. Each state has to be closed before the
// next begins.
TEST_F(PackSceneTest, TheDownloadWidgetsShowProgressCancelAndFailure) {
    gestoMainManager& m = open();
    gestoPopupController& p = popup(m);
    AssetBundleManager& abm = *m.myAssetBundleManager.get();

    // Progress: the bar fills from its left end; the text counts what has arrived.
    p.downloads = m.myAssetBundleManager;
    p.InitDLCDownloadPopup(eHorsePack);
    EXPECT_FALSE(p.progressTrack->node().ownActive()) << "no bar while asking";
    // The state of a running download is set by hand, so the numbers are fixed: a quarter of 40 is
    // 10, which the text must show as 10 of 40, and the fill must be a quarter as wide as its
    // track.
    p.download.downloadDepth = 1;
    abm.assetFileSize[eHorsePack] = 40;
    p.download.bundleFullSize = 40;
    abm.curDownloadProgress = 0.25f;
    harness.frame();
    ASSERT_TRUE(p.progressTrack->node().ownActive());
    EXPECT_EQ(p.progressFill->width(), p.progressTrack->width() / 4);
    // A fill that grew from the middle would have the right width too; comparing the left edges
    // rules that out.
    EXPECT_FLOAT_EQ(p.progressFill->rect().min.x, p.progressTrack->rect().min.x);
    EXPECT_EQ(p.labelDesc->text(), plat::format(m.GetXmlString(396), 10, 40, "horsepack"));
    p.OnClickNo();
    EXPECT_FALSE(shown(p));
    // Ends the made-up download on the manager before a real one starts below.
    abm.workDone();

    // Cancel: No while the pack downloads stores nothing and makes nothing.
    m.AddNewHorse(1);
    p.OnClickYes();
    // No frame has run since Yes, so the click itself must bring up the bar.
    EXPECT_TRUE(p.progressTrack->node().ownActive());
    p.OnClickNo();
    EXPECT_FALSE(shown(p));
    EXPECT_TRUE(abm.isCancelMessage);
    // The extra frames give a download that was still under way the chance to store its file or
    // add its horse late; the two checks after them show that neither happens.
    harness.frames(10);
    EXPECT_FALSE(std::filesystem::exists(storedPack(m, "horsepack")));
    EXPECT_TRUE(m.myLoadedHorseList.empty());

    // Failure: a pack that does not match its published digest is reported and not stored.
    std::optional<PackConfig> config = loadPackConfig(GESTO_BUILD_PACKS_DIR);
    ASSERT_TRUE(config);
    // The digest keeps its proper length of 64 hex digits but no longer matches the pack. Address
    // and size stay as published, so the failure comes from the digest check and not from
    // fetching.
    config->packs[eHorsePack].sha256.assign(64, 'f');
    abm.configure(*config);
    m.AddNewHorse(1);
    p.OnClickYes();
    // Waits for the failure flag and not for the popup to hide, because after a failure the popup
    // stays open until No is clicked.
    ASSERT_TRUE(nettest::framesUntil(harness, [&] { return abm.isFailedDownload; }));
    harness.frames(2);
    EXPECT_TRUE(shown(p)) << "waits for No";
    EXPECT_EQ(p.labelDesc->text(), m.GetXmlString(493));
    EXPECT_FALSE(p.progressTrack->node().ownActive());
    p.OnClickNo();
    EXPECT_FALSE(shown(p));
    EXPECT_FALSE(std::filesystem::exists(storedPack(m, "horsepack")));
    EXPECT_TRUE(m.myLoadedHorseList.empty());

    // The same popup asks ordinary questions again, without the bar.
    p.InitPopup(5, "title", "text", 0);
    // InitPopup has to undo what the download question left behind, the close lock as well as the
    // bar.
    EXPECT_FALSE(p.bLockClosePopup);
    EXPECT_FALSE(p.progressTrack->node().ownActive());
}

// Shows which content needs which pack, first with neither stored, then with both stored but
// loaded one at a time. The second argument of setChangeHandProp is the category: 4 comes from the
// weapon pack, while category 0 has built-in items such as 9 and armour pack items such as 10.
TEST_F(PackSceneTest, ArmourFiguresAndWeaponHandPropsComeFromTheirPacks) {
    gestoMainManager& m = open();
    EXPECT_FALSE(m.LoadNewModel(30, false, 0, 0, 1)) << "no armour pack yet";
    gestoModelController& plain = addFigure(m, 1);
    GestoModelHandController& hand = *plain.myRightHandController.get();
    hand.setChangeHandProp(plain.uniqueID, 4, 1, plain.nodeRef());
    EXPECT_FALSE(hand.myProp) << "no weapon pack yet";
    hand.setChangeHandProp(plain.uniqueID, 0, 9, plain.nodeRef());
    ASSERT_TRUE(hand.myProp);
    EXPECT_EQ(hand.myProp->name(), "Props/prefab_Props_Hand_09") << "the built-in prop without the armour pack";

    EXPECT_TRUE(m.GetPackagedMaterial(0, 0)) << "the program's own costume table";
    EXPECT_FALSE(m.GetPackagedMaterial(14, 0)) << "armour colours wait for their pack";

    // Installing merely copies files. The armour pack gets loaded by the LoadNewModel call that
    // needs it, while the weapon pack stays unloaded for now.
    install(m, "armorpack1");
    install(m, "asianweapon");
    plat::Ref<plat::Node> armour = m.LoadNewModel(30, false, 0, 0, 1);
    ASSERT_TRUE(armour);
    EXPECT_EQ(armour->component<gestoModelController>()->modelID, 30);
    EXPECT_TRUE(m.myDownloadedBundle[eArmorPack1]);
    for (int table : {13, 14, 15}) EXPECT_TRUE(m.GetPackagedMaterial(table, 0)) << table;

    hand.setChangeHandProp(plain.uniqueID, 0, 10, plain.nodeRef());
    ASSERT_TRUE(hand.myProp);
    EXPECT_NE(hand.myProp->name().find("armorpack_1"), std::string::npos) << hand.myProp->name();
    hand.setChangeHandProp(plain.uniqueID, 4, 2, plain.nodeRef());
    // setChangeHandProp does not load a stored pack by itself. The hand keeps category 0 from the
    // armour prop until CheckDLCState loads the weapon pack, after which the same call goes
    // through.
    EXPECT_EQ(hand.curCategory, 0) << "the weapon pack is stored but not loaded yet";
    ASSERT_TRUE(m.CheckDLCState(eAsianWeapon, false));
    hand.setChangeHandProp(plain.uniqueID, 4, 2, plain.nodeRef());
    ASSERT_TRUE(hand.myProp);
    EXPECT_NE(hand.myProp->name().find("asianweapon"), std::string::npos) << hand.myProp->name();
    EXPECT_EQ(hand.curCategory, 4);

    EXPECT_TRUE(m.LoadNewProp(7, 1, false, 0)) << "free weapon props come from the same pack";
}

// Drawn: the bar of a half-done download is filled on its left half only.
class PackPopupRenderTest : public EditorTest {
protected:
    // Asks the harness for GL rendering, because the test reads back drawn pixels.
    PackPopupRenderTest() : EditorTest(plat::testing::Harness::Render::Gl) {}
};

TEST_F(PackPopupRenderTest, TheProgressBarFillsFromItsLeftEnd) {
    if (!harness.rendering()) GTEST_SKIP() << "no headless GL context here";
    gestoMainManager& m = open();
    gestoPopupController& p = *m.popupManager.get();
    p.downloads = m.myAssetBundleManager;
    p.InitDLCDownloadPopup(eHorsePack);
    p.download.downloadDepth = 1;
    m.myAssetBundleManager->curDownloadProgress = 0.5f;
    harness.frame();  // the popup lays out its bar

    const plat::Image shot = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(shot, "download_popup_half.png");
    const plat::ui::Canvas* canvas = p.progressTrack->canvas();
    ASSERT_NE(canvas, nullptr);
    const plat::ui::RectF bar = p.progressTrack->rect();
    // Turns a fraction of the bar's length into a screen pixel at half its height. On a bar 200
    // units wide that starts at x 100, 0.25 gives x 150 in canvas units, which the canvas then
    // converts to screen pixels.
    const auto colourAt = [&](float along) {
        const plat::Vec2 px = canvas->uiToScreen({bar.min.x + bar.size().x * along, bar.centre().y});
        return shot.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    };
    const plat::Color fill = p.progressFill->color();
    const plat::Color track = p.progressTrack->color();
    // Adds up the red, green and blue differences and ignores alpha. Being 0.03 off in each
    // channel gives 0.09 and passes; 0.05 in each gives 0.15 and does not.
    const auto near = [](const plat::Color& a, const plat::Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.12f;
    };
    // Both samples lie a quarter of the bar away from the boundary at one half, so smoothing at
    // the edge cannot affect them.
    EXPECT_TRUE(near(colourAt(0.25f), fill)) << "the done half";
    EXPECT_TRUE(near(colourAt(0.75f), track)) << "the half still to come";
}

}  // namespace
