// The top bar and the confirmation answers as the editing scene wires them: every popup code
// answered Yes and No, the new project, ClosePopups, the work mode, light, camera and rotation.
#include "editor_fixture.h"

#include "platform/app.h"
#include "platform/ui_button.h"
#include "platform/ui_grid.h"
#include "platform/ui_sprite.h"
#include "storage/project_slot.h"

#include <cmath>
#include <functional>

using namespace plat;
using input::Key;

namespace {

// Runs the editor's commands by button, key or direct handler call, then checks the manager's
// lists, the nodes on screen and the stored slots. A confirmed command takes two steps: its
// handler opens the popup with a code, and the answer decides whether the action for that code
// runs. Many of these actions work on the current selection, so a test adds and selects its object
// before asking. The helpers find the popup, click a button by name, tell whether a slot is
// filled, and build a folder with a prop inside.
class MenuCommandsTest : public EditorTest {
protected:
    gestoPopupController& popup(gestoMainManager& m) { return *m.popupManager.get(); }
    // Reads just the head of the slot: a version below kFirstVersion counts as an empty slot. The
    // autosave is checked the same way, as slot -1.
    static bool slotHolds(int slot) { return storage::readSlotHead(prefs(), slot).version >= storage::kFirstVersion; }
    // Clicks the shown button of that name; false when there is none on screen.
    bool clickButton(const std::string& name) {
        const std::optional<Vec2> at = pixelOfWidget(name);
        if (!at) return false;
        harness.click(*at);
        return true;
    }
    // The prop and the folder must both exist before AddChild_Folder can join them by id. The
    // folder is selected last, since the ungroup and delete commands are then called without
    // naming one.
    int folderWithAProp(gestoMainManager& m) {
        const Ref<Node> prop = m.LoadNewProp(1, 3, false, 0);
        const int folder = m.OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false);
        m.AddChild_Folder(static_cast<int>(ModelCategory::eProps), folder, prop->component<gestoPropController>()->uniqueID,
                          false, true);
        m.SetSelectFolder(folder, false, false);
        return folder;
    }
};

