// Cost of one frame step per 1,000 components (update, after update and fixed steps), of a scene
// of figures whose joints are posed and read back every frame, and of the editing scene's core
// frame step (every phase but drawing: gestures, the interface's hit test, every component) at the
// object limits, beside the same scene empty (goal at the limits: 2 ms).
#include <benchmark/benchmark.h>

#include "limits_scene.h"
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
    plat::scene::destroyAll();
}

// Poses its figure's joints each update and reads every joint's world position afterwards, as
// the gizmos and contact shadows do.
struct JointReader : plat::Component {
    std::vector<plat::Ref<plat::Node>> joints;
    float angle = 0.0f;
    void onUpdate() override {
        angle += 0.5f;
        for (std::size_t i = 0; i < joints.size(); i += 5) joints[i]->setLocalEuler({angle, 0.0f, 0.0f});
    }
    void onAfterUpdate() override {
        plat::Vec3 sum{0.0f};
        for (const plat::Ref<plat::Node>& j : joints) sum += j->worldPosition();
        benchmark::DoNotOptimize(sum);
    }
};

// 30 figures, each a spine of 30 joints (depth is what made uncached reads grow quadratically).
void figuresReadingJoints(benchmark::State& state) {
    plat::testing::Harness h;
    constexpr int kFigures = 30;
    constexpr int kJoints = 30;
    for (int f = 0; f < kFigures; ++f) {
        plat::Ref<plat::Node> figure = plat::Node::create("Figure" + std::to_string(f));
        figure->setLocalPosition({static_cast<float>(f), 0.0f, 0.0f});
        auto& reader = figure->attach<JointReader>();
        plat::Ref<plat::Node> at = figure;
        for (int j = 0; j < kJoints; ++j) {
            at = plat::Node::create("Joint" + std::to_string(j), at);
            at->setLocalPosition({0.0f, 0.05f, 0.0f});
            reader.joints.push_back(at);
        }
    }
    h.frame(0.0);
    for (auto _ : state) h.frame(0.02);
    state.SetItemsProcessed(state.iterations() * kFigures * kJoints);
    plat::scene::destroyAll();
}

// The pointer rests over the scene, as while a user looks before a drag.
void editingFrame(benchmark::State& state, bool atLimits) {
    plat::testing::Harness h;
    gestoMainManager* m = limits_scene::open(h);
    if (!m) return state.SkipWithError("the editing scene did not start");
    if (atLimits) limits_scene::fill(h, *m);
    h.frames(3);
    for (auto _ : state) h.frame();
    state.counters["nodes"] = static_cast<double>(plat::scene::nodeCount());
    plat::scene::destroyAll();
}
BENCHMARK_CAPTURE(editingFrame, empty, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(editingFrame, at_limits, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(figuresReadingJoints)->Unit(benchmark::kMicrosecond);
BENCHMARK(frameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
