// Shared helpers for the GL pixel tests: a headless context, a renderer, and box meshes.
#pragma once

#include "platform/egl/egl_context.h"
#include "platform/gl/gl_renderer.h"
#include "platform/render_settings.h"

#include <gtest/gtest.h>

namespace testgl {

using namespace plat;

// Axis-aligned box centred on the origin, clockwise front faces seen from outside.
inline Asset<Mesh> box(Vec3 half) {
    auto m = Mesh::create();
    const Vec3 axes[3] = {kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a) {
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * s;
            const Vec3 u = axes[(a + 1) % 3];
            const Vec3 v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(m->positions.size());
            for (Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                m->positions.push_back((n + u * c.x + v * c.y) * half);
                m->normals.push_back(n);
                m->uvs.push_back(c * 0.5f + 0.5f);
            }
            // (b - a) x (c - a) must point outwards (the mesh convention for clockwise fronts).
            if (s > 0) m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    return m;
}

inline Asset<Material> flat(Color c) {
    auto m = Material::create();
    m->set("_Color", c);
    m->set("_RimColor", Color{0, 0, 0, 1});
    return m;
}

inline DrawItem item(Asset<Mesh> mesh, Vec3 at, Asset<Material> material, Vec3 scale = Vec3(1.0f)) {
    return DrawItem{std::move(mesh), trsMatrix(at, identityQuat(), scale), {std::move(material)}, {}};
}

// Camera 5 m behind the origin looking along +Z, 256x256, with one light shining along +Z.
inline RenderFrame baseFrame() {
    RenderFrame f;
    f.camera.position = {0, 0, -5};
    f.camera.screenSize = {256, 256};
    f.camera.verticalFov = 60.0f;
    f.lights.push_back({normalize(Vec3(0.3f, -0.5f, 1.0f)), {1, 1, 1, 1}, 0.8f, true});
    return f;
}

inline float luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        context_ = EglContext::create().release();
        if (context_) renderer_ = gl::GlRenderer::create().release();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete context_;
        renderer_ = nullptr;
        context_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr) << "no headless GL context";
        render::settings() = render::Settings{};
        render::settings().setAntiAliasing(0);
    }
    Image draw(const RenderFrame& f, PixelFormat format = PixelFormat::Rgba32) {
        renderer_->renderFrame(f, {256, 256});
        return renderer_->readPixels({0, 0, 256, 256}, format);
    }
    static inline EglContext* context_ = nullptr;
    static inline gl::GlRenderer* renderer_ = nullptr;
};

}  // namespace testgl
