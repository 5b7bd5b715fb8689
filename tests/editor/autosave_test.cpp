// The autosave slot -1: written when the app goes to the background or quits, read at start.
#include "editor_fixture.h"

#include "platform/frame.h"
#include "platform/render.h"

#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Adds raw SQLite access to the store file beside the editor fixture. The row helpers open a
// connection of their own on prefs.db, so the tests call them only between leave() and the next
// open(), while the app's store is closed.
class AutosaveTest : public EditorTest {
protected:
    // The key is only queued by pressKey; the frame that follows is where the manager sees it and
    // saves, so the slot is written once this returns.
    void pressF5() {
        harness.pressKey(input::Key::F5);
        harness.frame();
    }
    // The scene's store rows, so that a test can damage one as a bad disk or an outside hand would:
    // a bit of its value's last byte (its authentication tag) flipped, and put back as it was.
    std::string storeFile() const { return harness.dataFolder() + "/prefs.db"; }
    // Each id is copied out inside the loop because SQLite's column pointer holds only until the
    // next step or finalize. The sort gives callers a stable order to try rows in.
    std::vector<std::vector<unsigned char>> rowIds() const {
        std::vector<std::vector<unsigned char>> ids;  // in the order of the row ids
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT id FROM entries ORDER BY id", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
            ids.emplace_back(b, b + sqlite3_column_bytes(st, 0));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return ids;
    }
    using Blob = std::vector<unsigned char>;
    Blob rowValue(const Blob& id) const { return query("SELECT value FROM entries WHERE id = ?1", id, nullptr); }
    void setRowValue(const Blob& id, const Blob& value) const {
        query("UPDATE entries SET value = ?2 WHERE id = ?1", id, &value);
    }
    // Works on a copy, so the caller keeps the good value. Flipping the same bit twice gives the
    // value back: 0x4A becomes 0x4B, then 0x4A again. The value must not be empty, since back()
    // needs a last byte.
    static Blob flipped(Blob value) {
        value.back() ^= 0x01;
        return value;
    }
    // Runs one statement with the id as ?1 and, when `value` is given, that as ?2. It returns the
    // first column of the first row, or an empty blob when no row comes back, as for an UPDATE.
    // SQLITE_STATIC makes SQLite use the caller's buffers without copying them, so they must
    // outlive the finalize below.
    Blob query(const char* sql, const Blob& id, const Blob* value) const {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_blob(st, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
        if (value) sqlite3_bind_blob(st, 2, value->data(), static_cast<int>(value->size()), SQLITE_STATIC);
        Blob out;
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
            out.assign(b, b + sqlite3_column_bytes(st, 0));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // The closing half of restart(): it stops short of opening again, so a test can change rows or
    // set up the next scene itself. Manager and figure references taken before it must not be used
    // afterwards.
    void leave() {
        plat::scene::destroyAll();
        plat::closePrefs();
    }
};

TEST_F(AutosaveTest, GoingToTheBackgroundKeepsTheSceneForTheNextStart) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    figure.node().setLocalPosition({2, 0, 1});
    frame::enterBackground();
    frame::enterForeground();
    harness.frame();

    gestoMainManager& again = restart();
    // The restore waits for the end of the frame in which the user starts, so the list is checked
    // a few frames later.
    harness.frames(3);
    ASSERT_EQ(again.myLoadedModelList.size(), 1u);
    EXPECT_TRUE(sameVector(again.myLoadedModelList[0]->node().localPosition(), {2, 0, 1}));
}

TEST_F(AutosaveTest, F5SavesAtOnceAndSaysSo) {
    gestoMainManager& m = open();
    addFigure(m).node().setLocalPosition({-1, 0, 2});
    harness.pressKey(input::Key::F5);
    harness.frame();
    const gestoToastMessageController& toast = *m.toastMessageController.get();
    // The expected text is looked up by its number through the manager, so the test does not
    // depend on the wording.
    EXPECT_EQ(toast.labelDesc->text(), m.GetXmlString(462));
    EXPECT_FLOAT_EQ(toast.duration, 2.1f) << "shown for 2 s";

    gestoMainManager& again = restart();
    harness.frames(3);
    ASSERT_EQ(again.myLoadedModelList.size(), 1u);
    EXPECT_TRUE(sameVector(again.myLoadedModelList[0]->node().localPosition(), {-1, 0, 2}));
}

TEST_F(AutosaveTest, ANewRunOnAFreshFolderStartsEmpty) {
    gestoMainManager& m = open();
    // The same wait as in the restoring tests; without it an empty list could just mean that the
    // restore had not run yet.
    harness.frames(3);
    EXPECT_TRUE(m.myLoadedModelList.empty());
}

TEST_F(AutosaveTest, ANewProjectAfterCtrlNEmptiesTheSceneAndTheAutosave) {
    gestoMainManager& m = open();
    addFigure(m).node().setLocalPosition({2, 0, 1});
    // A prop and a folder join the figure so that each list checked below has something to lose.
    ASSERT_TRUE(m.LoadNewProp(1, 3, false, 0));
    m.CreateFolder();
    // Guards the later check: an empty history after the reset proves nothing if it was empty
    // before.
    ASSERT_FALSE(m.myWorkHitoryList.empty());

    // Control is held over the frame in which N is pressed, then released before the popup is
    // answered, so the shortcut is seen just once.
    harness.keyDown(input::Key::LeftControl);
    harness.pressKey(input::Key::N);
    harness.frame();
    harness.keyUp(input::Key::LeftControl);
    harness.frame();
    gestoPopupController* popup = m.popupManager.get();
    ASSERT_TRUE(popup && popup->node().activeInTree()) << "Ctrl+N asks first";
    popup->OnClickYes();
    harness.frame();

    EXPECT_TRUE(m.myLoadedModelList.empty());
    EXPECT_TRUE(m.myLoadedPropList.empty());
    EXPECT_TRUE(m.myLoadedFolderList.empty());
    EXPECT_TRUE(m.myWorkHitoryList.empty());
    EXPECT_EQ(m.UniqueSeed, 0);
    EXPECT_EQ(m.curUniqueSeed_Prop, 0);
    EXPECT_EQ(m.curUniqueSeed_Folder, 0);

    // No F5 and no trip to the background comes before this restart, so the figure and prop stay
    // away only if the new project itself replaced the stored scene.
    gestoMainManager& again = restart();
    harness.frames(3);
    EXPECT_TRUE(again.myLoadedModelList.empty()) << "the empty scene was autosaved";
    EXPECT_TRUE(again.myLoadedPropList.empty());
}

TEST_F(AutosaveTest, DeletingWithNoSlotChosenKeepsTheAutosave) {
    gestoMainManager& m = open();
    addFigure(m);
    ASSERT_TRUE(m.SaveFile_AutoWorks());
    // -1 stands for "no slot chosen" but is also the autosave's slot number, so a delete carried
    // out with it would remove the autosave. The question is answered with yes to show that even a
    // confirmed delete spares it.
    m.curSelectedSaveSlot = -1;
    m.ConfirmDeleteFile(-1);
    m.popupManager->OnClickYes();

    gestoMainManager& again = restart();
    harness.frames(3);
    EXPECT_EQ(again.myLoadedModelList.size(), 1u);
}

TEST_F(AutosaveTest, TheViewComesBackAsItWasNotCentredOnTheFirstFigure) {
    gestoMainManager& m = open();
    // The first figure stands well away from the pivot below, so a view centred on it would fail
    // the checks.
    addFigure(m).node().setLocalPosition({3, 0, -2});
    addFigure(m);
    const Vec3 pivot{-1.0f, 1.2f, 0.5f};
    const Vec3 camera{-4.0f, 2.5f, 6.0f};
    m.SetCameraState(camera, pivot);
    harness.frame();
    // Read after a frame has applied the camera state and before the restart destroys this camera.
    const Vec3 cameraEuler = render::mainCamera()->node().localEuler();
    pressF5();

    gestoMainManager& again = restart();
    harness.frames(3);
    ASSERT_EQ(again.myLoadedModelList.size(), 2u);
    EXPECT_TRUE(sameVector(render::mainCamera()->node().worldPosition(), camera));
    // Compared as rotations because different Euler angles can describe one orientation, such as
    // 370 and 10 degrees about an axis.
    EXPECT_TRUE(sameRotation(fromEuler(render::mainCamera()->node().localEuler()), fromEuler(cameraEuler)));
    EXPECT_TRUE(sameVector(again.gestureCameraConroller->OrbitTarget->worldPosition(), pivot)) << "the orbit pivot";
}

TEST_F(AutosaveTest, AFigureAddedWhileTheAutosaveIsRestoredTakesAnIdOfItsOwn) {
    gestoMainManager& m = open();
    addFigure(m);
    addFigure(m);
    pressF5();
    leave();

    // A figure chosen in the model picker in the frame the user starts, while the restore waits for
    // the end of that frame.
    struct ChooseInFirstFrame : plat::Component {
        // Does nothing while the start menu shows, then picks a model and its first pose in one
        // update; `chosen` keeps it from adding another figure on later frames.
        void onUpdate() override {
            gestoMainManager* m = gestoMainManager::instance.get();
            if (chosen || !m || m->isStartMenuShown()) return;
            chosen = true;
            m->OnClickAddModel();
            m->myPopupUI_ModelSelector->SelectModel(1);
            m->StartPoseManager->OnClickChild(0);
        }
        bool chosen = false;
    };
    // Opens by hand instead of through restart(), because the chooser has to exist before the
    // start button is pressed. The consent is already in the store from the first open().
    editor::registerMainScene();
    ASSERT_TRUE(plat::scene::loadScene(editor::kMainScene));
    plat::Node::create("Chooser")->attach<ChooseInFirstFrame>();
    harness.frame();
    pressStart(*gestoMainManager::instance.get());
    harness.frames(3);
    gestoMainManager& again = *gestoMainManager::instance.get();
    ASSERT_EQ(again.myLoadedModelList.size(), 3u);
    // A set drops duplicates, so a new figure that took id 1 from a restored one would leave {1,
    // 2} and fail.
    std::set<int> ids;
    for (const auto& f : again.myLoadedModelList) ids.insert(f->uniqueID);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3}));
}

