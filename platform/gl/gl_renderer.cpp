#include "platform/gl/gl_renderer.h"

#include "platform/gl/gl_shaders.h"
#include "platform/gl/gl_debug_overlay.h"
#include "platform/gl/gl_gizmo_pass.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_ui_pass.h"
#include "platform/log.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace plat::gl {

namespace {

constexpr int kShadowMapSize = 2048;

// Interleaved vertex as uploaded.
struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint16_t bones[4];
    float weights[4];
};

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // The mesh's drawn ranges back to back in ibo: first index and count of each.
    std::vector<std::pair<GLsizei, GLsizei>> ranges;
};

// The range's triangles whose indices all name a vertex, appended to `out`.
void appendRange(const Mesh& mesh, SubMesh range, std::vector<std::uint32_t>& out) {
    const std::size_t end = std::min<std::size_t>(std::size_t(range.start) + range.count, mesh.indices.size());
    const std::size_t vertices = mesh.positions.size();
    for (std::size_t t = range.start; t + 3 <= end; t += 3) {
        const std::uint32_t* tri = &mesh.indices[t];
        if (tri[0] < vertices && tri[1] < vertices && tri[2] < vertices) out.insert(out.end(), tri, tri + 3);
    }
}

struct GpuTexture {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    GLuint id = 0;
};

struct Framebuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    bool colorIsTexture = false;
};

void destroy(Framebuffer& f) {
    if (f.colorIsTexture) glDeleteTextures(1, &f.color);
    else glDeleteRenderbuffers(1, &f.color);
    glDeleteRenderbuffers(1, &f.depth);
    glDeleteFramebuffers(1, &f.fbo);
    f = {};
}

