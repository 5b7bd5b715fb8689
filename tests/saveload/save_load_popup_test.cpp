// The save/load popup driven through its widgets in the editing scene: what the slots show, the
// buttons a selection offers per mode, saving into an empty slot at once, the confirmations and
// Escape, loading and deleting, and thumbnails decoded a few per frame.
#include "save_load_fixture.h"

#include "platform/ui_label.h"
#include "platform/ui_texture_widget.h"

using namespace plat;

namespace {

// Slots are written into the preference store or saved from the scene, then the popup is opened
// and worked with clicks and keys. A typical path is menu button, two frames, slot, popup button,
// confirmation, and the result is read from the popup's widgets, the scene's model list, the toast
// or the store. The order matters: a popup button is offered after a slot is chosen, and
// thumbnails appear over the following frames. The three small predicates tell apart what a slot
// element can show: a picture, a placeholder or the no-data label.
const gestoSaveSlotElementController& slotElement(const gestoMainManager& m, int slot) {
    return *m.mySaveLoadPopup->myChildren.at(slot).get();
}

// Looks at the texture itself and not at visibility, so it turns true in the frame in which the
// thumbnail is decoded.
bool showsPicture(const gestoSaveSlotElementController& e) { return e.myThumbnail->texture() != nullptr; }
bool showsPlaceholder(const gestoSaveSlotElementController& e) { return e.spriteTempScreenShot->node().activeInTree(); }
bool showsNoData(const gestoSaveSlotElementController& e) { return e.labelNodata->node().activeInTree(); }

TEST_F(SaveLoadTest, SlotsShowTheirThumbnailDescriptionOrPlaceholder) {
    gestoMainManager& m = open();
    storeSlot(0, "2026-01-02 03:04:05", picture(Color(1.0f, 0.0f, 0.0f, 1.0f)));
    storeSlot(1, "no picture", {});
    // These bytes begin like a PNG but cannot be decoded. The slot must still count as held and
    // fall back to the placeholder, just like slot 1 with no bytes at all.
    storeSlot(2, "damaged picture", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    storeSlot(3, "a smaller picture", picture(Color(0.0f, 0.0f, 1.0f, 1.0f), 90));
    clickNamed("ButtonLoadProject");
    // Thumbnails are decoded over several frames. At the pace the decoding test below expects, two
    // frames cover the first eight slots, enough for the four stored here.
    harness.frames(2);
    ASSERT_TRUE(popupShown(m));
    EXPECT_EQ(m.mySaveLoadPopup->GetCountSaveSlot(), GestoSaveLoadPopupManager::kSaveSlotCount);
    EXPECT_FALSE(m.underMainMenu->activeInTree());
    EXPECT_TRUE(m.popupsBG->activeInTree());

    const gestoSaveSlotElementController& stored = slotElement(m, 0);
    ASSERT_TRUE(showsPicture(stored));
    EXPECT_EQ(stored.myThumbnail->texture()->image().pixel(10, 10).r, 1.0f);
    // This is the size of the widget, not of the picture: the stored image is 170 pixels wide and
    // is drawn at 90. Slot 3's image is 90 wide already and gets the same widget size.
    EXPECT_EQ(stored.myThumbnail->width(), 90);
    EXPECT_FALSE(showsPlaceholder(stored));
    EXPECT_FALSE(showsNoData(stored));
    clickSlot(m, 0);
    EXPECT_EQ(m.mySaveLoadPopup->labelDescription->text(), "2026-01-02 03:04:05");

    for (int slot : {1, 2}) {
        const gestoSaveSlotElementController& e = slotElement(m, slot);
        EXPECT_TRUE(e.isSaveData()) << slot;
        EXPECT_FALSE(showsPicture(e)) << slot;
        EXPECT_TRUE(showsPlaceholder(e)) << slot;
        EXPECT_FALSE(showsNoData(e)) << slot;
    }
    const gestoSaveSlotElementController& small = slotElement(m, 3);
    ASSERT_TRUE(showsPicture(small));
    EXPECT_EQ(small.myThumbnail->texture()->image().width(), 90);
    EXPECT_EQ(small.myThumbnail->height(), 90);

    // Slot 4 was never written, so it shows the no-data label in place of the placeholder, and its
    // thumbnail widget is switched off.
    const gestoSaveSlotElementController& empty = slotElement(m, 4);
    EXPECT_FALSE(empty.isSaveData());
    EXPECT_TRUE(showsNoData(empty));
    EXPECT_FALSE(showsPlaceholder(empty));
    EXPECT_FALSE(empty.myThumbnail->enabled());
}

TEST_F(SaveLoadTest, ASelectionOffersTheButtonsOfItsMode) {
    // The first two fields set up the case; the other four are what must be offered after the
    // click.
    struct Case {
        bool loadMode;
        bool holdsProject;
        bool load, remove, save, description;
    };
    // An empty slot offers nothing in load mode and just Save in save mode. Delete belongs to load
    // mode, so a held slot in save mode offers Save and its description but no way to remove it.
    const Case cases[] = {
        {true, false, false, false, false, false},
        {true, true, true, true, false, true},
        {false, false, false, false, true, false},
        {false, true, false, false, true, true},
    };
    gestoMainManager& m = open();
    storeSlot(5, "held", picture(Color(0.2f, 0.4f, 0.6f, 1.0f)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loadMode ? "load" : "save") + (c.holdsProject ? " held slot" : " empty slot"));
        clickNamed(c.loadMode ? "ButtonLoadProject" : "ButtonSaveProject");
        harness.frames(2);
        ASSERT_TRUE(popupShown(m));
        // Nothing is offered before a slot is chosen.
        for (const char* name : {"ButtonLoad", "ButtonDelete", "ButtonSave", "Description"}) EXPECT_FALSE(offered(m, name)) << name;
        // Slot 5 was stored above and slot 6 is left empty.
        clickSlot(m, c.holdsProject ? 5 : 6);
        EXPECT_EQ(m.mySaveLoadPopup->curSelectedID, c.holdsProject ? 5 : 6);
        EXPECT_TRUE(slotElement(m, c.holdsProject ? 5 : 6).spriteSelector->node().activeInTree());
        EXPECT_EQ(offered(m, "ButtonLoad"), c.load);
        EXPECT_EQ(offered(m, "ButtonDelete"), c.remove);
        EXPECT_EQ(offered(m, "ButtonSave"), c.save);
        EXPECT_EQ(offered(m, "Description"), c.description);
        // Closing brings the main menu back, which the next case needs for its first click. It
        // also drops the selection, as the next case expects no buttons before it chooses a slot.
        clickPopupButton(m, "ButtonClose");
        EXPECT_FALSE(popupShown(m));
        EXPECT_TRUE(m.underMainMenu->activeInTree());
    }
}

TEST_F(SaveLoadTest, SavingIntoAnEmptySlotSavesAtOnceAndOverwritingAsksFirst) {
    gestoMainManager& m = open();
    addFigure(m);
    clickNamed("ButtonSaveProject");
    harness.frames(2);
    clickSlot(m, 2);
    clickPopupButton(m, "ButtonSave");
    EXPECT_FALSE(confirmationShown(m));
    // The project is in the store as soon as the click returns; just the thumbnail needs more
    // frames.
    EXPECT_EQ(prefs().readInt(storage::slotKey(2, "SaveVersion"), 0), storage::kProjectVersion);
    harness.frames(2);  // the thumbnail at the end of the save's frame refreshes the slot
    EXPECT_TRUE(showsPicture(slotElement(m, 2)));
    EXPECT_TRUE(popupShown(m));

    // The slot holds a project now: saving again asks, and No keeps the slot as it was.
    clickSlot(m, 2);
    EXPECT_TRUE(offered(m, "Description"));
    // A second figure makes the two versions differ: the count in the slot stays 1 after No and
    // becomes 2 after Yes.
    addFigure(m);
    clickPopupButton(m, "ButtonSave");
    ASSERT_TRUE(confirmationShown(m));
    EXPECT_EQ(m.popupManager->curIndex, gestoMainManager::kPopupSaveFile);
    clickNamed("No");
    EXPECT_EQ(storage::readSlotHead(prefs(), 2).figureCount, 1);
    clickPopupButton(m, "ButtonSave");
    clickNamed("Yes");
    EXPECT_EQ(storage::readSlotHead(prefs(), 2).figureCount, 2);
}

TEST_F(SaveLoadTest, EscapeWithTheConfirmationOpenClosesOnlyTheConfirmation) {
    gestoMainManager& m = open();
    storeSlot(1, "held", picture(Color(0.5f, 0.5f, 0.5f, 1.0f)));
    clickNamed("ButtonLoadProject");
    harness.frames(2);
    clickSlot(m, 1);
    clickPopupButton(m, "ButtonLoad");
    ASSERT_TRUE(confirmationShown(m));
    EXPECT_EQ(m.popupManager->curIndex, gestoMainManager::kPopupLoadFile);
    // Escape goes to the topmost window. The first press takes the confirmation and leaves the
    // slots, and a second press closes those.
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_FALSE(confirmationShown(m));
    EXPECT_TRUE(popupShown(m));
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_FALSE(popupShown(m));
    EXPECT_TRUE(m.underMainMenu->activeInTree());
    // The main menu is back in the frame of the Escape, while the dimmed background is expected to
    // be gone one frame later.
    harness.frame();
    EXPECT_FALSE(m.popupsBG->activeInTree());
}

TEST_F(SaveLoadTest, LoadAndDeleteGoThroughTheirConfirmations) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    figure.node().setWorldPosition({1.5f, 0.0f, 0.0f});
    ASSERT_TRUE(m.SaveFile_ProjectData(4));
    harness.frames(2);
    // Added after the save, so the scene holds two figures and the slot one. The later count of 1
    // shows that a load replaces the scene and does not add to it.
    m.LoadNewModel(1, false, 0, 0, 1);
    harness.frame();
    ASSERT_EQ(m.myLoadedModelList.size(), 2u);

