// The debug overlay: a window drawn on top of everything by onDebugGui, draggable, following a
// rectangle set from code.
#include <gtest/gtest.h>

#include "platform/debug_gui.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

namespace plat {
namespace {

constexpr Vec2i kSize{320, 160};

class FrameRateWindow : public Component {
public:
    RectI rect{10, 10, 120, 50};
    int drawn = 0;
    void onDebugGui() override {
        ++drawn;
        rect = debugGui::window("fps", rect, "FPS", [] {
            debugGui::setColor({1, 1, 0, 1});
            debugGui::label("60.0 FPS");
        });
    }
};

// Brightness at a pixel given from the top-left, like the overlay's rectangles.
float brightnessFromTop(const Image& img, int x, int yFromTop) {
    const Color c = img.pixel(x, kSize.y - 1 - yFromTop);
    return (c.r + c.g + c.b) / 3.0f;
}

TEST(DebugOverlay, DrawsDraggableWindowsOnTop) {
    testing::Harness h(testing::Harness::Render::Gl, kSize);
    if (!h.rendering()) GTEST_SKIP() << "no headless GL context here";
    FrameRateWindow& w = Node::create("Fps")->attach<FrameRateWindow>();
    h.frames(2);
    EXPECT_EQ(w.drawn, 2);
    Image shot = render::readScreen({0, 0, kSize.x, kSize.y});
    EXPECT_LT(brightnessFromTop(shot, 100, 45), 0.3f) << "the dark window over the light background";
    EXPECT_GT(brightnessFromTop(shot, 250, 45), 0.5f) << "the background beside it";

    // Dragging the title bar moves the window; the component keeps what it was given back.
    h.mouseDrag({40.0f, float(kSize.y - 18)}, {140.0f, float(kSize.y - 48)}, 4);
    h.frame();
    EXPECT_NEAR(w.rect.x, 110, 2);
    EXPECT_NEAR(w.rect.y, 40, 2);

    // A rectangle set from code moves it there.
    w.rect = {5, 100, 120, 50};
    h.frame();
    EXPECT_EQ(w.rect.x, 5);
    EXPECT_EQ(w.rect.y, 100);
}

}  // namespace
}  // namespace plat
