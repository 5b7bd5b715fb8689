// The cloud backup through the account selection: every occupied project slot goes up as one
// file for the signed-in user and comes back in place of the slots; a backup that is not sound as
// a whole changes nothing.
#include "account_fixture.h"

#include "online/cloud_backup.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/image.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/records.h"
#include "storage/project_slot.h"

using namespace plat;

namespace {

// Numbers go through std::to_string, which prints six decimals, so values closer together than
// that compare as equal. The closing semicolon keeps neighbouring vectors apart: {1, 2, 3} becomes
// "1.000000,2.000000,3.000000;".
std::string vec(const Vec3& v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ";";
}

// Everything a slot read gives back, as text, so that two reads compare field by field.
std::string slotText(int slot) {
    // The slot is read back from the preferences, so the text shows what is stored there and not
    // the struct a test wrote.
    const storage::ProjectSlot s = storage::readProjectSlot(prefs(), slot);
    std::string t = std::to_string(s.version) + "|" + std::to_string(s.uniqueSeed) + "|" + vec(s.cameraPosition) +
                    vec(s.cameraEuler) + vec(s.cameraTarget) + std::to_string(s.visibleMode) +
                    vec(s.lights.mainEuler) + vec(s.lights.backEuler) +
                    std::to_string(s.lights.mainIntensity) + std::to_string(s.lights.backIntensity);
    // Each kind of object has its own letter after the bar, and each seed is written even when its
    // list is empty. An object that lands in the wrong list therefore changes the text as well as
    // one that is lost.
    for (const auto& f : s.figures)
        t += "|F" + std::to_string(f.dressID) + "," + std::to_string(f.costumeMaterial) + vec(f.scale) +
             json::toText(f.record);
    t += "|" + std::to_string(s.propSeed);
    for (const auto& p : s.props)
        t += "|P" + std::to_string(p.uniqueID) + "," + std::to_string(p.category) + "," + std::to_string(p.propID) +
             vec(p.position) + vec(p.scale) + vec(p.euler) + std::to_string(p.material);
    t += "|" + std::to_string(s.horseSeed);
    for (const auto& h : s.horses) t += "|H" + json::toText(h);
    t += "|" + std::to_string(s.dragonSeed);
    for (const auto& d : s.dragons) t += "|D" + json::toText(d);
    t += "|" + std::to_string(s.dinoSeed);
    for (const auto& d : s.dinos) t += "|N" + json::toText(d);
    t += "|" + std::to_string(s.vehicleSeed);
    for (const auto& v : s.vehicles) t += "|V" + json::toText(v);
    t += "|" + std::to_string(s.folderSeed);
    // Folders also list their children as category:id pairs, so a child that changes folder, kind
    // or order makes the texts differ.
    for (const auto& f : s.folders) {
        t += "|G" + std::to_string(f.uniqueID) + vec(f.position) + vec(f.scale) + vec(f.euler);
        for (const auto& c : f.children) t += "," + std::to_string(int(c.category)) + ":" + std::to_string(c.uniqueID);
    }
    return t;
}

// A slot with one object of every kind, each field set to a value of its own.
storage::ProjectSlot filledSlot(float seed) {
    // The seed goes into the camera, the figure, the horse and the dragon, so slots made with
    // different seeds, such as 1.5 and 2.5, never give the same text. A restore that mixed up two
    // slots would show in the comparison.
    storage::ProjectSlot s;
    s.version = storage::kProjectVersion;
    s.uniqueSeed = 7;
    s.cameraPosition = {seed, 2, 3};
    s.cameraEuler = {10, 20, 30};
    s.cameraTarget = {0, 1, seed};
    s.visibleMode = 2;
    s.lights = {{40, 170, 0}, {25, 3, 1}, 0.8f, 0.4f};
    storage::SlotFigure f;
    f.dressID = 3;
    f.costumeMaterial = 2;
    f.scale = {1.1f, 1.2f, 1.3f};
    gestoModelSaveData& r = f.record;
    r._uniqueID = 1;
    r._modelType = 4;
    r.myPosition = {seed, 0, 1};
    r.myRotation = {0, 90, 0};
    r.myJointList = {{1, 2, 3}, {4, 5, 6}, {7, 8, seed}};
    r.mySubJoints = {{9, 8, 7}};
    r.leftHandIndex = 2;
    r.hairType = 5;
    r.EquipLeftHandPropIndex = 3;
    r.LeftHandProp_LocalScale = {2, 2, 2};
    r.scaleHead = {1.5f, 1.5f, 1.5f};
    r.materialIndex = 6;
    r.LeftEye_Direction = 2;
    r.shoeIndex = 4;
    r.scaleLeftFoot = 1.25f;
    r.scaleRightFoot = 0.75f;
    r.isEditedLeftHand = true;
    // The hand is marked as edited and given fifteen finger entries, the last component carrying
    // the seed, so the finger list is part of the round trip too.
    r.EditedLeftFingerList.assign(15, Vec3(3, 4, seed));
    r.material_Costume = 2;
    s.figures.push_back(f);
    s.propSeed = 2;
    s.props.push_back({1, 2, 3, {4, 5, 6}, {1, 2, 1}, {0, 45, 0}, 2});
    s.horseSeed = 1;
    HorsePoseData h;
    // The joint count comes from the storage constant, so the list keeps the length the slot
    // format uses if that constant changes.
    h.listJoints.assign(storage::kHorseSlotJoints, Vec3(1, seed, 2));
    // Left and right differ on purpose, 1.5 against 0.5: a conversion that copied one stirrup onto
    // the other would be noticed.
    h.StirrupScaleLeft = {1.5f, 1.5f, 1.5f};
    h.StirrupScaleRight = {0.5f, 0.5f, 0.5f};
    h.Scale = {1, 1, 1};
    h.isEquipArmor = true;
    s.horses.push_back(h);
    s.dragonSeed = 1;
    DragonPoseData d;
    d.listJoints.assign(storage::kDragonSlotJoints, Vec3(seed, 0, 1));
    d.Scale = {2, 2, 2};
    s.dragons.push_back(d);
    s.dinoSeed = 1;
    DinoPoseData n;
    n.modelType = 3;
    n.listJoints = {{1, 1, 1}, {2, 2, 2}};
    n.Scale = {1, 1, 1};
    s.dinos.push_back(n);
    s.vehicleSeed = 1;
    VehiclePoseData v;
    v.vehicleType = v.srcModelID = 2;
    v.SetJointsInfo(std::vector<Vec3>{{0, 30, 0}}, std::vector<Vec3>{{0, 0.1f, 0}});
    v.scale = {1, 1, 1};
    s.vehicles.push_back(v);
    s.folderSeed = 1;
    // The folder holds one human and one prop, so its child list mixes two categories.
    s.folders.push_back({0, {1, 0, 0}, {1, 1, 1}, {0, 10, 0}, {{ModelCategory::eHuman, 0, 1}, {ModelCategory::eProps, 0, 1}}});
    return s;
}

// A colour gradient with red rising along x and green along y. Its side of 170 is larger than the
// 90 pixels a backup keeps, so the width checks can tell a reduced thumbnail from the stored one.
Bytes png170() {
    Image image(170, 170, PixelFormat::Rgb24);
    for (int y = 0; y < 170; ++y)
        for (int x = 0; x < 170; ++x) image.setPixel(x, y, Color{x / 170.0f, y / 170.0f, 0.5f, 1.0f});
    return image.encodePng();
}

class CloudBackupTest : public AccountTest {
protected:
    // The user is registered before the program opens, so the sign-in finds an existing account.
    // The login popup has to be put off first, because the account area is reached from the start
    // menu. The checks are EXPECT and not ASSERT since a GoogleTest ASSERT returns without a
    // value, which a function returning a reference cannot do.
    gestoMainManager& signedIn() {
        server->registerUser("artist@example.com.gplus.android");
        gestoMainManager& m = openAtStartMenu();
        EXPECT_TRUE(clickIn(loginPopup(m), "ButtonLater"));
        signInWithGoogle(m);
        EXPECT_TRUE(m.myOfflineCertification.isSuccessCertification);
        return m;
    }
    // Writes the project, its description and its thumbnail, then commits all three together. The
    // slot number is part of the description, so slot 2 ends in "02:00" and can be told from the
    // others after a restore.
    void saveSlot(int slot, float seed) {
        storage::writeProjectSlot(prefs(), slot, filledSlot(seed));
        storage::writeSlotDescription(prefs(), slot, "2026-12-28. 0" + std::to_string(slot) + ":00");
        storage::writeSlotThumbnail(prefs(), slot, png170(), 170);
        prefs().commit();
    }
    // Runs frames until the toast shows the text with this number. Call clearToast before the
    // action that is waited for: a toast left from an earlier round with the same text would end
    // the wait at once.
    bool waitForToast(gestoMainManager& m, int text) {
        return nettest::framesUntil(harness, [&] { return toastText(m) == m.GetXmlString(text); });
    }
};

TEST_F(CloudBackupTest, BackupThenRestoreIntoAnEmptiedStoreGivesEverySlotBack) {
    gestoMainManager& m = signedIn();
    saveSlot(0, 1.5f);
    saveSlot(2, 2.5f);
    saveSlot(-1, 3.5f);  // the autosave is not backed up
    // Taken before the backup, as the slots are deleted further down and these texts are then all
    // that is left to compare with.
    const std::string slot0 = slotText(0), slot2 = slotText(2);

    clearToast(m);
    ASSERT_TRUE(chooseInAccountPopup(m, "ButtonBackup"));
    ASSERT_TRUE(waitForToast(m, 956)) << toastText(m);
    const std::optional<std::string> stored = server->backupOf(m.myOfflineCertification.userID);
    ASSERT_TRUE(stored) << "the backup is kept for the signed-in user";

    // What went up: slots 0 and 2 by number, 90 x 90 JPEG thumbnails.
    std::optional<AllSaveBackup> sent = records::load<AllSaveBackup>(gestoMainManager::kBackupFileName);
    // This is the program's own backup file, read back through the record loader to look at single
    // fields.
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->mySlots.size(), 2u);
    // In a backup record the version field carries the slot number, unlike ProjectSlot, where it
    // is the format version.
    EXPECT_EQ(sent->mySlots[0].version, 0);
    EXPECT_EQ(sent->mySlots[1].version, 2);
    const std::optional<Image> thumb = Image::decode(sent->mySlots[1].screenshotTexture);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width(), 90);
    // Every JPEG stream begins with the byte 0xFF, while a PNG begins with 0x89, so this also
    // shows that the PNG was encoded anew.
    EXPECT_EQ(sent->mySlots[1].screenshotTexture[0], 0xFF) << "a JPEG";
    EXPECT_EQ(sent->mySlots[0].myHorses[0].StirrupRightScale, Vec3(0.5f)) << "each stirrup keeps its own scale";

    // The store emptied, slot 1 given something the backup does not hold.
    for (int i = 0; i < 20; ++i) storage::deleteProjectSlot(prefs(), i);
    // Slot 1 is filled after the backup was made, so the restore has something to clear and not
    // only slots to fill.
    saveSlot(1, 9.0f);
    // Makes sure the slot really changed; otherwise the comparison after the restore would pass
    // without any restore.
    ASSERT_NE(slotText(0), slot0);

    clearToast(m);
    ASSERT_TRUE(chooseInAccountPopup(m, "ButtonRestore"));
    ASSERT_TRUE(waitForToast(m, 958)) << toastText(m);
    EXPECT_EQ(slotText(0), slot0);
    EXPECT_EQ(slotText(2), slot2);
    // Version 0 is what the head of an empty slot reads as.
    EXPECT_EQ(storage::readSlotHead(prefs(), 1).version, 0) << "a slot the backup does not hold is emptied";
    EXPECT_EQ(prefs().readString("2_SaveSlotDescription", ""), "2026-12-28. 02:00");
    const storage::SlotSummary summary = storage::readSlotSummary(prefs(), 2);
    ASSERT_TRUE(summary.thumbnail);
    // The restored thumbnail is the reduced one from the backup, 90 wide, and not the 170 that was
    // saved.
    EXPECT_EQ(summary.thumbnail->width(), 90);
    EXPECT_EQ(server->calls().back(), "/upload/getsavedata");
}

