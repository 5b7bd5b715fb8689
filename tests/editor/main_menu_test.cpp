// The main menu as the editing scene shows it: its pages, the option controls and what they set
// and write, the language page, the mail links, and a picture of each page.
#include "editor_fixture.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/testing/pictures.h"
#include "platform/ui_canvas.h"
#include "platform/ui_button.h"
#include "platform/ui_slider.h"

using namespace plat;
using input::Key;

namespace {

// Drives the menu by clicks, key presses and some direct handler calls, then reads a choice back
// from where it shows: the page's labels, myOptionData, the scene and the stored preferences. The
// menu has to be open before a page button is clicked, and a page has to show before its controls
// are used. Changed options act at once, but slider values are written only when the setup page is
// left, while a reset or a language choice is written immediately. A derived fixture repeats the
// pages with GL to keep pictures.
class MainMenuTest : public EditorTest {
protected:
    MainMenuTest() = default;
    explicit MainMenuTest(plat::testing::Harness::Render render) : EditorTest(render) {}

    gestoMainPopupController& menu(gestoMainManager& m) { return *m.mainPopupManager.get(); }
    // Returns false when no pixel is found for the name. Callers wrap it in ASSERT_TRUE so that a
    // missing button stops the test there.
    bool click(const std::string& name) {
        const std::optional<Vec2> at = pixelOfWidget(name);
        if (at) harness.click(*at);
        return at.has_value();
    }
    // Clicks the named button of the page that shows (the pages reuse their button names).
    bool clickOn(const Ref<Node>& page, const std::string& name) {
        // Looks only inside the given page, so a name used on several pages finds the right
        // button. An empty page or an unknown name gives false.
        Node* n = page ? page->findChild(name) : nullptr;
        return n && clickWidget(n->component<ui::Widget>());
    }
    // An empty reference counts as not shown.
    static bool shown(const Ref<Node>& n) { return n && n->activeInTree(); }
    // Moves a slider the way a drag does: its change event runs the control.
    static void slide(const Ref<GestoOptionSliderController>& control, float position) { control->slider->setValue(position); }
};

TEST_F(MainMenuTest, TheMenuButtonAndEscapeOpenItAndEscapeClosesOnePageAtATime) {
    gestoMainManager& m = open();
    ASSERT_TRUE(click("ButtonMenu"));
    gestoMainPopupController& p = menu(m);
    EXPECT_TRUE(p.node().activeInTree());
    // Exactly one page shows at a time.
    EXPECT_TRUE(shown(p.depthMain) && !shown(p.depthSetup) && !shown(p.depthLanguage));
    EXPECT_FALSE(m.underMainMenu->ownActive()) << "the lower menu hides";
    EXPECT_EQ(p.labelMyID->text(), "ID: Guest");
    EXPECT_EQ(p.labelVersionName->text(), gestoMainManager::GetVersionString());
    EXPECT_TRUE(m.isKeyboardBlocked());

    ASSERT_TRUE(click("ButtonSetup"));
    EXPECT_TRUE(shown(p.depthSetup) && !shown(p.depthMain));
    // The key takes effect in the frame that follows, and each press goes back one level: from
    // setup to the main page, then out of the menu.
    harness.pressKey(Key::Escape);
    harness.frame();
    EXPECT_TRUE(shown(p.depthMain)) << "Escape goes back to the main page";
    EXPECT_TRUE(p.node().activeInTree());
    harness.pressKey(Key::Escape);
    harness.frame();
    EXPECT_FALSE(p.node().activeInTree());
    EXPECT_TRUE(m.underMainMenu->ownActive());
    // Escape also opens the menu when nothing is open, so a press still seen in this extra frame
    // would bring the menu straight back.
    harness.frame();
    EXPECT_FALSE(p.node().activeInTree()) << "the Escape that closed it opens nothing";

    harness.pressKey(Key::Escape);
    harness.frame();
    EXPECT_TRUE(p.node().activeInTree()) << "Escape with nothing open opens the menu";
    m.ClosePopups();
    EXPECT_FALSE(p.node().activeInTree());
}

TEST_F(MainMenuTest, SlidersRoundAsTheirTypeSaysAndSetTheirOption) {
    gestoMainManager& m = open();
    m.OnClickOpenMenu();
    ASSERT_TRUE(click("ButtonSetup"));
    gestoMainPopupController& p = menu(m);
    const gestoOptionData& o = m.myOptionData;

    slide(p.controlSliderGizmoScale, 0.5f);
    EXPECT_FLOAT_EQ(o.VexaScale, 150.0f);
    // The gizmo's size follows the shorter side of the screen relative to 720. On a 1280 by 720
    // screen unit is 1, so a scale of 150 percent gives 1.5.
    const float unit = static_cast<float>(std::min(app::screenWidth(), app::screenHeight())) / 720.0f;
    EXPECT_NEAR(m.mainJointController->_objectRotationGizmo->size(), 1.5f * unit, 1e-4f) << "the gizmos grow";
    struct Case {
        float position;
        float power;
        const char* shown;
    };
    // The range is 3 to 7, rounded to whole numbers with halves going to the even one: 3 + 4 *
    // 0.625 = 5.5 gives 6, and 3 + 4 * 0.875 = 6.5 gives 6 too. The position 1.2 is held to the
    // end of the range, 7.
    for (const Case& c : {Case{0.625f, 6.0f, "6"}, Case{0.875f, 6.0f, "6"}, Case{0.0f, 3.0f, "3"}, Case{1.2f, 7.0f, "7"}}) {
        slide(p.controlSliderForce, c.position);
        EXPECT_FLOAT_EQ(o.sliderPower, c.power) << c.position;
        EXPECT_EQ(p.controlSliderForce->labelValue->text(), c.shown) << c.position;
    }
    slide(p.controlSliderAcce, 0.25f);
    EXPECT_FLOAT_EQ(o.sliderAcce, 1.65f);
    EXPECT_EQ(p.controlSliderAcce->labelValue->text(), "1.65");
    slide(p.controlFOV, 1.0f);
    // The option and the camera both change while the page is still open.
    EXPECT_FLOAT_EQ(o.FOV, 60.0f);
    EXPECT_FLOAT_EQ(render::mainCamera()->verticalFov(), 60.0f);
    slide(p.controlSliderMouse, 1.0f);
    slide(p.controlSliderWASDKeyboard, 0.0f);
    EXPECT_FLOAT_EQ(o.MouseSensitivity, 5.4f);
    EXPECT_FLOAT_EQ(o.WASDSensitivity, 0.3f);

    // The default of -1 comes back because the key has not been stored yet.
    EXPECT_FLOAT_EQ(prefs().readFloat("CameraFOV", -1.0f), -1.0f) << "nothing is written before the page closes";
    ASSERT_TRUE(clickOn(p.depthSetup, "ButtonBack"));
    EXPECT_FLOAT_EQ(prefs().readFloat("CameraFOV", 0.0f), 60.0f);
    // The last position tried above, 1.2, left the force at 7, and that is the value written.
    EXPECT_FLOAT_EQ(prefs().readFloat("SliderForce", 0.0f), 7.0f);

    // The integer sliders show the same format when the page is built again.
    ASSERT_TRUE(click("ButtonSetup"));
    // The scale shows no decimals and the mouse sensitivity shows two, so 5.4 reads 5.40.
    EXPECT_EQ(p.controlSliderGizmoScale->labelValue->text(), "150");
    EXPECT_EQ(p.controlSliderMouse->labelValue->text(), "5.40");
}

TEST_F(MainMenuTest, TogglesCycleTheirElementsAndSwitchTheirOption) {
    gestoMainManager& m = open();
    m.OnClickOpenMenu();
    ASSERT_TRUE(click("ButtonSetup"));
    gestoMainPopupController& p = menu(m);
    // The starting value is read and not assumed, so the test holds whichever way the shadow
    // option starts.
    const bool shadow = m.myOptionData.bHasShadow;
    const auto clickToggle = [&](const Ref<GestoOptionToggleController>& t) {
        return clickWidget(t->node().findChild("Button")->component<ui::Widget>());
    };
    ASSERT_TRUE(clickToggle(p.controlShadow));
    EXPECT_EQ(m.myOptionData.bHasShadow, !shadow);
    // The label names the new state: string 64 once the shadow is off, 63 once it is on.
    EXPECT_EQ(p.controlShadow->labelText->text(), m.GetXmlString(shadow ? 64 : 63));
    ASSERT_TRUE(clickToggle(p.controlShadow));
    EXPECT_EQ(m.myOptionData.bHasShadow, shadow) << "two clicks come back";

    ASSERT_TRUE(clickToggle(p.controlGizmoVisible));
    // One click gives false, so this option starts switched on, and so does the next one.
    EXPECT_FALSE(m.myOptionData.isGizmoToggle);
    ASSERT_TRUE(clickToggle(p.controlSensitiveContens));
    EXPECT_FALSE(m.myOptionData.isSensitiveContents);
    ASSERT_TRUE(clickToggle(p.controlUIMode));
    EXPECT_EQ(m.myOptionData.DPI_Mode, 1);
    // The mode takes effect on the canvas at once: mode 1 has a reference size of 960, and the
    // second click brings back 720.
    EXPECT_EQ(p.node().componentInAncestors<ui::Canvas>()->referenceSize(), 960);
    ASSERT_TRUE(clickToggle(p.controlUIMode));
    EXPECT_EQ(p.node().componentInAncestors<ui::Canvas>()->referenceSize(), 720);

    GestoOptionToggleController& locked = *p.controlReverseDrag.get();
    const bool reverse = m.myOptionData.bReverseDragMode;
    // The lock is tested by calling the click handler directly, so it is the handler itself that
    // must refuse.
    locked.bLockOption = true;
    locked.OnClickThis();
    EXPECT_EQ(m.myOptionData.bReverseDragMode, reverse) << "a locked toggle ignores clicks";
    GestoOptionToggleController& bare = Node::create("bare")->attach<GestoOptionToggleController>();
    bare.OnClickThis();
    EXPECT_EQ(bare.curElement, 0) << "one never set up ignores them too";
}

TEST_F(MainMenuTest, ResetToDefaultsAppliesAndWritesAtOnce) {
    gestoMainManager& m = open();
    gestoOptionData& o = m.myOptionData;
    // These values all differ from the defaults checked below, so a reset that missed one of them
    // would show.
    o.MouseSensitivity = 4.0f;
    o.WASDSensitivity = 0.5f;
    o.sliderPower = 3.0f;
    o.sliderAcce = 2.2f;
    o.FOV = 50.0f;
    o.VexaScale = 200.0f;
    o.bReverseDragMode = true;
    o.FogStart = 300.0f;
    m.OnClickOpenMenu();
    ASSERT_TRUE(click("ButtonSetup"));
    ASSERT_TRUE(click("ButtonDefault"));
    EXPECT_FLOAT_EQ(o.MouseSensitivity, 1.32f);
    EXPECT_FLOAT_EQ(o.WASDSensitivity, 1.32f);
    EXPECT_FLOAT_EQ(o.sliderPower, 5.0f);
    EXPECT_FLOAT_EQ(o.sliderAcce, 1.7f);
    EXPECT_FLOAT_EQ(o.FOV, 30.0f);
    EXPECT_FLOAT_EQ(o.VexaScale, 100.0f);
    EXPECT_FALSE(o.bReverseDragMode);
    EXPECT_TRUE(o.bHasShadow);
    EXPECT_FLOAT_EQ(o.FogStart, 300.0f) << "fog is not an option of the page";
    EXPECT_FLOAT_EQ(render::mainCamera()->verticalFov(), 30.0f);
    EXPECT_FLOAT_EQ(prefs().readFloat("MouseSensitivity", 0.0f), 1.32f) << "written before the page closes";
    EXPECT_FLOAT_EQ(prefs().readFloat("SliderForce", 0.0f), 5.0f);
    // Read with a default of true, so a key that was never written fails here and cannot pass for
    // a stored false.
    EXPECT_FALSE(prefs().readBool("ReverseDrag", true));
    EXPECT_EQ(menu(m).controlSliderForce->labelValue->text(), "5") << "the page shows the new values";
}

TEST_F(MainMenuTest, ChoosingALanguageRetextsAndWritesIt) {
    gestoMainManager& m = open();
    m.OnClickOpenMenu();
    ASSERT_TRUE(click("ButtonLanguage"));
    gestoMainPopupController& p = menu(m);
    ASSERT_EQ(p.myLanguageButtons.size(), 17u);
    // The button's place in the list is also the value stored as the language.
    const int japanese = 2;
    ASSERT_TRUE(clickWidget(p.myLanguageButtons[japanese]->node().component<ui::Widget>()));
    EXPECT_EQ(m.myOptionData.curLanguage, japanese);
    EXPECT_EQ(prefs().readInt("curLanguage_new", -1), japanese);
    EXPECT_EQ(p.depthLanguage->findChild("Title")->component<ui::Label>()->text(), m.GetXmlString(628));
    // Pins the text itself: the line above would hold even if neither the title nor the string
    // table had changed language.
    EXPECT_EQ(m.GetXmlString(628), "言語");
    // The selector is a radio choice: it shows on the chosen button and on none of the other
    // sixteen.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(p.myLanguageButtons[i]->spriteSelector->node().ownActive(), i == japanese) << i;
}

TEST_F(MainMenuTest, EscapingForMailLinks) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping goes byte by byte over the UTF-8 text with lower-case hex, so é becomes the two
    // bytes %c3%a9 and 한 the three bytes %ed%95%9c. A space becomes %20 and never a plus. Letters
    // and the marks - _ . ~ * ( ) stay as they are, while control characters, 0x7f included, are
    // escaped.
    const Case cases[] = {
        {"plain", "plain"},
        {"two words", "two%20words"},
        {"a+b", "a%2bb"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"line\nbreak\t", "line%0abreak%09"},
        {"é 한", "%c3%a9%20%ed%95%9c"},
        {"-_.~*()", "-_.~*()"},
        {"\x7f", "%7f"},
    };
    for (const Case& c : cases) EXPECT_EQ(gestoMainPopupController::MyEscapeURL(c.text), c.escaped) << c.text;
}

