// The pose-preset picker and its chooser, clicked through from the lower menu's pose button: the
// three levels for figures, horses and dragons, one undo step per visit from the pose at opening,
// the include-props toggle, the packs that ask for a content pack, and the toasts.
#include "../support/every_kind_fixture.h"
#include "../support/picker_road.h"

#include "online/dlc_asset_index.h"
#include "platform/format.h"

using namespace plat;

namespace {

// Walks from the lower menu through the chooser into the preset picker by real clicks, then
// compares joint rotations and the undo history with copies taken before the visit. A pack decides
// the tabs, a tab names one preset group, and that group fills the pose slots. Clicking a slot
// changes the rig at once, while the undo step is written only on closing. The helpers work
// through the fixture's manager pointer, so each test sets it before calling them.
class PosePresetsTest : public EveryKindTest {
protected:
    gestoModelPresetLoadPopupManager& picker() { return *m->modelPosePopupManager.get(); }

    // The pose button, then the chooser's preset poses.
    void openByRoad() {
        ASSERT_TRUE(clickWidget(picker_road::namedBelow(m->underMainMenu.get(), "ButtonPosePreset")));
        ASSERT_TRUE(m->popupPresetGroupManager->isShown());
        ASSERT_TRUE(clickWidget(picker_road::named(&m->popupPresetGroupManager->node(), "ButtonPresetPoses")));
    }
    void clickSlot(std::size_t position) {
        ASSERT_TRUE(clickWidget(picker_road::poseSlot(picker(), position))) << "slot " << position;
    }
    // Positions count from 0 while the figure packs are numbered from 1, so position 3 selects
    // pack 4.
    void clickPack(std::size_t position) {
        ASSERT_TRUE(clickWidget(picker_road::posePack(picker(), position))) << "pack " << position;
    }
    void clickClose() { ASSERT_TRUE(clickWidget(picker_road::named(&picker().node(), "Close"))); }

    // Reads the joints through the save data and returns them by value, so a result kept from
    // before a click does not follow later changes to the figure.
    static std::vector<Vec3> pose(const gestoModelController& f) {
        gestoModelSaveData d;
        f.FillModelData(d);
        return d.myJointList;
    }
    // Angles are turned into rotations before comparing, because one orientation can be written as
    // several different Euler triples. Lists of unequal length count as different, which also
    // keeps the indexing of the second list in range.
    static bool samePose(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameRotation(fromEuler(a[i]), fromEuler(b[i]))) return false;
        return true;
    }
    // The index is a place in the manager's whole group list, the same number that a figure tab
    // keeps in myIndex and the picker in curSelectedTap. It is not the position of the tab on
    // screen.
    const gestoBodyPresetGorupController& group(int index) { return *m->BodyPresetCategory[static_cast<std::size_t>(index)].get(); }
};

// No figure is added here: this way to the group popup works with an empty scene, unlike the
// preset picker, which needs a selection.
TEST_F(PosePresetsTest, TheChoosersGroupEntryOpensTheGroupPopupOnItsPresetPage) {
    m = &open();
    ASSERT_TRUE(clickWidget(picker_road::namedBelow(m->underMainMenu.get(), "ButtonPosePreset")));
    ASSERT_TRUE(m->popupPresetGroupManager->isShown());
    ASSERT_TRUE(clickWidget(picker_road::named(&m->popupPresetGroupManager->node(), "ButtonPresetGroups")));
    EXPECT_FALSE(m->popupPresetGroupManager->isShown());
    ASSERT_TRUE(m->popupGroupManager->isShown());
    EXPECT_TRUE(m->popupGroupManager->isShortCutMode);
    EXPECT_FALSE(m->underMainMenu->ownActive());
    EXPECT_TRUE(m->popupsBG->ownActive());
}

