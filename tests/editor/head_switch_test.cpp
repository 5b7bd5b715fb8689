// The head's switch on the joint panel: a click slides from the sliders to the eye grid (and
// back: two modes wrap), its caption naming the mode; the grid's cells are a radio choice, one
// selector lit, and the chosen cell clicked again sends nothing.
#include "editor_fixture.h"

#include "posing/gesto_joint_slider_controller.h"

using namespace plat;

namespace {

class HeadSwitchTest : public EditorTest {};

TEST_F(HeadSwitchTest, SlidesToTheEyeGridWhoseCellsAreARadioChoice) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m, 1);
    m.DeselectAllObjects();
    harness.frame();
    harness.click(pixelOf(figure, "Rot_Head"));
    GestoJointSliderController& panel = *m.mainJointController.get();
    const PanelSwitch& s = panel.objSwitchButtonEyeOrHead;
    ASSERT_TRUE(s.node && s.node->activeInTree());
    const ui::Label& caption = *s.button->labelButtonName->node().component<ui::Label>();
    EXPECT_EQ(caption.text(), m.GetXmlString(980));
    ASSERT_TRUE(clickWidget(s.node->component<ui::Button>()));
    ASSERT_TRUE(panel.groupEyeDirController->activeInTree());
    harness.frames(15);
    EXPECT_EQ(caption.text(), m.GetXmlString(981));
    EXPECT_EQ(s.button->spriteCurrent->spriteName(), "icon_eye");
    panel.isSameEyeControl = false;

    auto lit = [&] {
        std::vector<int> on;
        for (int i = 0; i < 9; ++i) {
            const toggleEyeElementController& cell = *panel.dirEyeControllers[i].get();
            EXPECT_EQ(cell.sprSelector->enabled(), cell.isSelected) << i;
            if (cell.isSelected) on.push_back(i);
        }
        return on;
    };
    auto cell = [&](int i) { return panel.dirEyeControllers[i]->node().component<ui::Button>(); };
    EXPECT_EQ(lit(), std::vector<int>{4});
    m.ClearHistoryBuffer();
    ASSERT_TRUE(clickWidget(cell(6)));
    EXPECT_EQ(lit(), std::vector<int>{6});
    EXPECT_EQ(figure.GetEyeDirection(0), 6);
    EXPECT_EQ(m.myWorkHitoryList.size(), 1u);
    ASSERT_TRUE(clickWidget(cell(6)));
    EXPECT_EQ(m.myWorkHitoryList.size(), 1u) << "the chosen cell again sends nothing";
    EXPECT_EQ(lit(), std::vector<int>{6});

    ASSERT_TRUE(clickWidget(s.node->component<ui::Button>()));
    harness.frames(15);
    EXPECT_TRUE(panel.groupMainController->activeInTree());
    EXPECT_FALSE(panel.groupEyeDirController->activeInTree());
    EXPECT_EQ(caption.text(), m.GetXmlString(980));
}

}  // namespace
