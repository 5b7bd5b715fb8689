#include "platform/gl/gl_renderer.h"

#include "platform/gl/gl_shaders.h"
#include "platform/gl/gl_debug_overlay.h"
#include "platform/gl/gl_gizmo_pass.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_ui_pass.h"
#include "platform/log.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace plat::gl {

namespace {

constexpr int kShadowMapSize = 2048;

// Interleaved vertex as uploaded (52 bytes): bone indices fit a byte, the shader has 128 bones.
struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t bones[4];
    float weights[4];
};

// What a skinned copy holds per vertex: the skinned position (w as the weights gave it) and normal.
struct SkinnedVertex {
    float pos[4];
    float normal[3];
};

struct Sphere {
    Vec3 centre{0.0f};
    float radius = 0.0f;
};

float largestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// A mesh skinned in one pose, drawn with the mesh's uvs and indices.
struct SkinnedCopy {
    GLuint vao = 0, vbo = 0;
    std::uint64_t hash = 0;
    std::vector<Mat4> skin;
    Sphere bounds;  // around the skinned vertices, in the item's frame (endless when unknown)
    bool used = false;  // drawn this frame; unused copies are dropped or re-skinned
};

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei vertexCount = 0, indexCount = 0;
    bool flat = false;  // every normal the same: a plane, lit alike all over by directional lights
    // A sphere around the positions; whether every skinned vertex's weights sum to one (its skinned
    // place then lies among its bones' placings of it), and how many bones the vertices name.
    Sphere bounds;
    bool wholeWeights = true;
    std::size_t bonesNamed = 0;
    // The mesh's drawn ranges back to back in ibo: first index and count of each.
    std::vector<std::pair<GLsizei, GLsizei>> ranges;
    std::vector<SkinnedCopy> copies;
};

void destroy(SkinnedCopy& c) {
    glDeleteVertexArrays(1, &c.vao);
    glDeleteBuffers(1, &c.vbo);
}

void destroy(GpuMesh& g) {
    for (SkinnedCopy& c : g.copies) destroy(c);
    g.copies.clear();
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

std::uint64_t hashOf(const std::vector<Mat4>& skin) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ skin.size();
    const auto* words = reinterpret_cast<const std::uint32_t*>(skin.data());
    for (std::size_t i = 0; i < skin.size() * 16; ++i) h = (h ^ words[i]) * 0x100000001b3ull;
    return h;
}

// Each skinned vertex lies among its bones' placings of it (or at rest, without weights): within
// the mesh's sphere as each skin matrix places it.
Sphere skinnedBounds(const GpuMesh& g, const std::vector<Mat4>& skin) {
    if (!g.wholeWeights || g.bonesNamed > skin.size()) return {g.bounds.centre, std::numeric_limits<float>::infinity()};
    Aabb centres{g.bounds.centre, g.bounds.centre};
    float radius = g.bounds.radius;
    for (std::size_t b = 0; b < skin.size() && b < std::size_t(kMaxBones); ++b) {
        const Vec3 c(skin[b] * Vec4(g.bounds.centre, 1.0f));
        centres.min = glm::min(centres.min, c);
        centres.max = glm::max(centres.max, c);
        radius = std::max(radius, g.bounds.radius * largestScale(skin[b]));
    }
    return {(centres.min + centres.max) * 0.5f, glm::length(centres.max - centres.min) * 0.5f + radius};
}

bool sameSkin(const std::vector<Mat4>& a, const std::vector<Mat4>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Mat4)) == 0;
}

// A copy of `g` to be skinned: its own positions and normals, the mesh's uvs and indices.
SkinnedCopy newCopy(const GpuMesh& g) {
    SkinnedCopy c;
    glGenVertexArrays(1, &c.vao);
    glGenBuffers(1, &c.vbo);
    glBindVertexArray(c.vao);
    glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertexCount * sizeof(SkinnedVertex)), nullptr, GL_DYNAMIC_COPY);
    floatAttribute(0, 4, sizeof(SkinnedVertex), offsetof(SkinnedVertex, pos));
    floatAttribute(1, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, normal));
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    floatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBindVertexArray(0);
    return c;
}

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