TEST_F(PosePresetsTest, ThePoseButtonOpensTheThreeLevelsForAFigure) {
    m = &open();
    figure = &addFigure(*m);
    openByRoad();
    gestoModelPresetLoadPopupManager& p = picker();
    ASSERT_TRUE(p.isShown());
    EXPECT_FALSE(m->popupPresetGroupManager->isShown());
    EXPECT_TRUE(m->popupsBG->ownActive());
    EXPECT_FALSE(m->underMainMenu->ownActive());
    EXPECT_TRUE(m->isKeyboardBlocked());
    EXPECT_EQ(p.ModelType, 0);
    ASSERT_EQ(p.myCategoryList.size(), 11u);
    // These are string numbers, not texts, so the check does not depend on the wording of the
    // captions.
    const int captions[] = {288, 289, 290, 291, 292, 293, 209, 280, 350, 417, 523};
    for (std::size_t k = 0; k < 11; ++k) {
        const GestoPosePackUI& pack = *p.myCategoryList[k].get();
        EXPECT_EQ(pack._index, static_cast<int>(k) + 1);
        EXPECT_EQ(pack._type, 1);
        EXPECT_EQ(pack.stringSet->textIndex, captions[k]);
        EXPECT_EQ(pack.selectedSprite->ownActive(), k == 0);
        EXPECT_TRUE(pack.buttonSprite->atlas()->contains(pack.buttonSprite->spriteName())) << pack.buttonSprite->spriteName();
    }
    // Pack 1: one tab per group of the pack, the first shown, nothing chosen.
    ASSERT_EQ(p.myTapList.size(), 2u);
    EXPECT_EQ(p.curSelectCategory, 1);
    EXPECT_EQ(p.curSelectedTap, p.myTapList[0]->myIndex);
    EXPECT_EQ(p.myTapList[0]->labelTitle->text(), m->GetXmlString(group(p.curSelectedTap).categoryStringIndex));
    // -1 stands for no slot chosen; slot 0 is a real choice.
    EXPECT_EQ(p.curSelectedIndex, -1);
    const gestoBodyPresetGorupController& shown = group(p.curSelectedTap);
    ASSERT_EQ(p.myPoseList.size(), shown.myChildrenPose.size());
    EXPECT_GE(p.myPoseList.size(), 8u);
    for (std::size_t i = 0; i < p.myPoseList.size(); ++i) {
        const ui::Sprite& icon = *p.myPoseList[i]->spriteIcon.get();
        // Icon numbers start at 1 and have at least two digits, so slot 0 ends in 01 and slot 9 in
        // 10.
        EXPECT_EQ(icon.spriteName(), shown.iconName + format("{0:00}", static_cast<int>(i) + 1));
        EXPECT_TRUE(icon.atlas()->contains(icon.spriteName())) << icon.spriteName();
        EXPECT_FALSE(p.myPoseList[i]->spriteSelector->enabled());
    }
    // A new figure has every joint at zero, so a list of zero angles of the same length is the
    // untouched pose.
    EXPECT_TRUE(samePose(pose(*figure), std::vector<Vec3>(pose(*figure).size(), Vec3(0.0f)))) << "nothing applied yet";

    // Another pack shows its own groups; its tab shows its presets.
    clickPack(3);
    EXPECT_EQ(p.curSelectCategory, 4);
    EXPECT_TRUE(p.myCategoryList[3]->selectedSprite->ownActive());
    EXPECT_FALSE(p.myCategoryList[0]->selectedSprite->ownActive());
    ASSERT_EQ(p.myTapList.size(), 2u);
    ASSERT_TRUE(clickWidget(picker_road::tabOf(p, 1)));
    EXPECT_EQ(p.curSelectedTap, p.myTapList[1]->myIndex);
    // Ties the two levels together: the group behind the clicked tab must belong to the pack that
    // was picked.
    EXPECT_EQ(group(p.curSelectedTap).category, 4);
    EXPECT_EQ(p.myPoseList.size(), group(p.curSelectedTap).myChildrenPose.size());
}

TEST_F(PosePresetsTest, OneVisitIsOneStepBackToThePoseBeforeOpening) {
    m = &open();
    figure = &addFigure(*m);
    // Turning the head first makes the starting pose differ from the all-zero one, so an undo that
    // merely reset the joints would fail the comparison below.
    figure->GetJointAtName("Rot_Head")->setLocalEuler({10, 20, 0});
    const std::vector<Vec3> before = pose(*figure);
    const std::size_t steps = m->myWorkHitoryList.size();
    openByRoad();
    // Three presets in one visit must still end in a single history entry, so the count is
    // compared before and after closing.
    for (std::size_t slot : {1u, 3u, 5u}) {
        clickSlot(slot);
        EXPECT_EQ(picker().curSelectedIndex, static_cast<int>(slot));
        EXPECT_TRUE(picker().myPoseList[slot]->spriteSelector->enabled());
    }
    EXPECT_EQ(m->myWorkHitoryList.size(), steps) << "applying records nothing";
    const std::vector<Vec3> after = pose(*figure);
    EXPECT_FALSE(samePose(before, after));
    clickClose();
    EXPECT_FALSE(picker().isShown());
    EXPECT_TRUE(m->underMainMenu->ownActive());
    ASSERT_EQ(m->myWorkHitoryList.size(), steps + 1);
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::setPresetModel);
    // Undo has to skip the poses of slots 1 and 3 and land on the turned head, and redo has to
    // bring back slot 5, the last one clicked.
    m->UndoWork();
    EXPECT_TRUE(samePose(pose(*figure), before));
    m->RedoWork();
    EXPECT_TRUE(samePose(pose(*figure), after));

    // Closing without a click records nothing.
    openByRoad();
    clickClose();
    EXPECT_EQ(m->myWorkHitoryList.size(), steps + 1);
}