Framebuffer makeFramebuffer(Vec2i size, int samples, bool withDepth) {
    Framebuffer f;
    glGenFramebuffers(1, &f.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    if (samples > 0) {
        glGenRenderbuffers(1, &f.color);
        glBindRenderbuffer(GL_RENDERBUFFER, f.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f.color);
    } else {
        f.colorIsTexture = true;
        glGenTextures(1, &f.color);
        glBindTexture(GL_TEXTURE_2D, f.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.color, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &f.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, f.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, f.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::error("gl", "framebuffer " + std::to_string(size.x) + "x" + std::to_string(size.y) + " (" + std::to_string(samples) + " samples) incomplete");
    return f;
}

Mat4 lightViewProjection(const LightItem& light, const CameraView& cam, float distance) {
    const float d = std::min(distance, cam.farPlane);
    const float halfH = std::tan(glm::radians(cam.verticalFov) * 0.5f);
    const Vec3 farCorner(d * halfH * cam.aspect(), d * halfH, d);
    const Vec3 localCentre(0.0f, 0.0f, d * 0.5f);
    const float radius = std::max(glm::length(farCorner - localCentre), 0.01f);
    const Vec3 centre = cam.position + cam.rotation * localCentre;
    const Vec3 f = normalize(light.direction);
    const Vec3 up = std::abs(f.y) > 0.99f ? kRight : kUp;
    const Vec3 r = normalize(cross(up, f));
    const Vec3 u = cross(f, r);
    // Casters up to 50 m towards the light still cast into the slice.
    const float depth = radius + 50.0f;
    Mat4 m(1.0f);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = r[i] / radius;
        m[i][1] = u[i] / radius;
        m[i][2] = f[i] / depth;
    }
    // The centre moves in whole shadow texels so edges do not crawl while the camera orbits.
    const float texel = 2.0f * radius / kShadowMapSize;
    const float cx = std::floor(dot(r, centre) / texel) * texel;
    const float cy = std::floor(dot(u, centre) / texel) * texel;
    m[3][0] = -cx / radius;
    m[3][1] = -cy / radius;
    m[3][2] = -dot(f, centre) / depth;
    return m;
}

// Materials with "_Blend" above 0 are drawn after the opaque ones, blended by their colour's alpha.
bool isTranslucent(const Material* m) { return m && m->number("_Blend") > 0.0f; }

enum class DrawPass { Shadow, Opaque, Translucent };

}  // namespace

// Uniform locations, found once per program (-1 for those a program does not have).
struct MeshUniforms {
    GLint model, normalMatrix, viewProj, lightViewProj, skinned;
    GLint cameraPos, cameraForward, lightCount, lightDir, lightColor, shadowLight, shadowDistance;
    GLint fog, fogRange, fogColor;
    GLint color, rimColor, rimPower, wrap, ambient, ambientOcclusion, specColor, shininess, mainTexGray;
    GLint opacity, gridSize, gridColor, hasMainTex, hasSplat, color2, color3, color4;
    void find(GLuint p) {
        auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
        model = at("uModel");
        normalMatrix = at("uNormalMatrix");
        viewProj = at("uViewProj");
        lightViewProj = at("uLightViewProj");
        skinned = at("uSkinned");
        cameraPos = at("uCameraPos");
        cameraForward = at("uCameraForward");
        lightCount = at("uLightCount");
        lightDir = at("uLightDir");
        lightColor = at("uLightColor");
        shadowLight = at("uShadowLight");
        shadowDistance = at("uShadowDistance");
        fog = at("uFog");
        fogRange = at("uFogRange");
        fogColor = at("uFogColor");
        color = at("uColor");
        rimColor = at("uRimColor");
        rimPower = at("uRimPower");
        wrap = at("uWrap");
        ambient = at("uAmbient");
        ambientOcclusion = at("uAmbientOcclusion");
        specColor = at("uSpecColor");
        shininess = at("uShininess");
        mainTexGray = at("uMainTexGray");
        opacity = at("uOpacity");
        gridSize = at("uGridSize");
        gridColor = at("uGridColor");
        hasMainTex = at("uHasMainTex");
        hasSplat = at("uHasSplat");
        color2 = at("uColor2");
        color3 = at("uColor3");
        color4 = at("uColor4");
        glUniformBlockBinding(p, glGetUniformBlockIndex(p, "Bones"), 0);
    }
};

// The standard shader in one variant: its program and where its uniforms are.
struct MeshProgram {
    GLuint program = 0;
    MeshUniforms u{};
};

struct GlRenderer::Impl {
    // The standard shader without and with the shadow map; `mesh` is the one this frame draws with.
    MeshProgram lit, shadowed;
    const MeshProgram* mesh = &lit;
    GLuint shadowProgram = 0, gradientProgram = 0, fishEyeProgram = 0, contactShadowProgram = 0;
    MeshUniforms shadowU{};
    GLuint bonesUbo = 0, emptyVao = 0, shadowFbo = 0, shadowMap = 0, whiteTexture = 0;
    Framebuffer msaa, color, post;
    Vec2i size{0, 0};
    int samples = 0;
    bool fishEye = false;
    int maxSamples = 0;
    GLint uboAlign = 256;
    // Byte offset of each item's bones in bonesUbo this frame (-1: not skinned).
    std::vector<std::ptrdiff_t> boneOffsets;
    // Items nearest the camera first, so hidden fragments fail the depth test early.
    std::vector<std::size_t> drawOrder;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unique_ptr<GlGizmoPass> gizmos;  // gizmo handles, over the finished 3D image and under the UI
    std::unique_ptr<GlUiPass> ui;  // the UI camera, drawn over the finished 3D image
    std::unique_ptr<GlDebugOverlay> debug;  // on top of everything (none when it cannot start)

    bool init();
    void release();
    void ensureTargets(Vec2i want, int wantSamples, bool wantFishEye);
    const GpuMesh* upload(const Asset<Mesh>& mesh);
    GLuint upload(const Asset<Texture>& texture);
    void collectGarbage();
    void uploadBones(const RenderFrame& frame);
    void sortFrontToBack(const RenderFrame& frame);
    void drawItems(const RenderFrame& frame, const MeshUniforms& u, DrawPass pass);
    void drawTranslucent(const RenderFrame& frame);
    void drawContactShadows(const RenderFrame& frame);
    bool startMeshProgram(MeshProgram& variant, const char* prefix);
    void setMaterial(const Material& m, const MeshUniforms& u);
    void drawRanges(const DrawItem& item, const GpuMesh& g, const MeshUniforms& u, DrawPass pass);
    const Framebuffer& final() const { return fishEye ? post : color; }
    // The material last set in this pass: draws in a row with one material set it once.
    const Material* currentMaterial = nullptr;
};

bool GlRenderer::Impl::startMeshProgram(MeshProgram& variant, const char* prefix) {
    variant.program = linkProgram(kMeshVertex, kMeshFragment, prefix);
    if (!variant.program) return false;
    variant.u.find(variant.program);
    glUseProgram(variant.program);
    glUniform1i(glGetUniformLocation(variant.program, "uShadowMap"), 1);
    glUniform1i(glGetUniformLocation(variant.program, "uMainTex"), 0);
    glUniform1i(glGetUniformLocation(variant.program, "uSplat"), 2);
    return true;
}

bool GlRenderer::Impl::init() {
    const bool meshPrograms = startMeshProgram(lit, "") && startMeshProgram(shadowed, "#define SHADOWS 1\n");
    shadowProgram = linkProgram(kShadowVertex, kShadowFragment);
    gradientProgram = linkProgram(kScreenVertex, kGradientFragment);
    fishEyeProgram = linkProgram(kScreenVertex, kFishEyeFragment);
    contactShadowProgram = linkProgram(kContactShadowVertex, kContactShadowFragment);
    gizmos = GlGizmoPass::create();
    ui = GlUiPass::create();
    debug = GlDebugOverlay::create();
    if (!meshPrograms || !shadowProgram || !gradientProgram || !fishEyeProgram || !contactShadowProgram || !gizmos || !ui)
        return false;
    shadowU.find(shadowProgram);

    glGenBuffers(1, &bonesUbo);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &uboAlign);
    glGenVertexArrays(1, &emptyVao);

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    auto& settings = render::settings();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Multisampling costs llvmpipe 50-150 %: off there unless chosen.
    if (!settings.antiAliasingChosen() && name && !std::strstr(name, "llvmpipe")) settings.setAntiAliasing(4);
    return glGetError() == GL_NO_ERROR;
}

