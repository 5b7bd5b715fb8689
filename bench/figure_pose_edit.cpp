// What one pose edit of a human figure costs: the collider rebake that ends every pose change,
// a mirror, a record round trip, and making a figure from its template. A pose edit should stay
// well under a frame (16 ms) on the software renderer's machine, and repeated edits must not grow
// memory (the rebake releases the meshes it replaces).
#include "content/human_figures.h"
#include "figures/gesto_model_controller.h"
#include "platform/testing/harness.h"

#include <benchmark/benchmark.h>

namespace {

void ensureEngine() { static plat::testing::Harness harness; }

gestoModelController& figure(int type) {
    ensureEngine();
    plat::Ref<plat::Node> node = plat::instantiate(content::buildHumanFigure(type));
    return *node->component<gestoModelController>();
}

void BM_RefreshHighlightMesh(benchmark::State& state) {
    gestoModelController& rig = figure(static_cast<int>(state.range(0)));
    plat::Node* arm = rig.GetJointAtName("Rot_LeftArm").get();
    float angle = 0.0f;
    for (auto _ : state) {
        arm->setLocalEuler({0.0f, 0.0f, angle += 1.0f});
        rig.RefreshHighlightMesh();
    }
    plat::destroyNow(rig.nodeRef());
}
BENCHMARK(BM_RefreshHighlightMesh)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond);

void BM_MirrorPose(benchmark::State& state) {
    gestoModelController& rig = figure(1);
    for (auto _ : state) rig.SetMirrorPose();
    plat::destroyNow(rig.nodeRef());
}
BENCHMARK(BM_MirrorPose)->Unit(benchmark::kMillisecond);

void BM_FillAndApplyRecord(benchmark::State& state) {
    gestoModelController& rig = figure(1);
    gestoModelSaveData record;
    for (auto _ : state) {
        rig.FillModelData(record);
        rig.CopyModelInfo(record, true);
    }
    plat::destroyNow(rig.nodeRef());
}
BENCHMARK(BM_FillAndApplyRecord)->Unit(benchmark::kMillisecond);

void BM_InstantiateFigure(benchmark::State& state) {
    ensureEngine();
    const auto tmpl = content::buildHumanFigure(9);
    for (auto _ : state) plat::destroyNow(plat::instantiate(tmpl));
}
BENCHMARK(BM_InstantiateFigure)->Unit(benchmark::kMillisecond);

void BM_BuildFigureTemplate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::buildHumanFigure(9));
}
BENCHMARK(BM_BuildFigureTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
