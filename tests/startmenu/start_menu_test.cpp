// The start menu as the editing scene's first screen: the autosave comes back on the first start
// only, the notice mark, the Escape chain, the language page, links and mails, and the layout of
// its two halves.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"
#include "../support/start_road.h"

#include "platform/app.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "storage/project_slot.h"

using namespace plat;

namespace {

// The tests stop at the start menu or go through it, and act by clicks on named widgets and by key
// presses, each followed by a look at the page nodes, the option data or the store. Several of
// them play two runs in one test: they destroy the scenes, close the store and open again, so that
// only what was stored can carry over. The autosave is checked at the source by reading slot -1 of
// the store, past the manager. Links and quitting are observed through the harness.
class StartMenuTest : public EditorTest {
protected:
    bool menuShown(const gestoMainManager& m) const { return m.startMenu && m.startMenu->node().activeInTree(); }
    // A missing widget is reported by name and gives false, so a caller that wraps this in
    // ASSERT_TRUE stops there, before anything is clicked.
    bool clickMenu(const gestoMainManager& m, const std::string& name) {
        const ui::Widget* w = start_road::menuWidget(m, name);
        EXPECT_NE(w, nullptr) << name;
        if (!w) return false;
        harness.click(picker_road::centreOf(*w));
        return true;
    }
    static bool pageShown(const Ref<Node>& page) { return page && page->activeInTree(); }
    // The key press is followed by a frame in which the menu can act on it, so the pages can be
    // checked right after the call.
    void pressEscape() {
        harness.pressKey(input::Key::Escape);
        harness.frame();
    }
};

TEST_F(StartMenuTest, OnlyTheFirstStartOfARunBringsTheAutosaveBack) {
    gestoMainManager& first = open();
    addFigure(first).node().setLocalPosition({1, 0, 0});
    // The save has to succeed before the restart, or the second run would have nothing to resume
    // and the count below would say nothing about the start.
    ASSERT_TRUE(first.SaveFile_AutoWorks());

    gestoMainManager& m = restart();
    pressStart(m);  // open() pressed it once already: the menu is gone
    EXPECT_FALSE(menuShown(m));
    ASSERT_EQ(m.myLoadedModelList.size(), 1u) << "the first start resumed the autosave";
    EXPECT_TRUE(m.groupLayer1->activeInTree());

    // Back to the start menu and in again: the scene stays as the user left it.
    addFigure(m);
    // Two figures are in the scene at this point, the resumed one and the one just added. The
    // count must still be 2 after the next start.
    m.OpenStartMenu();
    harness.frame();
    EXPECT_TRUE(menuShown(m));
    pressStart(m);
    harness.frames(2);
    EXPECT_EQ(m.myLoadedModelList.size(), 2u) << "the second start did not load the autosave again";
}

TEST_F(StartMenuTest, NothingIsAutosavedWhileTheMenuShows) {
    gestoMainManager& first = open();
    addFigure(first);
    ASSERT_TRUE(first.SaveFile_AutoWorks());
    // Ends the first run by hand so that the next one can stop at the menu. The reference first is
    // dead after this.
    plat::scene::destroyAll();
    plat::closePrefs();

    gestoMainManager& m = openAtStartMenu();
    ASSERT_TRUE(menuShown(m));
    EXPECT_TRUE(m.isKeyboardBlocked());
    EXPECT_FALSE(m.groupLayer1->activeInTree()) << "the menu covers the editing layer";
    // The save is tried directly, then by way of the background and then by way of quitting. The
    // scene behind the menu holds no figures, so a save that got through would leave 0 in the slot
    // where 1 is expected.
    EXPECT_FALSE(m.SaveFile_AutoWorks());
    frame::enterBackground();
    frame::enterForeground();
    m.onQuit();
    EXPECT_EQ(storage::readProjectSlot(prefs(), -1, {}).figures.size(), 1u) << "the last run's work is still there";
}

TEST_F(StartMenuTest, ADeclinedPackDownloadKeepsTheAutosaveAndSaysSo) {
    gestoMainManager& m = openAtStartMenu();
    // The slot is written after the menu has opened and before Start is pressed, since it is the
    // start that loads the autosave. It names a single horse, enough to make the pack necessary.
    storage::ProjectSlot slot;
    slot.version = storage::kProjectVersion;
    slot.horses.emplace_back();  // the horse pack is not on the device
    slot.horseSeed = 1;
    storage::writeProjectSlot(prefs(), -1, slot);
    ASSERT_TRUE(prefs().commit());

    pressStart(m);
    const gestoPopupController& popup = *m.popupManager.get();
    ASSERT_TRUE(popup.node().activeInTree()) << "the start asks for the pack first";
    // Cleared before the answer, so the text found afterwards belongs to the refusal.
    clearToast(m);
    // Searched below the popup's own node, so a widget of the same name elsewhere in the scene
    // cannot be taken for it.
    const ui::Widget* no = start_road::widgetNamed(&popup.node(), "No");
    ASSERT_NE(no, nullptr);
    harness.click(picker_road::centreOf(*no));
    harness.frame();
    EXPECT_EQ(toastText(m), m.GetXmlString(530));
    EXPECT_TRUE(m.isAutoSaveSlotIncomplete);
    // The scene now lacks the horse that the slot still has. Saving it would overwrite the slot
    // without the horse, which is why the incomplete flag makes the save refuse.
    EXPECT_FALSE(m.SaveFile_AutoWorks());
    m.onQuit();
    EXPECT_EQ(storage::readProjectSlot(prefs(), -1, {}).horses.size(), 1u) << "the autosave is as it was";
}

TEST_F(StartMenuTest, TheNoticeMarkShowsUntilTheNoticeIsOpened) {
    gestoMainManager& m = openAtStartMenu();
    const ui::Sprite& mark = *m.startMenu->noticeNewMarkSprite.get();
    EXPECT_TRUE(mark.node().activeInTree()) << "fresh install";
    ASSERT_TRUE(clickMenu(m, "ButtonNotice"));
    EXPECT_FALSE(mark.node().activeInTree());
    EXPECT_TRUE(pageShown(m.startMenu->depthNotice));
    EXPECT_FALSE(pageShown(m.startMenu->subPopup)) << "the notice has its own frame";
    // Opening the notice writes its number, 6. The default of -1 would show that no key had been
    // written.
    EXPECT_EQ(prefs().readInt("LastestNotice", -1), 6);

    // The store keeps it at its next save: here when the app goes to the background.
    frame::enterBackground();
    frame::enterForeground();
    // The second run starts from a closed store, so a hidden mark there proves that the number was
    // saved and not just held in memory. The reference mark belongs to the destroyed scene.
    plat::scene::destroyAll();
    plat::closePrefs();
    gestoMainManager& again = openAtStartMenu();
    EXPECT_FALSE(again.startMenu->noticeNewMarkSprite->node().activeInTree()) << "read on this device";
}

TEST_F(StartMenuTest, EscapeClosesThePagesThenQuits) {
    gestoMainManager& m = openAtStartMenu();
    GestoStartMenu& menu = *m.startMenu.get();

    // The credits are opened from the contact page, so two pages are stacked, and each Escape may
    // take away one of them.
    ASSERT_TRUE(clickMenu(m, "ButtonContact"));
    ASSERT_TRUE(clickMenu(m, "ButtonCredit"));
    EXPECT_TRUE(pageShown(menu.depthCredit));
    pressEscape();
    EXPECT_TRUE(pageShown(menu.depthContact)) << "the credits are a step below the contact page";
    EXPECT_FALSE(pageShown(menu.depthCredit));
    pressEscape();
    EXPECT_FALSE(pageShown(menu.subPopup));

    ASSERT_TRUE(clickMenu(m, "ButtonLanguage"));
    EXPECT_TRUE(pageShown(menu.depthLanguage));
    pressEscape();
    EXPECT_FALSE(pageShown(menu.depthLanguage));
    // Three Escapes have been used so far, one for each page that was open. None of them may count
    // as a request to quit.
    EXPECT_FALSE(app::quitRequested());
    EXPECT_TRUE(menuShown(m));
    EXPECT_FALSE(m.popupManager->node().activeInTree()) << "the manager's Escape did not act behind the menu";

    // The fourth Escape finds no page left to close.
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_TRUE(harness.quit()) << "Escape with no page open quits";
}

TEST_F(StartMenuTest, EscapeDoesNothingWhileTheConsentPopupShows) {
    gestoMainManager& m = openAtStartMenu(false);
    ASSERT_TRUE(m.privacyPolicyPopup->isShown());
    // The menu is active behind the consent popup with no page open, the very state in which
    // Escape would otherwise quit.
    pressEscape();
    EXPECT_FALSE(harness.quit());
    EXPECT_TRUE(m.privacyPolicyPopup->isShown());
    EXPECT_TRUE(menuShown(m));
}

TEST_F(StartMenuTest, TheLanguagePageChangesTheLanguageEverywhere) {
    gestoMainManager& m = openAtStartMenu();
    GestoStartMenu& menu = *m.startMenu.get();
    ASSERT_TRUE(clickMenu(m, "ButtonLanguage"));
    ASSERT_EQ(menu.myLanguageButtons.size(), 17u);
    // The position in the list is the language number, so element 0 is Korean, and index 13
    // further down is Arabic.
    const GestoLanguageElement& korean = *menu.myLanguageButtons[0].get();
    harness.click(picker_road::centreOf(*korean.node().component<ui::Widget>()));

    EXPECT_EQ(m.myOptionData.curLanguage, 0);
    // Korean is number 0, so the default has to be something else: with 0 as the default a missing
    // key would pass.
    EXPECT_EQ(prefs().readInt("curLanguage_new", -1), 0) << "the choice is stored";
    EXPECT_EQ(menu.labelLanguage->text(), "한국어");
    EXPECT_TRUE(korean.spriteSelector->node().activeInTree());
    EXPECT_FALSE(menu.myLanguageButtons[1]->spriteSelector->node().activeInTree());
    // The expected text is looked up after the switch, so GetXmlString already answers in the new
    // language. The same holds for the captions below.
    EXPECT_EQ(menu.loginLabel->text(), m.GetXmlString(299) + "\n(ID: Guest)");
    const ui::Label& start = *start_road::startButton(m)->node().componentInSubtree<ui::Label>(Include::All);
    EXPECT_EQ(start.text(), m.GetXmlString(800)) << "the menu's own captions follow";
    EXPECT_EQ(menu.labelMyTier->text(), m.GetXmlString(73));
    EXPECT_EQ(menu.str_lang[13]->text(), "العربية") << "language names keep their own script";
}

TEST_F(StartMenuTest, LinksAndMailsOpenOnlyWhatTheConfigurationNames) {
    gestoMainManager& m = openAtStartMenu();
    GestoStartMenu& menu = *m.startMenu.get();
    ASSERT_TRUE(clickMenu(m, "ButtonHelp"));
    ASSERT_TRUE(clickMenu(m, "LinkHelp1"));
    ASSERT_EQ(harness.openedLinks().size(), 1u);
    // The first help link opens entry 0 of the table.
    EXPECT_EQ(harness.openedLinks()[0], menu.linkTable[0]);
    EXPECT_TRUE(harness.openedLinks()[0].starts_with("https://"));
    // 5 and 12 are the nearest indices on either side of the valid range, so an error of one at
    // either end would show up as an extra opened link.
    menu.OpenUrl(5);
    menu.OpenUrl(12);
    EXPECT_EQ(harness.openedLinks().size(), 1u) << "indices outside 6..11 open the empty address, which is refused";

    // Leaves the help page first, so that the contact button can be clicked on the menu.
    pressEscape();
    ASSERT_TRUE(clickMenu(m, "ButtonContact"));
    ASSERT_TRUE(clickMenu(m, "MailSupport"));
    ASSERT_EQ(harness.openedLinks().size(), 2u);
    const std::string& mail = harness.openedLinks()[1];
    EXPECT_TRUE(mail.starts_with("mailto:" + menu.supportMail + "?subject=")) << mail;
    EXPECT_NE(mail.find("Guest"), std::string::npos) << "signed out, the body names the guest";
    // A mail address does not turn a plus back into a space as a web form does, so a plus would
    // show up in the message.
    EXPECT_EQ(mail.find('+'), std::string::npos) << "spaces reach the mail app as %20";
    EXPECT_NE(mail.find("%20"), std::string::npos);

    // The space becomes %20 and a real plus becomes %2b, so the two stay distinct.
    EXPECT_EQ(GestoStartMenu::MyEscapeURL("a b+c"), "a%20b%2bc");
}

TEST_F(StartMenuTest, TheFirstTapsOfTheReadmeScriptReachTheConsentAndStart) {
    gestoMainManager& m = openAtStartMenu(false);
    // Gives the name of the widget that a click at this pixel would reach, or an empty string when
    // there is none.
    const auto nameAt = [](Vec2 px) {
        const ui::Widget* w = ui::widgetAt(px);
        return w ? w->node().name() : std::string();
    };
    // The points are checked by name before they are clicked, so a moved layout fails here with
    // the name of what lies there. Start can be probed only after the popup has closed.
    EXPECT_EQ(nameAt({340, 128}), "ToggleBox");
    EXPECT_EQ(nameAt({640, 64}), "ButtonAgree");
    harness.click({340, 128});
    harness.click({640, 64});
    EXPECT_FALSE(m.privacyPolicyPopup->isShown());
    EXPECT_EQ(nameAt({960, 596}), "ButtonStart");
}

struct HalvesCase {
    const char* name;
    Vec2i screen;
    int menu[4];     // left, right, bottom, top
    int pattern[4];  // left, right, bottom, top
};

TEST_F(StartMenuTest, TheTwoHalvesShareTheScreenByItsShape) {
    gestoMainManager& m = openAtStartMenu();
    GestoStartMenu& menu = *m.startMenu.get();
    // Lists the edges in the order of the arrays in HalvesCase, so the vectors can be compared as
    // a whole.
    const auto offsets = [](const ui::Widget& w) {
        return std::vector<int>{w.anchorOffset(ui::Edge::Left), w.anchorOffset(ui::Edge::Right),
                                w.anchorOffset(ui::Edge::Bottom), w.anchorOffset(ui::Edge::Top)};
    };
    // In portrait each half has the full width of 720 and half the height, 1280 / 2 = 640. In
    // landscape each has half the width, 1280 / 2 = 640, and the full height of 720. The menu
    // takes the left or upper side and the pattern the other.
    for (const HalvesCase& c : {HalvesCase{"portrait", {720, 1280}, {-720, 0, 0, 640}, {0, 720, -640, 0}},
                                HalvesCase{"landscape", {1280, 720}, {-640, 0, 0, 720}, {0, 640, -720, 0}}}) {
        input::backend().resize(c.screen.x, c.screen.y);
        harness.frame();
        // Fits the canvas at once; a single frame after the resize would not be enough to count on
        // the checker's poll.
        m.RefreshDPI();
        harness.frame();
        EXPECT_EQ(menu.bgSprite->width(), c.screen.x) << c.name;
        // The pointer pair copies the four numbers into a vector, so values are compared and not
        // addresses.
        EXPECT_EQ(offsets(*menu.menuRect.get()), std::vector<int>(c.menu, c.menu + 4)) << c.name;
        EXPECT_EQ(offsets(*menu.patternRect.get()), std::vector<int>(c.pattern, c.pattern + 4)) << c.name;
        // Every button of the column lies inside the screen.
        const ui::Canvas& canvas = *menu.bgSprite->canvas();
        for (const char* name : {"ButtonStart", "ButtonExit", "ButtonAccount"}) {
            const ui::RectF r = start_road::menuWidget(m, name)->rect();
            // Rectangles are measured from the centre, so the screen reaches half its size each
            // way: 1280x720 at scale 1 gives 640 to either side and 360 up and down.
            const Vec2 half = canvas.screenSize() / canvas.scale() * 0.5f;
            EXPECT_TRUE(r.min.x >= -half.x && r.max.x <= half.x && r.min.y >= -half.y && r.max.y <= half.y) << c.name << " " << name;
        }
    }
}

}  // namespace
