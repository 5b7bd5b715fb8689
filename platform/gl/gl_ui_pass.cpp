#include "platform/gl/gl_ui_pass.h"

#include "platform/gl/gl_program.h"

#include <epoxy/gl.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/glyph_atlas.h"
#include "platform/log.h"

namespace plat::gl {
namespace {

// Each quad says what it samples, so flat, image and glyph quads share one draw: the interface
// is a few draws, not two or three per widget.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSource;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vSource;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSource = aSource;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vSource: 0 flat colour, 1 colour image, 2 coverage in the glyph atlas's red channel.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vSource;
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 image = vSource == 1.0 ? texture(uImage, vUv) : vec4(1.0);
    float coverage = vSource == 2.0 ? texture(uGlyphs, vUv).r : 1.0;
    fragColor = vColor * vec4(image.rgb, image.a * coverage);
}
)";

struct Vertex {
    float pos[2];
    float uv[2];
    float color[4];
    float source;
};

float sourceCode(ui::QuadSource source) {
    switch (source) {
        case ui::QuadSource::Flat: return 0.0f;
        case ui::QuadSource::Atlas:
        case ui::QuadSource::Texture: return 1.0f;
        case ui::QuadSource::Glyphs: return 2.0f;
    }
    return 0.0f;
}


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
    GLint screenLoc = -1, imageLoc = -1, glyphsLoc = -1;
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

    // The GPU image an image batch samples: 0 when its asset is gone (nothing to draw); none for
    // flat and glyph batches, which draw with any image bound.
    std::optional<GLuint> imageOf(const ui::UiBatch& b) {
        switch (b.source) {
            case ui::QuadSource::Atlas:
                return b.atlas ? imageTexture(b.atlas.get(), b.atlas, b.atlas->id(), b.atlas->image()) : 0;
            case ui::QuadSource::Texture:
                return b.texture ? imageTexture(b.texture.get(), b.texture, b.texture->version(), b.texture->image()) : 0;
            case ui::QuadSource::Flat:
            case ui::QuadSource::Glyphs: return std::nullopt;
        }
        return std::nullopt;
    }

    // Glyph coordinates come in atlas pixels: made 0..1 here like every other source's.
    void fillVertices(const ui::DrawList& list) {
        vertices.clear();
        vertices.reserve(list.quads().size() * 6);
        const Vec2 glyphScale(1.0f / float(ui::GlyphAtlas::kWidth), 1.0f / float(glyphHeight));
        for (const ui::UiBatch& b : list.batches()) {
            const float source = sourceCode(b.source);
            const Vec2 scale = b.source == ui::QuadSource::Glyphs ? glyphScale : Vec2(1.0f);
            for (std::size_t i = b.first; i < b.first + b.count; ++i) {
                const ui::UiQuad& q = list.quads()[i];
                const Vec2 uvMin = q.uvMin * scale, uvMax = q.uvMax * scale;
                const float c[4] = {q.color.r, q.color.g, q.color.b, q.color.a};
                const Vertex v00{{q.min.x, q.min.y}, {uvMin.x, uvMin.y}, {c[0], c[1], c[2], c[3]}, source};
                const Vertex v10{{q.max.x, q.min.y}, {uvMax.x, uvMin.y}, {c[0], c[1], c[2], c[3]}, source};
                const Vertex v01{{q.min.x, q.max.y}, {uvMin.x, uvMax.y}, {c[0], c[1], c[2], c[3]}, source};
                const Vertex v11{{q.max.x, q.max.y}, {uvMax.x, uvMax.y}, {c[0], c[1], c[2], c[3]}, source};
                for (const Vertex& v : {v00, v10, v11, v00, v11, v01}) vertices.push_back(v);
            }
        }
    }

    // One draw per run of batches that can share the bound image; a run ends where another image
    // is needed or a batch has nothing to draw.
    void drawBatches(const ui::DrawList& list) {
        std::size_t runFirst = 0, runEnd = 0;
        GLuint runImage = 0;
        const auto flush = [&] {
            if (runEnd == runFirst) return;
            // Uploads on the way bind on whatever unit is active: both are bound again here.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, glyphTexture);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, runImage);
            glDrawArrays(GL_TRIANGLES, GLint(runFirst * 6), GLsizei((runEnd - runFirst) * 6));
        };
        std::size_t at = 0;
        for (const ui::UiBatch& b : list.batches()) {
            const std::optional<GLuint> image = imageOf(b);
            const bool drawable = !image || *image != 0;
            if (!drawable || (image && runImage && *image != runImage)) {
                flush();
                runFirst = runEnd = drawable ? at : at + b.count;
                runImage = 0;
            }
            if (image && drawable) runImage = *image;
            if (drawable) runEnd = at + b.count;
            at += b.count;
        }
        flush();
    }
};

std::unique_ptr<GlUiPass> GlUiPass::create() {
    auto impl = std::make_unique<Impl>();
    impl->program = linkProgram(kVertex, kFragment);
    if (!impl->program) return nullptr;
    impl->screenLoc = glGetUniformLocation(impl->program, "uScreen");
    impl->imageLoc = glGetUniformLocation(impl->program, "uImage");
    impl->glyphsLoc = glGetUniformLocation(impl->program, "uGlyphs");
    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glBindVertexArray(impl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    floatAttribute(0, 2, stride, offsetof(Vertex, pos));
    floatAttribute(1, 2, stride, offsetof(Vertex, uv));
    floatAttribute(2, 4, stride, offsetof(Vertex, color));
    floatAttribute(3, 1, stride, offsetof(Vertex, source));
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
    glUniform1i(d.glyphsLoc, 1);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(Vertex)), d.vertices.data(), GL_STREAM_DRAW);
    d.drawBatches(list);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace plat::gl
