// The hand popup, the finger editor and the dragon foot and wing editors open in the editing scene,
// drawn headless and kept as artefacts (hands_popup.png, hands_props.png, hands_fingers.png,
// hands_dragon_foot.png, hands_dragon_wing.png), with checks that their captions and pictures are
// drawn.
#include "hands_fixture.h"

#include "platform/testing/pictures.h"

using namespace plat;

namespace {

// Reaches the hand and dragon editors by simulated clicks with GL rendering on, draws a frame once
// each is open, and measures how much the colours vary inside a widget's area. A spread above 40
// is taken as proof that a caption or picture was drawn there, since a flat background would vary
// little. The checks read the same image that is stored, so a failed check can be compared with
// its artefact.
class HandsPicturesTest : public HandsTest {
protected:
    HandsPicturesTest() : HandsTest(plat::testing::Harness::Render::Gl) {}

    static float spread(const Image& shot, const ui::Widget& w) { return picker_road::colourSpread(shot, w); }
    Image keep(const std::string& name) {
        harness.frames(2);
        const Image shot = plat::testing::drawFrame(harness);
        plat::testing::keepArtifact(shot, name);
        return shot;
    }
};

TEST_F(HandsPicturesTest, TheHandPopupAndTheFingerEditor) {
    // The skip returns from the test body, so it has to come before the scene is opened and
    // clicked.
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    openWithFigure();
    GestoHandPoseAndPropPopupManager& p = openHandPopup("Rot_RightHand");
    const Image poses = keep("hands_popup.png");
    EXPECT_GT(spread(poses, *p.myTapList[0]->thisButton.get()), 40.0f) << "the tab's caption is drawn";
    EXPECT_GT(spread(poses, *p.myPropList[1]->spriteIcon.get()), 40.0f) << "a hand-pose icon is drawn";
    EXPECT_GT(spread(poses, *p.labelFingerEdit.get()), 40.0f) << "the edit-finger button's caption is drawn";

    // Slot 0 is the empty hand, so slot 2 puts a real prop in the hand before the picture is
    // taken.
    ASSERT_TRUE(clickTab(p.myTapList[3]));
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 2)));
    const Image props = keep("hands_props.png");
    EXPECT_GT(spread(props, *p.myPropList[2]->spriteIcon.get()), 40.0f) << "a hand-prop icon is drawn";

    // The edit-finger button is active only on the hand-pose tab, so the test must leave the prop
    // tab before it can open the finger editor.
    ASSERT_TRUE(clickTab(p.myTapList[0]));
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 2)));
    ASSERT_TRUE(clickWidget(picker_road::widgetIn(&p.labelFingerEdit->node())));
    GestoFingerEditManager& fingers = *m->FingerEditManager.get();
    // Moves one finger slider off its starting value for the picture; no check depends on the 0.1.
    fingers.sliderX_1->setValue(0.1f);
    const Image edit = keep("hands_fingers.png");
    EXPECT_GT(spread(edit, *fingers.fingerTabs[1]->thisButton.get()), 40.0f) << "a finger's caption is drawn";
    EXPECT_GT(spread(edit, *fingers.spriteOrgHandIcon.get()), 40.0f) << "the starting pose's icon is drawn";
}

TEST_F(HandsPicturesTest, TheDragonFootAndWingEditors) {
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    openWithDragon();
    clickDragonJoint("L_Hand");
    ASSERT_TRUE(clickWidget(panel().buttonDragonFoot.get()));
    const DragonFootEditManager& foot = *m->dragonFootEditManager.get();
    const Image feet = keep("hands_dragon_foot.png");
    EXPECT_GT(spread(feet, *foot.labelTitle.get()), 40.0f) << "the title is drawn";
    EXPECT_GT(spread(feet, *foot.ToeGroup[3]->thisButton.get()), 40.0f) << "the fourth toe group's tab is drawn";

    // Clicking this joint brings up the wing editor without a panel button, and the foot editor
    // left open above must give way to it.
    clickDragonJoint("Wing_L_Finger_Group");
    const GestoWingEditManager& wing = *m->wingEditManager.get();
    ASSERT_TRUE(wing.node().activeInTree());
    EXPECT_FALSE(foot.node().activeInTree());
    const Image wings = keep("hands_dragon_wing.png");
    EXPECT_GT(spread(wings, *wing.spriteMainImage.get()), 40.0f) << "the wing picture is drawn";
    EXPECT_GT(spread(wings, *wing.JointSelector[2]->thisButton.get()), 40.0f) << "a joint tab is drawn";
}

}  // namespace
