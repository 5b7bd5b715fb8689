// Picking in a crowded scene: 100 figures, each a small bone chain with 30 mesh colliders of
// about 300 triangles, the way posed mannequins are picked; and the editing scene's own pick ray
// at the object limits (goal: 0.5 ms), beside the crowd's.
#include "limits_scene.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace plat;

namespace {

constexpr int kFigures = 100;
// The layer the editing scene picks objects on.
constexpr int kPickLayer = 30;
constexpr int kCollidersPerFigure = 30;

// A closed tube of `segments` x `rings` quads plus two end fans: 2 * segments * rings + 2 * segments
// triangles (300 for 10 x 14).
Asset<Mesh> limbMesh(int segments = 10, int rings = 14) {
    Asset<Mesh> mesh = Mesh::create();
    for (int r = 0; r <= rings; ++r) {
        const float y = static_cast<float>(r) / rings * 0.3f - 0.15f;
        const float bulge = 0.04f + 0.01f * std::sin(static_cast<float>(r) / rings * 3.14159f);
        for (int s = 0; s < segments; ++s) {
            const float a = static_cast<float>(s) / segments * 6.28318f;
            mesh->positions.push_back({bulge * std::cos(a), y, bulge * std::sin(a)});
        }
    }
    auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * segments + (s % segments)); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            mesh->indices.insert(mesh->indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            mesh->indices.insert(mesh->indices.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    const auto bottom = static_cast<std::uint32_t>(mesh->positions.size());
    mesh->positions.push_back({0, -0.15f, 0});
    mesh->positions.push_back({0, 0.15f, 0});
    for (int s = 0; s < segments; ++s) {
        mesh->indices.insert(mesh->indices.end(), {bottom, at(0, s + 1), at(0, s)});
        mesh->indices.insert(mesh->indices.end(), {bottom + 1, at(rings, s), at(rings, s + 1)});
    }
    return mesh;
}

// Figures on a 10 x 10 grid, 1.5 m apart; each is a chain of bones three deep with a collider per
// bone, turned and bent a little so no two are alike.
void buildCrowd() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> angle(-40.0f, 40.0f);
    const Asset<Mesh> mesh = limbMesh();
    for (int f = 0; f < kFigures; ++f) {
        Ref<Node> root = Node::create("Figure");
        root->setLocalPosition({(f % 10) * 1.5f - 7.0f, 0.0f, (f / 10) * 1.5f});
        root->setLocalEuler({0, angle(random) * 4, 0});
        Ref<Node> hips = Node::create("Hips", root);
        hips->setLocalPosition({0, 1.0f, 0});
        for (int c = 0; c < kCollidersPerFigure; ++c) {
            Ref<Node> parent = hips;
            if (c % 3 != 0) parent = Node::create("Joint", hips);
            Ref<Node> bone = Node::create("Bone", parent);
            bone->setLocalPosition({(c % 5) * 0.08f - 0.16f, (c / 5) * 0.12f - 0.3f, 0});
            bone->setLocalEuler({angle(random), 0, angle(random)});
            bone->setLocalScale({1.0f, 1.1f, 0.9f});
            bone->attach<HitShape>().setMesh(mesh);
        }
    }
}

std::vector<Ray> cameraRays(int count) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-0.35f, 0.35f);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i)
        rays.push_back(Ray{{0, 1.2f, -8}, normalize(Vec3(spread(random), spread(random) * 0.3f, 1.0f))});
    return rays;
}

void BM_CastRayCrowd(benchmark::State& state) {
    buildCrowd();
    const std::vector<Ray> rays = cameraRays(256);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const std::optional<RayHit> hit = physics::castRay(rays[i++ % rays.size()]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    scene::destroyAll();
}
BENCHMARK(BM_CastRayCrowd)->Unit(benchmark::kMicrosecond);

void BM_CastRayCrowdMiss(benchmark::State& state) {
    buildCrowd();
    const Ray up{{0, 5, -8}, kUp};
    for (auto _ : state) benchmark::DoNotOptimize(physics::castRay(up));
    scene::destroyAll();
}
BENCHMARK(BM_CastRayCrowdMiss)->Unit(benchmark::kMicrosecond);

void BM_SetMesh300(benchmark::State& state) {
    const Asset<Mesh> mesh = limbMesh();
    Ref<Node> node = Node::create("Prop");
    HitShape& shape = node->attach<HitShape>();
    for (auto _ : state) shape.setMesh(mesh);
    scene::destroyAll();
}
BENCHMARK(BM_SetMesh300)->Unit(benchmark::kMicrosecond);

// Rays through pixels of the screen, the way a touch picks, into the editing scene at the limits
// seen from above and behind, so that most rays cross many objects. With `moveFirst`, one figure
// is moved before each ray, as a drag does, so the cast first takes the moved colliders again.
void pickAtLimits(benchmark::State& state, bool moveFirst) {
    testing::Harness h;
    gestoMainManager* m = limits_scene::open(h);
    if (!m) return state.SkipWithError("the editing scene did not start");
    limits_scene::fill(h, *m);
    Camera* camera = render::mainCamera();
    if (!camera) return state.SkipWithError("no main camera");
    camera->node().setWorldPosition({0.0f, 8.0f, -30.0f});
    camera->node().lookAt({0.0f, 0.0f, 5.0f});
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(100.0f, 1180.0f), y(100.0f, 620.0f);
    std::vector<Ray> rays;
    for (int i = 0; i < 256; ++i) rays.push_back(camera->rayThroughPixel({x(random), y(random)}));
    std::vector<Ref<Node>> figures;
    for (const auto& figure : m->myLoadedModelList) figures.push_back(figure ? figure->nodeRef() : Ref<Node>{});
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        if (moveFirst) {
            if (Node* moved = figures[i % figures.size()].get()) moved->translate({0.0f, 0.0f, i % 2 ? 0.05f : -0.05f});
        }
        const std::optional<RayHit> hit = physics::castRay(rays[i++ % rays.size()], kInfinity, layerBit(kPickLayer));
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    scene::destroyAll();
}
BENCHMARK_CAPTURE(pickAtLimits, still, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pickAtLimits, after_a_move, true)->Unit(benchmark::kMicrosecond);

}  // namespace
