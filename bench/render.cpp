// Frame time of the GL renderer for 10, 50 and 100 mannequin-sized skinned meshes at 1280x720,
// and for the editing scene with 10 and 100 figures (plain, or costumed: the heaviest), each
// against the least GL that draws the same triangles (goal: within 1.3x), apart and in turn.
#include "limits_scene.h"
#include "platform/egl/egl_context.h"
#include "platform/gl/gl_baseline.h"
#include "platform/gl/gl_renderer.h"
#include "platform/prefs.h"
#include "platform/render_settings.h"
#include "platform/skinning.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace plat;

namespace {

constexpr Vec2i kSize{1280, 720};

// A tube of 64 x 64 quads (8192 triangles) skinned to two bones, about a body's height.
Asset<Mesh> skinnedTube() {
    auto m = Mesh::create();
    constexpr int rings = 65, segments = 64;
    for (int r = 0; r < rings; ++r) {
        const float t = r / float(rings - 1);
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * s / segments;
            const Vec3 n(std::cos(a), 0.0f, std::sin(a));
            m->positions.push_back(n * 0.2f + Vec3(0.0f, t * 1.7f, 0.0f));
            m->normals.push_back(n);
            m->uvs.push_back({s / float(segments), t});
            m->skin.push_back({{0, 1, 0, 0}, {1.0f - t, t, 0.0f, 0.0f}});
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = r * segments + s, b = r * segments + (s + 1) % segments;
            const std::uint32_t c = a + segments, d = b + segments;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    }
    m->bindPoses = {Mat4(1.0f), glm::inverse(trsMatrix({0, 0.85f, 0}, identityQuat(), Vec3(1.0f)))};
    return m;
}

CameraView camera() {
    CameraView c;
    c.position = {0, 1.5f, -9};
    c.rotation = lookRotation(Vec3(0, -0.1f, 1));
    c.screenSize = Vec2(kSize.x, kSize.y);
    return c;
}

std::vector<Mat4> placements(int count) {
    std::vector<Mat4> out;
    for (int i = 0; i < count; ++i)
        out.push_back(trsMatrix({(i % 10 - 4.5f) * 0.9f, 0, (i / 10) * 0.9f}, identityQuat(), Vec3(1.0f)));
    return out;
}

struct Gl {
    std::unique_ptr<EglContext> context = EglContext::create();
    std::unique_ptr<gl::GlRenderer> renderer = context ? gl::GlRenderer::create() : nullptr;
};

Gl& gl() {
    static Gl g;
    return g;
}

void BM_Renderer(benchmark::State& state) {
    if (!gl().renderer) return state.SkipWithError("no GL context");
    render::settings().setShadows(state.range(1) != 0);
    const auto mesh = skinnedTube();
    auto material = Material::create();
    RenderFrame frame;
    frame.camera = camera();
    frame.lights = {{normalize(Vec3(0.3f, -0.8f, 0.5f)), {1, 1, 1, 1}, 1.0f, true},
                    {normalize(Vec3(-0.2f, -0.2f, -1.0f)), {0.6f, 0.65f, 0.7f, 1}, 0.5f, false}};
    for (const Mat4& at : placements(static_cast<int>(state.range(0)))) {
        const Mat4 bent = at * trsMatrix({0, 0.85f, 0}, angleAxis(20, kRight), Vec3(1.0f));
        const Mat4 bones[2] = {at, bent};
        frame.items.push_back({mesh, at, {material}, skinMatrices(*mesh, bones, at)});
    }
    for (int i = 0; i < 3; ++i) gl().renderer->renderFrame(frame, kSize);  // shader JIT warm-up
    for (auto _ : state) {
        gl().renderer->renderFrame(frame, kSize);
        benchmark::DoNotOptimize(gl().renderer->readPixels({0, 0, 1, 1}, PixelFormat::Rgba32));
    }
    state.counters["triangles"] = double(mesh->triangleCount() * state.range(0));
}

void BM_BareGlBaseline(benchmark::State& state) {
    if (!gl().renderer) return state.SkipWithError("no GL context");
    const auto mesh = skinnedTube();
    auto baseline = gl::GlBaseline::create(*mesh, kSize);
    if (!baseline) return state.SkipWithError("baseline did not start");
    const Mat4 viewProj = camera().viewProjection();
    std::vector<Mat4> mvps;
    for (const Mat4& at : placements(static_cast<int>(state.range(0)))) mvps.push_back(viewProj * at);
    for (int i = 0; i < 3; ++i) baseline->drawAndWait(mvps);
    for (auto _ : state) baseline->drawAndWait(mvps);
    state.counters["triangles"] = double(mesh->triangleCount() * state.range(0));
}

// The main camera in front of the figures and above them, their widest row filling the view.
void frameFigures(int figures) {
    Camera* cam = render::mainCamera();
    if (!cam) return;
    constexpr float kStep = 1.2f;  // as limits_scene::fill spaces them
    const Vec3 first = limits_scene::spot(0, kStep);
    const Vec3 rowEnd = limits_scene::spot(std::min(figures, 40) - 1, kStep);
    const Vec3 centre((first.x + rowEnd.x) * 0.5f, 0.8f, limits_scene::spot(figures - 1, kStep).z * 0.5f);
    const float halfWidth = (rowEnd.x - first.x) * 0.5f + 1.0f;
    const float tanHalfFov = std::tan(glm::radians(cam->verticalFov()) * 0.5f) * kSize.x / kSize.y;
    const float distance = halfWidth / tanHalfFov + 1.0f;
    cam->node().setWorldPosition(centre + Vec3(0.0f, distance * 0.35f, -distance));
    cam->node().lookAt(centre);
}

// The editing scene with `figures` figures, seen whole, as the renderer is handed it each frame:
// consent given before (no privacy popup over it), the editing screen's interface over the image.
struct EditingScene {
    testing::Harness harness{testing::Harness::Render::Gl, kSize};
    RenderFrame frame;
    explicit EditingScene(int figures, bool costumed = false) {
        prefs().writeBool("PrivacyPolicy", true);
        gestoMainManager* m = limits_scene::open(harness);
        if (!m) return;
        limits_scene::fill(harness, *m, figures, false, costumed ? limits_scene::kCostumeTypes : limits_scene::kPlainTypes);
        frameFigures(figures);
        harness.frames(3);
        frame = render::gatherFrame(kSize);
    }
    ~EditingScene() { scene::destroyAll(); }
};

void BM_EditingScene(benchmark::State& state) {
    render::settings().setShadows(state.range(1) != 0);
    EditingScene scene(static_cast<int>(state.range(0)), state.range(2) != 0);
    RenderBackend* renderer = render::backend();
    if (!renderer || scene.frame.items.empty()) return state.SkipWithError("no GL context or nothing to draw");
    for (int i = 0; i < 3; ++i) renderer->renderFrame(scene.frame, kSize);
    for (auto _ : state) {
        renderer->renderFrame(scene.frame, kSize);
        benchmark::DoNotOptimize(renderer->readPixels({0, 0, 1, 1}, PixelFormat::Rgba32));
    }
    std::size_t triangles = 0;
    for (const DrawItem& item : scene.frame.items) triangles += item.mesh->triangleCount();
    state.counters["triangles"] = double(triangles);
    state.counters["draws"] = double(scene.frame.items.size());
}

// The same while one figure is being posed: its skin changes every frame, so it is skinned again.
void BM_EditingScenePosing(benchmark::State& state) {
    render::settings().setShadows(false);
    EditingScene scene(static_cast<int>(state.range(0)));
    RenderBackend* renderer = render::backend();
    const auto posed = std::find_if(scene.frame.items.begin(), scene.frame.items.end(),
                                    [](const DrawItem& item) { return item.skin.size() > 1; });
    if (!renderer || posed == scene.frame.items.end()) return state.SkipWithError("no GL context or no skinned figure");
    const Mat4 rest = posed->skin[1];
    const Mat4 bent = rest * trsMatrix(Vec3(0.0f), angleAxis(10, kRight), Vec3(1.0f));
    bool bend = false;
    for (int i = 0; i < 3; ++i) renderer->renderFrame(scene.frame, kSize);
    for (auto _ : state) {
        posed->skin[1] = (bend = !bend) ? bent : rest;
        renderer->renderFrame(scene.frame, kSize);
        benchmark::DoNotOptimize(renderer->readPixels({0, 0, 1, 1}, PixelFormat::Rgba32));
    }
}

// Bare GL of the scene's triangles: each item's mesh at its place, one light term, nothing else.
struct BareGlOf {
    std::unique_ptr<gl::GlBaseline> baseline;
    std::vector<Mat4> mvps;
    explicit BareGlOf(const RenderFrame& frame) {
        std::vector<const Mesh*> meshes;
        const Mat4 viewProj = frame.camera.viewProjection();
        for (const DrawItem& item : frame.items) {
            meshes.push_back(item.mesh.get());
            mvps.push_back(viewProj * item.model);
        }
        baseline = gl::GlBaseline::create(meshes, kSize);
    }
    void draw() { baseline->drawAndWait(mvps); }
};

void BM_EditingSceneBareGl(benchmark::State& state) {
    EditingScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!render::backend() || scene.frame.items.empty()) return state.SkipWithError("no GL context or nothing to draw");
    BareGlOf bare(scene.frame);
    if (!bare.baseline) return state.SkipWithError("baseline did not start");
    for (int i = 0; i < 3; ++i) bare.draw();
    for (auto _ : state) bare.draw();
    state.counters["draws"] = double(bare.mvps.size());
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// A frame of the editing scene and a frame of bare GL in turn, so that both meet the same load of
// a shared machine: the ratio of their medians is the renderer's cost, steadier than two runs apart
// (a benchmark's time is a mean, which one stalled frame of a busy machine pulls up).
void BM_EditingSceneAgainstBareGl(benchmark::State& state) {
    EditingScene scene(static_cast<int>(state.range(0)));
    RenderBackend* renderer = render::backend();
    if (!renderer || scene.frame.items.empty()) return state.SkipWithError("no GL context or nothing to draw");
    BareGlOf bare(scene.frame);
    if (!bare.baseline) return state.SkipWithError("baseline did not start");
    auto ours = [&] {
        renderer->renderFrame(scene.frame, kSize);
        benchmark::DoNotOptimize(renderer->readPixels({0, 0, 1, 1}, PixelFormat::Rgba32));
    };
    for (int i = 0; i < 3; ++i) {
        ours();
        bare.draw();
    }
    std::vector<double> oursMs, bareMs;
    for (auto _ : state) {
        oursMs.push_back(millisecondsOf(ours));
        bareMs.push_back(millisecondsOf([&] { bare.draw(); }));
    }
    state.counters["frame_ms"] = median(oursMs);
    state.counters["bare_gl_ms"] = median(bareMs);
    state.counters["ratio"] = median(oursMs) / median(bareMs);
}

}  // namespace

BENCHMARK(BM_EditingScene)->ArgsProduct({{10, 100}, {0, 1}, {0, 1}})->ArgNames({"figures", "shadows", "costumed"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditingScenePosing)->Arg(10)->Arg(100)->ArgName("figures")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditingSceneAgainstBareGl)->Arg(10)->Arg(100)->ArgName("figures")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditingSceneBareGl)->ArgsProduct({{10, 100}, {0, 1}})->ArgNames({"figures", "costumed"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Renderer)->ArgsProduct({{10, 50, 100}, {0, 1}})->ArgNames({"meshes", "shadows"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareGlBaseline)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
