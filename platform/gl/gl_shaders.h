// gl_shaders.h: GLSL 3.30 sources of the standard shader, the shadow pass and the screen passes.
// The standard shader is built in variants, one per set of the parts a draw needs (SHADOWS,
// MAIN_TEX, SPLAT, GRID, SPECULAR, RIM, FOG, VERTEX_LIT defined or not, LIGHTS 0..2): software GL runs both
// sides of every branch and every loop through masks, so a part that is off costs nothing only
// when it is not compiled in, and a loop over the lights costs least when its count is known.
#pragma once

namespace plat::gl {

inline constexpr int kMaxBones = 128;  // std140 mat4[128] = 8 KiB, inside GL 3.3's 16 KiB minimum

// Skinning alone, run once for a pose into a buffer by transform feedback: a posed mesh is drawn
// from that copy until its pose changes, so frames that change no pose skin nothing.
inline constexpr const char* kSkinVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in uvec4 aBones;
layout(location = 4) in vec4 aWeights;
layout(std140) uniform Bones { mat4 uBones[128]; };
out vec4 vSkinnedPos;
out vec3 vSkinnedNormal;
void main() {
    mat4 skin = mat4(1.0);
    if (dot(aWeights, vec4(1.0)) > 0.0) {
        uvec4 b = min(aBones, uvec4(127u));
        skin = uBones[b.x] * aWeights.x + uBones[b.y] * aWeights.y + uBones[b.z] * aWeights.z +
               uBones[b.w] * aWeights.w;
    }
    vSkinnedPos = skin * vec4(aPos, 1.0);
    vSkinnedNormal = mat3(skin) * aNormal;
}
)";

inline constexpr const char* kSkinOutputs[] = {"vSkinnedPos", "vSkinnedNormal"};

// The standard shader's lighting, in both stages: per pixel, or per vertex (VERTEX_LIT) where
// it is the same at every pixel (a plane without shadows, highlights or rim, such as the floor).
// `n` is the unit normal facing the viewer, `v` the unit vector to the camera; `shadowed`
// darkens the shadow light.
inline constexpr const char* kLighting = R"(
#if !defined(VERTEX_LIT) || defined(SHADOWS) || defined(GRID) || defined(FOG)
#define WORLD_POS 1
#endif
uniform vec3 uCameraPos;
uniform vec3 uLightDir[2];
uniform vec3 uLightColor[2];
uniform int uShadowLight;
uniform vec3 uRimColor;
uniform float uRimPower;
uniform float uWrap;
uniform float uAmbient;
uniform float uAmbientOcclusion;
uniform vec3 uSpecColor;
uniform float uShininess;
void lighting(vec3 n, vec3 v, float shadowed, out vec3 light, out vec3 spec, out vec3 rim) {
    // Soft sky/ground ambient keeps the unlit side readable.
    light = vec3(uAmbient * uAmbientOcclusion * mix(0.7, 1.0, n.y * 0.5 + 0.5));
    spec = vec3(0.0);
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 l = -uLightDir[i];
        float diffuse = max((dot(n, l) + uWrap) / (1.0 + uWrap), 0.0);
        float shadow = i == uShadowLight ? shadowed : 1.0;
        light += uLightColor[i] * diffuse * shadow;
#ifdef SPECULAR
        spec += uSpecColor * uLightColor[i] * shadow * pow(max(dot(n, normalize(l + v)), 0.0), uShininess);
#endif
    }
    rim = vec3(0.0);
#ifdef RIM
    rim = uRimColor * pow(1.0 - max(dot(n, v), 0.0), uRimPower);
#endif
}
)";

// Positions come as vec4: a static mesh's w is 1, a skinned copy keeps the w its weights gave.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
#ifdef WORLD_POS
out vec3 vWorld;
#endif
#ifdef VERTEX_LIT
// Without highlights or rim a plane's light is one value: passed flat, not interpolated.
flat out vec3 vLight;
#else
out vec3 vNormal;
#endif
#if defined(MAIN_TEX) || defined(SPLAT)
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * aPos;
#ifdef WORLD_POS
    vWorld = world.xyz;
#endif
#ifdef VERTEX_LIT
    vec3 spec, rim;
    lighting(normalize(uNormalMatrix * aNormal), normalize(uCameraPos - world.xyz), 1.0, vLight, spec, rim);
#else
    vNormal = uNormalMatrix * aNormal;
#endif
#if defined(MAIN_TEX) || defined(SPLAT)
    vUv = aUv;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
#ifdef WORLD_POS
in vec3 vWorld;
#endif
#ifdef VERTEX_LIT
flat in vec3 vLight;
#else
in vec3 vNormal;
#endif
#if defined(MAIN_TEX) || defined(SPLAT)
in vec2 vUv;
#endif
uniform mat4 uLightViewProj;
uniform vec3 uCameraForward;
uniform float uShadowDistance;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uSplat;
uniform vec4 uColor2;
uniform vec4 uColor3;
uniform vec4 uColor4;
uniform float uMainTexGray;
uniform float uOpacity;
uniform float uGridSize;
uniform vec4 uGridColor;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
out vec4 outColor;

