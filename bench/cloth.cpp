// Cost of one fixed step of a skirt-sized cloth (24 x 25 vertices, waistband pinned to the skin)
// resting on a body collider, after it has settled for a second.
#include <benchmark/benchmark.h>

#include "platform/cloth.h"
#include "platform/testing/harness.h"

#include <cmath>

using namespace plat;

namespace {

constexpr int kAround = 24;
constexpr int kDown = 25;

// A cone from the waist (radius 0.2) to the hem (0.35), 0.6 m long, the seam's column doubled.
Asset<Mesh> skirtMesh() {
    Asset<Mesh> mesh = Mesh::create();
    for (int row = 0; row < kDown; ++row)
        for (int col = 0; col <= kAround; ++col) {
            const float t = float(row) / (kDown - 1);
            const float a = 2.0f * float(M_PI) * float(col) / kAround;
            const float r = 0.2f + 0.15f * t;
            mesh->positions.push_back({r * std::cos(a), -0.6f * t, r * std::sin(a)});
            mesh->uvs.push_back({float(col) / kAround, t});
            BoneWeights w;
            w.weights[0] = 1.0f;
            mesh->skin.push_back(w);
        }
    const std::uint32_t stride = kAround + 1;
    for (int row = 0; row + 1 < kDown; ++row)
        for (int col = 0; col < kAround; ++col) {
            const std::uint32_t a = row * stride + col;
            mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + stride, a + 1, a + stride + 1, a + stride});
        }
    mesh->bindPoses.push_back(Mat4(1.0f));
    mesh->recalculateNormals();
    return mesh;
}

// Hull points of the hips and legs, from the waist (0.16 m round) out to the thighs (0.3 m at
// 0.35 m down, wider than the skirt there, so the cloth rests on them) and in again to the knees.
Asset<Mesh> bodyPoints() {
    Asset<Mesh> mesh = Mesh::create();
    const float rings[][2] = {{0.05f, 0.16f}, {-0.35f, 0.3f}, {-0.9f, 0.2f}};
    for (const auto& [y, r] : rings)
        for (int k = 0; k < 16; ++k) {
            const float a = 2.0f * float(M_PI) * float(k) / 16.0f;
            mesh->positions.push_back({r * std::cos(a), y, r * std::sin(a)});
        }
    return mesh;
}

void clothFixedStep(benchmark::State& state) {
    testing::Harness h;
    Ref<Node> figure = Node::create("Figure");
    figure->setLocalPosition({0, 1, 0});
    auto& solver = figure->attach<cloth::Solver>();
    Ref<Node> hips = Node::create("Hips", figure);

    Ref<Node> body = Node::create("Body", hips);
    HitShape& shape = body->attach<HitShape>();
    shape.setMesh(bodyPoints());
    body->attach<cloth::BodyCollider>().setSource(refOf(shape));

    Ref<Node> skirt = Node::create("Skirt", figure);
    auto& renderer = skirt->attach<SkinnedRenderer>();
    renderer.setMesh(skirtMesh());
    renderer.setBones({hips});
    auto& cloth = skirt->attach<cloth::Cloth>();
    std::vector<float> pins(renderer.mesh()->vertexCount(), 0.0f);
    std::fill(pins.begin(), pins.begin() + kAround + 1, 1.0f);
    cloth.setPinWeights(pins);
    cloth.setSolver(refOf(solver));
    h.frames(50, 0.02);

    for (auto _ : state) h.frame(0.02);
    state.counters["nodes"] = double(kAround * kDown);
}

}  // namespace

BENCHMARK(clothFixedStep)->Unit(benchmark::kMillisecond);
