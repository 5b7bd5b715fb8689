// The autosave slot -1: written when the app goes to the background or quits, read at start.
#include "editor_fixture.h"

#include "platform/frame.h"

using namespace plat;

namespace {

class AutosaveTest : public EditorTest {};

TEST_F(AutosaveTest, GoingToTheBackgroundKeepsTheSceneForTheNextStart) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    figure.node().setLocalPosition({2, 0, 1});
    frame::enterBackground();
    frame::enterForeground();
    harness.frame();

    gestoMainManager& again = restart();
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
    EXPECT_EQ(toast.labelDesc->text(), m.GetXmlString(462));
    EXPECT_FLOAT_EQ(toast.duration, 2.1f) << "shown for 2 s";

    gestoMainManager& again = restart();
    harness.frames(3);
    ASSERT_EQ(again.myLoadedModelList.size(), 1u);
    EXPECT_TRUE(sameVector(again.myLoadedModelList[0]->node().localPosition(), {-1, 0, 2}));
}

TEST_F(AutosaveTest, ANewRunOnAFreshFolderStartsEmpty) {
    gestoMainManager& m = open();
    harness.frames(3);
    EXPECT_TRUE(m.myLoadedModelList.empty());
}

TEST_F(AutosaveTest, ANewProjectAfterCtrlNEmptiesTheSceneAndTheAutosave) {
    gestoMainManager& m = open();
    addFigure(m).node().setLocalPosition({2, 0, 1});
    ASSERT_TRUE(m.LoadNewProp(1, 3, false, 0));
    m.CreateFolder();
    ASSERT_FALSE(m.myWorkHitoryList.empty());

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

    gestoMainManager& again = restart();
    harness.frames(3);
    EXPECT_TRUE(again.myLoadedModelList.empty()) << "the empty scene was autosaved";
    EXPECT_TRUE(again.myLoadedPropList.empty());
}

TEST_F(AutosaveTest, DeletingWithNoSlotChosenKeepsTheAutosave) {
    gestoMainManager& m = open();
    addFigure(m);
    ASSERT_TRUE(m.SaveFile_AutoWorks());
    m.curSelectedSaveSlot = -1;
    m.ConfirmDeleteFile();
    m.popupManager->OnClickYes();

    gestoMainManager& again = restart();
    harness.frames(3);
    EXPECT_EQ(again.myLoadedModelList.size(), 1u);
}

}  // namespace
