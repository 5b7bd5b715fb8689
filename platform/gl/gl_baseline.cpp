/*
 * Compiles one small program, copies each mesh into its own GL buffers and renders them into an
 * offscreen framebuffer of fixed size. create() makes the GL objects up front, so drawAndWait()
 * only sets state, issues draws and reads one pixel back. Impl holds the GL names between calls,
 * and the destructor frees them. All three need the same GL context current. Meshes are read only
 * during create(), so later edits to them do not show.
 */
#include "platform/gl/gl_baseline.h"
#include "platform/gl/gl_program.h"
#include "platform/log.h"

#include <epoxy/gl.h>

#include <vector>

namespace plat::gl {

namespace {

// Normals pass through unrotated, so the light direction is fixed relative to each mesh and not to
// the scene.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
out vec3 vNormal;
void main() { vNormal = aNormal; gl_Position = uMvp * vec4(aPos, 1.0); }
)";

// Brightness runs from 0.3 for normals facing away to about 0.99 for those facing the light: that
// vector's length is about 0.99, giving 0.3 + 0.7 * 0.99.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
out vec4 outColor;
void main() { outColor = vec4(vec3(0.3 + 0.7 * max(dot(normalize(vNormal), vec3(0.3, 0.8, -0.5)), 0.0)), 1.0); }
)";

// Returns 0 when compilation fails, which create() tests before it links.
GLuint shader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    return ok ? s : 0;
}

struct BaselineMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// Interleaves position and normal as six floats per vertex. The vertex array remembers the
// attribute layout and index buffer, so a draw has to bind only the vao.
BaselineMesh upload(const Mesh& mesh) {
    BaselineMesh b;
    std::vector<float> verts;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // A mesh with fewer normals than positions gets kUp for the rest, which keeps the
        // six-float layout intact.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : kUp;
        verts.insert(verts.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(float), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &b.ibo);
    // This binding is stored in the bound vertex array, so it must happen between binding the vao
    // and unbinding it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    // 4 is the byte size of an index, matching GL_UNSIGNED_INT in drawAndWait().
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * 4, mesh.indices.data(), GL_STATIC_DRAW);
    // Stride 24 is six 4-byte floats; the normal starts at byte 12, after the three position
    // floats.
    floatAttribute(0, 3, 24, 0);
    floatAttribute(1, 3, 24, 12);
    glBindVertexArray(0);
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return b;
}

}  // namespace

struct GlBaseline::Impl {
    GLuint program = 0, fbo = 0, color = 0, depth = 0;
    GLint mvp = -1;
    std::vector<BaselineMesh> meshes;
    Vec2i size;
};

GlBaseline::GlBaseline(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlBaseline::~GlBaseline() {
    Impl& d = *impl_;
    glDeleteProgram(d.program);
    for (BaselineMesh& m : d.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteRenderbuffers(1, &d.color);
    glDeleteRenderbuffers(1, &d.depth);
    glDeleteFramebuffers(1, &d.fbo);
}

std::unique_ptr<GlBaseline> GlBaseline::create(const Mesh& mesh, Vec2i size) {
    // The span refers to this local array, which is enough because create() does not keep it.
    const Mesh* one[] = {&mesh};
    return create(one, size);
}

std::unique_ptr<GlBaseline> GlBaseline::create(std::span<const Mesh* const> meshes, Vec2i size) {
    auto d = std::make_unique<Impl>();
    d->size = size;
    GLuint vs = shader(GL_VERTEX_SHADER, kVertex), fs = shader(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        log::error("gl", "baseline shader does not compile");
        return nullptr;
    }
    d->program = glCreateProgram();
    glAttachShader(d->program, vs);
    glAttachShader(d->program, fs);
    glLinkProgram(d->program);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    d->mvp = glGetUniformLocation(d->program, "uMvp");

    for (const Mesh* mesh : meshes) d->meshes.push_back(upload(*mesh));

    glGenFramebuffers(1, &d->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, d->fbo);
    glGenRenderbuffers(1, &d->color);
    glBindRenderbuffer(GL_RENDERBUFFER, d->color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d->color);
    glGenRenderbuffers(1, &d->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, d->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d->depth);
    return std::unique_ptr<GlBaseline>(new GlBaseline(std::move(d)));
}

void GlBaseline::drawAndWait(std::span<const Mat4> modelViewProjections) {
    Impl& d = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glViewport(0, 0, d.size.x, d.size.y);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(d.program);
    // The empty check keeps the modulo below from dividing by zero; without meshes only the clear
    // happens.
    for (std::size_t i = 0; i < modelViewProjections.size() && !d.meshes.empty(); ++i) {
        // With two meshes, matrices 0 to 4 draw meshes 0, 1, 0, 1, 0.
        const BaselineMesh& mesh = d.meshes[i % d.meshes.size()];
        glBindVertexArray(mesh.vao);
        glUniformMatrix4fv(d.mvp, 1, GL_FALSE, &modelViewProjections[i][0][0]);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    std::uint8_t px[4];
    // Reading into client memory cannot return before the draws that affect the pixel are
    // complete, which is the wait; the value itself is not used.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

}  // namespace plat::gl