enum class DrawPass { Opaque, Translucent };

// The parts of the standard shader a draw needs; each set is a program variant of its own. The
// light count (0..2) takes the bits from kLightsShift on.
enum Feature : unsigned { kShadows = 1, kMainTex = 2, kSplat = 4, kGrid = 8, kSpecular = 16, kRim = 32, kFog = 64, kVertexLit = 512 };
constexpr unsigned kLightsShift = 7;  // bits 7 and 8


bool nonZero(const Color& c) { return c.r != 0.0f || c.g != 0.0f || c.b != 0.0f; }

std::string definesOf(unsigned features) {
    static const std::pair<Feature, const char*> names[] = {{kShadows, "SHADOWS"}, {kMainTex, "MAIN_TEX"},
                                                            {kSplat, "SPLAT"},     {kGrid, "GRID"},
                                                            {kSpecular, "SPECULAR"}, {kRim, "RIM"},
                                                            {kFog, "FOG"},         {kVertexLit, "VERTEX_LIT"}};
    std::string out = "#define LIGHTS " + std::to_string(features >> kLightsShift) + "\n";
    for (const auto& [bit, name] : names)
        if (features & bit) out += std::string("#define ") + name + " 1\n";
    return out + kLighting;
}

}  // namespace

// Uniform locations, found once per program (-1 for those a program does not have).
struct MeshUniforms {
    GLint model, normalMatrix, viewProj, lightViewProj;
    GLint cameraPos, cameraForward, lightDir, lightColor, shadowLight, shadowDistance;
    GLint fogRange, fogColor;
    GLint color, rimColor, rimPower, wrap, ambient, ambientOcclusion, specColor, shininess, mainTexGray;
    GLint opacity, gridSize, gridColor, color2, color3, color4;
    void find(GLuint p) {
        auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
        model = at("uModel");
        normalMatrix = at("uNormalMatrix");
        viewProj = at("uViewProj");
        lightViewProj = at("uLightViewProj");
        cameraPos = at("uCameraPos");
        cameraForward = at("uCameraForward");
        lightDir = at("uLightDir");
        lightColor = at("uLightColor");
        shadowLight = at("uShadowLight");
        shadowDistance = at("uShadowDistance");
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
        color2 = at("uColor2");
        color3 = at("uColor3");
        color4 = at("uColor4");
    }
};

// The standard shader in one variant: its program, where its uniforms are and what they hold.
struct MeshProgram {
    GLuint program = 0;
    MeshUniforms u{};
    std::uint64_t frame = 0;  // the frame whose camera, lights and fog it holds
    std::size_t item = SIZE_MAX;  // the item whose model matrix it holds, in this pass
    const Material* material = nullptr;  // the material it holds, in this pass
};

// What every variant is told once per frame.
struct FrameUniforms {
    Mat4 viewProj{1.0f}, lightViewProj{1.0f};
    Vec3 cameraPos{0.0f}, cameraForward{0.0f};
    int lightCount = 0, shadowLight = -1;
    Vec3 lightDirs[2]{}, lightColors[2]{};
    float shadowDistance = 0.0f;
    Vec2 fogRange{0.0f};
    Color fogColor;
    unsigned features = 0;  // kShadows, kFog and the light count
};

