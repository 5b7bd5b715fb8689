// The debug overlays come with the editing scene when asked for (--debug-overlay): the frame
// rate with its colour bands, and the object list's scroll position.
#include "editor_fixture.h"

#include "shell/fps_show.h"
#include "shell/scroll_show.h"

using namespace plat;

namespace {

// The overlay flag outlives the scene, so it is cleared after each test; left on, it would bring
// the overlays into later tests that open the editor.
class DebugOverlayTest : public EditorTest {
protected:
    void TearDown() override { editor::setDebugOverlays(false); }
};

const Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

TEST_F(DebugOverlayTest, TheFlagBringsBothOverlaysWhichReadTheScene) {
    // Set before open(), since the overlays are made along with the scene.
    editor::setDebugOverlays(true);
    gestoMainManager& m = open();
    FPS_Show* fps = m.node().component<FPS_Show>();
    ASSERT_NE(fps, nullptr);
    harness.frames(40);  // past a measurement at 1/60 s a frame
    EXPECT_EQ(fps->sFPS, "60.0");
    EXPECT_EQ(fps->color, kGreen);

    Node* canvas = m.groupLayer1->parent();
    // The search starts at the parent of layer 1 and includes inactive nodes, so a hidden overlay
    // is found too.
    SCROLL_Show* scroll = canvas ? canvas->componentInSubtree<SCROLL_Show>(Include::All) : nullptr;
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(scroll->nomarlModelT);
    // Values that need rounding to one decimal: 12.34 reads 12.3 and -0.06 reads -0.1.
    scroll->nomarlModelT->setLocalPosition({12.34f, -0.06f, 0.0f});
    harness.frame();
    EXPECT_EQ(scroll->log->text(), "(12.3, -0.1, 0.0)");
}

TEST_F(DebugOverlayTest, WithoutTheFlagThereIsNone) {
    gestoMainManager& m = open();
    EXPECT_EQ(m.node().component<FPS_Show>(), nullptr);
}

TEST(FrameRateOverlay, MeasuresInColourBands) {
    struct Case {
        float accum;
        int frames, decimals;
        const char* text;
        Color colour;
    };
    const Color yellow{1.0f, 0.92f, 0.016f, 1.0f};
    // The rate is accum / frames, so 145 over 5 gives 29.0. The cases sit at the band edges: 30 is
    // green, 29 and 11 are red, 10 is yellow. No frames must read 0.0 rather than divide by zero,
    // and 14 decimals are cut to 10.
    const Case cases[] = {{300, 5, 1, "60.0", kGreen}, {150, 5, 1, "30.0", kGreen}, {145, 5, 1, "29.0", kRed},
                          {55, 5, 1, "11.0", kRed},    {50, 5, 1, "10.0", yellow},  {0, 0, 1, "0.0", yellow},
                          {300, 5, 0, "60", kGreen},   {300, 5, 14, "60.0000000000", kGreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FPS_Show fps;
        fps.accum = c.accum;
        fps.frames = c.frames;
        fps.nbDecimal = c.decimals;
        fps.Measure();
        EXPECT_EQ(fps.sFPS, c.text);
        EXPECT_EQ(fps.color, c.colour);
        // Measuring also clears both sums, so that the next interval starts afresh.
        EXPECT_EQ(fps.frames, 0);
        EXPECT_EQ(fps.accum, 0.0f);
    }
}

}  // namespace
