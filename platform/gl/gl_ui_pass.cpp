/*
 * Turns a list of interface quads into a few triangle draws over the framebuffer that is bound. A
 * draw first frees copies of vanished assets, then updates the glyph texture, groups batches into
 * runs sharing a shader and a texture, writes all runs into one vertex buffer and issues one draw
 * call per run. The order matters: grouping needs the glyph texture's name, and the vertex step
 * needs its height and the finished runs. Creating, drawing and destroying all need the GL context
 * current.
 */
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

// Positions are in framebuffer pixels from the bottom-left corner: on an 800 by 600 screen, (400,
// 300) becomes clip position (0, 0) and (0, 0) becomes (-1, -1).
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

// One program per kind of quad (KIND 0 flat colour, 1 colour image, 2 coverage in the glyph
// atlas's red channel): software GL pays for every sample a pixel takes, wanted or not.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
out vec4 fragColor;
void main() {
#if KIND == 0
    fragColor = vColor;
#elif KIND == 1
    fragColor = vColor * texture(uImage, vUv);
#else
    fragColor = vec4(vColor.rgb, vColor.a * texture(uImage, vUv).r);
#endif
}
)";

// The values index the per-program arrays in Impl and are also the KIND numbers compiled into
// kFragment, so their order must match its branches. kKinds is the count.
enum Kind { kFlat, kImage, kGlyphs, kKinds };

struct Vertex {
    float pos[2];
    float uv[2];
    float color[4];
};

// Strict comparisons: quads that only share an edge, such as x 0..10 and x 10..20, do not count as
// overlapping, so neighbours can still share a run.
bool overlap(const ui::UiQuad& a, const ui::UiQuad& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Quads of one kind and image, drawn in one draw.
struct Run {
    Kind kind = kFlat;
    GLuint image = 0;
    std::vector<std::size_t> quads;  // into the list, in drawing order
    GLint first = 0;                 // vertex
};

// Leaves the new texture bound. GL's default minifying filter expects mipmaps, and a texture with
// only level 0 would be incomplete under it.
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
    // Rows are read as tightly packed. An RGB image 5 pixels wide has 15-byte rows, and GL's
    // default alignment of 4 would step 16 bytes and skew the picture.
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
    GLuint programs[kKinds] = {0, 0, 0};
    GLint screenLocs[kKinds] = {-1, -1, -1}, imageLocs[kKinds] = {-1, -1, -1};
    GLuint vao = 0, vbo = 0, glyphTexture = 0;
    // 0 differs from the atlas's starting revision of 1, which makes the first syncGlyphs()
    // upload.
    std::uint64_t glyphRevision = 0;
    int glyphHeight = 0;
    std::unordered_map<const void*, Cached> images;
    std::vector<Vertex> vertices;
    std::vector<Run> runs;

    // Keyed by the asset's address, which a new asset may reuse after the old one is freed; the
    // expired owner exposes that case even if the versions happen to match. The GL name is kept on
    // a new upload, so only the contents change.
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
        // The atlas can grow taller, so the height is stored along with the pixels it belongs to;
        // fillVertices() divides by it.
        glyphHeight = g.height();
        glBindTexture(GL_TEXTURE_2D, glyphTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, g.width(), g.height(), 0, GL_RED, GL_UNSIGNED_BYTE, g.pixels().data());
    }

    // The batch's kind and image; image 0 when its asset is gone (nothing to draw).
    std::pair<Kind, GLuint> kindOf(const ui::UiBatch& b) {
        switch (b.source) {
            case ui::QuadSource::Flat: return {kFlat, 0};
            case ui::QuadSource::Glyphs: return {kGlyphs, glyphTexture};
            case ui::QuadSource::Atlas:
                return {kImage, b.atlas ? imageTexture(b.atlas.get(), b.atlas, b.atlas->id(), b.atlas->image()) : 0};
            case ui::QuadSource::Texture:
                return {kImage, b.texture ? imageTexture(b.texture.get(), b.texture, b.texture->version(), b.texture->image()) : 0};
        }
        return {kFlat, 0};
    }

    bool overlaps(const ui::DrawList& list, const Run& run, const ui::UiBatch& b) const {
        for (std::size_t i = b.first; i < b.first + b.count; ++i)
            for (std::size_t q : run.quads)
                if (overlap(list.quads()[i], list.quads()[q])) return true;
        return false;
    }

    // Each batch joins the latest run of its kind and image when no run drawn after that one
    // covers any of its pixels (the picture stays the same), else starts a run: the interface
    // is a few draws, not two or three per widget. A batch compares itself with a bounded number
    // of quads, so a crowded screen costs more draws rather than a square of its quads.
    void gatherRuns(const ui::DrawList& list) {
        constexpr std::size_t kComparisons = 4096;
        runs.clear();
        for (const ui::UiBatch& b : list.batches()) {
            const auto [kind, image] = kindOf(b);
            if (kind != kFlat && image == 0) continue;
            Run* into = nullptr;
            std::size_t compared = 0;
            // Walks back from the newest run. With flat A, glyphs B and then flat C, C passes B
            // and joins A if it touches no quad of B; if it does touch one, joining A would put C
            // underneath, so C opens a third run.
            for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
                if (r->kind == kind && r->image == image) {
                    into = &*r;
                    break;
                }
                // Charged before the comparison is made, so the limit bounds the work done. A
                // batch of 20 quads passing a run of 200 costs 4000; a further run of 5 brings
                // 4100, over 4096, and the batch starts a new run without testing it.
                compared += r->quads.size() * b.count;
                if (compared > kComparisons || overlaps(list, *r, b)) break;
            }
            if (!into) into = &runs.emplace_back(Run{kind, image, {}, 0});
            for (std::size_t i = b.first; i < b.first + b.count; ++i) into->quads.push_back(i);
        }
    }

    // Run after run; glyph coordinates come in atlas pixels and are made 0..1 here.
    void fillVertices(const ui::DrawList& list) {
        vertices.clear();
        vertices.reserve(list.quads().size() * 6);
        // Scaling waits until now because it depends on the atlas's current height: pixel row 128
        // is 0.5 at height 256 but 0.25 at height 512.
        const Vec2 glyphScale(1.0f / float(ui::GlyphAtlas::kWidth), 1.0f / float(glyphHeight));
        for (Run& run : runs) {
            run.first = static_cast<GLint>(vertices.size());
            const Vec2 scale = run.kind == kGlyphs ? glyphScale : Vec2(1.0f);
            for (std::size_t i : run.quads) {
                const ui::UiQuad& q = list.quads()[i];
                const Vec2 uvMin = q.uvMin * scale, uvMax = q.uvMax * scale;
                const float c[4] = {q.color.r, q.color.g, q.color.b, q.color.a};
                const Vertex v00{{q.min.x, q.min.y}, {uvMin.x, uvMin.y}, {c[0], c[1], c[2], c[3]}};
                const Vertex v10{{q.max.x, q.min.y}, {uvMax.x, uvMin.y}, {c[0], c[1], c[2], c[3]}};
                const Vertex v01{{q.min.x, q.max.y}, {uvMin.x, uvMax.y}, {c[0], c[1], c[2], c[3]}};
                const Vertex v11{{q.max.x, q.max.y}, {uvMax.x, uvMax.y}, {c[0], c[1], c[2], c[3]}};
                // Two triangles sharing the v00 to v11 diagonal; drawRuns() and the reserve above
                // count on six vertices per quad.
                for (const Vertex& v : {v00, v10, v11, v00, v11, v01}) vertices.push_back(v);
            }
        }
    }

    void drawRuns(Vec2i size) {
        glActiveTexture(GL_TEXTURE0);
        for (const Run& run : runs) {
            glUseProgram(programs[run.kind]);
            glUniform2f(screenLocs[run.kind], float(size.x), float(size.y));
            glUniform1i(imageLocs[run.kind], 0);
            glBindTexture(GL_TEXTURE_2D, run.image);
            glDrawArrays(GL_TRIANGLES, run.first, static_cast<GLsizei>(run.quads.size() * 6));
        }
    }
};

