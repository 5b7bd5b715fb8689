// The colour picker as the user reaches it: C opens the picker of the selection and closes it
// again, the tabs and swatch counts per popup type, one undo step per changed colour, the mark on
// the current colour, refused colours, and the openers that need a selection.
#include "../support/every_kind_fixture.h"

#include "platform/input.h"

using namespace plat;
using plat::input::Key;

namespace {

// This figure type brings the tenth tab into the skin picker. The tests also rely on its costume
// tables accepting colour 1 and refusing colour 7.
constexpr int kCostumeWithSkirt = 18;

class ColourPickerTest : public EditorTest {
protected:
    // The undo history is never assumed to be empty. A test clears it with ClearHistoryBuffer()
    // first, so the count covers only what follows.
    int steps(const gestoMainManager& m) const { return static_cast<int>(m.myWorkHitoryList.size()); }
    // One frame handles the press. The second leaves room for a close that lands a frame later, so
    // callers can check isShown() straight away.
    void pressC() {
        harness.pressKey(Key::C);
        harness.frame();
        harness.frame();
    }
    // tapList also holds tabs the current popup type does not use, so its size says nothing about
    // what is shown. activeInTree() also leaves out a tab whose parent is hidden.
    int shownTabs(const GestoColorPickPopup& p) const {
        int n = 0;
        for (const auto& t : p.tapList) n += t->node().activeInTree() ? 1 : 0;
        return n;
    }
    // A failed ASSERT leaves only this helper, not the calling test, so the steps after it still
    // run and may fail as a consequence.
    void clickTab(GestoColorPickPopup& p, int tab) {
        ASSERT_TRUE(clickWidget(p.tapList[static_cast<std::size_t>(tab)]->thisButton.get())) << "tab " << tab;
    }
    // The id indexes the swatches of the tab now shown, so clickTab has to come first for any tab
    // but the one the picker opens on. The bound check turns a missing swatch into a failure
    // instead of a read past the end.
    void clickSwatch(GestoColorPickPopup& p, int id) {
        ASSERT_LT(id, static_cast<int>(p.colorPicks.size()));
        ASSERT_TRUE(clickWidget(p.colorPicks[static_cast<std::size_t>(id)]->button.get())) << "swatch " << id;
    }
    // Returns the id of the first swatch whose mark is on, or -1 if none is marked. It looks at
    // the mark's own flag, not at whether the popup around it is visible.
    static int marked(const GestoColorPickPopup& p) {
        for (const auto& pick : p.colorPicks)
            if (pick->seletedObj->ownActive()) return pick->id;
        return -1;
    }
    // The openers and the Change... commands act on the selection and take no figure id, so a
    // figure must be selected before any of them is called.
    gestoModelController& selectedFigure(gestoMainManager& m, int type) {
        gestoModelController& f = addFigure(m, type);
        m.SetSelectModel(f.uniqueID, false, true);
        return f;
    }
};

TEST_F(ColourPickerTest, CKeyOpensThePickerOfTheSelectionAndClosesItInALaterFrame) {
    gestoMainManager& m = open();
    selectedFigure(m, 1);
    GestoColorPickPopup& p = *m.myColorPopup_skin.get();
    pressC();
    ASSERT_TRUE(p.isShown());
    EXPECT_TRUE(m.popupsBG->ownActive());
    EXPECT_EQ(p.popupType, 1);
    EXPECT_EQ(p.selectedTapIndex, 0);
    // Other keyboard input is blocked while the picker is up, yet the next C press still has to
    // reach it and close it.
    EXPECT_TRUE(m.isKeyboardBlocked());
    pressC();
    EXPECT_FALSE(p.isShown());
    harness.frame();
    EXPECT_FALSE(p.isShown()) << "the press that closed it does not open it again";
    EXPECT_FALSE(m.popupsBG->ownActive());

    // Opened once more so that Escape has a picker to close.
    pressC();
    ASSERT_TRUE(p.isShown());
    harness.pressKey(Key::Escape);
    harness.frame();
    EXPECT_FALSE(p.isShown());
}

TEST_F(ColourPickerTest, FigureTabsAndTheirSwatchCounts) {
    gestoMainManager& m = open();
    selectedFigure(m, 1);
    GestoColorPickPopup& p = *m.myColorPopup_skin.get();
    m.OpenColorPopup_Skin();
    EXPECT_EQ(shownTabs(p), 9) << "no costume tab on a plain figure";
    // String table ids in tab order, compared with the caption each tab shows. The costume tab's
    // id, 329, is checked further down, where that tab is visible.
    const int captions[] = {235, 236, 237, 238, 145, 259, 260, 269, 301};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(p.tapList[static_cast<std::size_t>(i)]->labelTitle->text(), m.GetXmlString(captions[i]));
    // The counts bound the valid colour indices: tab 1, hair, has 16 swatches, so its colours run
    // from 0 to 15.
    const int counts[] = {12, 16, 16, 16, 16, 15, 15, 15, 2};
    for (int tab = 0; tab < 9; ++tab) {
        clickTab(p, tab);
        EXPECT_EQ(p.selectedTapIndex, tab);
        EXPECT_EQ(static_cast<int>(p.colorPicks.size()), counts[tab]) << "tab " << tab;
    }
    // The tab already shown keeps its swatches.
    const Node* first = &p.colorPicks.front()->node();
    // The loop ended on tab 8, so this clicks the current tab. Rebuilt swatches would be new
    // nodes, which is why the address is compared and not the count.
    clickTab(p, 8);
    EXPECT_EQ(&p.colorPicks.front()->node(), first);

    p.ClosePopup();
    selectedFigure(m, kCostumeWithSkirt);
    m.OpenColorPopup_Skin();
    EXPECT_EQ(shownTabs(p), 10);
    EXPECT_EQ(p.tapList[9]->labelTitle->text(), m.GetXmlString(329));
    clickTab(p, 9);
    EXPECT_EQ(p.colorPicks.size(), 8u) << "costume version 2";
    p.ClosePopup();

    // A figure without eye control gets the two hand-prop tabs of its own picker.
    gestoModelController& plain = selectedFigure(m, 2);
    // The flag is read when the picker opens, so changing it on the selected figure is enough to
    // send the same opener to the other popup.
    plain.isAvaliable_EyeControl = false;
    m.OpenColorPopup_Skin();
    EXPECT_FALSE(p.isShown());
    GestoColorPickPopup& complete = *m.myColorPopup_CompleteModel.get();
    ASSERT_TRUE(complete.isShown());
    EXPECT_EQ(complete.popupType, 6);
    EXPECT_EQ(shownTabs(complete), 2);
    EXPECT_EQ(complete.tapList[1]->labelTitle->text(), m.GetXmlString(238));
    // Tab 1 of this picker colours hand prop 1, and swatch 4 stores index 4 there. Its caption,
    // 238, is the one the skin picker uses for its tab 3.
    clickTab(complete, 1);
    m.ClearHistoryBuffer();
    clickSwatch(complete, 4);
    EXPECT_EQ(plain.curMaterialHandProp(1), 4);
    EXPECT_EQ(steps(m), 1);
}

TEST_F(ColourPickerTest, SwatchCountsOfTheOtherPopupTypes) {
    gestoMainManager& m = open();
    GestoColorPickPopup& p = *m.myColorPopup_Animal.get();
    // SwatchCount works from its arguments alone for these rows, so no popup has to be open. Type
    // 2 is missing because its count depends on the selected prop, which is set up below.
    const struct {
        int type;
        int tab;
        int count;
    } rows[] = {{3, 0, 3}, {4, 0, 4}, {5, 0, 8}, {6, 1, 16}, {7, 0, 4}, {8, 0, 4}, {9, 0, 3}, {10, 0, 4}, {12, 0, 4}, {13, 0, 16}, {1, 11, 16}};
    for (const auto& r : rows) EXPECT_EQ(p.SwatchCount(r.type, r.tab), r.count) << r.type << "/" << r.tab;

    ASSERT_TRUE(m.LoadNewProp(1, 1, false, 0));
    gestoPropController& prop = *m.myLoadedPropList.back().get();
    m.SetSelectProp(prop.uniqueID, false, true);
    // For a prop the version decides where the count comes from: version 1 has a fixed 16, version
    // 2 has one swatch per entry of its own material table. Five entries therefore give 5,
    // whatever materials they hold.
    prop.PropVersion = 1;
    EXPECT_EQ(p.SwatchCount(2, 0), 16);
    prop.PropVersion = 2;
    prop.myMaterialTable.assign(5, Material::create("table"));
    EXPECT_EQ(p.SwatchCount(2, 0), 5);
}

TEST_F(ColourPickerTest, EachChangedColourIsOneStepAndTheSameColourNone) {
    gestoMainManager& m = open();
    gestoModelController& f = selectedFigure(m, 1);
    GestoColorPickPopup& p = *m.myColorPopup_skin.get();
    m.OpenColorPopup_Skin();
    clickTab(p, 1);
    EXPECT_EQ(marked(p), f.materialIndex_Hair) << "the current hair colour is marked";
    // From here on steps() counts only the swatch clicks, not what adding and selecting the figure
    // may have recorded.
    m.ClearHistoryBuffer();
    clickSwatch(p, 3);
    EXPECT_EQ(f.materialIndex_Hair, 3);
    EXPECT_EQ(marked(p), 3);
    ASSERT_EQ(steps(m), 1);
    EXPECT_EQ(m.myWorkHitoryList.back().workType, HistoryType::changeColor_Hair);
    clickSwatch(p, 3);
    EXPECT_EQ(steps(m), 1) << "the same colour again";
    clickSwatch(p, 5);
    EXPECT_EQ(steps(m), 2);

    clickTab(p, 6);
    clickSwatch(p, 9);
    EXPECT_EQ(f.GetEyeMaterial(1), 9);
    ASSERT_EQ(steps(m), 3);
    EXPECT_EQ(m.myWorkHitoryList.back().workType, HistoryType::changeColor_Eye);
    EXPECT_EQ(m.myWorkHitoryList.back().prevIntValue2, 1) << "the right eye";
    // The history now holds hair to 3, hair to 5 and eye to 9. The first undo puts the eye back to
    // 0, the second takes the hair from 5 to 3, and the first hair change stays.
    m.UndoWork();
    EXPECT_EQ(f.GetEyeMaterial(1), 0);
    m.UndoWork();
    EXPECT_EQ(f.materialIndex_Hair, 3);
}

TEST_F(ColourPickerTest, BodyColourOnAnUndressedFigureDressesItFirst) {
    gestoMainManager& m = open();
    // Loaded directly because addFigure hands back a dressed figure, and this case needs an
    // undressed one.
    Ref<Node> made = m.LoadNewModel(1, false, 0, 0, 0);
    ASSERT_TRUE(made);
    harness.frame();
    // The id is kept instead of a reference because dressing rebuilds the figure. Later checks
    // look the controller up again.
    const int id = made->component<gestoModelController>()->uniqueID;
    m.SetSelectModel(id, false, true);
    ASSERT_FALSE(m.GetModelDressStatus(id));
    m.ClearHistoryBuffer();
    GestoColorPickPopup& p = *m.myColorPopup_skin.get();
    m.OpenColorPopup_Skin();
    // The picker opens on tab 0, the body colours, so no tab is clicked. This one click records
    // two steps, the dress change before the colour.
    clickSwatch(p, 2);
    ASSERT_EQ(steps(m), 2);
    EXPECT_EQ(m.myWorkHitoryList[0].workType, HistoryType::changeDress);
    EXPECT_EQ(m.myWorkHitoryList[1].workType, HistoryType::changeColor_Body);
    EXPECT_TRUE(m.GetModelDressStatus(id));
    EXPECT_EQ(m.curSelectedModel->materialIndex, 2);
    m.UndoWork();
    EXPECT_NE(m.GetModelController(id)->materialIndex, 2);
    EXPECT_TRUE(m.GetModelDressStatus(id)) << "one undo restores the colour only";
}

TEST_F(ColourPickerTest, ColoursOutsideTheirTablesAreRefused) {
    gestoMainManager& m = open();
    gestoModelController& f = selectedFigure(m, 1);
    m.ClearHistoryBuffer();
    // Each index lies just outside its range: hair ends at 15, an eye at 14, -1 is below the first
    // hand prop colour, and 12 is one past the twelve swatches of the first tab.
    m.ChangeHairMaterial(16);
    m.ChangeEyeMaterial(0, 15);
    m.ChangeHandPropMaterial(0, -1);
    m.OnClickModelMenu_ChangeColor(12);
    EXPECT_EQ(steps(m), 0);
    EXPECT_EQ(f.materialIndex_Hair, 0);
    EXPECT_EQ(f.GetEyeMaterial(0), 0);

    // Without shoes the shoe colour is not stored, so nothing changed.
    m.ChangeShoeMaterial(1);
    EXPECT_EQ(steps(m), 0);
    // With shoes on, the very same call is stored and recorded, so the earlier refusal was due to
    // the missing shoes and not to the colour.
    f.SetChangeShoe(1);
    m.ChangeShoeMaterial(1);
    EXPECT_EQ(steps(m), 1);

    // A costume takes only the colours its tables hold.
    gestoModelController& costume = selectedFigure(m, kCostumeWithSkirt);
    m.ClearHistoryBuffer();
    m.ChangeCostumeMaterial(1);
    ASSERT_EQ(steps(m), 1);
    EXPECT_EQ(costume.costumeMaterialIndex, 1);
    // Index 7 is refused although the costume tab shows eight swatches. The stored colour must
    // stay at 1 and no step may appear.
    m.ChangeCostumeMaterial(7);
    EXPECT_EQ(steps(m), 1);
    EXPECT_EQ(costume.costumeMaterialIndex, 1);
}

TEST_F(ColourPickerTest, AnimalsVehiclesAndPropsOpenTheirPickerOnlyWhenSelected) {
    gestoMainManager& m = open();
    rig_packs::registerDecoder(3);
    rig_packs::load(harness, m, 3, 0, "vehicle");
    GestoColorPickPopup& animals = *m.myColorPopup_Animal.get();
    // With nothing selected the openers must also leave the shared popup background off, or it
    // would lie over the scene with no picker on it.
    m.OpenColorPopup_Animal();
    m.OpenColorPopup_Vehicle();
    m.OpenColorPopup_Prop();
    EXPECT_FALSE(animals.isShown());
    EXPECT_FALSE(m.myColorPopup_prop->isShown());
    EXPECT_FALSE(m.popupsBG->ownActive());

    Ref<Node> dragonNode = m.LoadNewDragon(1, false, 0);
    ASSERT_TRUE(dragonNode);
    GestoDragonController& dragon = *dragonNode->component<GestoDragonController>();
    m.SetSelectDragon(dragon.uniqueID, false, true);
    // C chooses the popup from the kind of object selected: here the animal picker as type 4,
    // further down the prop picker.
    pressC();
    ASSERT_TRUE(animals.isShown());
    EXPECT_EQ(animals.popupType, 4);
    EXPECT_EQ(animals.colorPicks.size(), 4u);
    EXPECT_EQ(marked(animals), dragon.GetMaterialIndex());
    m.ClearHistoryBuffer();
    clickSwatch(animals, dragon.GetMaterialIndex());
    EXPECT_EQ(steps(m), 0) << "the colour it has";
    // Swatch 2 counts as a change only because the dragon does not start with that colour.
    clickSwatch(animals, 2);
    EXPECT_EQ(dragon.GetMaterialIndex(), 2);
    ASSERT_EQ(steps(m), 1);
    EXPECT_EQ(m.myWorkHitoryList.back().workType, HistoryType::changeColor_Dragon);
    animals.ClosePopup();

    Ref<Node> dinoNode = m.LoadNewDino(3, false, 0);
    ASSERT_TRUE(dinoNode);
    m.SetSelectDino(dinoNode->component<GestoDinoController>()->uniqueID, false, true);
    // The same popup object serves the dino, now as type 9, so its swatches must be rebuilt from
    // the dragon's four to three.
    m.OpenColorPopup_Animal();
    EXPECT_EQ(animals.popupType, 9);
    EXPECT_EQ(animals.colorPicks.size(), 3u);
    animals.ClosePopup();

    ASSERT_TRUE(m.LoadNewProp(1, 2, false, 0));
    gestoPropController& prop = *m.myLoadedPropList.back().get();
    m.SetSelectProp(prop.uniqueID, false, true);
    pressC();
    ASSERT_TRUE(m.myColorPopup_prop->isShown());
    m.ClearHistoryBuffer();
    clickSwatch(*m.myColorPopup_prop.get(), 6);
    EXPECT_EQ(prop.materialIndex, 6);
    EXPECT_EQ(steps(m), 1);
}

TEST_F(ColourPickerTest, ClosePopupsClosesTheColourPicker) {
    gestoMainManager& m = open();
    selectedFigure(m, 1);
    m.OpenColorPopup_Skin();
    ASSERT_TRUE(m.myColorPopup_skin->isShown());
    m.ClosePopups();
    EXPECT_FALSE(m.myColorPopup_skin->isShown());
}

}  // namespace
