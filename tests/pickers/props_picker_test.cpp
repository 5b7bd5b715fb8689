// The props picker, clicked through from the add menu: the tabs built once, slots per tab with their
// icons, mark then accept, several adds while open, the tab switch clearing the mark, and the pack
// test of the oriental-weapon tab.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"

#include "online/dlc_asset_index.h"
#include "platform/format.h"

using namespace plat;

namespace {

class PropsPickerTest : public EditorTest {
protected:
    GestoMainPropPopupManager& picker(gestoMainManager& m) { return *m.myMainPropPopup.get(); }
    // Goes through the add menu as a user would. A failed ASSERT inside this helper leaves only
    // the helper, so the calling test still runs on after it.
    void openByRoad(gestoMainManager& m) {
        ASSERT_TRUE(clickWidget(picker_road::addModelButton(m)));
        ASSERT_TRUE(clickWidget(picker_road::addMenuEntry(m, "AddProps")));
        ASSERT_TRUE(picker(m).isShown());
    }
    void clickTab(gestoMainManager& m, int tab) { ASSERT_TRUE(clickWidget(picker_road::tabOf(picker(m), tab))); }
    void clickSlot(gestoMainManager& m, std::size_t position) {
        ASSERT_TRUE(clickWidget(picker_road::propSlot(picker(m), position))) << "slot " << position;
    }
    // Looks at the whole parent chain, so accept also counts as hidden when something above the
    // label is switched off.
    static bool acceptShown(GestoMainPropPopupManager& p) { return p.labelAccept->node().activeInTree(); }
    // Counts the slots of the tab now in the list whose selection frame is on. More than one would
    // mean that an earlier mark was not taken off.
    static int marked(const GestoMainPropPopupManager& p) {
        int n = 0;
        for (const auto& slot : p.myPropList) n += slot->spriteSelector->enabled() ? 1 : 0;
        return n;
    }
};

TEST_F(PropsPickerTest, OpensOnTheFirstTabWithNothingMarked) {
    gestoMainManager& m = open();
    openByRoad(m);
    GestoMainPropPopupManager& p = picker(m);
    EXPECT_TRUE(m.popupsBG->ownActive());
    EXPECT_FALSE(m.underMainMenu->ownActive());
    ASSERT_EQ(p.myTapList.size(), 8u);
    // Text numbers in tab order. The expected caption is looked up by number, so the check does
    // not depend on the wording.
    const int captions[] = {167, 168, 264, 420, 209, 280, 417, 523};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.myTapList[static_cast<std::size_t>(i)]->labelTitle->text(), m.GetXmlString(captions[i]));
    EXPECT_EQ(p.curSelectedTap, 0);
    // Slot ids start at 1, so -1 after opening and 0 after a tab switch both mean that no slot is
    // marked.
    EXPECT_EQ(p.curSelectedIndex, -1);
    EXPECT_FALSE(acceptShown(p));
    EXPECT_EQ(marked(p), 0);
    ASSERT_EQ(p.myPropList.size(), 14u);
    EXPECT_EQ(p.myPropList[0]->spriteIcon->spriteName(), "Prop_figure_01");
    EXPECT_EQ(p.myPropList[13]->spriteIcon->spriteName(), "Prop_figure_14");
    EXPECT_TRUE(m.GetAtlas(2)->contains("Prop_figure_14"));

    // Tabs are built once and reused by the next opening.
    const Node* firstTab = &p.myTapList[0]->node();
    p.onClickClose();
    EXPECT_TRUE(m.underMainMenu->ownActive());
    // Opens the picker directly, without the menu. The node address taken before closing shows
    // whether the same tab object came back.
    m.OnClickOpenObjectMode();
    EXPECT_EQ(&p.myTapList[0]->node(), firstTab);
}

TEST_F(PropsPickerTest, TabsShowTheirCatalogue) {
    gestoMainManager& m = open();
    openByRoad(m);
    GestoMainPropPopupManager& p = picker(m);
    // The order makes the list grow from 14 to 39 and 73 slots and then shrink to 8, so slots left
    // over from a longer tab would show up in the count.
    const struct {
        int tab;
        std::size_t count;
        const char* prefix;
        int atlas;
    } tabs[] = {{7, 39, "Img_Icon_AsianWeapon_", 3}, {4, 73, "FantasyPack_HandProp_", 2}, {3, 8, "Prop_Hands_", 2}};
    for (const auto& t : tabs) {
        clickTab(m, t.tab);
        ASSERT_EQ(p.myPropList.size(), t.count) << t.tab;
        for (std::size_t i = 0; i < t.count; ++i) {
            const ui::Sprite& icon = *p.myPropList[i]->spriteIcon.get();
            // Icon numbers are the position plus one with at least two digits: position 0 on tab 3
            // is Prop_Hands_01, and position 72 on tab 4 is FantasyPack_HandProp_73.
            EXPECT_EQ(icon.spriteName(), t.prefix + format("{0:00}", static_cast<int>(i) + 1));
            EXPECT_EQ(icon.atlas(), m.GetAtlas(t.atlas));
            // A name can be well formed and still have no picture, so the atlas is asked as well.
            EXPECT_TRUE(icon.atlas()->contains(icon.spriteName())) << icon.spriteName();
        }
    }
}

