// The animation phase of a frame with 30 figures playing a preset clip, against the same frame with
// the 30 figures standing still: the difference is what playback costs per frame.
#include <benchmark/benchmark.h>

#include "content/anim_clips_catalogue.h"
#include "content/template_sink.h"
#include "content/human_figures.h"
#include "platform/anim.h"
#include "platform/testing/harness.h"

namespace {

constexpr int kFigures = 30;

void thirtyFigures(benchmark::State& state, bool playing) {
    plat::testing::Harness h;
    content::registerBuiltInContent();
    const plat::Asset<plat::AnimSet> clips = content::humanClipsFor("HumanAnimation/Basic", 1);
    const plat::Asset<plat::Template> figure = content::buildHumanFigure(1);
    for (int i = 0; i < kFigures; ++i) {
        plat::Ref<plat::Node> made = plat::instantiate(figure);
        made->setLocalPosition({static_cast<float>(i % 6), 0.0f, static_cast<float>(i / 6)});
        auto* player = made->component<plat::AnimPlayer>();
        player->setAnimSet(clips);
        player->playState("Walk01", 0, 0.1f * static_cast<float>(i));
        player->setEnabled(playing);
    }
    h.frame();
    for (auto _ : state) h.frame(1.0 / 60.0);
}

void animationPhase30Playing(benchmark::State& state) { thirtyFigures(state, true); }
void animationPhase30Still(benchmark::State& state) { thirtyFigures(state, false); }
BENCHMARK(animationPhase30Playing)->Unit(benchmark::kMicrosecond);
BENCHMARK(animationPhase30Still)->Unit(benchmark::kMicrosecond);

}  // namespace
