#include "platform/gl/gl_ui_pass.h"

#include "platform/gl/gl_program.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/glyph_atlas.h"
#include "platform/log.h"

namespace plat::gl {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uMode: 0 flat colour, 1 colour image, 2 coverage in the red channel (glyphs).
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform vec2 uUvScale;
uniform sampler2D uImage;
out vec4 fragColor;
void main() {
    if (uMode == 0) { fragColor = vColor; return; }
    vec4 t = texture(uImage, vUv * uUvScale);
    fragColor = uMode == 1 ? vColor * t : vec4(vColor.rgb, vColor.a * t.r);
}
)";

struct Vertex {
    float pos[2];
    float uv[2];
    float color[4];
};


GLuint newTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

void uploadImage(GLuint id, const Image& img) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgba = img.format() == PixelFormat::Rgba32;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_RGB8, img.width(), img.height(), 0, rgba ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, img.data().data());
}

// A GPU copy of an asset, dropped when the asset is gone.
struct Cached {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const void> owner;
};

}  // namespace

struct GlUiPass::Impl {
    GLuint program = 0, vao = 0, vbo = 0, glyphTexture = 0;
    GLint screenLoc = -1, modeLoc = -1, uvScaleLoc = -1, imageLoc = -1;
    std::uint64_t glyphRevision = 0;
    int glyphHeight = 0;
    std::unordered_map<const void*, Cached> images;
    std::vector<Vertex> vertices;

    GLuint imageTexture(const void* key, const std::shared_ptr<const void>& owner, std::uint64_t version, const Image& img) {
        Cached& c = images[key];
        if (c.id && c.version == version && !c.owner.expired()) return c.id;
        if (!c.id) c.id = newTexture();
        c.version = version;
        c.owner = owner;
        uploadImage(c.id, img);
        return c.id;
    }

    void dropExpired() {
        for (auto it = images.begin(); it != images.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = images.erase(it);
            } else {
                ++it;
            }
        }
    }

    void syncGlyphs() {
        const ui::GlyphAtlas& g = ui::GlyphAtlas::shared();
        if (!glyphTexture) glyphTexture = newTexture();
        if (g.revision() == glyphRevision) return;
        glyphRevision = g.revision();
        glyphHeight = g.height();
        glBindTexture(GL_TEXTURE_2D, glyphTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, g.width(), g.height(), 0, GL_RED, GL_UNSIGNED_BYTE, g.pixels().data());
    }

    // Binds what the batch samples and sets the mode; false when there is nothing to sample.
    bool bindSource(const ui::UiBatch& b) {
        glActiveTexture(GL_TEXTURE0);
        switch (b.source) {
            case ui::QuadSource::Flat:
                glUniform1i(modeLoc, 0);
                return true;
            case ui::QuadSource::Atlas:
                if (!b.atlas) return false;
                glBindTexture(GL_TEXTURE_2D, imageTexture(b.atlas.get(), b.atlas, b.atlas->id(), b.atlas->image()));
                glUniform1i(modeLoc, 1);
                glUniform2f(uvScaleLoc, 1.0f, 1.0f);
                return true;
            case ui::QuadSource::Texture:
                if (!b.texture) return false;
                glBindTexture(GL_TEXTURE_2D, imageTexture(b.texture.get(), b.texture, b.texture->version(), b.texture->image()));
                glUniform1i(modeLoc, 1);
                glUniform2f(uvScaleLoc, 1.0f, 1.0f);
                return true;
            case ui::QuadSource::Glyphs:
                glBindTexture(GL_TEXTURE_2D, glyphTexture);
                glUniform1i(modeLoc, 2);
                glUniform2f(uvScaleLoc, 1.0f / float(ui::GlyphAtlas::kWidth), 1.0f / float(glyphHeight));
                return true;
        }
        return false;
    }

    void fillVertices(const ui::DrawList& list) {
        vertices.clear();
        vertices.reserve(list.quads().size() * 6);
        for (const ui::UiQuad& q : list.quads()) {
            const float c[4] = {q.color.r, q.color.g, q.color.b, q.color.a};
            const Vertex v00{{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, {c[0], c[1], c[2], c[3]}};
            const Vertex v10{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, {c[0], c[1], c[2], c[3]}};
            const Vertex v01{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, {c[0], c[1], c[2], c[3]}};
            const Vertex v11{{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, {c[0], c[1], c[2], c[3]}};
            for (const Vertex& v : {v00, v10, v11, v00, v11, v01}) vertices.push_back(v);
        }
    }
};

std::unique_ptr<GlUiPass> GlUiPass::create() {
    auto impl = std::make_unique<Impl>();
    impl->program = linkProgram(kVertex, kFragment);
    if (!impl->program) return nullptr;
    impl->screenLoc = glGetUniformLocation(impl->program, "uScreen");
    impl->modeLoc = glGetUniformLocation(impl->program, "uMode");
    impl->uvScaleLoc = glGetUniformLocation(impl->program, "uUvScale");
    impl->imageLoc = glGetUniformLocation(impl->program, "uImage");
    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glBindVertexArray(impl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    floatAttribute(0, 2, stride, offsetof(Vertex, pos));
    floatAttribute(1, 2, stride, offsetof(Vertex, uv));
    floatAttribute(2, 4, stride, offsetof(Vertex, color));
    glBindVertexArray(0);
    return std::unique_ptr<GlUiPass>(new GlUiPass(std::move(impl)));
}

GlUiPass::GlUiPass(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlUiPass::~GlUiPass() {
    Impl& d = *impl_;
    for (auto& [key, c] : d.images) glDeleteTextures(1, &c.id);
    glDeleteTextures(1, &d.glyphTexture);
    glDeleteBuffers(1, &d.vbo);
    glDeleteVertexArrays(1, &d.vao);
    glDeleteProgram(d.program);
}

void GlUiPass::draw(const ui::DrawList& list, Vec2i size) {
    Impl& d = *impl_;
    d.dropExpired();
    if (list.empty() || size.x <= 0 || size.y <= 0) return;
    d.syncGlyphs();
    d.fillVertices(list);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(d.program);
    glUniform2f(d.screenLoc, float(size.x), float(size.y));
    glUniform1i(d.imageLoc, 0);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(Vertex)), d.vertices.data(), GL_STREAM_DRAW);
    for (const ui::UiBatch& b : list.batches()) {
        if (d.bindSource(b)) glDrawArrays(GL_TRIANGLES, GLint(b.first * 6), GLsizei(b.count * 6));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace plat::gl