void GlRenderer::Impl::release() {
    gizmos.reset();
    debug.reset();
    ui.reset();
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    destroy(msaa);
    destroy(color);
    destroy(post);
    glDeleteTextures(1, &shadowMap);
    glDeleteTextures(1, &whiteTexture);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteBuffers(1, &bonesUbo);
    glDeleteVertexArrays(1, &emptyVao);
    for (GLuint p : {lit.program, shadowed.program, shadowProgram, gradientProgram, fishEyeProgram, contactShadowProgram}) glDeleteProgram(p);
}

void GlRenderer::Impl::ensureTargets(Vec2i want, int wantSamples, bool wantFishEye) {
    wantSamples = std::min(wantSamples, maxSamples);
    if (want == size && wantSamples == samples && wantFishEye == fishEye && color.fbo) return;
    destroy(msaa);
    destroy(color);
    destroy(post);
    size = want;
    samples = wantSamples;
    fishEye = wantFishEye;
    if (samples > 0) msaa = makeFramebuffer(size, samples, true);
    color = makeFramebuffer(size, 0, samples == 0);
    if (fishEye) post = makeFramebuffer(size, 0, false);
}

const GpuMesh* GlRenderer::Impl::upload(const Asset<Mesh>& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    if (g.vao && g.version == mesh->version() && !g.owner.expired()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.version = mesh->version();
    std::vector<Vertex> verts(mesh->positions.size());
    const bool skinned = mesh->skin.size() == verts.size();
    for (std::size_t i = 0; i < verts.size(); ++i) {
        Vertex& v = verts[i];
        std::memcpy(v.pos, &mesh->positions[i], sizeof v.pos);
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : kUp;
        std::memcpy(v.normal, &n, sizeof v.normal);
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.0f);
        std::memcpy(v.uv, &uv, sizeof v.uv);
        for (int k = 0; k < 4; ++k) {
            v.bones[k] = skinned ? mesh->skin[i].bones[k] : 0;
            v.weights[k] = skinned ? mesh->skin[i].weights[k] : 0.0f;
        }
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->indices.size());
    g.ranges.clear();
    for (const SubMesh& range : mesh->drawnRanges()) {
        const auto first = static_cast<GLsizei>(indices.size());
        appendRange(*mesh, range, indices);
        g.ranges.emplace_back(first, static_cast<GLsizei>(indices.size()) - first);
    }
    g.indexCount = static_cast<GLsizei>(indices.size());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t), indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    floatAttribute(0, 3, stride, offsetof(Vertex, pos));
    floatAttribute(1, 3, stride, offsetof(Vertex, normal));
    floatAttribute(2, 2, stride, offsetof(Vertex, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, stride, reinterpret_cast<void*>(offsetof(Vertex, bones)));
    floatAttribute(4, 4, stride, offsetof(Vertex, weights));
    glBindVertexArray(0);
    return &g;
}