TEST_F(CloudBackupTest, ABackupThatIsNotSoundAsAWholeChangesNoSlot) {
    gestoMainManager& m = signedIn();
    // Slot 3 is the witness: none of the backups below holds it, so a restore that began by
    // clearing the slots would lose it.
    saveSlot(3, 4.0f);
    const std::string before = slotText(3);
    const std::string user = m.myOfflineCertification.userID;

    AllSaveBackup good;
    good.mySlots.push_back(cloudbackup::toRecord(filledSlot(8.0f), 0));
    // Saves a backup with the ordinary record writer and returns the bytes of the file. Each bad
    // case is thus a well-formed record file with a single fault in its content. The same file
    // name is used every time, which works because the bytes are copied out before the next call.
    // An unreadable file gives an empty string.
    const auto fileOf = [](const AllSaveBackup& b) {
        EXPECT_TRUE(records::save("made.save", b));
        const std::optional<Bytes> bytes = files::readAllBytes(app::userDataFolder() + "/made.save");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    };
    AllSaveBackup twice = good;
    twice.mySlots.push_back(twice.mySlots[0]);
    // The slots run from 0 to 19, so 20 is the first number past the end.
    AllSaveBackup outside = good;
    outside.mySlots[0].version = 20;
    // filledSlot puts one figure in the list, so a count of 5 disagrees with it.
    AllSaveBackup miscounted = good;
    miscounted.mySlots[0].numHumanModel = 5;
    AllSaveBackup jointHeavy = good;
    // One joint above the limit, the smallest list that has to be refused.
    jointHeavy.mySlots[0].myModels[0].listJoint.assign(storage::kMaxSlotJoints + 1, Vec3(0.0f));
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"not a record file", "{\"record\":\"Something\""},
        {"a slot twice", fileOf(twice)},
        {"a slot number outside the slots", fileOf(outside)},
        {"a count unlike its list", fileOf(miscounted)},
        {"more joints than a figure has", fileOf(jointHeavy)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->putBackup(user, c.file);
        clearToast(m);
        ASSERT_TRUE(chooseInAccountPopup(m, "ButtonRestore"));
        ASSERT_TRUE(waitForToast(m, 959)) << toastText(m);
        // Both sides are checked: slot 3 was not cleared, and slot 0, which four of the five files
        // carry, was not written. Either change alone would be a restore done halfway.
        EXPECT_EQ(slotText(3), before);
        EXPECT_EQ(storage::readSlotHead(prefs(), 0).version, 0);
    }

    // The unaltered backup goes through the same steps and is accepted, so the refusals above come
    // from the single faults and not from the way the files are made.
    server->putBackup(user, fileOf(good));
    clearToast(m);
    ASSERT_TRUE(chooseInAccountPopup(m, "ButtonRestore"));
    ASSERT_TRUE(waitForToast(m, 958));
    EXPECT_EQ(storage::readSlotHead(prefs(), 0).version, storage::kProjectVersion);
    // A sound backup replaces the whole set, so the witness slot is emptied now.
    EXPECT_EQ(storage::readSlotHead(prefs(), 3).version, 0);
}