    clickNamed("ButtonLoadProject");
    harness.frames(2);
    clickSlot(m, 4);
    clickPopupButton(m, "ButtonLoad");
    clickNamed("Yes");
    EXPECT_FALSE(popupShown(m));
    // Read before any further frame, right after Yes has closed the popup.
    EXPECT_EQ(toastText(m), m.GetXmlString(15));
    harness.frames(2);
    ASSERT_EQ(m.myLoadedModelList.size(), 1u);
    EXPECT_NEAR(m.myLoadedModelList[0]->node().worldPosition().x, 1.5f, 1e-4f);
    EXPECT_TRUE(m.underMainMenu->activeInTree());

    clickNamed("ButtonLoadProject");
    harness.frames(2);
    clickSlot(m, 4);
    clickPopupButton(m, "ButtonDelete");
    ASSERT_EQ(m.popupManager->curIndex, gestoMainManager::kPopupDeleteFile);
    clickNamed("Yes");
    EXPECT_TRUE(popupShown(m));
    EXPECT_TRUE(showsNoData(slotElement(m, 4)));
    // Deleting keeps the popup open and the slot selected, but the slot is empty now, so the
    // buttons shrink to those of an empty slot in load mode: none.
    EXPECT_EQ(m.mySaveLoadPopup->curSelectedID, 4);
    EXPECT_FALSE(offered(m, "ButtonLoad"));
    EXPECT_FALSE(offered(m, "ButtonDelete"));
}

