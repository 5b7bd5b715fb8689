// Cost of one frame step per 1,000 components (update, after update and fixed steps).
#include <benchmark/benchmark.h>

#include "platform/frame.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

namespace {

struct Spinner : plat::Component {
    float angle = 0.0f;
    void onUpdate() override { angle += 1.0f; }
    void onAfterUpdate() override { benchmark::DoNotOptimize(angle); }
    void onFixedStep() override { angle -= 0.5f; }
};

void frameStep(benchmark::State& state) {
    plat::testing::Harness h;
    const int count = static_cast<int>(state.range(0));
    plat::Ref<plat::Node> root = plat::Node::create("Root");
    for (int i = 0; i < count; ++i) plat::Node::create("N", root)->attach<Spinner>();
    h.frame(0.0);
    for (auto _ : state) h.frame(0.02);
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(frameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