struct GlRenderer::Impl {
    // The standard shader's variants by their features, each built when first drawn with.
    std::unordered_map<unsigned, MeshProgram> variants;
    const MeshProgram* active = nullptr;  // the variant in use (none after another program)
    GLuint skinProgram = 0, shadowProgram = 0, gradientProgram = 0, fishEyeProgram = 0, contactShadowProgram = 0;
    MeshUniforms shadowU{};
    GLuint bonesUbo = 0, emptyVao = 0, shadowFbo = 0, shadowMap = 0, whiteTexture = 0;
    Framebuffer msaa, color, post;
    Vec2i size{0, 0};
    int samples = 0;
    bool fishEye = false;
    int maxSamples = 0;
    GLint uboAlign = 256;
    std::uint64_t frameNumber = 0;
    FrameUniforms frameUniforms;
    // Per item this frame: its uploaded mesh and the vertex array it draws from (a skinned copy for
    // a skinned item); null for an item with nothing to draw.
    std::vector<const GpuMesh*> itemMeshes;
    std::vector<GLuint> itemVaos;
    // Per item this frame: a sphere around what it draws, in its frame, and whether the fog can
    // reach any of it.
    std::vector<Sphere> itemBounds;
    std::vector<bool> itemFogged;
    // Items nearest the camera first, so hidden fragments fail the depth test early.
    std::vector<std::size_t> drawOrder;
    // Each material's features, found once per frame (materials may change between frames).
    std::unordered_map<const Material*, unsigned> materialFeatures;
    const Material* boundTextures = nullptr;  // whose textures units 0 and 2 hold, in this pass
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unique_ptr<GlGizmoPass> gizmos;  // gizmo handles, over the finished 3D image and under the UI
    std::unique_ptr<GlUiPass> ui;  // the UI camera, drawn over the finished 3D image
    std::unique_ptr<GlDebugOverlay> debug;  // on top of everything (none when it cannot start)

    bool init();
    void release();
    void ensureTargets(Vec2i want, int wantSamples, bool wantFishEye);
    GpuMesh* upload(const Asset<Mesh>& mesh);
    GLuint upload(const Asset<Texture>& texture);
    void collectGarbage();
    void prepareItems(const RenderFrame& frame);
    void skin(const RenderFrame& frame, const std::vector<std::pair<std::size_t, SkinnedCopy*>>& work);
    void sortFrontToBack(const RenderFrame& frame);
    void findFoggedItems(const RenderFrame& frame);
    MeshProgram* variant(unsigned features);
    MeshProgram* use(unsigned features);
    unsigned featuresOf(const Material& m);
    void drawShadowCasters(const RenderFrame& frame);
    void drawItems(const RenderFrame& frame, DrawPass pass);
    void drawTranslucent(const RenderFrame& frame);
    void drawContactShadows(const RenderFrame& frame);
    void drawBackground(const RenderFrame& frame);
    void setMaterial(const Material& m, const MeshUniforms& u);
    void bindTextures(const Material& m);
    const Framebuffer& final() const { return fishEye ? post : color; }
};

MeshProgram* GlRenderer::Impl::variant(unsigned features) {
    auto [it, fresh] = variants.try_emplace(features);
    MeshProgram& v = it->second;
    if (!fresh) return v.program ? &v : nullptr;
    v.program = linkProgram(kMeshVertex, kMeshFragment, definesOf(features).c_str());
    if (!v.program) return nullptr;
    v.u.find(v.program);
    glUseProgram(v.program);
    active = nullptr;
    glUniform1i(glGetUniformLocation(v.program, "uShadowMap"), 1);
    glUniform1i(glGetUniformLocation(v.program, "uMainTex"), 0);
    glUniform1i(glGetUniformLocation(v.program, "uSplat"), 2);
    return &v;
}

// The variant in use, told this frame's camera, lights and fog at its first use in the frame.
MeshProgram* GlRenderer::Impl::use(unsigned features) {
    MeshProgram* v = variant(features);
    if (!v) return nullptr;
    if (active != v) {
        glUseProgram(v->program);
        active = v;
    }
    if (v->frame == frameNumber) return v;
    v->frame = frameNumber;
    const FrameUniforms& f = frameUniforms;
    const MeshUniforms& u = v->u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, &f.lightViewProj[0][0]);
    glUniform3f(u.cameraPos, f.cameraPos.x, f.cameraPos.y, f.cameraPos.z);
    glUniform3f(u.cameraForward, f.cameraForward.x, f.cameraForward.y, f.cameraForward.z);
    glUniform3fv(u.lightDir, 2, &f.lightDirs[0].x);
    glUniform3fv(u.lightColor, 2, &f.lightColors[0].x);
    glUniform1i(u.shadowLight, f.shadowLight);
    glUniform1f(u.shadowDistance, f.shadowDistance);
    glUniform2f(u.fogRange, f.fogRange.x, f.fogRange.y);
    glUniform3f(u.fogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
    return v;
}

