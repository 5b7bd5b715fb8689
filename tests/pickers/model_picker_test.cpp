// The model picker and the add menu, clicked through from the lower menu: adding figures, the human
// limit, change mode, animals and vehicles with their packs, the download question that creates the
// object once the pack has arrived, and the tabs on reopening.
#include "../editor/editor_fixture.h"
#include "../support/every_kind_fixture.h"
#include "../support/picker_road.h"

#include "online/dlc_asset_index.h"

#include <map>
#include <string>

using namespace plat;

namespace {

class ModelPickerTest : public EditorTest {
protected:
    gestoLoadModelPopupController& picker(gestoMainManager& m) { return *m.myPopupUI_ModelSelector.get(); }

    // Add model, then the add menu's figure entry.
    void openByRoad(gestoMainManager& m) {
        ASSERT_TRUE(clickWidget(picker_road::addModelButton(m)));
        ASSERT_TRUE(m.popupAddObject->isShown());
        ASSERT_TRUE(clickWidget(picker_road::addMenuEntry(m, "AddFigure")));
        ASSERT_TRUE(picker(m).isShown());
    }
    void clickTab(gestoMainManager& m, int tab) { ASSERT_TRUE(clickWidget(picker_road::tabOf(picker(m), tab))); }
    void clickButton(const gestoLoadModelPopupController::Buttons& buttons, std::size_t position) {
        ASSERT_TRUE(clickWidget(picker_road::modelButton(buttons, position))) << "button " << position;
    }
    static bool questionShown(const gestoMainManager& m) { return m.popupManager->node().activeInTree(); }
};

TEST_F(ModelPickerTest, AddModelOpensTheAddMenuAndAFigureChoiceAddsTheFigure) {
    gestoMainManager& m = open();
    openByRoad(m);
    gestoLoadModelPopupController& p = picker(m);
    EXPECT_FALSE(m.popupAddObject->isShown());
    EXPECT_EQ(p.currentMode, 0);
    EXPECT_EQ(p.curSelectedTap, 0);
    EXPECT_FALSE(m.underMainMenu->ownActive());
    EXPECT_FALSE(m.uiGroupWorkHistory->ownActive());
    EXPECT_TRUE(m.isKeyboardBlocked());
    ASSERT_EQ(p.myTapList.size(), 6u);
    const int titles[] = {321, 329, 388, 322, 350, 368};
    for (int i = 0; i < 6; ++i) {
        const GestoTapElementController& tab = *p.myTapList[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(tab.labelTitle->text(), m.GetXmlString(titles[i]));
        EXPECT_EQ(tab.myType, 7);
        EXPECT_EQ(tab.specialIcon->node().ownActive(), i == 5);
        EXPECT_EQ(tab.background->spriteName(), i == 0 ? "Img_GestoUI_TabBackground_01" : "Img_GestoUI_TabBackground_02");
    }
    EXPECT_EQ(p.labelPopupName->text(), m.GetXmlString(31));
    EXPECT_EQ(p.spriteIcon->spriteName(), "Img_GestoUI_Icon_ImportModel02");

    clickButton(p.myChildren, 1);
    // The starting-pose picker follows; its first portrait keeps the model's own pose.
    EXPECT_FALSE(p.isShown());
    ASSERT_TRUE(clickWidget(picker_road::startPortrait(m, 0)));
    ASSERT_EQ(m.myLoadedModelList.size(), 1u);
    EXPECT_EQ(m.myLoadedModelList[0]->modelID, p.myChildren[1]->myIndex);
    EXPECT_FALSE(p.isShown());
    EXPECT_TRUE(m.underMainMenu->ownActive());
    EXPECT_TRUE(m.uiGroupWorkHistory->ownActive());

    // The next figure stands beside the first; the scene was autosaved.
    openByRoad(m);
    clickButton(p.myChildren, 4);
    ASSERT_TRUE(clickWidget(picker_road::startPortrait(m, 0)));
    ASSERT_EQ(m.myLoadedModelList.size(), 2u);
    EXPECT_GT(m.myLoadedModelList[1]->node().localPosition().x, 0.5f);
    gestoMainManager& next = restart();
    EXPECT_EQ(next.myLoadedModelList.size(), 2u);
}

TEST_F(ModelPickerTest, TheHumanLimitShowsItsToastAndKeepsThePickerOpen) {
    gestoMainManager& m = open();
    gestoModelController& rig = addFigure(m);
    m.myLoadedModelList.assign(gestoMainManager::limitCountHuman, refOf(rig));
    openByRoad(m);
    for (const auto& [tab, buttons] : {std::pair{0, &picker(m).myChildren}, std::pair{1, &picker(m).myCostumes}}) {
        clickTab(m, tab);
        clearToast(m);
        clickButton(*buttons, 0);
        EXPECT_EQ(toastText(m), m.GetXmlString(116)) << "tab " << tab;
        EXPECT_TRUE(picker(m).isShown());
        EXPECT_EQ(m.myLoadedModelList.size(), 100u);
        EXPECT_EQ(m.UniqueSeed, 1);
    }
}

TEST_F(ModelPickerTest, ChangeModeReplacesTheSelectedFigure) {
    gestoMainManager& m = open();
    gestoLoadModelPopupController& p = picker(m);
    m.OnClickModelMenu_ChangeModel();
    EXPECT_FALSE(p.isShown()) << "nothing to change without a selected figure";

    gestoModelController& figure = addFigure(m, 1);
    m.SetSelectModel(figure.uniqueID, false, true);
    m.OnClickModelMenu_ChangeModel();
    ASSERT_TRUE(p.isShown());
    EXPECT_EQ(p.currentMode, 2);
    EXPECT_EQ(p.labelPopupName->text(), m.GetXmlString(33));
    EXPECT_EQ(p.spriteIcon->spriteName(), "Img_GestoUI_Icon_ModelChange01");
    EXPECT_TRUE(m.popupsBG->ownActive());

    // The same type: the manager's toast, the scene as it was, and the picker closes.
    const int id = figure.uniqueID;
    clearToast(m);
    clickButton(p.myChildren, 1);
    EXPECT_FALSE(toastText(m).empty());
    EXPECT_EQ(m.myLoadedModelList.size(), 1u);
    EXPECT_EQ(m.myLoadedModelList[0]->modelID, 1);
    EXPECT_FALSE(p.isShown());
    EXPECT_TRUE(m.underMainMenu->ownActive());

    // A costume whose pack is present replaces the figure and leaves the picker open.
    m.OnClickModelMenu_ChangeModel();
    clickTab(m, 1);
    clickButton(p.myCostumes, 0);
    harness.frame();
    ASSERT_EQ(m.myLoadedModelList.size(), 1u);
    EXPECT_EQ(m.myLoadedModelList[0]->modelID, p.myCostumes[0]->myIndex);
    EXPECT_EQ(m.myLoadedModelList[0]->uniqueID, id);
    EXPECT_TRUE(p.isShown());

    // Animals and vehicles do nothing in change mode; a collaboration figure is added as a new one.
    rig_packs::registerDecoder(1);
    rig_packs::load(harness, m, 1, 0, "vehicle");
    for (const auto& [tab, buttons] : {std::pair{3, &p.myAnimal}, std::pair{4, &p.myVehicles}}) {
        clickTab(m, tab);
        clickButton(*buttons, 0);
    }
    EXPECT_TRUE(m.myLoadedHorseList.empty());
    EXPECT_TRUE(m.myLoadedVehicleList.empty());
    EXPECT_FALSE(questionShown(m));
    clickTab(m, 5);
    clickButton(p.myCollaboModels, 0);
    ASSERT_EQ(m.myLoadedModelList.size(), 2u);
    EXPECT_EQ(m.myLoadedModelList[1]->modelID, p.myCollaboModels[0]->myIndex);
    EXPECT_FALSE(p.isShown());
}

TEST_F(ModelPickerTest, AnimalsAndVehiclesAreMadeAtOnceAndThePickerStaysOpen) {
    gestoMainManager& m = open();
    rig_packs::registerDecoder(3);
    rig_packs::load(harness, m, 3, 0, "vehicle");
    openByRoad(m);
    gestoLoadModelPopupController& p = picker(m);
    clickTab(m, 3);
    clickButton(p.myAnimal, 0);
    clickButton(p.myAnimal, 1);
    clickButton(p.myAnimal, 4);
    ASSERT_EQ(m.myLoadedHorseList.size(), 1u);
    EXPECT_EQ(m.myLoadedDragonList.size(), 1u);
    ASSERT_EQ(m.myLoadedDinoList.size(), 1u);
    EXPECT_EQ(m.myLoadedDinoList[0]->dinoTypeID, 3) << "the button at position 4 makes dinosaur type 3";
    EXPECT_TRUE(p.isShown());

    clickTab(m, 4);
    clickButton(p.myVehicles, 0);
    ASSERT_EQ(m.myLoadedVehicleList.size(), 1u);
    EXPECT_EQ(m.myLoadedVehicleList[0]->bikeID, p.myVehicles[0]->myIndex);
    // A car needs the car pack, which is not on the device: the question, and nothing made.
    ASSERT_GE(p.myVehicles.size(), 8u);
    clickButton(p.myVehicles, 7);
    EXPECT_TRUE(questionShown(m));
    EXPECT_EQ(m.popupManager->curIndex, eCarPack1);
    EXPECT_EQ(m.myLoadedVehicleList.size(), 1u);
}

TEST_F(ModelPickerTest, AMissingPackAsksAndTheObjectIsMadeAfterTheDownload) {
    gestoMainManager& m = open();
    openByRoad(m);
    clickTab(m, 3);
    clickButton(picker(m).myAnimal, 2);
    ASSERT_TRUE(questionShown(m));
    EXPECT_EQ(m.popupManager->curIndex, eDinoPack);
    EXPECT_EQ(m.reservedAction, eDinoPack);
    EXPECT_TRUE(m.myLoadedDinoList.empty());
    m.popupManager->OnClickYes();
    for (int i = 0; i < 600 && questionShown(m); ++i) harness.frame();
    ASSERT_FALSE(questionShown(m));
    ASSERT_EQ(m.myLoadedDinoList.size(), 1u);
    EXPECT_EQ(m.myLoadedDinoList[0]->dinoTypeID, 1);
    EXPECT_TRUE(picker(m).isShown());
}

TEST_F(ModelPickerTest, ReopeningSelectsTheAskedTabAgain) {
    gestoMainManager& m = open();
    openByRoad(m);
    gestoLoadModelPopupController& p = picker(m);
    clickTab(m, 4);
    EXPECT_TRUE(p.lists[4]->ownActive());
    EXPECT_FALSE(p.lists[0]->ownActive());
    p.closePopup();
    // The tab shown last is asked for again: it is selected all the same (fresh tab buttons).
    p.openPopup(0, 4);
    EXPECT_EQ(p.curSelectedTap, 4);
    ASSERT_EQ(p.myTapList.size(), 6u);
    EXPECT_EQ(p.myTapList[4]->background->spriteName(), "Img_GestoUI_TabBackground_01");
    EXPECT_FALSE(p.isRefresh);
    // Out-of-range tabs and buttons with nothing behind them do nothing.
    p.SelectTap(6);
    p.SelectTap(-1);
    EXPECT_EQ(p.curSelectedTap, 4);
    p.SelectModel(99);
    EXPECT_TRUE(m.myLoadedVehicleList.empty());
    EXPECT_FALSE(questionShown(m));
}

// Each figure's caption names that figure: a caption per body family reads as that body, no two
// buttons of the figure tabs read alike, and the caption is the name the joint panel shows.
TEST_F(ModelPickerTest, EveryFigureButtonHasItsOwnCaption) {
    gestoMainManager& m = open();
    openByRoad(m);
    gestoLoadModelPopupController& p = picker(m);
    std::map<int, std::string> captions;
    std::map<std::string, int> seen;
    for (const auto* buttons : {&p.myChildren, &p.myCostumes, &p.myPremiumCostumes}) {
        for (const auto& button : *buttons) {
            const std::string caption = button->labelModelName->text();
            captions[button->myIndex] = caption;
            EXPECT_EQ(caption, m.GetXmlString(m.GetModelNameIndex(button->myIndex))) << "type " << button->myIndex;
            const auto [it, fresh] = seen.emplace(caption, button->myIndex);
            EXPECT_TRUE(fresh) << "types " << it->second << " and " << button->myIndex << " both read " << caption;
        }
    }
    const std::map<int, std::string> byFamily{{0, "Man"},           {1, "Woman"},         {2, "Short man"},
                                              {3, "Short woman"},   {4, "Boy"},           {5, "Girl"},
                                              {9, "Muscular man"},  {10, "Muscular woman"}, {11, "Big man"},
                                              {15, "Man in a suit"}, {18, "Heroine costume 1"}, {27, "Child costume 1"}};
    for (const auto& [type, caption] : byFamily) EXPECT_EQ(captions[type], caption) << "type " << type;
}

}  // namespace