GLuint GlRenderer::Impl::upload(const Asset<Texture>& texture) {
    GpuTexture& g = textures[texture.get()];
    if (g.id && g.version == texture->version() && !g.owner.expired()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.owner = texture;
    g.version = texture->version();
    const Image& img = texture->image();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = img.channels() == 4 ? GL_RGBA : GL_RGB;
    // Row 0 is the bottom row, which is where GL expects the first row too.
    glTexImage2D(GL_TEXTURE_2D, 0, img.channels() == 4 ? GL_RGBA8 : GL_RGB8, img.width(), img.height(), 0, format,
                 GL_UNSIGNED_BYTE, img.data().data());
    if (texture->mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->mipmaps() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return g.id;
}

void GlRenderer::Impl::collectGarbage() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
    }
}

// Every skinned item's bones in one upload per frame, each at an aligned block bound per draw:
// rewriting one small buffer between draws makes the driver copy or wait for it every time.
void GlRenderer::Impl::uploadBones(const RenderFrame& frame) {
    const std::size_t block = kMaxBones * sizeof(Mat4);
    const std::size_t stride = (block + uboAlign - 1) / uboAlign * uboAlign;
    boneOffsets.assign(frame.items.size(), -1);
    std::size_t used = 0;
    for (std::size_t i = 0; i < frame.items.size(); ++i)
        if (!frame.items[i].skin.empty()) {
            boneOffsets[i] = static_cast<std::ptrdiff_t>(used);
            used += stride;
        }
    if (used == 0) return;
    std::vector<std::uint8_t> data(used, 0);
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        if (boneOffsets[i] < 0) continue;
        const std::size_t n = std::min<std::size_t>(frame.items[i].skin.size(), kMaxBones);
        std::memcpy(data.data() + boneOffsets[i], frame.items[i].skin.data(), n * sizeof(Mat4));
    }
    glBindBuffer(GL_UNIFORM_BUFFER, bonesUbo);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(used), data.data(), GL_STREAM_DRAW);
}