TEST_F(MainMenuTest, MailsNameTheGuestAndTheStoreLinkItsPackage) {
    gestoMainManager& m = open();
    m.OnClickOpenMenu();
    ASSERT_TRUE(click("ButtonContact"));
    ASSERT_TRUE(click("ButtonTranslate"));
    ASSERT_TRUE(click("ButtonReview"));
    ASSERT_TRUE(click("ButtonHelp"));
    const std::vector<std::string>& links = harness.openedLinks();
    // The harness records the links in the order of the clicks: contact, translate, review, help.
    ASSERT_EQ(links.size(), 4u);
    const std::string mail = "mailto:support@gesto.example?subject=";
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // link begins with the address and the escaped subject.
    EXPECT_EQ(links[0].rfind(mail + gestoMainPopupController::MyEscapeURL(m.GetXmlString(57)) + "&body=", 0), 0u) << links[0];
    EXPECT_NE(links[0].find("Guest"), std::string::npos);
    EXPECT_NE(links[0].find("%20"), std::string::npos);
    // A plus sign would mean that a space was encoded the way forms do it; a real plus appears as
    // %2b.
    EXPECT_EQ(links[0].find('+'), std::string::npos);
    EXPECT_NE(links[1].find(gestoMainPopupController::MyEscapeURL(gestoMainManager::GetVersionString())), std::string::npos);
    EXPECT_EQ(links[2], "market://details?id=com.gesto.posing");
    EXPECT_EQ(links[3], m.GetXmlString(135));
}

