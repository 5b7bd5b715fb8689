// The head-prop and shoe pickers and the skirt panel as the user reaches them: the selection's
// appearance buttons, the hair slots by model type with their icons, the marks on opening, one undo
// step per kind changed when the picker closes, and the skirt panel's buttons.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"

#include "platform/input.h"

using namespace plat;

namespace {

// Drives both pickers and the skirt panel with clicks in an open editor scene, then reads back the
// figure's equipped values, the slot marks and the undo list. The usual path is open(), then
// selectedFigure(), which adds and selects a figure and runs a frame, then a click on a button
// found by appearanceButton(). The pickers belong to the manager and edit the selected figure, so
// a test holds references to both and compares them. Visibility is read after a frame, and the
// undo list is cleared just before the clicks whose steps are counted.
constexpr int kCostumeWithSkirt = 18;

class HeadPropsTest : public EditorTest {
protected:
    int steps(const gestoMainManager& m) const { return static_cast<int>(m.myWorkHitoryList.size()); }
    // Runs a frame after selecting, so that the appearance buttons have caught up with the new
    // selection before a caller looks one up.
    gestoModelController& selectedFigure(gestoMainManager& m, int type) {
        gestoModelController& f = addFigure(m, type);
        m.SetSelectModel(f.uniqueID, false, true);
        harness.frame();
        return f;
    }
    // Gives null both when the name is not found and when the button or a parent is inactive, so a
    // plain true or false check on the result reads as "offered to the user".
    const ui::Widget* appearanceButton(const gestoMainManager& m, const std::string& name) {
        const Node* group = m.groupAppearanceButtons.get();
        const Node* button = group ? group->findChild(name) : nullptr;
        return button && button->activeInTree() ? picker_road::widgetIn(button) : nullptr;
    }
    // Takes a position in the list, not a slot's myIndex. The bounds check comes before the
    // subscript. A failed ASSERT leaves only this helper, so the calling test carries on with its
    // later checks.
    void clickSlot(const std::vector<Ref<GestoUIHandElementConroller>>& slots, std::size_t position) {
        ASSERT_LT(position, slots.size());
        ASSERT_TRUE(clickWidget(picker_road::widgetIn(&slots[position]->node()))) << "slot " << position;
    }
    // Returns the myIndex of the first slot whose selector is enabled, or -1 when no slot is
    // marked. That number is compared directly with the value given to the figure, such as 2 after
    // SetGlassesProp(2).
    static int marked(const std::vector<Ref<GestoUIHandElementConroller>>& slots) {
        for (const auto& s : slots)
            if (s->spriteSelector->enabled()) return s->myIndex;
        return -1;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The reference
    // is to the manager's own popup, so it can be kept across a close and a second opening.
    gestoHeadPropPopupManager& openHeadProps(gestoMainManager& m) {
        EXPECT_TRUE(clickWidget(appearanceButton(m, "ButtonHeadProps")));
        return *m.headPropPopupManager.get();
    }
};

TEST_F(HeadPropsTest, TheSelectionShowsTheButtonsItCanUse) {
    gestoMainManager& m = open();
    harness.frame();
    EXPECT_FALSE(m.groupAppearanceButtons->activeInTree()) << "nothing selected";
    selectedFigure(m, 1);
    EXPECT_TRUE(appearanceButton(m, "ButtonColour"));
    EXPECT_TRUE(appearanceButton(m, "ButtonHeadProps"));
    EXPECT_TRUE(appearanceButton(m, "ButtonShoes"));
    EXPECT_FALSE(appearanceButton(m, "ButtonSkirtPhysics"));
    selectedFigure(m, kCostumeWithSkirt);
    EXPECT_TRUE(appearanceButton(m, "ButtonSkirtPhysics"));

    // The prop just loaded is the last one in the list. Selecting it keeps the colour button,
    // which now opens the prop's own colour popup, and drops the head-prop button.
    ASSERT_TRUE(m.LoadNewProp(1, 1, false, 0));
    m.SetSelectProp(m.myLoadedPropList.back()->uniqueID, false, true);
    harness.frame();
    EXPECT_TRUE(appearanceButton(m, "ButtonColour"));
    EXPECT_FALSE(appearanceButton(m, "ButtonHeadProps"));
    ASSERT_TRUE(clickWidget(appearanceButton(m, "ButtonColour")));
    EXPECT_TRUE(m.myColorPopup_prop->isShown());
}

TEST_F(HeadPropsTest, HairSlotsFollowTheModelType) {
    gestoMainManager& m = open();
    // Slots count from 0, so the number ending lastIcon is one less than the slot count: 6 slots
    // end at 05, 29 at 28 and 40 at 39.
    const struct {
        int type;
        std::size_t slots;
        const char* lastIcon;
    } rows[] = {{11, 6, "Img_GestoUI_Icon_Poseset_Hair_Male_Bigman_05"},
                {4, 29, "Img_GestoUI_Icon_Poseset_Hair_Tiny_28"},
                {24, 3, "Img_GestoUI_Icon_Poseset_Hair_02"},
                {1, 40, "Img_GestoUI_Icon_Poseset_Hair_Female_Standard_39"}};
    for (const auto& r : rows) {
        selectedFigure(m, r.type);
        gestoHeadPropPopupManager& p = openHeadProps(m);
        ASSERT_TRUE(p.isShown());
        ASSERT_EQ(p.myPropList.size(), r.slots) << r.type;
        // Slot 0 means "none" and takes its icon from atlas 2, while the last hair icon comes from
        // atlas 1. A picker that used one atlas for the whole list would fail one of the two
        // checks.
        EXPECT_EQ(p.myPropList[0]->spriteIcon->spriteName(), "Img_GestoUI_Icon_Prop_Glasses00");
        EXPECT_EQ(p.myPropList[0]->spriteIcon->atlas(), m.GetAtlas(2));
        const ui::Sprite& last = *p.myPropList.back()->spriteIcon.get();
        EXPECT_EQ(last.spriteName(), r.lastIcon);
        EXPECT_EQ(last.atlas(), m.GetAtlas(1));
        // A sprite can carry a name its atlas does not hold, so the name alone would not prove
        // there is a picture to draw.
        EXPECT_TRUE(last.atlas()->contains(last.spriteName()));
        // The appearance buttons are hidden while a picker is open, so it has to close before the
        // next row can click its way in again.
        p.onClickClose();
    }
}

TEST_F(HeadPropsTest, TabsShowGlassesAndAccessoriesWithTheirIcons) {
    gestoMainManager& m = open();
    gestoModelController& f = selectedFigure(m, 1);
    // Worn before the picker opens, so the glasses tab has a slot other than 0 to mark and the
    // mark must come from the figure.
    f.SetGlassesProp(2);
    gestoHeadPropPopupManager& p = openHeadProps(m);
    ASSERT_EQ(p.myTapList.size(), 3u);
    EXPECT_EQ(p.myTapList[2]->labelTitle->text(), m.GetXmlString(269));
    ASSERT_TRUE(clickWidget(picker_road::tabOf(p, 1)));
    ASSERT_EQ(p.myPropList.size(), 6u);
    EXPECT_EQ(marked(p.myPropList), 2) << "a tab switch marks the glasses worn";
    ASSERT_TRUE(clickWidget(picker_road::tabOf(p, 2)));
    ASSERT_EQ(p.myPropList.size(), 12u);
    const ui::Sprite& icon = *p.myPropList[11]->spriteIcon.get();
    EXPECT_EQ(icon.spriteName(), "Img_GestoUI_Icon_Props_HairAcce_11");
    EXPECT_TRUE(icon.atlas()->contains(icon.spriteName()));
    clickSlot(p.myPropList, 3);
    EXPECT_EQ(f.EquipHairAcceType, 3);
    EXPECT_TRUE(f.myHeadController->myHairAcce1);
}

TEST_F(HeadPropsTest, ClosingRecordsOneStepPerKindThatChanged) {
    gestoMainManager& m = open();
    gestoModelController& f = selectedFigure(m, 1);
    // Fixes the starting hair at 0. The mark on opening, the recorded previous value and the
    // result of the undo all rest on it.
    f.SetHairProp(0);
    gestoHeadPropPopupManager& p = openHeadProps(m);
    EXPECT_EQ(marked(p.myPropList), 0) << "no hair marks the none slot";
    EXPECT_TRUE(m.popupsBG->ownActive());
    harness.frame();
    EXPECT_FALSE(m.groupAppearanceButtons->activeInTree()) << "hidden with the lower menu while the picker is open";
    m.ClearHistoryBuffer();
    // Two hair clicks in one visit give one step. It runs from 0, the value on opening, to 5, and
    // the 2 in between appears in no step.
    clickSlot(p.myPropList, 2);
    clickSlot(p.myPropList, 5);
    EXPECT_EQ(f.EquipHairType, 5);
    EXPECT_TRUE(f.myHeadController->myHair);
    ASSERT_TRUE(clickWidget(picker_road::tabOf(p, 1)));
    // The glasses are the second kind to change, which makes the expected count two.
    clickSlot(p.myPropList, 1);
    EXPECT_EQ(steps(m), 0) << "nothing is recorded while the picker is open";
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_FALSE(p.isShown());
    ASSERT_EQ(steps(m), 2);
    EXPECT_EQ(m.myWorkHitoryList[0].workType, HistoryType::setHeadProp);
    EXPECT_EQ(m.myWorkHitoryList[0].prevIntValue, 0);
    EXPECT_EQ(m.myWorkHitoryList[0].changedIntValue, 5);
    EXPECT_EQ(m.myWorkHitoryList[1].workType, HistoryType::setGlassesProp);
    // Undo takes the last step first, so the glasses go back before the hair. Both must be at 0
    // once the two steps are undone.
    m.UndoWork();
    m.UndoWork();
    EXPECT_EQ(f.EquipHairType, 0);
    EXPECT_EQ(f.EquipAcceType, 0);

    // There and back again in one visit records nothing.
    harness.frame();
    openHeadProps(m);
    // Compared with the count at this moment rather than with zero, so the check holds whatever
    // the two undos left in the list.
    const int before = steps(m);
    // Hair goes from 0 to 4 and back to 0. Closing compares the last value with the one on
    // opening, finds them equal and adds nothing.
    clickSlot(p.myPropList, 4);
    clickSlot(p.myPropList, 0);
    p.onClickClose();
    EXPECT_EQ(steps(m), before);
}

TEST_F(HeadPropsTest, ShoePickerMarksTheShoesAndRecordsOnceOnClose) {
    gestoMainManager& m = open();
    gestoModelController& f = selectedFigure(m, 1);
    f.SetChangeShoe(2);
    ASSERT_TRUE(clickWidget(appearanceButton(m, "ButtonShoes")));
    gestoShoePropPopupManager& p = *m.shoePropPopupManager.get();
    ASSERT_TRUE(p.isShown());
    ASSERT_EQ(p.myPropList.size(), 11u);
    EXPECT_EQ(p.myPropList[10]->spriteIcon->spriteName(), "Img_GestoUI_Icon_Prop_shoe10");
    EXPECT_TRUE(m.GetAtlas(2)->contains("Img_GestoUI_Icon_Prop_shoe10"));
    EXPECT_EQ(marked(p.myPropList), 2);
    m.ClearHistoryBuffer();
    p.onClickClose();
    EXPECT_EQ(steps(m), 0) << "opened and closed without a click";

    harness.frame();
    ASSERT_TRUE(clickWidget(appearanceButton(m, "ButtonShoes")));
    clickSlot(p.myPropList, 3);
    EXPECT_EQ(f.myShoeIndex, 3);
    EXPECT_TRUE(f.myShoeObject);
    // The clicks run 3, 2, 7 from a start of 2. Passing through the starting value again does not
    // split the visit, so the single step goes from 2 to 7.
    clickSlot(p.myPropList, 2);
    clickSlot(p.myPropList, 7);
    // Closes through the manager instead of the picker's own close handler; the shoe change must
    // be recorded on this road too.
    m.ClosePopups();
    EXPECT_FALSE(p.isShown());
    ASSERT_EQ(steps(m), 1);
    EXPECT_EQ(m.myWorkHitoryList.back().workType, HistoryType::setShoeProp);
    EXPECT_EQ(m.myWorkHitoryList.back().prevIntValue, 2);
    EXPECT_EQ(m.myWorkHitoryList.back().changedIntValue, 7);
}

TEST_F(HeadPropsTest, TheJointPanelsHeadAndFootButtonsOpenThePickers) {
    gestoMainManager& m = open();
    gestoModelController& f = addFigure(m, 1);
    // Begins with nothing selected, so the click on the head is what brings up the joint panel.
    m.DeselectAllObjects();
    harness.frame();
    harness.click(pixelOf(f, "Rot_Head"));
    GestoJointSliderController& panel = *m.mainJointController.get();
    ASSERT_TRUE(panel.buttonHeadProp->node().activeInTree());
    ASSERT_TRUE(clickWidget(panel.buttonHeadProp.get()));
    EXPECT_TRUE(m.headPropPopupManager->isShown());
    m.headPropPopupManager->onClickClose();
    harness.frame();
    harness.click(pixelOf(f, "Rot_LeftFoot"));
    ASSERT_TRUE(panel.buttonShoeProp->node().activeInTree());
    ASSERT_TRUE(clickWidget(panel.buttonShoeProp.get()));
    EXPECT_TRUE(m.shoePropPopupManager->isShown());
}

TEST_F(HeadPropsTest, SkirtButtonsSwitchPauseResetAndDragMode) {
    gestoMainManager& m = open();
    gestoModelController& f = selectedFigure(m, kCostumeWithSkirt);
    UISkirtGroupManager& panel = *m.uiSkirtGroup.get();
    EXPECT_FALSE(panel.node().activeInTree()) << "the skirt simulation starts off";
    ASSERT_TRUE(clickWidget(appearanceButton(m, "ButtonSkirtPhysics")));
    EXPECT_TRUE(f.skirtPhysicsOn);
    harness.frame();
    ASSERT_TRUE(panel.node().activeInTree());
    EXPECT_EQ(panel.spritePauseResumeIcon->spriteName(), UISkirtGroupManager::kRunningIcon);
    EXPECT_EQ(panel.labelDragMode->text(), m.GetXmlString(333) + "\n" + m.GetXmlString(335));

    // Looks the button up by name on each call. A failed ASSERT in here leaves the lambda, not the
    // test.
    const auto click = [&](const char* button) {
        const Node* b = panel.node().findChild("SkirtButtons")->findChild(button);
        ASSERT_TRUE(clickWidget(picker_road::widgetIn(b))) << button;
    };
    click("ButtonPauseResume");
    EXPECT_TRUE(f.skirtPhysicsPaused);
    EXPECT_EQ(panel.spritePauseResumeIcon->spriteName(), UISkirtGroupManager::kPausedIcon);
    click("ButtonPauseResume");
    EXPECT_FALSE(f.skirtPhysicsPaused);
    EXPECT_EQ(panel.spritePauseResumeIcon->spriteName(), UISkirtGroupManager::kRunningIcon);

    // Kept only to compare addresses. The reset replaces the skirt object, so this pointer must
    // not be followed afterwards.
    const Node* skirt = f.mySkirtObject.get();
    click("ButtonReset");
    EXPECT_NE(f.mySkirtObject.get(), skirt);
    click("ButtonDragMode");
    EXPECT_TRUE(m.skirtDragModeOn);
    EXPECT_EQ(panel.labelDragMode->text(), m.GetXmlString(333) + "\n" + m.GetXmlString(334));
    EXPECT_TRUE(f.mySkirtDragger->enabled());

    // Deselecting hides the panel but leaves the simulation on: selecting the figure again brings
    // the panel back with no further click, and the next click on the button turns the simulation
    // off.
    m.DeselectAllObjects();
    harness.frame();
    EXPECT_FALSE(panel.node().activeInTree()) << "the panel goes with the selection";
    m.SetSelectModel(f.uniqueID, false, true);
    harness.frame();
    EXPECT_TRUE(panel.node().activeInTree());
    ASSERT_TRUE(clickWidget(appearanceButton(m, "ButtonSkirtPhysics")));
    harness.frame();
    EXPECT_FALSE(f.skirtPhysicsOn);
    EXPECT_FALSE(panel.node().activeInTree());
}

TEST_F(HeadPropsTest, NoFigureSelectedSaysSo) {
    gestoMainManager& m = open();
    clearToast(m);
    // Called directly because the appearance buttons are hidden when nothing is selected. The
    // toast is cleared before each call, so the second message cannot be left over from the first.
    m.OnClickHeadProps();
    EXPECT_EQ(toastText(m), m.GetXmlString(1));
    EXPECT_FALSE(m.headPropPopupManager->isShown());
    clearToast(m);
    m.OnClickShoe();
    EXPECT_EQ(toastText(m), m.GetXmlString(1));
    EXPECT_FALSE(m.shoePropPopupManager->isShown());
}

}  // namespace
