// Escape and ClosePopups with pickers over each other: one Escape closes only the topmost picker
// (the key is consumed), a confirmation over a picker takes Escape first, and ClosePopups closes
// the first shown popup in its fixed order.
#include "../editor/editor_fixture.h"

using namespace plat;
using input::Key;

namespace {

class EscapeTest : public EditorTest {};

TEST_F(EscapeTest, EscapeClosesTheTopmostPickerOnly) {
    gestoMainManager& m = open();
    gestoLoadModelPopupController& models = *m.myPopupUI_ModelSelector.get();
    GestoMainPropPopupManager& props = *m.myMainPropPopup.get();
    // Opened in both orders: whichever came last closes first.
    for (bool modelsFirst : {true, false}) {
        if (modelsFirst) {
            m.OnClickAddModel();
            m.OnClickOpenObjectMode();
        } else {
            m.OnClickOpenObjectMode();
            m.OnClickAddModel();
        }
        harness.frame();
        harness.pressKey(Key::Escape);
        harness.frame();
        EXPECT_EQ(models.isShown(), modelsFirst);
        EXPECT_EQ(props.isShown(), !modelsFirst);
        harness.pressKey(Key::Escape);
        harness.frame();
        EXPECT_FALSE(models.isShown());
        EXPECT_FALSE(props.isShown());
        EXPECT_TRUE(m.underMainMenu->ownActive());
        harness.frame();
        EXPECT_FALSE(m.popupsBG->ownActive());
    }
}

TEST_F(EscapeTest, AConfirmationOverAPickerTakesEscapeFirst) {
    gestoMainManager& m = open();
    m.OnClickAddModel();
    m.popupManager->InitPopup(5, "title", "text", 0);
    harness.frame();
    harness.pressKey(Key::Escape);
    harness.frame();
    EXPECT_FALSE(m.popupManager->node().activeInTree());
    EXPECT_TRUE(m.myPopupUI_ModelSelector->isShown());
    harness.pressKey(Key::Escape);
    harness.frame();
    EXPECT_FALSE(m.myPopupUI_ModelSelector->isShown());
}

TEST_F(EscapeTest, EscapeClosesTheAddMenuAndLeavesTheLowerMenu) {
    gestoMainManager& m = open();
    m.OnClickMainMenuButton(1);
    EXPECT_FALSE(m.popupAddObject->isShown()) << "only button 0 opens the add menu";
    m.OnClickMainMenuButton(0);
    EXPECT_TRUE(m.popupAddObject->isShown());
    EXPECT_TRUE(m.underMainMenu->ownActive());
    EXPECT_TRUE(m.isKeyboardBlocked());
    harness.pressKey(Key::Escape);
    harness.frame();
    EXPECT_FALSE(m.popupAddObject->isShown());
    EXPECT_TRUE(m.underMainMenu->ownActive());
}

TEST_F(EscapeTest, ClosePopupsClosesOneInItsOrder) {
    gestoMainManager& m = open();
    m.OnClickMainMenuButton(0);
    m.OnClickAddModel();
    m.OnClickMainMenuButton(0);
    m.OnClickOpenObjectMode();
    // Props picker, then model picker, then the add menu.
    m.ClosePopups();
    EXPECT_FALSE(m.myMainPropPopup->isShown());
    EXPECT_TRUE(m.myPopupUI_ModelSelector->isShown());
    m.ClosePopups();
    EXPECT_FALSE(m.myPopupUI_ModelSelector->isShown());
    EXPECT_TRUE(m.popupAddObject->isShown());
    m.ClosePopups();
    EXPECT_FALSE(m.popupAddObject->isShown());
    EXPECT_FALSE(m.isKeyboardBlocked());
    m.ClosePopups();
}

}  // namespace