TEST_F(MenuCommandsTest, EveryCodeAnsweredYesAndNo) {
    struct Case {
        const char* what;
        int code;
        std::function<void(gestoMainManager&)> ask;
        // What the answer left: true when Yes acted.
        std::function<bool(gestoMainManager&)> acted;
    };
    // Shared by reference: the reset case stores the head's rotation here before turning it, and
    // figureMoved compares against it after the answer.
    Quat restingHead = identityQuat();
    const auto figureMoved = [&](gestoMainManager& m) {
        const Quat q = m.curSelectedModel->GetJointAtName("Rot_Head")->localRotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two: a 30 degree turn gives about
        // 0.966 and counts as moved, while anything under roughly 1.6 degrees passes as resting.
        return std::abs(dot(q, restingHead)) < 0.9999f;
    };
    const Case cases[] = {
        {"reset the pose", 1,
         [&](gestoMainManager& m) {
             gestoModelController& f = addFigure(m);
             // Both the reset and figureMoved go through the selected figure, so it is selected
             // before the question is asked.
             m.SetSelectModel(f.uniqueID, false, false);
             Node& head = *f.GetJointAtName("Rot_Head").get();
             restingHead = head.localRotation();
             head.setLocalRotation(restingHead * angleAxis(30.0f, Vec3(0, 1, 0)));
             m.OnClickModelMenu_ResetPose();
         },
         [&](gestoMainManager& m) { return !figureMoved(m); }},
        {"load a slot", 4,
         [&](gestoMainManager& m) {
             addFigure(m);
             m.SaveFile_ProjectData_Version1(2);
             harness.frames(2);  // the slot's thumbnail is taken with the interface hidden
             // Empties the scene after saving, so a figure found later must have come from the
             // slot: one after Yes, none after No.
             m.onProcessNewProject();
             m.ConfirmLoadFile(2);
         },
         [&](gestoMainManager& m) {
             // The frames run after either answer, giving a load time to finish before the figures
             // are counted.
             harness.frames(3);
             return m.myLoadedModelList.size() == 1;
         }},
        {"new project", 5,
         [&](gestoMainManager& m) {
             addFigure(m);
             m.onClickNewProject();
         },
         [](gestoMainManager& m) { return m.myLoadedModelList.empty(); }},
        {"save to a slot", 7, [](gestoMainManager& m) { m.ConfirmSaveFile(3); }, [](gestoMainManager&) { return slotHolds(3); }},
        {"delete a slot", 8,
         [&](gestoMainManager& m) {
             // The slot is filled first, so Yes has something to delete and No something to keep.
             m.SaveFile_ProjectData_Version1(4);
             harness.frames(2);
             m.ConfirmDeleteFile(4);
         },
         [](gestoMainManager&) { return !slotHolds(4); }},
        {"ungroup", 14,
         [&](gestoMainManager& m) {
             // Ungrouping must leave the folder itself in the list, because the check reads the
             // first folder's children. Deleting the group, the next case, must empty both the
             // folder list and the prop list.
             folderWithAProp(m);
             m.OnClickGroupRealse();
         },
         [](gestoMainManager& m) { return m.myLoadedFolderList.front()->myChildrenList.empty(); }},
        {"delete a group", 15,
         [&](gestoMainManager& m) {
             folderWithAProp(m);
             m.OnClickGroupDelete();
         },
         [](gestoMainManager& m) { return m.myLoadedFolderList.empty() && m.myLoadedPropList.empty(); }},
        {"exit", 6, [](gestoMainManager& m) { m.onClickExitApplication(); },
         [](gestoMainManager& m) { return m.isStartMenuShown(); }},
    };
    for (const Case& c : cases) {
        // No comes first because stored slots outlive a restart: after a Yes to saving, slot 3
        // would already be filled when No was checked.
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (yes ? ": Yes" : ": No"));
            // A new start for each answer, so objects and selection left by the previous one do
            // not decide this one.
            gestoMainManager& m = restart();
            c.ask(m);
            ASSERT_TRUE(popup(m).node().activeInTree());
            EXPECT_EQ(popup(m).curIndex, c.code);
            EXPECT_TRUE(clickButton(yes ? "Yes" : "No"));
            EXPECT_FALSE(popup(m).node().activeInTree());
            // One predicate serves both answers: it must hold after Yes and fail after No, so an
            // action that ran too early, while the popup was still asking, shows up in the No
            // round.
            EXPECT_EQ(c.acted(m), yes);
        }
    }
}

TEST_F(MenuCommandsTest, NoToAResetOrADeleteUnselectsTheFiguresJoints) {
    for (const int code : {1, 2}) {
        SCOPED_TRACE(code);
        gestoMainManager& m = restart();
        gestoModelController& f = addFigure(m);
        m.SetSelectModel(f.uniqueID, false, true);
        // Code 1 goes through the reset command and code 2 through the delete command; both end at
        // the same No handler.
        code == 1 ? m.OnClickModelMenu_ResetPose() : m.OnClickDeleteModel();
        EXPECT_EQ(popup(m).curIndex, code);
        popup(m).OnClickNo();
        EXPECT_EQ(m.myLoadedModelList.size(), 1u);
        EXPECT_EQ(shownParts(f), 0) << "every joint unselected";
    }
}

TEST_F(MenuCommandsTest, AnUnknownCodeOnlyClosesThePopup) {
    gestoMainManager& m = open();
    gestoModelController& f = addFigure(m);
    m.SetSelectModel(f.uniqueID, false, false);
    // The four codes share one scene, so an action set off by any of them would show in the
    // selection or the figure count after the loop.
    for (const int code : {0, 3, 16, -1}) {
        popup(m).InitPopup(code, m.GetXmlString(4), "?", 0);
        popup(m).OnClickYes();
        EXPECT_FALSE(popup(m).node().activeInTree());
    }
    EXPECT_EQ(m.curSelectedModel.get(), &f);
    EXPECT_EQ(m.myLoadedModelList.size(), 1u);
}