#ifdef SHADOWS
// The light position is found here rather than interpolated: fewer varyings set up per triangle.
float shadowFactor() {
    vec3 p = (uLightViewProj * vec4(vWorld, 1.0)).xyz * 0.5 + 0.5;
    if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    if (dot(vWorld - uCameraPos, uCameraForward) > uShadowDistance) return 1.0;
    // Four filtered compares half a texel apart soften the edge over a 3x3 texel area.
    vec2 h = 0.5 / vec2(textureSize(uShadowMap, 0));
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-h.x, -h.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(h.x, -h.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-h.x, h.y), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(h.x, h.y), p.z));
    return lit * 0.25;
}
#endif

void main() {
    vec3 base = uColor.rgb;
#ifdef SPLAT
    {
        // Red, green and blue of the splat map paint _Color2, _Color3 and _Color4 over _Color.
        vec3 w = texture(uSplat, vUv).rgb;
        base = base * max(1.0 - w.r - w.g - w.b, 0.0) + uColor2.rgb * w.r + uColor3.rgb * w.g + uColor4.rgb * w.b;
    }
#endif
#ifdef MAIN_TEX
    vec3 t = texture(uMainTex, vUv).rgb;
    base *= mix(t, vec3(dot(t, vec3(0.299, 0.587, 0.114))), uMainTexGray);
#endif
#ifdef GRID
    {
        // Lines one pixel wide whatever the distance, fading out before they would crowd into moire.
        vec2 g = vWorld.xz / uGridSize;
        vec2 w = max(fwidth(g), vec2(1e-4));
        vec2 d = abs(fract(g - 0.5) - 0.5) / w;
        float line = 1.0 - min(min(d.x, d.y), 1.0);
        float fade = 1.0 - smoothstep(0.15, 0.45, max(w.x, w.y));
        base = mix(base, uGridColor.rgb, line * fade * uGridColor.a);
    }
#endif
#ifdef VERTEX_LIT
    vec3 light = vLight, spec = vec3(0.0), rim = vec3(0.0);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef SHADOWS
    // Once, outside the lights' loop: software GL would run it for every light.
    float shadowed = shadowFactor();
#else
    float shadowed = 1.0;
#endif
    vec3 light, spec, rim;
    lighting(n, normalize(uCameraPos - vWorld), shadowed, light, spec, rim);
#endif
    vec3 color = base * light + spec;
#ifdef RIM
    color += rim;
#endif
#ifdef FOG
    {
        float d = length(vWorld - uCameraPos);
        float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        color = mix(uFogColor, color, f);
    }
#endif
    outColor = vec4(color, uOpacity);
}
)";

// A blob on the floor plane around uCentre, from gl_VertexID alone: darkest in the middle.
inline constexpr const char* kContactShadowVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform float uRadius;
out vec2 vAt;
void main() {
    const vec2 corners[6] = vec2[](vec2(-1, -1), vec2(-1, 1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(1, -1));
    vAt = corners[gl_VertexID];
    gl_Position = uViewProj * vec4(uCentre + vec3(vAt.x, 0.0, vAt.y) * uRadius, 1.0);
}
)";

inline constexpr const char* kContactShadowFragment = R"(
in vec2 vAt;
uniform float uStrength;
out vec4 outColor;
void main() {
    float r2 = dot(vAt, vAt);
    float a = r2 < 1.0 ? (1.0 - r2) * (1.0 - r2) : 0.0;
    outColor = vec4(0.0, 0.0, 0.0, uStrength * a);
}
)";

// Depth only: positions (skinned copies included), no lighting inputs.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec4 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * aPos); }
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// A triangle covering the screen, from gl_VertexID alone, at depth uDepth (-1 near .. 1 far).
inline constexpr const char* kScreenVertex = R"(
uniform float uDepth;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, uDepth, 1.0);
}
)";

// Alpha 0: a pixel shows the backdrop only where no geometry was drawn.
inline constexpr const char* kGradientFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 outColor;
void main() { outColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y)), 0.0); }
)";

// Barrel distortion: the centre is magnified, the corners stay put.
inline constexpr const char* kFishEyeFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform float uStrength;
uniform float uAspect;
out vec4 outColor;
void main() {
    vec2 scale = vec2(uAspect, 1.0) / length(vec2(uAspect, 1.0));
    vec2 p = (vUv * 2.0 - 1.0) * scale;
    float r2 = dot(p, p);
    vec2 q = p * (1.0 - 0.5 * uStrength * (1.0 - r2));
    outColor = texture(uImage, q / scale * 0.5 + 0.5);
}
)";

}  // namespace plat::gl
