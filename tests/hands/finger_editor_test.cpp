// The finger editor from the hand popup's edit-finger button: the finger each tab picks, sliders
// that turn only the chosen finger's joints and spring back, the captions, Reset and Close, no
// edit steps, and a figure that goes away while it is open.
#include "hands_fixture.h"

#include "platform/format.h"

using namespace plat;

namespace {

// Drives the finger editor through the same clicks and drags a user makes: pick a hand, choose a
// pose in the hand popup, press its edit-finger button. Most checks compare snapshots of one
// hand's fifteen joint rotations taken before and after an action, so a joint that moves by
// mistake shows up as well as one that fails to move. Tests that use the editor first put a figure
// in the scene and then call openEditor, which fills the two pointers they work through. Closing
// the editor leads back to the popup, and only closing the popup records a step.
class FingerEditorTest : public HandsTest {
protected:
    // Both stay null until openEditor sets them. They are plain pointers that own nothing.
    GestoFingerEditManager* fingers = nullptr;
    GestoHandPoseAndPropPopupManager* popup = nullptr;

    // The hand popup on `hand`, a hand pose chosen, then the edit-finger button.
    void openEditor(const std::string& hand, int pose) {
        // The order matters: the popup must be up before a pose slot can be clicked, and the pose
        // is chosen before the editor opens, so the editor starts from that preset. A failed
        // ASSERT leaves this helper only, not the test that called it.
        popup = &openHandPopup(hand);
        ASSERT_TRUE(clickWidget(picker_road::slotAt(popup->myPropList, static_cast<std::size_t>(pose))));
        ASSERT_TRUE(clickWidget(picker_road::widgetIn(&popup->labelFingerEdit->node())));
        fingers = m->FingerEditManager.get();
        ASSERT_NE(fingers, nullptr);
        ASSERT_TRUE(fingers->node().activeInTree());
    }
    std::vector<Quat> handRotations(int side) const {
        // The figure keeps both hands in one list, fifteen joints each: side 0 is 0 to 14, side 1
        // is 15 to 29.
        std::vector<Ref<Node>> hand(figure->myFingerList.begin() + side * 15, figure->myFingerList.begin() + side * 15 + 15);
        return rotations(hand);
    }
    // The fingers of the hand whose rotation differs from `before`.
    std::vector<int> turned(const std::vector<Quat>& before, int side) const {
        const std::vector<Quat> now = handRotations(side);
        std::vector<int> out;
        for (std::size_t i = 0; i < now.size(); ++i) {
            // The index counts within the hand, not within the figure's list, so joint 27 of the
            // figure is reported as 12 for side 1. `before` has to come from handRotations of the
            // same side.
            if (!sameRotation(now[i], before[i])) out.push_back(static_cast<int>(i));
        }
        return out;
    }
};

TEST_F(FingerEditorTest, EachTabPicksItsFingerOnEitherHand) {
    const struct {
        int tab, side, first;
    } table[] = {{0, 1, 27}, {0, 0, 12}, {1, 0, 0}, {2, 1, 18}, {3, 0, 9}, {4, 0, 6}, {4, 1, 21}, {7, 0, 0}};
    // The right hand is the left plus 15: tab 0 gives 12 and 27, tab 4 gives 6 and 21. Tabs do not
    // follow list order, since tab 3 starts at 9 but tab 4 at 6. Tab 7, which has no finger, falls
    // back to 0.
    for (const auto& c : table) EXPECT_EQ(GestoFingerEditManager::GetFingerIndex(c.tab, c.side), c.first) << c.tab << " " << c.side;
}

TEST_F(FingerEditorTest, TheEditButtonHandsTheHandToTheEditorAndCloseGivesItBack) {
    openWithFigure();
    openEditor("Rot_RightHand", 3);
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(panel().node().activeInTree());
    EXPECT_FALSE(m->underMainMenu->ownActive());
    for (const auto& top : m->GroupTopButtons) EXPECT_FALSE(top->ownActive());
    EXPECT_FALSE(m->popupsBG->ownActive());
    EXPECT_TRUE(m->GetFingerEditMode());
    EXPECT_TRUE(m->isKeyboardBlocked());
    EXPECT_EQ(fingers->currentFingerID, 27) << "the right thumb";
    EXPECT_EQ(fingers->currentHandPreset, 3);
    EXPECT_EQ(fingers->spriteOrgHandIcon->spriteName(), "Img_GestoUI_Icon_HandPose_03");
    EXPECT_TRUE(fingers->spriteOrgHandIcon->atlas()->contains("Img_GestoUI_Icon_HandPose_03"));
    EXPECT_EQ(fingers->labelRot_Z->text(), format(m->GetXmlString(276), m->GetXmlString(271)));
    EXPECT_EQ(fingers->labelRot_Y->text(), m->GetXmlString(314));
    EXPECT_EQ(fingers->labelRot_X3->text(), format(m->GetXmlString(279), m->GetXmlString(271)));

    // Another finger: its tab, its joints, its captions.
    ASSERT_TRUE(clickTab(fingers->fingerTabs[2]));
    // Tab 2 starts at 3 within a hand, and 15 + 3 = 18 on the right.
    EXPECT_EQ(fingers->currentFingerID, 18);
    EXPECT_FALSE(fingers->isThumb);
    EXPECT_EQ(fingers->labelRot_X1->text(), format(m->GetXmlString(277), m->GetXmlString(273)));
    EXPECT_TRUE(fingers->fingerTabs[2]->background->spriteName() == "Img_GestoUI_TabBackground_01");
    EXPECT_TRUE(fingers->fingerTabs[0]->background->spriteName() == "Img_GestoUI_TabBackground_02");

    // While it is open the hand-pose button stays away and only this hand can be picked.
    clickJoint("Rot_RightHand");
    EXPECT_FALSE(panel().buttonHandPose->node().activeInTree());
    EXPECT_TRUE(m->GetFingerEditMode());

    ASSERT_TRUE(clickNamed(*fingers, "Close"));
    EXPECT_FALSE(fingers->node().activeInTree());
    EXPECT_TRUE(popup->isShown()) << "back to the hand popup";
    EXPECT_TRUE(m->popupsBG->ownActive());
    EXPECT_FALSE(m->GetFingerEditMode());
    // No slider was moved in this test, so closing alone is enough to mark the hand as edited, and
    // only the hand that was open.
    EXPECT_TRUE(figure->bEdited_RightHand);
    EXPECT_FALSE(figure->bEdited_LeftHand);
}

TEST_F(FingerEditorTest, SlidersTurnOnlyTheChosenFingerAndSpringBack) {
    openWithFigure();
    openEditor("Rot_LeftHand", 0);
    // Taken after the pose was chosen, so only what the sliders do can change the count.
    const std::size_t steps = m->myWorkHitoryList.size();
    // Taken before the first drag and compared at the end, so it covers every drag in the test.
    const std::vector<Quat> right = handRotations(1);

    // The thumb's Z slider turns its first joint about its own left axis, and the guide shows.
    std::vector<Quat> before = handRotations(0);
    const Node& thumb = *figure->myFingerList[12].get();
    const Quat thumbBefore = thumb.localRotation();
    // Pressed by hand instead of through holdSlider, because the guide has to be checked while the
    // button is still down. The point lies a quarter along the slider, left of its rest at 0.5.
    input::backend().moveMouse(fingers->sliderZ->canvas()->uiToScreen(
        {fingers->sliderZ->rect().min.x + 0.25f * fingers->sliderZ->rect().size().x, fingers->sliderZ->rect().centre().y}));
    input::backend().pressButton(0);
    harness.frames(60);
    EXPECT_TRUE(fingers->axisGuide->activeInTree());
    input::backend().releaseButton(0);
    harness.frame();
    EXPECT_EQ(fingers->sliderZ->value(), 0.5f) << "released: back to rest";
    EXPECT_FALSE(fingers->axisGuide->activeInTree());
    EXPECT_EQ(turned(before, 0), std::vector<int>{12});
    // About (-1, 0, 0) of the joint, at (1.75 ^ 1.7) * 5 degrees per second for about a second.
    const Quat turn = inverse(thumbBefore) * thumb.localRotation();
    // q and -q are the same rotation, so a negative w flips the axis to keep its sign comparable.
    const Vec3 axis = glm::normalize(Vec3(turn.x, turn.y, turn.z)) * (turn.w < 0 ? -1.0f : 1.0f);
    EXPECT_NEAR(axis.x, -1.0f, 1e-3f);
    // 1.75 ^ 1.7 is about 2.59, times 5 gives 12.95 degrees over the 60 frames held. The 1.5
    // degree margin allows for a frame more or less. The min keeps a w rounded just above 1 from
    // making acos return NaN.
    EXPECT_NEAR(glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(turn.w)))), 12.95f, 1.5f);

    // X3 of the little finger turns its third joint only, X1 its first.
    ASSERT_TRUE(clickTab(fingers->fingerTabs[4]));
    for (const auto& c : {std::pair{&fingers->sliderX_3, 8}, std::pair{&fingers->sliderX_1, 6}}) {
        // Taken anew for each slider; otherwise the second pass would also report joint 8 from the
        // first. The little finger starts at 6, so its third joint is 8.
        before = handRotations(0);
        holdSlider(*c.first, 0.1f, 10);
        EXPECT_EQ(turned(before, 0), std::vector<int>{c.second});
    }
    EXPECT_EQ(turned(right, 1), std::vector<int>{}) << "the other hand stays";
    EXPECT_EQ(m->myWorkHitoryList.size(), steps) << "finger turns are no edit steps";
}

