// The object list at the object limits (100 figures, 1,500 props and every other kind full): the
// whole list rebuilt as a project load rebuilds it, and one entry added and removed with the
// end-of-frame refresh that re-reads and lays out the grid, as every creation and deletion does.
#include <benchmark/benchmark.h>

#include "limits_scene.h"

namespace {

struct Listed {
    ModelCategory category;
    int type;
    int id;
};

std::vector<Listed> topLevel(const gestoMainManager& m) {
    std::vector<Listed> out;
    for (const auto& o : m.myLoadedModelList) out.push_back({ModelCategory::eHuman, o->modelID, o->uniqueID});
    for (const auto& o : m.myLoadedPropList) {
        if (o->ParentFolderIndex == -1) out.push_back({ModelCategory::eProps, o->propID, o->uniqueID});
    }
    for (const auto& o : m.myLoadedHorseList) out.push_back({ModelCategory::eHorse, o->horseID, o->uniqueID});
    for (const auto& o : m.myLoadedDragonList) out.push_back({ModelCategory::eDragon, o->dragonID, o->uniqueID});
    for (const auto& o : m.myLoadedVehicleList) out.push_back({ModelCategory::eVehicle, o->bikeID, o->uniqueID});
    for (const auto& o : m.myLoadedDinoList) out.push_back({ModelCategory::eDino, o->dinoTypeID, o->uniqueID});
    for (const auto& f : m.myLoadedFolderList) out.push_back({ModelCategory::eFolders, -1, f->UniqueID});
    return out;
}

void objectListRebuild(benchmark::State& state) {
    plat::testing::Harness h;
    gestoMainManager* m = limits_scene::open(h);
    if (!m) return state.SkipWithError("the editing scene did not start");
    limits_scene::fill(h, *m);
    GestoUISelectorController& list = *m->myModels_UISelector.get();
    const std::vector<Listed> objects = topLevel(*m);
    for (auto _ : state) {
        list.removeAll();
        state.PauseTiming();
        h.frame();
        state.ResumeTiming();
        for (const Listed& o : objects) list.AddIcon(static_cast<int>(o.category), o.type, o.id);
        list.onAfterUpdate();
    }
    state.counters["entries"] = static_cast<double>(list.myChildren.size());
    plat::scene::destroyAll();
}

void objectListAddAndDelete(benchmark::State& state) {
    plat::testing::Harness h;
    gestoMainManager* m = limits_scene::open(h);
    if (!m) return state.SkipWithError("the editing scene did not start");
    limits_scene::fill(h, *m);
    GestoUISelectorController& list = *m->myModels_UISelector.get();
    const gestoPropController& prop = *m->myLoadedPropList.back().get();
    const int category = static_cast<int>(ModelCategory::eProps);
    for (auto _ : state) {
        list.DeleteIcon(category, prop.uniqueID);
        list.AddIcon(category, prop.propID, prop.uniqueID);
        list.onAfterUpdate();
        // The removed entry is destroyed with the frame, which is not the list's cost.
        state.PauseTiming();
        h.frame();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(list.myChildren.size());
    plat::scene::destroyAll();
}

}  // namespace

BENCHMARK(objectListRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(objectListAddAndDelete)->Unit(benchmark::kMillisecond);
