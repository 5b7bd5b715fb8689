// Saving and loading a project of 100 figures, 100 props and a few of each other kind, against
// writing and reading the same number of entries straight into the store (goal: within 2x); and
// the editing scene's own save and load of a project at the object limits, beside reading the
// slot's entries (goals: a load within 3x of that reading, a save in 50 ms), and the first pick
// after that load.
#include "limits_scene.h"
#include "platform/app.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "storage/project_slot.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace plat;
using namespace storage;

namespace {

constexpr int kSlot = 0;

ProjectSlot bigProject() {
    ProjectSlot s;
    s.version = kProjectVersion;
    for (int i = 0; i < 100; ++i) {
        SlotFigure f;
        f.record._uniqueID = i + 1;
        f.record._modelType = 1;
        f.record.myJointList.assign(24, Vec3(10.0f, float(i), 0.0f));
        f.record.mySubJoints.assign(8, Vec3(0.0f, 5.0f, 0.0f));
        f.record.isEditedLeftHand = i % 2 == 0;
        f.record.EditedLeftFingerList.assign(kFingersPerHand, Vec3(3.0f));
        s.figures.push_back(f);
    }
    for (int i = 0; i < 100; ++i) s.props.push_back({i, 1, 3, Vec3(float(i)), Vec3(1.0f), Vec3(0.0f), 2});
    for (int i = 0; i < 3; ++i) {
        HorsePoseData h;
        h.uniqueID = i;
        h.listJoints.assign(kHorseSlotJoints, Vec3(1.0f));
        s.horses.push_back(h);
        DragonPoseData d;
        d.uniqueID = i;
        d.listJoints.assign(kDragonSlotJoints, Vec3(2.0f));
        s.dragons.push_back(d);
        DinoPoseData dino;
        dino.uniqueID = i;
        dino.modelType = 3;
        dino.listJoints.assign(40, Vec3(3.0f));
        s.dinos.push_back(dino);
        VehiclePoseData v;
        v.uniqueID = i;
        v.listJointRot.assign(6, Vec3(4.0f));
        v.listJointPos.assign(2, Vec3(0.1f));
        s.vehicles.push_back(v);
    }
    return s;
}

struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gesto-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// The same number of entries as the project, as triples under prepared keys.
std::vector<std::string> rawKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("0_raw_" + std::to_string(i));
    return keys;
}

void saveProject(benchmark::State& state) {
    Folder folder;
    SecurePrefs store(folder.path);
    const ProjectSlot project = bigProject();
    int entries = 0;
    for (auto _ : state) {
        entries = writeProjectSlot(store, kSlot, project);
        if (!store.commit()) state.SkipWithError("commit failed");
    }
    state.counters["entries"] = entries;
}
BENCHMARK(saveProject)->Unit(benchmark::kMillisecond);

void writeSameEntriesStraight(benchmark::State& state) {
    Folder folder;
    SecurePrefs store(folder.path);
    SecurePrefs counter(folder.path + "/count");
    const std::vector<std::string> keys = rawKeys(writeProjectSlot(counter, kSlot, bigProject()));
    // Unchanged values each round, as the project save writes them.
    for (auto _ : state) {
        for (const std::string& key : keys) store.writeVec3(key, Vec3(1.0f));
        if (!store.commit()) state.SkipWithError("commit failed");
    }
    state.counters["entries"] = static_cast<double>(keys.size());
}
BENCHMARK(writeSameEntriesStraight)->Unit(benchmark::kMillisecond);

// Loads read a store opened afresh, as after a start, so that no entry is cached yet.
void loadProject(benchmark::State& state) {
    Folder folder;
    {
        SecurePrefs store(folder.path);
        writeProjectSlot(store, kSlot, bigProject());
        store.commit();
    }
    for (auto _ : state) {
        SecurePrefs store(folder.path);
        benchmark::DoNotOptimize(readProjectSlot(store, kSlot));
    }
}
BENCHMARK(loadProject)->Unit(benchmark::kMillisecond);

void readSameEntriesStraight(benchmark::State& state) {
    Folder folder;
    std::vector<std::string> keys;
    {
        SecurePrefs store(folder.path);
        SecurePrefs counter(folder.path + "/count");
        keys = rawKeys(writeProjectSlot(counter, kSlot, bigProject()));
        for (const std::string& key : keys) store.writeVec3(key, Vec3(1.0f));
        store.commit();
    }
    for (auto _ : state) {
        SecurePrefs store(folder.path);
        for (const std::string& key : keys) benchmark::DoNotOptimize(store.readVec3(key, Vec3(0.0f)));
    }
}
BENCHMARK(readSameEntriesStraight)->Unit(benchmark::kMillisecond);

