// What the edit history costs per step on a figure with the full joint set: one joint edit with
// its twist joint recorded, undone and redone, 10,000 times in a row, so the list sits at its cap of 80 and drops
// its oldest step on every new one.
#include "content/human_figures.h"
#include "editor/gesto_main_manager.h"
#include "platform/testing/harness.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RecordUndoRedoJoint(benchmark::State& state) {
    static plat::testing::Harness harness;
    plat::Ref<plat::Node> managerNode = plat::Node::create("gestoMainManager");
    gestoMainManager& manager = managerNode->attach<gestoMainManager>();
    plat::Ref<plat::Node> figureNode = plat::instantiate(content::buildHumanFigure(1));
    gestoModelController& figure = *figureNode->component<gestoModelController>();
    figure.uniqueID = 1;
    manager.myLoadedModelList.push_back(plat::refOf(figure));
    const std::size_t jointCount = figure.myJointsList.size();
    const std::size_t subCount = figure.mySubJointList.size();

    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            plat::Node& joint = *figure.myJointsList[static_cast<std::size_t>(i) % jointCount].get();
            plat::Node& sub = *figure.mySubJointList[static_cast<std::size_t>(i) % subCount].get();
            const plat::Quat before = joint.localRotation();
            const plat::Quat subBefore = sub.localRotation();
            joint.rotateLocal(plat::kRight, 5.0f);
            sub.rotateLocal(plat::kUp, 3.0f);
            manager.AddWork_RotateJoint(figure.uniqueID, before, subBefore, joint, &sub);
            manager.UndoWork();
            manager.RedoWork();
        }
        benchmark::DoNotOptimize(manager.curHistoryCursor);
    }
    state.counters["joints"] = static_cast<double>(jointCount);
    state.counters["subJoints"] = static_cast<double>(subCount);
    plat::destroyNow(figureNode);
    plat::destroyNow(managerNode);
}
BENCHMARK(BM_RecordUndoRedoJoint)->Unit(benchmark::kMillisecond);

}  // namespace