TEST_F(PropsPickerTest, MarkThenAcceptAddsPropsWhileOpen) {
    gestoMainManager& m = open();
    openByRoad(m);
    GestoMainPropPopupManager& p = picker(m);
    clickTab(m, 1);
    clickSlot(m, 2);
    // Position 2 in the list is prop id 3; the same id is stored in the props made below.
    EXPECT_EQ(p.curSelectedIndex, 3);
    EXPECT_TRUE(acceptShown(p));
    EXPECT_EQ(marked(p), 1);
    EXPECT_TRUE(p.myPropList[2]->spriteSelector->enabled());

    // One mark serves for several accepts: each click adds another copy of the prop without
    // marking it again.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(clickWidget(picker_road::acceptButton(p)));
    ASSERT_EQ(m.myLoadedPropList.size(), 3u);
    for (const auto& prop : m.myLoadedPropList) {
        EXPECT_EQ(prop->propCategory, 1);
        EXPECT_EQ(prop->propID, 3);
    }
    EXPECT_TRUE(p.isShown());
    EXPECT_EQ(p.curSelectedIndex, 3) << "the prop stays marked";

    // The tab shown again keeps the mark; another tab clears it, and accept then makes nothing.
    clickTab(m, 1);
    EXPECT_TRUE(acceptShown(p));
    EXPECT_EQ(marked(p), 1);
    clickTab(m, 2);
    EXPECT_FALSE(acceptShown(p));
    EXPECT_EQ(marked(p), 0);
    EXPECT_EQ(p.curSelectedIndex, 0);
    // The button is hidden now and cannot be clicked, so the handler is called directly to show
    // that it does nothing without a mark.
    p.onClickAccept();
    EXPECT_EQ(m.myLoadedPropList.size(), 3u);
}

TEST_F(PropsPickerTest, TheOrientalWeaponTabAsksForItsPackOnAccept) {
    gestoMainManager& m = open();
    openByRoad(m);
    GestoMainPropPopupManager& p = picker(m);
    clickTab(m, 7);
    clickSlot(m, 0);
    ASSERT_TRUE(clickWidget(picker_road::acceptButton(p)));
    // Accept opens the question about the pack instead of making the prop, so the list of loaded
    // props is still empty here.
    ASSERT_TRUE(m.popupManager->node().activeInTree());
    EXPECT_EQ(m.popupManager->curIndex, eAsianWeapon);
    EXPECT_TRUE(m.myLoadedPropList.empty());
    m.popupManager->OnClickYes();
    // The answer takes effect over some frames. The limit of 600 turns a pop-up that stays open
    // into a failed check below instead of an endless loop.
    for (int i = 0; i < 600 && m.popupManager->node().activeInTree(); ++i) harness.frame();
    ASSERT_EQ(m.myLoadedPropList.size(), 1u);
    // The prop marked before the question is made without another click: tab 7, position 0, hence
    // id 1.
    EXPECT_EQ(m.myLoadedPropList[0]->propCategory, 7);
    EXPECT_EQ(m.myLoadedPropList[0]->propID, 1);
}

TEST_F(PropsPickerTest, TheWheelAndADragScrollTheClippedList) {
    gestoMainManager& m = open();
    openByRoad(m);
    GestoMainPropPopupManager& p = picker(m);
    // With 73 slots this tab has the longest list of those checked here, so there are rows outside
    // the window to scroll to.
    clickTab(m, 4);
    ui::ScrollView& scroll = *p.scrollMain.get();
    harness.frame();
    EXPECT_EQ(scroll.scrollAmount(), 0.0f);
    const Vec2 inside = picker_road::centreOf(scroll);
    input::backend().moveMouse(inside);
    input::backend().scrollWheel({0.0f, -2.0f});
    harness.frame();
    EXPECT_GT(scroll.scrollAmount(), 0.0f) << "the wheel towards the user shows the next rows";
    const float afterWheel = scroll.scrollAmount();
    input::backend().scrollWheel({0.0f, 1.0f});
    harness.frame();
    // Only the direction is compared, so the test does not depend on how far one wheel step moves
    // the list.
    EXPECT_LT(scroll.scrollAmount(), afterWheel);

    // A drag over the gap beside the grid moves the list up.
    const float beforeDrag = scroll.scrollAmount();
    // The pointer travels from 150 below the centre to 50 below it. The list follows it upwards,
    // which makes the scroll amount larger.
    harness.mouseDrag(inside + Vec2(495.0f, -150.0f), inside + Vec2(495.0f, -50.0f), 4);
    EXPECT_GT(scroll.scrollAmount(), beforeDrag);
    // A slot scrolled out of the window cannot be clicked.
    EXPECT_NE(ui::widgetAt(picker_road::centreOf(*picker_road::propSlot(p, 0))), picker_road::propSlot(p, 0));
}

}  // namespace
