// The hand popup from the joint panel's hand button: its six tabs with their slots and marks, hand
// poses and hand props put into the selected hand at once, one undo step per visit (none when the
// hand ends the visit in the pose it had), the pack question, Escape, and a figure that goes away.
#include "hands_fixture.h"

#include "pickers/picker_catalogue.h"

using namespace plat;

namespace {

class HandPopupTest : public HandsTest {
protected:
    static bool marked(const GestoHandPoseAndPropPopupManager& p, int index) {
        for (const auto& s : p.myPropList) {
            if (s->spriteSelector->enabled() != (s->myIndex == index)) return false;
        }
        return true;
    }
    const GestoModelHandController& rightHand() const { return *figure->myRightHandController.get(); }
};

TEST_F(HandPopupTest, TheHandButtonOpensThePopupOnTheHandsPoseAndAVisitIsOneStep) {
    openWithFigure();
    figure->SetHandPresetRight(2);
    GestoHandPoseAndPropPopupManager& p = openHandPopup("Rot_RightHand");
    ASSERT_TRUE(p.isShown());
    EXPECT_EQ(p.labelTitle->text(), m->GetXmlString(30));
    EXPECT_TRUE(m->popupsBG->ownActive());
    EXPECT_FALSE(m->underMainMenu->ownActive());
    EXPECT_TRUE(m->isKeyboardBlocked());
    ASSERT_EQ(p.myTapList.size(), 6u);
    const int captions[] = {38, 37, 209, 280, 417, 523};
    for (std::size_t t = 0; t < 6; ++t) EXPECT_EQ(p.myTapList[t]->labelTitle->text(), m->GetXmlString(captions[t])) << t;
    ASSERT_EQ(static_cast<int>(p.myPropList.size()), m->GetCountHandPreset());
    for (const auto& slot : p.myPropList) {
        const ui::Sprite& icon = *slot->spriteIcon.get();
        EXPECT_TRUE(icon.atlas()->contains(icon.spriteName())) << icon.spriteName();
    }
    EXPECT_TRUE(marked(p, 2)) << "the hand's pose";
    EXPECT_TRUE(p.labelFingerEdit->node().activeInTree());

    const std::size_t steps = m->myWorkHitoryList.size();
    for (std::size_t slot : {1u, 4u, 6u}) ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, slot)));
    EXPECT_EQ(figure->curRightHandPose, 6);
    EXPECT_EQ(figure->curLeftHandPose, 0);
    EXPECT_TRUE(marked(p, 6));
    EXPECT_EQ(m->myWorkHitoryList.size(), steps) << "nothing before the popup closes";
    ASSERT_TRUE(clickNamed(p, "Close"));
    EXPECT_FALSE(p.isShown());
    EXPECT_TRUE(m->underMainMenu->ownActive());
    ASSERT_EQ(m->myWorkHitoryList.size(), steps + 1);
    const gestoWorkHistoryData& w = m->myWorkHitoryList.back();
    EXPECT_EQ(w.workType, HistoryType::setRightHand);
    EXPECT_EQ(w.prevIntValue, 2);
    EXPECT_EQ(w.changedIntValue, 6);
    m->UndoWork();
    EXPECT_EQ(figure->curRightHandPose, 2);
    m->RedoWork();

    // Back to the opening pose, or no change at all: nothing recorded. Re-opening on the hand-pose
    // tab keeps the slots and marks the hand's pose.
    ASSERT_TRUE(clickWidget(panel().buttonHandPose.get()));
    EXPECT_TRUE(marked(p, 6));
    const Node* first = &p.myPropList[0]->node();
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 3)));
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 6)));
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_FALSE(p.isShown());
    ASSERT_TRUE(clickWidget(panel().buttonHandPose.get()));
    EXPECT_EQ(&p.myPropList[0]->node(), first) << "the slots are kept";
    ASSERT_TRUE(clickNamed(p, "Close"));
    EXPECT_EQ(m->myWorkHitoryList.size(), steps + 1);

    // The left hand: its title, and its own pose changed.
    clickJoint("Rot_LeftHand");
    ASSERT_TRUE(clickWidget(panel().buttonHandPose.get()));
    EXPECT_EQ(p.labelTitle->text(), m->GetXmlString(29));
    EXPECT_TRUE(marked(p, 0));
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 5)));
    ASSERT_TRUE(clickNamed(p, "Close"));
    EXPECT_EQ(figure->curLeftHandPose, 5);
    EXPECT_EQ(figure->curRightHandPose, 6);
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::setLeftHand);
}