TEST_F(PosePresetsTest, HorseAndDragonPresetsOneStepPerVisit) {
    m = &open();
    rig_packs::registerDecoder(1);
    rig_packs::load(harness, *m, 1, 1, "vehicle");
    makeEveryKind(1, 1);
    // The loop value is also the picker's ModelType: 1 for the horse and 2 for the dragon, with 0
    // used for figures.
    for (int kind : {1, 2}) {
        if (kind == 1) {
            m->SetSelectHorse(horse->uniqueID, false, false);
        } else {
            m->SetSelectDragon(dragon->uniqueID, false, false);
        }
        // Both branches are lvalues of one type, so the reference names the live list without
        // copying it. Later calls to jointAngles therefore read the rig as it is then, while the
        // angles in before stay fixed.
        const std::vector<Ref<Node>>& joints = kind == 1 ? horse->myJointList : dragon->myJointList;
        const std::vector<Vec3> before = rigs::jointAngles(joints);
        // The cursor is tracked instead of the list size because the undo at the end of each round
        // moves it back. If it reads 4 here, closing after a click makes it 5 and the new entry
        // sits at index 5.
        const int steps = m->curHistoryCursor;
        m->OnClickOpenPresetPosesAndGroup();
        ASSERT_TRUE(clickWidget(picker_road::named(&m->popupPresetGroupManager->node(), "ButtonPresetPoses")));
        gestoModelPresetLoadPopupManager& p = picker();
        ASSERT_EQ(p.ModelType, kind) << kind;
        ASSERT_EQ(p.myCategoryList.size(), 1u);
        EXPECT_EQ(p.myCategoryList[0]->_type, kind == 1 ? 3 : 4);
        EXPECT_EQ(p.myCategoryList[0]->stringSet->textIndex, kind == 1 ? 322 : 341);
        ASSERT_EQ(p.myTapList.size(), 1u);
        EXPECT_EQ(p.curSelectedTap, kind - 1);
        ASSERT_GE(p.myPoseList.size(), 8u);
        // The dragon's pack button does nothing; the horse's rebuilds the same tab.
        clickPack(0);
        EXPECT_EQ(p.curSelectedTap, kind - 1);
        // Closing without a click records nothing and does not autosave.
        const int saves = prefs().readInt("-1_SaveVersion", 0);
        // Zero is a marker: a save writes 110 under this key, so a value still at zero after
        // closing shows that nothing was saved. The old value is put back afterwards.
        prefs().writeInt("-1_SaveVersion", 0);
        clickClose();
        EXPECT_EQ(m->curHistoryCursor, steps);
        EXPECT_EQ(prefs().readInt("-1_SaveVersion", 0), 0);
        prefs().writeInt("-1_SaveVersion", saves);

        // The second visit opens the picker directly, without the chooser, and must record and
        // undo in the same way.
        m->OnClickOpenModelPresetPopup();
        for (std::size_t slot : {2u, 4u, 6u}) clickSlot(slot);
        EXPECT_FALSE(samePose(rigs::jointAngles(joints), before)) << kind;
        clickClose();
        ASSERT_EQ(m->curHistoryCursor, steps + 1) << kind;
        EXPECT_EQ(m->myWorkHitoryList[static_cast<std::size_t>(steps + 1)].workType,
                  kind == 1 ? HistoryType::setPresetHorse : HistoryType::setPresetDragon);
        EXPECT_EQ(prefs().readInt("-1_SaveVersion", 0), 110) << "autosaved";
        m->UndoWork();
        EXPECT_TRUE(samePose(rigs::jointAngles(joints), before)) << kind;
    }
    // A dinosaur opens nothing.
    m->SetSelectDino(dino->uniqueID, false, false);
    m->OnClickOpenModelPresetPopup();
    EXPECT_FALSE(picker().isShown());
}

