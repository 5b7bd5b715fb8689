// Instantiating a 100-bone template: nodes, components and remapped bone lists.
#include <benchmark/benchmark.h>

#include "platform/scene.h"
#include "platform/testing/harness.h"

namespace {

struct Skin : plat::Component {
    std::vector<plat::Ref<plat::Node>> bones;
    plat::Ref<plat::Node> rootBone;
    PLAT_FIELDS(Skin, bones, rootBone)
};

struct Bone : plat::Component {
    plat::Vec3 rest{0.0f};
    plat::Ref<plat::Node> parentBone;
    PLAT_FIELDS(Bone, rest, parentBone)
};

// Bones 0, 10, 20 and so on hang from the root and the others from the bone before, so 100 bones
// make ten chains and bone 13 sits under bone 12. boneCount must be at least 1, because the first
// bone is read for rootBone.
plat::Asset<plat::Template> makeRig(int boneCount) {
    plat::TemplateBuilder b("Rig");
    std::vector<plat::Ref<plat::Node>> bones;
    for (int i = 0; i < boneCount; ++i) {
        // Chains of ten, like limbs and fingers.
        plat::Ref<plat::Node> at = (i % 10 == 0) ? b.root() : bones.back();
        plat::Ref<plat::Node> bone = plat::Node::create("Bone" + std::to_string(i), at);
        auto& c = bone->attach<Bone>();
        c.rest = {0.0f, 0.1f, 0.0f};
        // Points inside the template, so every bone adds a reference to remap besides the skin's
        // list.
        c.parentBone = at;
        bones.push_back(bone);
    }
    auto& skin = b.root()->attach<Skin>();
    skin.bones = bones;
    skin.rootBone = bones.front();
    return b.freeze();
}

void instantiateRig(benchmark::State& state) {
    plat::testing::Harness h;
    auto rig = makeRig(100);
    for (auto _ : state) {
        plat::Ref<plat::Node> copy = plat::instantiate(rig);
        benchmark::DoNotOptimize(copy);
        // Teardown runs with the clock stopped, and each copy goes before the next is made.
        state.PauseTiming();
        plat::destroyNow(copy);
        plat::runDeferredDestruction();
        state.ResumeTiming();
    }
}

}  // namespace

PLAT_COMPONENT(Skin, "Skin");
PLAT_COMPONENT(Bone, "Bone");

BENCHMARK(instantiateRig)->Unit(benchmark::kMicrosecond);