// The editing scene's save to the autosave slot (the slot without its thumbnail), each time with
// one figure moved, as between two autosaves.
void saveAtLimits(benchmark::State& state) {
    testing::Harness h;
    gestoMainManager* m = limits_scene::open(h);
    if (!m) return state.SkipWithError("the editing scene did not start");
    limits_scene::fill(h, *m);
    m->SaveFile_AutoWorks();
    float x = 0.0f;
    for (auto _ : state) {
        m->myLoadedModelList.front()->node().setWorldPosition({x += 0.01f, 0.0f, 0.0f});
        if (!m->SaveFile_AutoWorks()) state.SkipWithError("save failed");
    }
    scene::destroyAll();
}
BENCHMARK(saveAtLimits)->Unit(benchmark::kMillisecond);

// The same number of entries written straight, every value new each round.
void writeEntriesAtLimits(benchmark::State& state) {
    testing::Harness h;
    gestoMainManager* m = limits_scene::open(h);
    if (!m) return state.SkipWithError("the editing scene did not start");
    limits_scene::fill(h, *m);
    Folder folder;
    SecurePrefs counter(folder.path + "/count");
    const std::vector<std::string> keys = rawKeys(writeProjectSlot(counter, kSlot, m->CaptureProjectSlot()));
    scene::destroyAll();
    SecurePrefs store(folder.path);
    float round = 0.0f;
    for (auto _ : state) {
        round += 1.0f;
        for (const std::string& key : keys) store.writeVec3(key, Vec3(round));
        if (!store.commit()) state.SkipWithError("commit failed");
    }
    state.counters["entries"] = static_cast<double>(keys.size());
}
BENCHMARK(writeEntriesAtLimits)->Unit(benchmark::kMillisecond);

// The editing scene saved at the limits into slot 0, its store closed as after a restart.
gestoMainManager* sceneWithSavedSlot(testing::Harness& h) {
    gestoMainManager* m = limits_scene::open(h);
    if (!m) return nullptr;
    limits_scene::fill(h, *m);
    storage::writeProjectSlot(prefs(), kSlot, m->CaptureProjectSlot());
    prefs().commit();
    m->onProcessNewProject();
    h.frame();
    return m;
}

// The editing scene's load of that slot: the scene emptied, then rebuilt from the slot at the end
// of the frame, on a store opened afresh.
void loadAtLimits(benchmark::State& state) {
    testing::Harness h;
    gestoMainManager* m = sceneWithSavedSlot(h);
    if (!m) return state.SkipWithError("the editing scene did not start");
    for (auto _ : state) {
        state.PauseTiming();
        closePrefs();
        state.ResumeTiming();
        m->LoadFile_ProjectData(kSlot);
        h.frame();
    }
    state.counters["figures"] = static_cast<double>(m->myLoadedModelList.size());
    state.counters["props"] = static_cast<double>(m->myLoadedPropList.size());
    scene::destroyAll();
}
BENCHMARK(loadAtLimits)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first pick ray right after that load, through the middle of the screen onto the figures'
// pick parts: the colliders of the rebuilt scene take their bounds on the first cast.
void firstPickAfterLoad(benchmark::State& state) {
    testing::Harness h;
    gestoMainManager* m = sceneWithSavedSlot(h);
    if (!m) return state.SkipWithError("the editing scene did not start");
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        closePrefs();
        m->LoadFile_ProjectData(kSlot);
        h.frame();
        const Camera* camera = render::mainCamera();
        if (!camera) return state.SkipWithError("no main camera");
        const Ray ray = camera->rayThroughPixel({0.5f * app::screenWidth(), 0.5f * app::screenHeight()});
        state.ResumeTiming();
        hits += physics::castRay(ray, kInfinity, layerBit(30)) ? 1 : 0;
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    scene::destroyAll();
}
BENCHMARK(firstPickAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading the same slot's entries from a store opened afresh.
void readEntriesAtLimits(benchmark::State& state) {
    testing::Harness h;
    if (!sceneWithSavedSlot(h)) return state.SkipWithError("the editing scene did not start");
    scene::destroyAll();
    closePrefs();
    for (auto _ : state) {
        SecurePrefs store(h.dataFolder());
        benchmark::DoNotOptimize(readProjectSlot(store, kSlot));
    }
}
BENCHMARK(readEntriesAtLimits)->Unit(benchmark::kMillisecond);

}  // namespace
