// The autosave slot -1: written when the app goes to the background or quits, read at start.
#include "editor_fixture.h"

#include "platform/frame.h"

using namespace plat;

namespace {

class AutosaveTest : public EditorTest {};

TEST_F(AutosaveTest, GoingToTheBackgroundKeepsTheSceneForTheNextStart) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    figure.node().setLocalPosition({2, 0, 1});
    frame::enterBackground();
    frame::enterForeground();
    harness.frame();

    gestoMainManager& again = restart();
    harness.frames(3);
    ASSERT_EQ(again.myLoadedModelList.size(), 1u);
    EXPECT_TRUE(sameVector(again.myLoadedModelList[0]->node().localPosition(), {2, 0, 1}));
}

TEST_F(AutosaveTest, ANewRunOnAFreshFolderStartsEmpty) {
    gestoMainManager& m = open();
    harness.frames(3);
    EXPECT_TRUE(m.myLoadedModelList.empty());
}

}  // namespace