TEST_F(FingerEditorTest, ResetBringsThePresetBackAndUndoSkipsTheFingers) {
    openWithFigure();
    clickJoint("Rot_LeftArm");
    // Gives the history an arm step beneath the hand's, for the second undo at the end to reach.
    holdSlider(panel().sliderXAxis, 0.2f, 10);
    const std::size_t steps = m->myWorkHitoryList.size();
    const Quat armTurned = figure->GetJointAtName("Rot_LeftArm")->localRotation();
    openEditor("Rot_LeftHand", 4);
    // Choosing a pose in the popup records nothing yet; the step comes when the popup closes.
    ASSERT_EQ(m->myWorkHitoryList.size(), steps);
    const std::vector<Quat> preset = handRotations(0);
    holdSlider(fingers->sliderY, 0.9f, 10);
    holdSlider(fingers->sliderX_2, 0.2f, 10);
    EXPECT_FALSE(turned(preset, 0).empty());

    ASSERT_TRUE(clickNamed(*fingers, "Reset"));
    EXPECT_TRUE(turned(preset, 0).empty()) << "the preset's finger pose";
    // Reset clears the edited mark along with the turns.
    EXPECT_FALSE(figure->bEdited_LeftHand);

    // A fresh edit after Reset, so that closing has something to keep.
    holdSlider(fingers->sliderX_1, 0.8f, 10);
    const std::vector<Quat> edited = handRotations(0);
    ASSERT_TRUE(clickNamed(*fingers, "Close"));
    EXPECT_TRUE(turned(edited, 0).empty()) << "closing keeps the edits";
    EXPECT_TRUE(figure->bEdited_LeftHand);
    ASSERT_TRUE(clickNamed(*popup, "Close"));
    ASSERT_EQ(m->myWorkHitoryList.size(), steps + 1) << "the visit's hand pose";
    // The first undo takes the hand pose and the second the arm. Had finger turns left steps of
    // their own, the second would not reach the arm.
    m->UndoWork();
    m->UndoWork();
    EXPECT_FALSE(sameRotation(figure->GetJointAtName("Rot_LeftArm")->localRotation(), armTurned))
        << "the second undo takes the arm back";
}

TEST_F(FingerEditorTest, AFigureThatGoesAwayClosesTheEditorAndThePopup) {
    openWithFigure();
    openEditor("Rot_RightHand", 1);
    m->OnPopupMessageYes(2);
    harness.frames(2);
    EXPECT_FALSE(fingers->node().activeInTree());
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(m->GetFingerEditMode());
    EXPECT_TRUE(m->underMainMenu->ownActive());
    for (const auto& top : m->GroupTopButtons) EXPECT_TRUE(top->ownActive());
    EXPECT_FALSE(m->isKeyboardBlocked());
    // The guide must survive because the same editor is opened again below for another figure.
    EXPECT_TRUE(fingers->axisGuide) << "the guide outlives the figure";

    // A new figure is edited afresh.
    figure = &addFigure(*m);
    m->DeselectAllObjects();
    openEditor("Rot_RightHand", 2);
    // Shows the editor took up the new figure and did not hold on to the one that went away.
    EXPECT_EQ(fingers->curSelectedModel.get(), figure);
}

}  // namespace