TEST_F(MenuCommandsTest, ANewProjectStartsTheIdsAgainAndPutsTheCameraBack) {
    gestoMainManager& m = open();
    // Taken before anything moves the camera; this is the position the new project must restore.
    const Vec3 firstCamera = render::mainCamera()->node().worldPosition();
    // Three figures, two props and a folder push the id counters past their starting values, so
    // the ids checked at the end prove a restart of the numbering.
    for (int i = 0; i < 3; ++i) addFigure(m);
    for (int i = 0; i < 2; ++i) m.LoadNewProp(1, 3, false, 0);
    m.OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false);
    m.SetSelectModel(m.myLoadedModelList.back()->uniqueID, false, false);
    m.gestureCameraConroller->CameraMoveManual(3.0f, 1.0f, 2.0f);
    harness.frames(3);
    // Makes sure the camera really left its place; otherwise the later check of its return would
    // pass without proving anything.
    ASSERT_GT(distance(render::mainCamera()->node().worldPosition(), firstCamera), 0.01f);
    // Hidden on purpose, so that finding the lower menu active afterwards shows the new project
    // brought it back.
    m.ShowUnderMainMenu(false);

    m.onClickNewProject();
    popup(m).OnClickYes();
    EXPECT_TRUE(m.myLoadedModelList.empty() && m.myLoadedPropList.empty() && m.myLoadedFolderList.empty());
    EXPECT_TRUE(m.myWorkHitoryList.empty());
    EXPECT_FALSE(m.curSelectedModel);
    EXPECT_EQ(m.curTouchType, gestoMainManager::TouchedModelType::eNone);
    // No frame runs between the answer and this check, so the camera must be put back at once, not
    // eased over time.
    EXPECT_LT(distance(render::mainCamera()->node().worldPosition(), firstCamera), 1e-4f);
    EXPECT_TRUE(m.underMainMenu->ownActive() && m.uiGroupWorkHistory->ownActive());
    EXPECT_TRUE(slotHolds(-1)) << "the empty scene is autosaved";

    EXPECT_EQ(addFigure(m).uniqueID, 1) << "figures take the pre-incremented seed";
    // Props and folders number from 0, while the first figure gets 1.
    EXPECT_EQ(m.LoadNewProp(1, 3, false, 0)->component<gestoPropController>()->uniqueID, 0);
    EXPECT_EQ(m.OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false), 0);
    EXPECT_EQ(m.curUniqueSeed_Dino, 0);
    EXPECT_EQ(m.curUniqueSeed_Horse, 0);
}

TEST_F(MenuCommandsTest, ClosePopupsClosesOnlyTheFirstShown) {
    gestoMainManager& m = open();
    m.OnClickMainMenuButton(0);
    // Opened on top of the add-object menu without closing it, so two popups are up and the order
    // of closing can be seen.
    m.OnClickSaveProject();
    ASSERT_TRUE(m.popupAddObject->node().activeInTree() && m.mySaveLoadPopup->node().activeInTree());
    m.ClosePopups();
    EXPECT_FALSE(m.mySaveLoadPopup->node().activeInTree()) << "the save/load popup comes before the add-object menu";
    EXPECT_TRUE(m.popupAddObject->node().activeInTree());
    m.ClosePopups();
    EXPECT_FALSE(m.popupAddObject->node().activeInTree());
    // With both popups closed, a further call has to return quietly.
    m.ClosePopups();
}

TEST_F(MenuCommandsTest, TheModeButtonAndTabSwitchTheWorkMode) {
    gestoMainManager& m = open();
    gestoModelController& f = addFigure(m);
    m.SetSelectModel(f.uniqueID, false, false);
    const gestoToastMessageController& toast = *m.toastMessageController.get();
    // The scene starts in camera mode, whose caption is text 10; figure mode uses text 9.
    EXPECT_EQ(m.labelControlModeCurrent->node().component<ui::Label>()->text(), m.GetXmlString(10));

    ASSERT_TRUE(clickButton("ButtonWorkMode"));
    EXPECT_EQ(m.curControlMode, gestoMainManager::ControlModeType::ModelMove);
    EXPECT_EQ(m.labelControlModeCurrent->textIndex, 9);
    EXPECT_EQ(m.spriteControlModeIcon->spriteName(), "Img_GestoUI_Icon_CharacterMove01");
    EXPECT_EQ(toast.labelTitle->text(), m.GetXmlString(8));
    EXPECT_TRUE(toast.labelTitle->node().ownActive());
    EXPECT_EQ(toast.labelDesc->text(), m.GetXmlString(11));
    EXPECT_EQ(shownParts(f), static_cast<int>(f.HighlightArrys.size())) << "the whole figure is highlighted";

    // A key press is picked up by the following frame, so the mode is read after harness.frame().
    harness.pressKey(Key::Tab);
    harness.frame();
    EXPECT_EQ(m.curControlMode, gestoMainManager::ControlModeType::CameraMove);
    EXPECT_EQ(m.labelControlModeCurrent->textIndex, 10);
    EXPECT_EQ(m.spriteControlModeIcon->spriteName(), "Img_GestoUI_Icon_CameraMove01");
    EXPECT_EQ(toast.labelDesc->text(), m.GetXmlString(12));
}