TEST_F(CloudBackupTest, BackupAndRestoreShowOnlyWhileSignedInThisRun) {
    gestoMainManager& m = openAtStartMenu();
    ASSERT_TRUE(clickIn(loginPopup(m), "ButtonLater"));
    ASSERT_TRUE(clickIn(m.startMenu.get(), "ButtonAccount"));
    // The account selection is open at this point, so the two buttons are hidden by themselves and
    // not because their popup is closed.
    EXPECT_FALSE(shown(widgetIn(m.selectAccountPopup.get(), "ButtonBackup")));
    EXPECT_FALSE(shown(widgetIn(m.selectAccountPopup.get(), "ButtonRestore")));
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_FALSE(shown(m.selectAccountPopup.get())) << "Escape closes the account selection";
    EXPECT_TRUE(shown(m.startMenu.get())) << "and only it";
    clearToast(m);
    ASSERT_TRUE(chooseInAccountPopup(m, "AccountGoogle"));
    // The provider refuses the next authorization, so this attempt runs through the browser and
    // still ends without a signed-in user.
    server->denyNext = true;
    followBrowser();
    nettest::framesUntil(harness, [&] { return browserDone.load(); });
    nettest::framesUntil(harness, [&] { return !shown(loginPopup(m)); });
    ASSERT_TRUE(clickIn(m.startMenu.get(), "ButtonAccount"));
    // An attempt alone is not enough: after the refusal the backup button stays hidden.
    EXPECT_FALSE(shown(widgetIn(m.selectAccountPopup.get(), "ButtonBackup")));
}

}  // namespace