void GlRenderer::Impl::sortFrontToBack(const RenderFrame& frame) {
    const Vec3 eye = frame.camera.position;
    std::vector<float> distance(frame.items.size());
    for (std::size_t i = 0; i < frame.items.size(); ++i)
        distance[i] = squaredDistance(Vec3(frame.items[i].model[3]), eye);
    drawOrder.resize(frame.items.size());
    for (std::size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = i;
    std::stable_sort(drawOrder.begin(), drawOrder.end(), [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
}

void GlRenderer::Impl::setMaterial(const Material& m, const MeshUniforms& u) {
    if (currentMaterial == &m) return;
    currentMaterial = &m;
    const Color c = m.color("_Color");
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    const Color rim = m.color("_RimColor");
    glUniform3f(u.rimColor, rim.r, rim.g, rim.b);
    glUniform1f(u.rimPower, std::max(m.number("_RimPower"), 0.01f));
    glUniform1f(u.wrap, m.color("_LightWrap").r);
    glUniform1f(u.ambient, m.number("_DiffuseAmbLight"));
    glUniform1f(u.ambientOcclusion, m.number("_DiffuseAmbOcclusion"));
    const Color spec = m.color("_SpecColor");
    glUniform3f(u.specColor, spec.r, spec.g, spec.b);
    glUniform1f(u.shininess, std::max(m.number("_Shininess"), 1.0f));
    glUniform1f(u.mainTexGray, m.number("_MainTexGray"));
    glUniform1f(u.opacity, isTranslucent(&m) ? std::clamp(c.a, 0.0f, 1.0f) : 1.0f);
    glUniform1f(u.gridSize, m.number("_GridSize"));
    const Color grid = m.color("_GridColor");
    glUniform4f(u.gridColor, grid.r, grid.g, grid.b, grid.a);
    const Asset<Texture> tex = m.texture("_MainTex");
    glUniform1i(u.hasMainTex, tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? upload(tex) : whiteTexture);
    for (const auto& [name, uniform] : {std::pair{"_Color2", u.color2}, {"_Color3", u.color3}, {"_Color4", u.color4}}) {
        const Color k = m.color(name);
        glUniform4f(uniform, k.r, k.g, k.b, k.a);
    }
    const Asset<Texture> splat = m.texture("_ColorSplat");
    glUniform1i(u.hasSplat, splat ? 1 : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, splat ? upload(splat) : whiteTexture);
}

// Range i in slot i, the last slot for ranges beyond the slots; each pass takes its own ranges.
void GlRenderer::Impl::drawRanges(const DrawItem& item, const GpuMesh& g, const MeshUniforms& u, DrawPass pass) {
    static const Material defaultMaterial;
    for (std::size_t i = 0; i < g.ranges.size(); ++i) {
        const auto [first, count] = g.ranges[i];
        if (count == 0) continue;
        const Material* m = item.materials.empty() ? nullptr : item.materials[std::min(i, item.materials.size() - 1)].get();
        if (isTranslucent(m) != (pass == DrawPass::Translucent)) continue;
        setMaterial(m ? *m : defaultMaterial, u);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    }
}

void GlRenderer::Impl::drawItems(const RenderFrame& frame, const MeshUniforms& u, DrawPass pass) {
    currentMaterial = nullptr;
    for (std::size_t i : drawOrder) {
        const DrawItem& item = frame.items[i];
        if (!item.mesh || item.mesh->indices.empty()) continue;
        // See-through overlays cast no shadow.
        if (pass == DrawPass::Shadow && !item.materials.empty() && isTranslucent(item.materials.front().get())) continue;
        const GpuMesh* g = upload(item.mesh);
        if (g->indexCount == 0) continue;
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &item.model[0][0]);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        const bool skinned = boneOffsets[i] >= 0;
        glUniform1i(u.skinned, skinned ? 1 : 0);
        if (skinned) glBindBufferRange(GL_UNIFORM_BUFFER, 0, bonesUbo, boneOffsets[i], kMaxBones * sizeof(Mat4));
        glBindVertexArray(g->vao);
        // Depth alone needs no materials: the shadow map takes the whole mesh in one draw.
        if (pass == DrawPass::Shadow) glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        else drawRanges(item, *g, u, pass);
    }
    glBindVertexArray(0);
}

// Depth first, then colour where the depth matched: only the nearest translucent surface shows,
// so overlapping shells do not stack up into an opaque patch.
void GlRenderer::Impl::drawTranslucent(const RenderFrame& frame) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawItems(frame, mesh->u, DrawPass::Translucent);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawItems(frame, mesh->u, DrawPass::Translucent);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Over the floor and under everything standing on it; the floor's own alpha is kept.
void GlRenderer::Impl::drawContactShadows(const RenderFrame& frame) {
    if (frame.contactShadows.empty()) return;
    glUseProgram(contactShadowProgram);
    const Mat4 viewProj = frame.camera.viewProjection();
    glUniformMatrix4fv(glGetUniformLocation(contactShadowProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    const GLint centre = glGetUniformLocation(contactShadowProgram, "uCentre");
    const GLint radius = glGetUniformLocation(contactShadowProgram, "uRadius");
    const GLint strength = glGetUniformLocation(contactShadowProgram, "uStrength");
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(emptyVao);
    for (const ContactShadowItem& c : frame.contactShadows) {
        glUniform3f(centre, c.centre.x, c.centre.y, c.centre.z);
        glUniform1f(radius, c.radius);
        glUniform1f(strength, c.strength);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(mesh->program);
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderer::~GlRenderer() { impl_->release(); }

std::unique_ptr<GlRenderer> GlRenderer::create() {
    auto impl = std::make_unique<Impl>();
    if (!impl->init()) {
        log::error("gl", "renderer could not start");
        impl->release();
        return nullptr;
    }
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

Vec2i GlRenderer::size() const { return impl_->size; }

void GlRenderer::renderFrame(const RenderFrame& frame, Vec2i size) {
    Impl& d = *impl_;
    const auto& settings = render::settings();
    size.x = std::max(size.x, 1);
    size.y = std::max(size.y, 1);
    d.collectGarbage();
    const bool fishEye = frame.fishEyeStrength > 0.0f;
    d.ensureTargets(size, settings.antiAliasing(), fishEye);
    d.uploadBones(frame);
    d.sortFrontToBack(frame);

    int shadowLight = -1;
    Mat4 lightViewProj(1.0f);
    if (settings.shadows() && settings.shadowDistance() > 0.0f) {
        for (std::size_t i = 0; i < frame.lights.size() && i < 2; ++i) {
            if (!frame.lights[i].castsShadows) continue;
            shadowLight = static_cast<int>(i);
            lightViewProj = lightViewProjection(frame.lights[i], frame.camera, settings.shadowDistance());
            break;
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    if (shadowLight >= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Back faces cast (fronts culled as the light sees them): fewer triangles, less acne.
        glEnable(GL_CULL_FACE);
        glFrontFace(glm::determinant(glm::mat3(lightViewProj)) > 0.0f ? GL_CW : GL_CCW);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(d.shadowProgram);
        glUniformMatrix4fv(d.shadowU.viewProj, 1, GL_FALSE, &lightViewProj[0][0]);
        d.drawItems(frame, d.shadowU, DrawPass::Shadow);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, d.samples > 0 ? d.msaa.fbo : d.color.fbo);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.transparentBackground) {
        glDisable(GL_DEPTH_TEST);
        glUseProgram(d.gradientProgram);
        glUniform3f(glGetUniformLocation(d.gradientProgram, "uTop"), frame.backgroundTop.r, frame.backgroundTop.g,
                    frame.backgroundTop.b);
        glUniform3f(glGetUniformLocation(d.gradientProgram, "uBottom"), frame.backgroundBottom.r,
                    frame.backgroundBottom.g, frame.backgroundBottom.b);
        glBindVertexArray(d.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_DEPTH_TEST);
    }

    // Clockwise front faces as seen; the Z flip in the view keeps the on-screen winding.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    d.mesh = shadowLight >= 0 ? &d.shadowed : &d.lit;
    const MeshUniforms& u = d.mesh->u;
    glUseProgram(d.mesh->program);
    const Mat4 viewProj = frame.camera.viewProjection();
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    const Vec3 camPos = frame.camera.position;
    const Vec3 camFwd = frame.camera.rotation * kForward;
    glUniform3f(u.cameraPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(u.cameraForward, camFwd.x, camFwd.y, camFwd.z);
    const int lightCount = static_cast<int>(std::min<std::size_t>(frame.lights.size(), 2));
    Vec3 dirs[2]{}, colors[2]{};
    for (int i = 0; i < lightCount; ++i) {
        const LightItem& l = frame.lights[i];
        dirs[i] = glm::length(l.direction) > 0.0f ? normalize(l.direction) : -kUp;
        colors[i] = Vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
    }
    glUniform1i(u.lightCount, lightCount);
    glUniform3fv(u.lightDir, 2, &dirs[0].x);
    glUniform3fv(u.lightColor, 2, &colors[0].x);
    glUniform1i(u.shadowLight, shadowLight);
    glUniform1f(u.shadowDistance, settings.shadowDistance());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d.shadowMap);
    glUniform1i(u.fog, settings.fog() ? 1 : 0);
    glUniform2f(u.fogRange, settings.fogStart(), settings.fogEnd());
    const Color fog = settings.fogColor();
    glUniform3f(u.fogColor, fog.r, fog.g, fog.b);
    d.drawItems(frame, u, DrawPass::Opaque);
    glDisable(GL_CULL_FACE);
    d.drawContactShadows(frame);
    glEnable(GL_CULL_FACE);
    d.drawTranslucent(frame);
    glDisable(GL_CULL_FACE);

    if (d.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.msaa.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.color.fbo);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (fishEye) {
        glBindFramebuffer(GL_FRAMEBUFFER, d.post.fbo);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(d.fishEyeProgram);
        glUniform1f(glGetUniformLocation(d.fishEyeProgram, "uStrength"), std::clamp(frame.fishEyeStrength, 0.0f, 1.0f));
        glUniform1f(glGetUniformLocation(d.fishEyeProgram, "uAspect"), static_cast<float>(size.x) / size.y);
        glUniform1i(glGetUniformLocation(d.fishEyeProgram, "uImage"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.color.color);
        glBindVertexArray(d.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.final().fbo);
    d.gizmos->draw(gizmo::toolkit().overlay(frame.camera), size);
    d.ui->draw(ui::buildDrawList(), size);
    if (d.debug) d.debug->draw(size);
}

Image GlRenderer::readPixels(RectI rect, PixelFormat format) const {
    Image out(rect.w, rect.h, format);
    const Impl& d = *impl_;
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, d.size.x), y1 = std::min(rect.y + rect.h, d.size.y);
    if (x1 <= x0 || y1 <= y0 || !d.final().fbo) return out;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(x1 - x0) * (y1 - y0) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.final().fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const int ch = out.channels();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* src = rgba.data() + (static_cast<std::size_t>(y - y0) * (x1 - x0) + (x - x0)) * 4;
            std::uint8_t* dst = out.data().data() + (static_cast<std::size_t>(y - rect.y) * rect.w + (x - rect.x)) * ch;
            std::memcpy(dst, src, ch);
        }
    }
    return out;
}

void GlRenderer::presentToWindow(Vec2i drawable) const {
    const Impl& d = *impl_;
    if (!d.final().fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.final().fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, d.size.x, d.size.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

}  // namespace plat::gl