TEST_F(MainMenuTest, NewProjectAndExitAskFromTheMenu) {
    gestoMainManager& m = open();
    addFigure(m);
    m.OnClickOpenMenu();
    ASSERT_TRUE(click("ButtonNewProject"));
    ASSERT_TRUE(m.popupManager->node().activeInTree());
    EXPECT_EQ(m.popupManager->curIndex, gestoMainManager::kPopupNewProject);
    // The handler is called directly. Yes carries out the question named by curIndex, here the new
    // project, so the figure goes and the menu closes.
    m.popupManager->OnClickYes();
    EXPECT_TRUE(m.myLoadedModelList.empty());
    EXPECT_FALSE(m.mainPopupManager->node().activeInTree()) << "the menu closes with the new project";

    m.OnClickOpenMenu();
    ASSERT_TRUE(click("ButtonExit"));
    EXPECT_EQ(m.popupManager->curIndex, gestoMainManager::kPopupExit);
    m.popupManager->OnClickNo();
    EXPECT_TRUE(m.mainPopupManager->node().activeInTree()) << "No leaves the menu open";
}

TEST_F(MainMenuTest, TheShortcutHelpListsTheKeysAndClosesOnItsKeys) {
    gestoMainManager& m = open();
    gestoPopupShortcutHelp& help = *m.popupShortCutHelpManager.get();
    harness.pressKey(Key::F1);
    harness.frame();
    ASSERT_TRUE(help.node().activeInTree()) << "F1 shows it";
    // The same key opens and closes the help, so further frames must pass without the opening
    // press being taken as a closing one.
    harness.frames(2);
    EXPECT_TRUE(help.node().activeInTree()) << "the F1 that opened it does not close it";
    EXPECT_TRUE(m.isKeyboardBlocked());
    std::vector<std::string> keys;
    // Rows are numbered from 0 and the loop ends at the first missing number, so a gap in the
    // numbering would hide the rows after it.
    for (int i = 0; Node* key = help.node().findChild("Key" + std::to_string(i)); ++i) {
        keys.push_back(key->component<ui::Label>()->text());
        EXPECT_FALSE(help.node().findChild("Does" + std::to_string(i))->component<ui::Label>()->text().empty()) << keys.back();
    }
    // Only these keys are required; the help may list more.
    for (const char* k : {"Ctrl+S", "Ctrl+L", "F1", "C", "V", "[  ]", "Esc", "Tab", "Delete", "F7", "F8"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    }
    harness.pressKey(Key::F1);
    harness.frames(2);
    EXPECT_FALSE(help.node().activeInTree()) << "F1 again closes it, and does not reopen it";

    ASSERT_TRUE(click("ButtonShortCutHelp"));
    ASSERT_TRUE(help.node().activeInTree());
    harness.pressKey(Key::Escape);
    // The second frame would show a menu opened by the same Escape, since the key opens the menu
    // when nothing else is open.
    harness.frames(2);
    EXPECT_FALSE(help.node().activeInTree());
    EXPECT_FALSE(m.mainPopupManager->node().activeInTree()) << "the Escape that closed it opens no menu";

    m.OnClickShortCutHelp();
    // Button 1 is the right one. The press and the release fall in separate frames, so the help
    // sees the button go down before it comes up.
    input::backend().pressButton(1);
    harness.frame();
    input::backend().releaseButton(1);
    harness.frame();
    EXPECT_FALSE(help.node().activeInTree()) << "a right click closes it";
}

// The same fixture with a GL renderer, so that frames can be drawn and kept.
class MainMenuPictures : public MainMenuTest {
protected:
    MainMenuPictures() : MainMenuTest(plat::testing::Harness::Render::Gl) {}
};

TEST_F(MainMenuPictures, EachPage) {
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    gestoMainManager& m = open();
    addFigure(m);
    m.OnClickOpenMenu();
    harness.frames(2);
    // The pictures are kept for a person to look at and are not compared with anything. The test
    // itself fails only if a button cannot be clicked.
    plat::testing::keepArtifact(plat::testing::drawFrame(harness), "main_menu_main.png");
    ASSERT_TRUE(click("ButtonSetup"));
    harness.frames(2);
    plat::testing::keepArtifact(plat::testing::drawFrame(harness), "main_menu_setup.png");
    // The setup and language pages both have a ButtonBack, so the page has to be named. The click
    // returns to the main page, where the next page button is.
    ASSERT_TRUE(clickOn(menu(m).depthSetup, "ButtonBack"));
    ASSERT_TRUE(click("ButtonLanguage"));
    harness.frames(2);
    plat::testing::keepArtifact(plat::testing::drawFrame(harness), "main_menu_language.png");
    ASSERT_TRUE(clickOn(menu(m).depthLanguage, "ButtonBack"));
    // Closing the menu uncovers the editing scene with its figure, which the last picture shows.
    ASSERT_TRUE(click("ButtonClose"));
    harness.frames(2);
    plat::testing::keepArtifact(plat::testing::drawFrame(harness), "editing_screen.png");
}

}  // namespace
