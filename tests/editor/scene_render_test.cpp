// The editing scene drawn headless: the newcomer's road of adding a figure (Add model, the add
// menu, a figure of the model picker) and clicking a joint, which then shows its highlight. The pictures are kept under $GESTO_ARTIFACT_DIR.
#include "editor_fixture.h"
#include "../support/picker_road.h"

#include "platform/app.h"
#include "platform/image.h"
#include "platform/testing/pictures.h"

#include <cstdlib>

using namespace plat;

namespace {

class SceneRenderTest : public EditorTest {
protected:
    SceneRenderTest() : EditorTest(plat::testing::Harness::Render::Gl) {}

    // Mean colour distance over a square around a pixel.
    static float difference(const Image& a, const Image& b, Vec2 at, int half) {
        float sum = 0.0f;
        int n = 0;
        for (int y = int(at.y) - half; y <= int(at.y) + half; ++y)
            for (int x = int(at.x) - half; x <= int(at.x) + half; ++x, ++n) {
                const Color p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return sum / float(n);
    }
};

TEST_F(SceneRenderTest, AddAFigureThroughThePickerThenClickAJointToSeeItHighlighted) {
    if (!harness.rendering()) GTEST_SKIP() << "no headless GL context here";
    gestoMainManager& m = open();
    const Image empty = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(empty, "editing_scene_empty.png");

    ASSERT_TRUE(clickWidget(picker_road::addModelButton(m)));
    ASSERT_TRUE(clickWidget(picker_road::addMenuEntry(m, "AddFigure")));
    ASSERT_TRUE(clickWidget(picker_road::modelButton(m.myPopupUI_ModelSelector->myChildren, 1)));
    ASSERT_TRUE(clickWidget(picker_road::startPortrait(m, 0)));
    ASSERT_EQ(m.myLoadedModelList.size(), 1u);
    gestoModelController& rig = *m.myLoadedModelList[0].get();
    harness.frame();
    const Image figure = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(figure, "editing_scene_figure.png");
    const Vec2 head = pixelOf(rig, "Rot_Head");
    EXPECT_GT(difference(figure, empty, head, 4), 0.1f) << "no figure drawn at its head";

    harness.click(head);
    ASSERT_EQ(rig.GetSelectedJointName(), "Rot_Head");
    const Image picked = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(picked, "editing_scene_joint.png");
    EXPECT_GT(difference(picked, figure, head, 4), 0.1f) << "the joint shows no highlight";
    EXPECT_LT(difference(picked, figure, pixelOf(rig, "Rot_LeftLeg"), 4), 0.02f) << "another joint changed";
}

}  // namespace