unsigned GlRenderer::Impl::featuresOf(const Material& m) {
    auto [it, fresh] = materialFeatures.try_emplace(&m, 0u);
    if (!fresh) return it->second;
    unsigned f = 0;
    if (m.texture("_MainTex")) f |= kMainTex;
    if (m.texture("_ColorSplat")) f |= kSplat;
    if (m.number("_GridSize") > 0.0f) f |= kGrid;
    if (nonZero(m.color("_SpecColor"))) f |= kSpecular;
    if (nonZero(m.color("_RimColor"))) f |= kRim;
    it->second = f;
    return f;
}

bool GlRenderer::Impl::init() {
    skinProgram = linkProgram(kSkinVertex, kShadowFragment, "", kSkinOutputs);
    shadowProgram = linkProgram(kShadowVertex, kShadowFragment);
    gradientProgram = linkProgram(kScreenVertex, kGradientFragment);
    fishEyeProgram = linkProgram(kScreenVertex, kFishEyeFragment);
    contactShadowProgram = linkProgram(kContactShadowVertex, kContactShadowFragment);
    gizmos = GlGizmoPass::create();
    ui = GlUiPass::create();
    debug = GlDebugOverlay::create();
    // The plainest and the fullest variant show at once whether the standard shader builds here.
    if (!variant(0) || !variant(kShadows | kMainTex | kSplat | kGrid | kSpecular | kRim | kFog | 2u << kLightsShift) ||
        !skinProgram ||
        !shadowProgram || !gradientProgram || !fishEyeProgram || !contactShadowProgram || !gizmos || !ui)
        return false;
    shadowU.find(shadowProgram);
    glUniformBlockBinding(skinProgram, glGetUniformBlockIndex(skinProgram, "Bones"), 0);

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
    for (auto& [key, m] : meshes) destroy(m);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    destroy(msaa);
    destroy(color);
    destroy(post);
    glDeleteTextures(1, &shadowMap);
    glDeleteTextures(1, &whiteTexture);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteBuffers(1, &bonesUbo);
    glDeleteVertexArrays(1, &emptyVao);
    for (auto& [features, v] : variants) glDeleteProgram(v.program);
    for (GLuint p : {skinProgram, shadowProgram, gradientProgram, fishEyeProgram, contactShadowProgram}) glDeleteProgram(p);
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


GpuMesh* GlRenderer::Impl::upload(const Asset<Mesh>& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    if (g.vao && g.version == mesh->version() && !g.owner.expired()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    for (SkinnedCopy& c : g.copies) destroy(c);
    g.copies.clear();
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
            // Bones past the shader's last one read as its last one.
            v.bones[k] = skinned ? static_cast<std::uint8_t>(std::min<int>(mesh->skin[i].bones[k], kMaxBones - 1)) : 0;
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
    g.vertexCount = static_cast<GLsizei>(verts.size());
    const Aabb box = mesh->bounds();
    g.bounds = {(box.min + box.max) * 0.5f, glm::length(box.max - box.min) * 0.5f};
    g.wholeWeights = true;
    g.bonesNamed = 0;
    for (const Vertex& v : verts) {
        const float sum = v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3];
        if (sum != 0.0f && std::abs(sum - 1.0f) > 1e-4f) g.wholeWeights = false;
        for (int k = 0; k < 4; ++k)
            if (v.weights[k] != 0.0f) g.bonesNamed = std::max<std::size_t>(g.bonesNamed, v.bones[k] + 1u);
    }
    g.flat = std::all_of(verts.begin(), verts.end(), [&](const Vertex& v) { return std::memcmp(v.normal, verts.front().normal, sizeof v.normal) == 0; });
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
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(Vertex, bones)));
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
        destroy(it->second);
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

