// math.h: vectors, quaternions, matrices and the engine's rotation conventions.
//
// Space is left-handed, Y up, Z forward, X right; units are metres, angles in the API are degrees.
// This is the only header that configures GLM. Subsystem code uses the aliases and helpers below and
// never calls glm::eulerAngles, glm::lookAt, glm::perspective or the four-float glm::quat
// constructor (whose argument order is w, x, y, z): build quaternions with quatXYZW.
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace plat {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Vec2i {
    int x = 0;
    int y = 0;
    bool operator==(const Vec2i&) const = default;
};

struct RectI {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const RectI&) const = default;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    static Color fromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    bool operator==(const Color&) const = default;
};

// Quaternion from components in x, y, z, w order (the only way to build one from components).
inline Quat quatXYZW(float x, float y, float z, float w) { return Quat(w, x, y, z); }
inline Quat identityQuat() { return quatXYZW(0.0f, 0.0f, 0.0f, 1.0f); }
inline Quat inverse(const Quat& q) { return glm::inverse(q); }
inline float dot(const Quat& a, const Quat& b) { return glm::dot(a, b); }
inline float dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
inline Vec3 cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
inline float length(const Vec3& v) { return glm::length(v); }
inline Vec3 normalize(const Vec3& v) { return glm::normalize(v); }
inline Quat normalize(const Quat& q) { return glm::normalize(q); }
inline float squaredDistance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d);
}

// Rotation of `degrees` about `axis` (normalised inside).
Quat angleAxis(float degrees, const Vec3& axis);

// Euler angles in degrees: Z is applied first, then X, then Y, about the parent's fixed axes
// (q = qy * qx * qz). Any real values are accepted.
Quat fromEuler(const Vec3& euler);
// Canonical decomposition: every component in [0, 360); x (before normalisation) in [-90, 90].
Vec3 toEuler(const Quat& q);

// q and -q are the same rotation.
inline bool sameRotation(const Quat& a, const Quat& b) { return std::abs(dot(a, b)) > 0.999999f; }
inline bool sameVector(const Vec3& a, const Vec3& b) { return squaredDistance(a, b) < 1e-10f; }

// Rotation that turns +Z to `forward` with +Y as close to `up` as possible. When forward is
// parallel to up, `currentRight` (the looking node's right axis) resolves the roll.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp, const Vec3& currentRight = kRight);
// Into [0, 360).
float normalizeAngle(float degrees);

Mat4 trsMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace plat
