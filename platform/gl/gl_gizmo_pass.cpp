/*
 * Turns overlay triangles into a flat vertex list, uploads it anew on each draw and blends it in
 * submission order. create() records the vertex layout once in a vertex array; draw() then refills
 * only the buffer behind it. Impl keeps the vertex list between draws so its memory can be reused.
 */
#include "platform/gl/gl_gizmo_pass.h"

#include "platform/gl/gl_program.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "platform/log.h"

namespace plat::gl {
namespace {

// Maps pixels to clip space with the origin at the bottom left: on an 800-pixel-wide screen x = 0,
// 400 and 800 become -1, 0 and 1. There is no #version line because linkProgram() adds it.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The attribute offsets in create() and the raw upload in draw() both rely on this layout.
struct Vertex {
    float pos[2];
    float color[4];
};


}  // namespace

struct GlGizmoPass::Impl {
    GLuint program = 0;
    GLint screenLoc = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    std::vector<Vertex> vertices;

    void fill(const std::vector<gizmo::OverlayTriangle>& triangles) {
        vertices.clear();
        vertices.reserve(triangles.size() * 3);
        for (const gizmo::OverlayTriangle& t : triangles) {
            for (const Vec2& p : {t.a, t.b, t.c})
                vertices.push_back({{p.x, p.y}, {t.color.r, t.color.g, t.color.b, t.color.a}});
        }
    }
};

std::unique_ptr<GlGizmoPass> GlGizmoPass::create() {
    auto impl = std::make_unique<Impl>();
    impl->program = linkProgram(kVertex, kFragment);
    if (!impl->program) return nullptr;
    impl->screenLoc = glGetUniformLocation(impl->program, "uScreen");
    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glBindVertexArray(impl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Each attribute captures the buffer bound at this moment, so vbo must be bound first.
    floatAttribute(0, 2, stride, offsetof(Vertex, pos));
    floatAttribute(1, 4, stride, offsetof(Vertex, color));
    glBindVertexArray(0);
    return std::unique_ptr<GlGizmoPass>(new GlGizmoPass(std::move(impl)));
}

GlGizmoPass::GlGizmoPass(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlGizmoPass::~GlGizmoPass() {
    glDeleteBuffers(1, &impl_->vbo);
    glDeleteVertexArrays(1, &impl_->vao);
    glDeleteProgram(impl_->program);
}

void GlGizmoPass::draw(const std::vector<gizmo::OverlayTriangle>& triangles, Vec2i size) {
    // A zero size would make the shader divide by zero.
    if (triangles.empty() || size.x <= 0 || size.y <= 0) return;
    Impl& d = *impl_;
    d.fill(triangles);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that opaque pixels stay opaque: 0.5 over 1 gives 0.5 + 1 * 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(d.program);
    glUniform2f(d.screenLoc, float(size.x), float(size.y));
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    // Replaces the whole store, so the triangle count may change freely between draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(Vertex)), d.vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(d.vertices.size()));
    glBindVertexArray(0);
    // Depth testing and culling stay off, so a later pass that needs them must enable them itself.
    glDisable(GL_BLEND);
}

}  // namespace plat::gl