// Finds what each item draws from. A skinned item draws from a copy of its mesh skinned in its
// pose: the copy of an earlier frame when the pose is the same (or of another item in the same
// pose), else a copy no item wants any more, skinned again, else a new one. Copies no item drew
// this frame are dropped.
void GlRenderer::Impl::prepareItems(const RenderFrame& frame) {
    const std::size_t n = frame.items.size();
    itemMeshes.assign(n, nullptr);
    itemVaos.assign(n, 0);
    itemBounds.assign(n, Sphere{});
    for (auto& [key, g] : meshes)
        for (SkinnedCopy& c : g.copies) c.used = false;
    std::vector<std::uint64_t> hashes(n, 0);
    std::vector<std::pair<std::size_t, GpuMesh*>> unmatched;
    auto match = [&](const GpuMesh& g, std::size_t i) -> std::ptrdiff_t {
        for (std::size_t k = 0; k < g.copies.size(); ++k)
            if (g.copies[k].hash == hashes[i] && sameSkin(g.copies[k].skin, frame.items[i].skin))
                return static_cast<std::ptrdiff_t>(k);
        return -1;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const DrawItem& item = frame.items[i];
        if (!item.mesh || item.mesh->indices.empty()) continue;
        GpuMesh* g = upload(item.mesh);
        if (g->indexCount == 0) continue;
        itemMeshes[i] = g;
        if (item.skin.empty()) {
            itemVaos[i] = g->vao;
            itemBounds[i] = g->bounds;
            continue;
        }
        hashes[i] = hashOf(item.skin);
        if (const std::ptrdiff_t k = match(*g, i); k >= 0) {
            g->copies[k].used = true;
            itemVaos[i] = g->copies[k].vao;
            itemBounds[i] = g->copies[k].bounds;
        } else {
            unmatched.emplace_back(i, g);
        }
    }
    // Copies are taken only after every match, so that one still wanted is never skinned over.
    std::vector<std::pair<std::size_t, SkinnedCopy*>> work;
    std::vector<std::pair<GpuMesh*, std::size_t>> workCopies;
    for (const auto& [i, g] : unmatched) {
        std::ptrdiff_t k = match(*g, i);
        if (k < 0) {
            const auto spare = std::find_if(g->copies.begin(), g->copies.end(), [](const SkinnedCopy& c) { return !c.used; });
            k = spare - g->copies.begin();
            if (spare == g->copies.end()) g->copies.push_back(newCopy(*g));
            SkinnedCopy& c = g->copies[k];
            c.hash = hashes[i];
            c.skin = frame.items[i].skin;
            c.bounds = skinnedBounds(*g, c.skin);
            workCopies.emplace_back(g, static_cast<std::size_t>(k));
            work.emplace_back(i, nullptr);
        }
        g->copies[k].used = true;
        itemVaos[i] = g->copies[k].vao;
        itemBounds[i] = g->copies[k].bounds;
    }
    for (std::size_t w = 0; w < work.size(); ++w) work[w].second = &workCopies[w].first->copies[workCopies[w].second];
    skin(frame, work);
    for (auto& [key, g] : meshes) {
        std::erase_if(g.copies, [](SkinnedCopy& c) {
            if (!c.used) destroy(c);
            return !c.used;
        });
    }
}

// Every pose to skin this frame in one upload of bones, each at an aligned block bound per copy,
// then one transform feedback pass per copy with the rasteriser off.
void GlRenderer::Impl::skin(const RenderFrame& frame, const std::vector<std::pair<std::size_t, SkinnedCopy*>>& work) {
    if (work.empty()) return;
    const std::size_t block = kMaxBones * sizeof(Mat4);
    const std::size_t stride = (block + uboAlign - 1) / uboAlign * uboAlign;
    std::vector<std::uint8_t> data(stride * work.size(), 0);
    for (std::size_t w = 0; w < work.size(); ++w) {
        const std::vector<Mat4>& bones = frame.items[work[w].first].skin;
        std::memcpy(data.data() + w * stride, bones.data(), std::min<std::size_t>(bones.size(), kMaxBones) * sizeof(Mat4));
    }
    glBindBuffer(GL_UNIFORM_BUFFER, bonesUbo);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_STREAM_DRAW);
    glUseProgram(skinProgram);
    active = nullptr;
    glEnable(GL_RASTERIZER_DISCARD);
    for (std::size_t w = 0; w < work.size(); ++w) {
        const GpuMesh* g = itemMeshes[work[w].first];
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, bonesUbo, static_cast<GLintptr>(w * stride), static_cast<GLsizeiptr>(block));
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, work[w].second->vbo);
        glBindVertexArray(g->vao);
        glBeginTransformFeedback(GL_POINTS);
        glDrawArrays(GL_POINTS, 0, g->vertexCount);
        glEndTransformFeedback();
    }
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    glBindVertexArray(0);
    glDisable(GL_RASTERIZER_DISCARD);
}

