// Each picker open in the editing scene, drawn headless and kept as an artefact
// (picker_models.png, picker_props.png, picker_add_menu.png), with checks that captions and the
// rendered icons are drawn.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"

#include "platform/testing/pictures.h"

using namespace plat;

namespace {

// Opens the add menu, the model picker and the prop picker in turn over a scene with one figure,
// and stores each picture before measuring it, so a failed check still leaves an image to look at.
// The checks look at the spread of colours over a widget in the finished picture, so they need a
// real renderer, and the test skips without one.
class PicturesTest : public EditorTest {
protected:
    PicturesTest() : EditorTest(plat::testing::Harness::Render::Gl) {}

    static float spread(const Image& shot, const ui::Widget& w) { return picker_road::colourSpread(shot, w); }
};

TEST_F(PicturesTest, EachPickerOpenInTheEditingScene) {
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    gestoMainManager& m = open();
    addFigure(m);

    m.OnClickMainMenuButton(0);
    harness.frames(2);
    const Image menu = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(menu, "picker_add_menu.png");
    EXPECT_GT(spread(menu, *picker_road::addMenuEntry(m, "AddFigure")), 40.0f) << "the entry's caption is drawn";
    m.popupAddObject->OnClickClose();

    m.OnClickAddModel();
    harness.frames(2);
    const Image models = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(models, "picker_models.png");
    // The colour spread says nothing about which words are drawn, so the caption's text is
    // compared separately.
    EXPECT_EQ(m.myPopupUI_ModelSelector->myChildren[1]->labelModelName->text(), m.GetXmlString(118));
    EXPECT_GT(spread(models, *m.myPopupUI_ModelSelector->myChildren[1]->spritePortrait.get()), 40.0f) << "a portrait is drawn";
    // Two pickers can be open together, so this one is closed before the next picture.
    m.myPopupUI_ModelSelector->closePopup();

    m.OnClickOpenObjectMode();
    m.myMainPropPopup->SelectTap(1, 0);
    m.myMainPropPopup->SelectItem(2);
    harness.frames(2);
    const Image props = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(props, "picker_props.png");
    EXPECT_GT(spread(props, *m.myMainPropPopup->myTapList[1]->thisButton.get()), 40.0f) << "the tab's caption is drawn";
    EXPECT_GT(spread(props, *m.myMainPropPopup->myPropList[0]->spriteIcon.get()), 40.0f) << "a prop icon is drawn";
}

}  // namespace