TEST_F(HandPopupTest, PropTabsPutTheirPropIntoTheSelectedHandAndMarkWhatItHolds) {
    openWithFigure();
    GestoHandPoseAndPropPopupManager& p = openHandPopup("Rot_RightHand");
    const pickers::HandPropCatalogue& catalogue = *pickers::handPropCatalogue();
    ASSERT_EQ(catalogue.tabs.size(), 5u);
    // Each tab's slots: the empty hand, then every hand prop of its category, with their icons.
    for (int t = 1; t <= 5; ++t) {
        ASSERT_TRUE(clickTab(p.myTapList[static_cast<std::size_t>(t)]));
        EXPECT_EQ(p.curSelectedTap, t);
        EXPECT_FALSE(p.labelFingerEdit->node().activeInTree()) << "the edit-finger button is for hand poses";
        ASSERT_EQ(static_cast<int>(p.myPropList.size()), pickers::handPropSlots(t - 1)) << t;
        EXPECT_GE(p.myPropList.size(), 2u);
        for (const auto& slot : p.myPropList) {
            const ui::Sprite& icon = *slot->spriteIcon.get();
            EXPECT_EQ(icon.atlas(), m->GetAtlas(4));
            EXPECT_TRUE(icon.atlas()->contains(icon.spriteName())) << icon.spriteName();
        }
    }
    const struct {
        int tab, slot;
    } puts[] = {{1, 5}, {4, 3}, {3, 2}};
    for (const auto& c : puts) {
        ASSERT_TRUE(clickTab(p.myTapList[static_cast<std::size_t>(c.tab)]));
        ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, static_cast<std::size_t>(c.slot))));
        EXPECT_EQ(rightHand().curCategory, c.tab - 1) << c.tab;
        EXPECT_EQ(rightHand().curPropIndex, c.slot) << c.tab;
        EXPECT_TRUE(rightHand().myProp) << c.tab;
        EXPECT_TRUE(marked(p, c.slot));
    }
    EXPECT_FALSE(figure->myLeftHandController->myProp) << "the other hand holds nothing";

    // Tab 1 marks a held prop of category 0, tab 3 never marks anything.
    ASSERT_TRUE(clickTab(p.myTapList[1]));
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 4)));
    ASSERT_TRUE(clickTab(p.myTapList[3]));
    EXPECT_TRUE(marked(p, -1));
    ASSERT_TRUE(clickTab(p.myTapList[1]));
    EXPECT_TRUE(marked(p, 4));
    // Slot 0 empties the hand.
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 0)));
    EXPECT_FALSE(rightHand().myProp);
    ASSERT_TRUE(clickTab(p.myTapList[0]));
    EXPECT_TRUE(p.labelFingerEdit->node().activeInTree());
    EXPECT_TRUE(marked(p, figure->curRightHandPose));
}

TEST_F(HandPopupTest, AWeaponWithoutItsPackAsksForThePackAndLeavesTheHand) {
    openWithFigure();
    GestoHandPoseAndPropPopupManager& p = openHandPopup("Rot_RightHand");
    ASSERT_FALSE(m->CheckDLCState(11, false));
    ASSERT_TRUE(clickTab(p.myTapList[5]));
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 2)));
    EXPECT_TRUE(m->popupManager->node().activeInTree()) << "the download question";
    EXPECT_EQ(m->reservedAction, 11);
    EXPECT_FALSE(rightHand().myProp);
    EXPECT_EQ(rightHand().curPropIndex, 0);
    EXPECT_TRUE(p.isShown());
}

TEST_F(HandPopupTest, AFigureThatGoesAwayClosesThePopup) {
    openWithFigure();
    GestoHandPoseAndPropPopupManager& p = openHandPopup("Rot_RightHand");
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 3)));
    const std::size_t steps = m->myWorkHitoryList.size();
    m->OnPopupMessageYes(2);  // the figure deleted, as the Delete key's question does
    harness.frames(2);
    EXPECT_FALSE(p.isShown());
    EXPECT_TRUE(m->underMainMenu->ownActive());
    EXPECT_FALSE(m->isKeyboardBlocked());
    EXPECT_EQ(m->myWorkHitoryList.size(), steps + 1) << "the deletion only";
}

}  // namespace
