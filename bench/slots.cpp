// Saving and loading a project of 100 figures, 100 props and a few of each other kind, against
// writing and reading the same number of entries straight into the store (goal: within 2x).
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

}  // namespace
