// The toast, the confirmation popup and the labels as the editing scene wires them to the manager.
#include "editor_fixture.h"

#include "platform/ui_label.h"
#include "platform/ui_panel.h"

using namespace plat;
using input::Key;

namespace {

// Follows messages from the manager to the screen and answers from the popup back to the manager.
// Toast tests provoke a refusal and compare the label with the manager's text table, so they hold
// whatever the wording. Popup tests open a question with a code, answer it by handler or key, and
// look at the prop list and selection. The language test changes the option, then refreshes the
// labels. Key presses need a frame before their result is read.
constexpr int kTextObjectLimit = 164;
constexpr int kTextAddFigure = 31;  // the add-figure button's caption
constexpr int kJapanese = 2;

class MessagesTest : public EditorTest {
protected:
    gestoToastMessageController& toast(gestoMainManager& m) {
        // EXPECT is used here because GoogleTest's fatal assertions need a function returning
        // void, and this one returns a reference. The popup helper below follows the same pattern.
        gestoToastMessageController* t = m.toastMessageController.get();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    gestoPopupController& popup(gestoMainManager& m) {
        gestoPopupController* p = m.popupManager.get();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    gestoPropController& selectedProp(gestoMainManager& m) {
        const Ref<Node> made = m.LoadNewProp(1, 3, false, 0);
        EXPECT_TRUE(made);
        gestoPropController& prop = *made->component<gestoPropController>();
        // Code 9 acts on the selected prop, so the helper confirms the selection before handing
        // the prop back.
        m.SetSelectProp(prop.uniqueID, false, false);
        EXPECT_EQ(m.curSelectedProp.get(), &prop);
        return prop;
    }
};

TEST_F(MessagesTest, RefusedCreationAtTheLimitShowsTheToastWithItsText) {
    gestoMainManager& m = open();
    const Ref<Node> prop = m.LoadNewProp(1, 3, false, 0);
    ASSERT_TRUE(prop);
    // Fills the list with references to one prop, reaching the limit without building that many
    // objects.
    m.myLoadedPropList.assign(gestoMainManager::limitCountProps, refOf(*prop->component<gestoPropController>()));

    EXPECT_FALSE(m.LoadNewProp(1, 3, false, 0));
    gestoToastMessageController& t = toast(m);
    const std::string expected = m.GetXmlString(kTextObjectLimit);
    EXPECT_FALSE(expected.empty()) << "text " << kTextObjectLimit << " is in the table";
    EXPECT_EQ(t.labelDesc->text(), expected);
    EXPECT_FALSE(t.labelTitle->node().ownActive()) << "callers give no title";
    EXPECT_TRUE(t.bAlive);
    EXPECT_FLOAT_EQ(t.duration, 2.1f);
    // Ten frames of 0.02 s make 0.2 s, well inside the 2.1 s duration, so the toast is fully faded
    // in and not yet leaving.
    harness.frames(10, 0.02);
    EXPECT_FLOAT_EQ(t.mainPanel->alpha(), 1.0f) << "faded in on screen";
}

TEST_F(MessagesTest, ResetAndDeleteWithNothingToActOnSayWhatIsMissing) {
    gestoMainManager& m = open();
    auto ctrlR = [&] {
        // Control stays down through the frame that reads R; the second frame lets its release
        // register before the next command.
        harness.keyDown(Key::LeftControl);
        harness.pressKey(Key::R);
        harness.frame();
        harness.keyUp(Key::LeftControl);
        harness.frame();
    };
    auto shown = [&](auto act) {
        // Cleared first, so the text returned comes from this act and not from an earlier toast.
        clearToast(m);
        act();
        return toastText(m);
    };
    EXPECT_EQ(shown(ctrlR), m.GetXmlString(1)) << "no figure in the scene";
    addFigure(m);
    m.DeselectAllObjects();
    // Starts from an empty history; the last check finds it still empty, so refused commands must
    // record no undo step.
    m.ClearHistoryBuffer();
    EXPECT_EQ(shown(ctrlR), m.GetXmlString(2)) << "figures, none selected";
    EXPECT_EQ(shown([&] { harness.pressKey(Key::Delete); harness.frame(); }), m.GetXmlString(2));
    EXPECT_FALSE(popup(m).node().activeInTree()) << "nothing to confirm";

    // A selected folder is no object these commands act on: nothing is said or asked.
    const int folder = m.OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false);
    m.SetSelectFolder(folder, false, false);
    EXPECT_EQ(shown(ctrlR), "");
    EXPECT_EQ(shown([&] { harness.pressKey(Key::Delete); harness.frame(); }), "");
    EXPECT_FALSE(popup(m).node().activeInTree());
    EXPECT_TRUE(m.myWorkHitoryList.empty());
}

TEST_F(MessagesTest, PopupAnswersReachTheManagerWithTheirCode) {
    gestoMainManager& m = open();
    gestoPopupController& p = popup(m);
    EXPECT_EQ(p.receiver.get(), static_cast<Component*>(&m));

    gestoPropController& prop = selectedProp(m);
    p.InitPopup(9, m.GetXmlString(4), m.GetXmlString(174), 0);
    p.OnClickNo();
    EXPECT_EQ(m.myLoadedPropList.size(), 1u) << "No keeps the prop";

    // A code whose action is not built closes the popup and touches nothing.
    p.InitPopup(3, m.GetXmlString(4), m.GetXmlString(147), 0);
    p.OnClickYes();
    EXPECT_FALSE(p.node().activeInTree());
    EXPECT_EQ(m.curSelectedProp.get(), &prop);

    p.InitPopup(9, m.GetXmlString(4), m.GetXmlString(174), 0);
    // Return answers Yes, through the keyboard instead of the handler.
    harness.pressKey(Key::Return);
    harness.frame();
    EXPECT_FALSE(p.node().activeInTree());
    EXPECT_TRUE(m.myLoadedPropList.empty()) << "Yes to code 9 deletes the selected prop";
    EXPECT_FALSE(m.curSelectedProp);
}

TEST_F(MessagesTest, OpenPopupTakesTheKeysAndEscapeClosesIt) {
    gestoMainManager& m = open();
    gestoPopupController& p = popup(m);
    selectedProp(m);
    p.InitPopup(9, m.GetXmlString(4), m.GetXmlString(174), 0);
    EXPECT_TRUE(m.isKeyboardBlocked());

    // Kept to compare twice: Tab must leave the mode alone while the popup is open and change it
    // after closing.
    const auto mode = m.curControlMode;
    harness.pressKey(Key::Tab);
    harness.frame();
    EXPECT_EQ(m.curControlMode, mode) << "Tab does not switch the work mode under the popup";

    harness.pressKey(Key::Escape);
    harness.frame();
    EXPECT_FALSE(p.node().activeInTree());
    EXPECT_EQ(m.myLoadedPropList.size(), 1u) << "Escape answers No";
    EXPECT_FALSE(m.isKeyboardBlocked());

    harness.pressKey(Key::Tab);
    harness.frame();
    EXPECT_NE(m.curControlMode, mode) << "the keys come back once the popup is closed";
}

TEST_F(MessagesTest, LanguageChangeRetextsTheSceneLabels) {
    gestoMainManager& m = open();
    m.myOptionData.curLanguage = 1;
    // Labels hold their own copy of the text, so changing the option has no effect on them until
    // this refresh.
    m.RefreshAllText();
    ui::Label* caption = m.groupLayer1->componentInSubtree<ui::Label>(Include::All);
    ASSERT_NE(caption, nullptr);
    // GetXmlString follows the current language, so the English text is stored before the switch.
    const std::string english = m.GetXmlString(kTextAddFigure);
    EXPECT_FALSE(english.empty());
    EXPECT_EQ(caption->text(), english);

    m.myOptionData.curLanguage = kJapanese;
    m.RefreshAllText();
    EXPECT_EQ(caption->text(), m.GetXmlString(kTextAddFigure));
    // Guards against a table giving the same text for both languages, where the check above would
    // pass without a change.
    EXPECT_NE(caption->text(), english);
}

}  // namespace