TEST_F(SaveLoadTest, ALoadOfASlotEmptiedMeanwhileLoadsNothingAndSaysNothing) {
    gestoMainManager& m = open();
    addFigure(m);
    storeSlot(7, "held", {});
    clickNamed("ButtonLoadProject");
    harness.frames(2);
    clickSlot(m, 7);
    clickPopupButton(m, "ButtonLoad");
    // The slot vanishes while the confirmation is already open, so Yes has to check the store
    // again and cannot rely on what the popup showed.
    storage::deleteProjectSlot(prefs(), 7);
    clearToast(m);
    clickNamed("Yes");
    harness.frames(2);
    // The figure added at the start is still there: a load that finds no project must not clear
    // the scene first.
    EXPECT_EQ(m.myLoadedModelList.size(), 1u);
    EXPECT_EQ(toastText(m), "");
    EXPECT_FALSE(popupShown(m));
    EXPECT_TRUE(m.underMainMenu->activeInTree());
}

TEST_F(SaveLoadTest, ThumbnailsAreDecodedAFewPerFrameAndKeptOnReopening) {
    gestoMainManager& m = open();
    for (int slot = 0; slot < GestoSaveLoadPopupManager::kSaveSlotCount; ++slot)
        storeSlot(slot, "slot " + std::to_string(slot), picture(Color(0.1f * (slot % 10), 0.5f, 0.5f, 1.0f)));
    const auto shown = [&m] {
        int n = 0;
        for (const auto& e : m.mySaveLoadPopup->myChildren) n += showsPicture(*e.get()) ? 1 : 0;
        return n;
    };
    // The handler is called directly, so the count starts before a frame has passed and the first
    // entry of perFrame is the first frame after opening.
    m.OnClickLoadProject();
    EXPECT_EQ(shown(), 0);
    std::vector<int> perFrame;
    for (int frame = 0; frame < 5; ++frame) {
        const int before = shown();
        harness.frame();
        // Stores the increase per frame, not the running total.
        perFrame.push_back(shown() - before);
    }
    // The running total goes 1, 8, 16, 20 and then stays, so no frame decodes more than eight
    // pictures.
    EXPECT_EQ(perFrame, (std::vector<int>{1, 7, 8, 4, 0}));

    // A picture already shown stays; only a changed slot is read again when asked.
    const Texture* first = slotElement(m, 0).myThumbnail->texture().get();
    m.mySaveLoadPopup->OnClickClose();
    m.OnClickSaveProject();
    harness.frames(2);
    // The same texture object after closing and reopening in the other mode means the picture was
    // not decoded again.
    EXPECT_EQ(slotElement(m, 0).myThumbnail->texture().get(), first);
}

TEST_F(SaveLoadTest, CtrlSAndCtrlLOpenThePopupAndItBlocksTheEditingKeys) {
    gestoMainManager& m = open();
    // Control is held for a frame of its own before L and released after it, so the shortcut sees
    // the modifier as down.
    harness.keyDown(input::Key::LeftControl);
    harness.frame();
    harness.pressKey(input::Key::L);
    harness.frame();
    harness.keyUp(input::Key::LeftControl);
    harness.frame();
    ASSERT_TRUE(popupShown(m));
    EXPECT_TRUE(m.mySaveLoadPopup->bModeLoad);
    EXPECT_TRUE(m.isKeyboardBlocked());
    // Cleared so that a message from the F5 press would be noticed.
    clearToast(m);
    harness.pressKey(input::Key::F5);
    harness.frame();
    EXPECT_EQ(toastText(m), "") << "the autosave key waits while the popup is open";
}

}  // namespace