// An item wholly nearer than where the fog starts is drawn without it: its fog would be nothing at
// every pixel.
void GlRenderer::Impl::findFoggedItems(const RenderFrame& frame) {
    const bool fog = frameUniforms.features & kFog;
    itemFogged.assign(frame.items.size(), fog);
    if (!fog) return;
    const Vec3 eye = frame.camera.position;
    const float fogStart = std::min(frameUniforms.fogRange.x, frameUniforms.fogRange.y);
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const Mat4& model = frame.items[i].model;
        const Sphere& b = itemBounds[i];
        const float farthest = glm::length(Vec3(model * Vec4(b.centre, 1.0f)) - eye) + b.radius * largestScale(model);
        itemFogged[i] = farthest >= fogStart;
    }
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
    for (const auto& [name, uniform] : {std::pair{"_Color2", u.color2}, {"_Color3", u.color3}, {"_Color4", u.color4}}) {
        const Color k = m.color(name);
        glUniform4f(uniform, k.r, k.g, k.b, k.a);
    }
}

// Texture units are shared by the variants, so they follow the material drawn, whatever its variant.
void GlRenderer::Impl::bindTextures(const Material& m) {
    if (boundTextures == &m) return;
    boundTextures = &m;
    const Asset<Texture> tex = m.texture("_MainTex");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? upload(tex) : whiteTexture);
    const Asset<Texture> splat = m.texture("_ColorSplat");
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, splat ? upload(splat) : whiteTexture);
}