TEST_F(PosePresetsTest, TheTogglePropsAndThePacksThatAskFirst) {
    m = &open();
    figure = &addFigure(*m);
    // The selection is cleared so that the click on the head's pixel selects both figure and
    // joint, which brings up the joint panel.
    m->DeselectAllObjects();
    harness.click(pixelOf(*figure, "Rot_Head"));
    ASSERT_EQ(figure->GetSelectedJointName(), "Rot_Head");
    ASSERT_TRUE(m->mainJointController->node().activeInTree());
    openByRoad();
    gestoModelPresetLoadPopupManager& p = picker();
    EXPECT_FALSE(p.objToggleIncludeProps->ownActive()) << "pack 1 carries no props";
    clickSlot(0);
    // The joint panel survives a preset without props, so its disappearance further down is owed
    // to the pack that carries them.
    EXPECT_TRUE(m->mainJointController->node().activeInTree());
    // The fantasy pack's presets hold props: applied with them, the joint panel hidden first.
    clickPack(6);
    ASSERT_TRUE(group(p.curSelectedTap).isAttachedProps);
    ASSERT_TRUE(p.objToggleIncludeProps->ownActive());
    clickSlot(0);
    EXPECT_FALSE(m->mainJointController->node().activeInTree());
    // An empty hand has index 0, so a sum above 0 means that at least one hand holds something,
    // whichever one the preset uses.
    const int held = figure->myRightHandController->curPropIndex + figure->myLeftHandController->curPropIndex;
    EXPECT_GT(held, 0);
    // Switched off, the same preset comes without props.
    figure->SetEquipProp(0, 0, 0);
    figure->SetEquipProp(1, 0, 0);
    ASSERT_TRUE(clickWidget(picker_road::named(&p.node(), "ToggleIncludeProps")));
    EXPECT_FALSE(p.isAttachedProps);
    clickSlot(1);
    EXPECT_EQ(figure->myRightHandController->curPropIndex + figure->myLeftHandController->curPropIndex, 0);

    // Pack 11 needs the oriental-weapon pack: asked at once, nothing applied.
    const std::vector<Vec3> before = pose(*figure);
    clickPack(10);
    ASSERT_TRUE(m->popupManager->node().activeInTree());
    EXPECT_EQ(m->popupManager->curIndex, eAsianWeapon);
    EXPECT_EQ(m->reservedAction, eAsianWeapon);
    // The first question is dismissed before the slot is clicked, so that the question found
    // afterwards comes from that click.
    m->popupManager->OnClickNo();
    clickSlot(0);
    EXPECT_TRUE(m->popupManager->node().activeInTree()) << "every click asks";
    EXPECT_TRUE(samePose(pose(*figure), before));
}

TEST_F(PosePresetsTest, AnEmptyPackShowsNoPresetsAndNothingSelectedToasts) {
    m = &open();
    // Clearing the toast first makes sure that the text read below was raised by the call under
    // test.
    clearToast(*m);
    m->OnClickOpenModelPresetPopup();
    EXPECT_FALSE(picker().isShown());
    EXPECT_EQ(toastText(*m), m->GetXmlString(1));
    figure = &addFigure(*m);
    openByRoad();
    // No pack is empty by itself here, so every group of pack 5 is moved to category 99, which
    // leaves position 4 with nothing to list.
    for (const auto& g : m->BodyPresetCategory)
        if (g->category == 5) g->category = 99;
    clickPack(4);
    EXPECT_TRUE(picker().myTapList.empty());
    EXPECT_TRUE(picker().myPoseList.empty());
    // Without a selected figure a preset click only toasts.
    clickPack(0);
    // The selection is dropped while the picker stays open, after pack 1 has filled the slots
    // again. A click then toasts string 2, whereas opening without a selection toasts string 1.
    m->DeselectAllObjects();
    clearToast(*m);
    const std::vector<Vec3> before = pose(*figure);
    clickSlot(0);
    EXPECT_EQ(toastText(*m), m->GetXmlString(2));
    EXPECT_TRUE(samePose(pose(*figure), before));
}

}  // namespace
