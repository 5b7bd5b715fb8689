// Cost of the interface on the CPU: shaping a short label, and one frame's draw list and an
// over-UI test for a screen of 200 widgets (a button with a caption is two).
#include <benchmark/benchmark.h>

#include "content/ui_sprites.h"
#include "platform/testing/harness.h"
#include "platform/text_layout.h"
#include "platform/ui.h"
#include "platform/ui_draw_list.h"

namespace {

using namespace plat;

void shapeLabel(benchmark::State& state, const char* text) {
    const Asset<Font> font = Font::noto(CjkVariant::Korean);
    for (auto _ : state) benchmark::DoNotOptimize(ui::layoutText(*font, text, 15));
}
BENCHMARK_CAPTURE(shapeLabel, arabic, "حفظ الوضعية في الخانة 3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shapeLabel, korean, "포즈를 슬롯 3에 저장")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shapeLabel, latin, "Save the pose in slot 3")->Unit(benchmark::kMicrosecond);

// 100 captioned buttons in a grid inside a clipped panel.
Ref<Node> buildScreen() {
    Ref<Node> canvas = ui::createCanvas("Canvas");
    Ref<Node> list = Node::create("List", canvas);
    list->attach<ui::Panel>().setClipRect(-600, -300, 1200, 600);
    ui::Grid& grid = list->attach<ui::Grid>();
    grid.setCellSize(110, 50);
    grid.setMaxPerLine(10);
    for (int i = 0; i < 100; ++i) {
        ui::Button& b = ui::create<ui::Button>("Button", list);
        b.setAtlas(content::uiAtlas());
        b.setIdleSprite("button");
        b.setSize(100, 44);
        ui::create<ui::Label>("Caption", b.nodeRef()).setText("Slot " + std::to_string(i));
    }
    grid.layOut();
    return canvas;
}

void drawList(benchmark::State& state) {
    testing::Harness h;
    buildScreen();
    h.frame();
    for (auto _ : state) benchmark::DoNotOptimize(ui::buildDrawList());
}
BENCHMARK(drawList)->Unit(benchmark::kMicrosecond);

void overUiTest(benchmark::State& state) {
    testing::Harness h;
    buildScreen();
    h.frame();
    for (auto _ : state) benchmark::DoNotOptimize(ui::isOverUi({640.0f, 360.0f}));
}
BENCHMARK(overUiTest)->Unit(benchmark::kMicrosecond);

}  // namespace