std::unique_ptr<GlUiPass> GlUiPass::create() {
    auto impl = std::make_unique<Impl>();
    for (int kind = 0; kind < kKinds; ++kind) {
        const std::string define = "#define KIND " + std::to_string(kind) + "\n";
        const GLuint program = linkProgram(kVertex, kFragment, define.c_str());
        if (!program) {
            for (GLuint built : impl->programs) glDeleteProgram(built);
            return nullptr;
        }
        impl->programs[kind] = program;
        impl->screenLocs[kind] = glGetUniformLocation(program, "uScreen");
        impl->imageLocs[kind] = glGetUniformLocation(program, "uImage");
    }
    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    // The vertex array records the attribute layout together with the buffer bound at that moment,
    // so both are bound before the attributes are set.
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
    for (GLuint program : d.programs) glDeleteProgram(program);
}

void GlUiPass::draw(const ui::DrawList& list, Vec2i size) {
    Impl& d = *impl_;
    // Comes before the early return, so textures of dead assets are freed even while the interface
    // is empty.
    d.dropExpired();
    if (list.empty() || size.x <= 0 || size.y <= 0) return;
    d.syncGlyphs();
    d.gatherRuns(list);
    d.fillVertices(list);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up by coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour
    // factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(d.vao);
    // The array buffer binding is not part of the vertex array's state, so it is bound again for
    // the upload.
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(Vertex)), d.vertices.data(), GL_STREAM_DRAW);
    d.drawRuns(size);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace plat::gl