TEST_F(AutosaveTest, ADamagedAutosaveLoadsWhatItCanSaysSoAndIsKeptUntilTheUserSaves) {
    gestoMainManager& m = open();
    for (float x : {-2.0f, 0.0f, 2.0f}) addFigure(m).node().setLocalPosition({x, 0, 0});
    ASSERT_TRUE(m.LoadNewProp(1, 3, false, 0));
    pressF5();
    leave();

    // Some row of the slot (not a setting) damaged: the start says so and keeps the slot.
    gestoMainManager* damaged = nullptr;
    // The ids do not tell which row belongs to the slot, so it is found by trial: damage one row,
    // start, look at the flag, and put the row back before trying the next. On a hit the loop
    // breaks without leaving, so `damaged` still points to a running scene.
    Blob row, good;
    for (const Blob& id : rowIds()) {
        const Blob value = rowValue(id);
        setRowValue(id, flipped(value));
        gestoMainManager& started = open();
        harness.frames(3);
        if (started.isAutoSaveSlotIncomplete) {
            damaged = &started;
            row = id;
            good = value;
            break;
        }
        leave();
        setRowValue(id, value);
    }
    ASSERT_NE(damaged, nullptr) << "some row belongs to the slot";
    EXPECT_EQ(toastText(*damaged), damaged->GetXmlString(530));
    // With the slot marked incomplete this must not write, or the partly loaded scene would
    // replace rows that can still be recovered.
    frame::enterBackground();  // the pause autosave
    frame::enterForeground();
    harness.frame();
    leave();

    // The row repaired: everything is back, the pause wrote nothing over it.
    setRowValue(row, good);
    gestoMainManager& repaired = open();
    harness.frames(3);
    EXPECT_FALSE(repaired.isAutoSaveSlotIncomplete);
    ASSERT_EQ(repaired.myLoadedModelList.size(), 3u);
    EXPECT_EQ(repaired.myLoadedPropList.size(), 1u);

    // Damaged again, then saved by hand: the scene as it is becomes the autosave.
    leave();
    setRowValue(row, flipped(good));
    gestoMainManager& again = open();
    harness.frames(3);
    ASSERT_TRUE(again.isAutoSaveSlotIncomplete);
    pressF5();
    EXPECT_FALSE(again.isAutoSaveSlotIncomplete);
    // How many figures survive depends on which row was hit, so the count is taken from the scene
    // rather than fixed.
    const std::size_t shown = again.myLoadedModelList.size();
    gestoMainManager& next = restart();
    harness.frames(3);
    EXPECT_FALSE(next.isAutoSaveSlotIncomplete);
    EXPECT_EQ(next.myLoadedModelList.size(), shown);
}

}  // namespace