TEST_F(MenuCommandsTest, LightAndCameraButtonsSetThePanelUp) {
    gestoMainManager& m = open();
    gestoModelController& f = addFigure(m);
    // A figure is selected beforehand so that the light button has a selection to clear.
    m.SetSelectModel(f.uniqueID, false, true);
    GestoJointSliderController& panel = *m.mainJointController.get();

    ASSERT_TRUE(clickButton("ButtonLight"));
    EXPECT_TRUE(panel.node().activeInTree());
    EXPECT_TRUE(panel.isLightMode);
    EXPECT_EQ(panel.dirLight.get(), m.lightDirection.get());
    EXPECT_TRUE(sameVector(panel.defaultLight, Vec3(45, 177, 0)));
    EXPECT_TRUE(sameVector(panel.defaultLightBack, Vec3(30, 1, 1)));
    EXPECT_EQ(shownParts(f), 0) << "the figure's joints are unselected";

    // Pressed while the panel is still in light mode: it has to change over without being closed
    // first.
    ASSERT_TRUE(clickButton("ButtonCamera"));
    EXPECT_TRUE(panel.isCameraMode);
    EXPECT_EQ(panel.targetJoint.get(), &render::mainCamera()->node());
    EXPECT_TRUE(sameVector(panel.defaultCamera, Vec3(0, 180, 0)));
}

TEST_F(MenuCommandsTest, ThreeRotationsComeBackToPortrait) {
    gestoMainManager& m = open();
    ASSERT_FLOAT_EQ(m.myOptionData.screen_rot, 1.0f);
    // The setting counts 1, 2, 3 and wraps to 1, so the third click returns to the starting value.
    for (const float expected : {2.0f, 3.0f, 1.0f}) {
        ASSERT_TRUE(clickButton("ButtonScreenRotate"));
        EXPECT_FLOAT_EQ(m.myOptionData.screen_rot, expected);
    }
}

TEST_F(MenuCommandsTest, TheTopButtonsHideTogetherAndTheRowsTakeTheirButtons) {
    gestoMainManager& m = open();
    // Fatal because the third group is indexed further down.
    ASSERT_GE(m.GroupTopButtons.size(), 3u);
    m.ShowTopMainMenu(false);
    for (const char* name : {"ButtonMenu", "ButtonSaveProject", "ButtonLight", "ButtonWorkMode"}) {
        EXPECT_FALSE(pixelOfWidget(name)) << name;
    }
    EXPECT_TRUE(pixelOfWidget("ButtonUndo")) << "the undo group goes with the lower menu";
    // Shown again before measuring, as the last check needs a button from the top right row.
    m.ShowTopMainMenu(true);
    const Node& lower = m.underMainMenu->componentInSubtree<ui::Grid>(Include::All)->node();
    const ui::Widget& first = *lower.children().front()->component<ui::Widget>();
    const ui::Widget& last = *lower.children().back()->component<ui::Widget>();
    const ui::RectF canvas = first.canvas()->rect();
    // The middle of the row is the mean of its outer edges: 300 and 700 give 500. This relies on
    // the children being ordered from left to right.
    EXPECT_NEAR((first.rect().min.x + last.rect().max.x) / 2, canvas.centre().x, 1.0f) << "the lower row is centred";
    const ui::Widget& post = *m.GroupTopButtons[2]->children().back()->component<ui::Widget>();
    // On a canvas ending at 1280, the last button's right edge must fall between 1255 and 1257.
    EXPECT_NEAR(canvas.max.x - post.rect().max.x, 24.0f, 1.0f) << "the top right row ends at the margin";
}

}  // namespace