// Depth alone needs no materials: the shadow map takes each whole mesh in one draw.
void GlRenderer::Impl::drawShadowCasters(const RenderFrame& frame) {
    glUseProgram(shadowProgram);
    active = nullptr;
    glUniformMatrix4fv(shadowU.viewProj, 1, GL_FALSE, &frameUniforms.lightViewProj[0][0]);
    for (std::size_t i : drawOrder) {
        const DrawItem& item = frame.items[i];
        if (!itemMeshes[i]) continue;
        // See-through overlays cast no shadow.
        if (!item.materials.empty() && isTranslucent(item.materials.front().get())) continue;
        glUniformMatrix4fv(shadowU.model, 1, GL_FALSE, &item.model[0][0]);
        glBindVertexArray(itemVaos[i]);
        glDrawElements(GL_TRIANGLES, itemMeshes[i]->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

// Range i in slot i, the last slot for ranges beyond the slots; each pass takes its own ranges.
// Each range draws with the variant its material needs; a variant keeps its model matrix and
// material while draws in a row share them.
void GlRenderer::Impl::drawItems(const RenderFrame& frame, DrawPass pass) {
    static const Material defaultMaterial;
    for (auto& [features, v] : variants) {
        v.item = SIZE_MAX;
        v.material = nullptr;
    }
    boundTextures = nullptr;
    for (std::size_t i : drawOrder) {
        const DrawItem& item = frame.items[i];
        const GpuMesh* g = itemMeshes[i];
        if (!g) continue;
        bool bound = false, haveNormal = false;
        glm::mat3 normalMatrix(1.0f);
        for (std::size_t r = 0; r < g->ranges.size(); ++r) {
            const auto [first, count] = g->ranges[r];
            if (count == 0) continue;
            const Material* slot = item.materials.empty() ? nullptr : item.materials[std::min(r, item.materials.size() - 1)].get();
            if (isTranslucent(slot) != (pass == DrawPass::Translucent)) continue;
            const Material& m = slot ? *slot : defaultMaterial;
            unsigned features = frameUniforms.features | featuresOf(m);
            if (!itemFogged[i]) features &= ~kFog;
            // Without shadows, highlights or rim an unbent plane's light is the same at every pixel.
            if (g->flat && item.skin.empty() && !(features & (kShadows | kSpecular | kRim))) features |= kVertexLit;
            MeshProgram* v = use(features);
            if (!v) continue;
            if (v->item != i) {
                if (!haveNormal) normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
                haveNormal = true;
                v->item = i;
                glUniformMatrix4fv(v->u.model, 1, GL_FALSE, &item.model[0][0]);
                glUniformMatrix3fv(v->u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
            }
            if (v->material != &m) {
                v->material = &m;
                setMaterial(m, v->u);
            }
            if (features & (kMainTex | kSplat)) bindTextures(m);
            if (!bound) {
                bound = true;
                glBindVertexArray(itemVaos[i]);
            }
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
        }
    }
    glBindVertexArray(0);
}

// Depth first, then colour where the depth matched: only the nearest translucent surface shows,
// so overlapping shells do not stack up into an opaque patch.
void GlRenderer::Impl::drawTranslucent(const RenderFrame& frame) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawItems(frame, DrawPass::Translucent);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawItems(frame, DrawPass::Translucent);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// After the opaque items, on the far plane: only pixels nothing covers are shaded.
void GlRenderer::Impl::drawBackground(const RenderFrame& frame) {
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(gradientProgram);
    active = nullptr;
    glUniform1f(glGetUniformLocation(gradientProgram, "uDepth"), 1.0f);
    glUniform3f(glGetUniformLocation(gradientProgram, "uTop"), frame.backgroundTop.r, frame.backgroundTop.g, frame.backgroundTop.b);
    glUniform3f(glGetUniformLocation(gradientProgram, "uBottom"), frame.backgroundBottom.r, frame.backgroundBottom.g,
                frame.backgroundBottom.b);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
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
    active = nullptr;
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
    ++d.frameNumber;
    d.active = nullptr;  // the last frame's passes left other programs in use
    d.materialFeatures.clear();
    d.prepareItems(frame);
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
        d.frameUniforms.lightViewProj = lightViewProj;
        d.drawShadowCasters(frame);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, d.samples > 0 ? d.msaa.fbo : d.color.fbo);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Clockwise front faces as seen; the Z flip in the view keeps the on-screen winding.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    FrameUniforms& f = d.frameUniforms;
    f.viewProj = frame.camera.viewProjection();
    f.lightViewProj = lightViewProj;
    f.cameraPos = frame.camera.position;
    f.cameraForward = frame.camera.rotation * kForward;
    f.lightCount = static_cast<int>(std::min<std::size_t>(frame.lights.size(), 2));
    for (int i = 0; i < 2; ++i) {
        f.lightDirs[i] = f.lightColors[i] = Vec3(0.0f);
        if (i >= f.lightCount) continue;
        const LightItem& l = frame.lights[i];
        f.lightDirs[i] = glm::length(l.direction) > 0.0f ? normalize(l.direction) : -kUp;
        f.lightColors[i] = Vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
    }
    f.shadowLight = shadowLight;
    f.shadowDistance = settings.shadowDistance();
    f.fogRange = Vec2(settings.fogStart(), settings.fogEnd());
    f.fogColor = settings.fogColor();
    f.features = (shadowLight >= 0 ? kShadows : 0u) | (settings.fog() ? kFog : 0u) |
                 static_cast<unsigned>(f.lightCount) << kLightsShift;
    d.findFoggedItems(frame);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d.shadowMap);
    d.drawItems(frame, DrawPass::Opaque);
    glDisable(GL_CULL_FACE);
    if (!frame.transparentBackground) d.drawBackground(frame);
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
