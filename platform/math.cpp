/*
 * Builds rotations from an axis and angle, Euler degrees or a view direction, and turns them back
 * into degrees or a matrix. fromEuler and toEuler are a pair: toEuler reads its angles out of the
 * matrix of qy * qx * qz, so the order can only change in both at once. A zero axis or forward
 * vector gives the identity.
 */
#include "platform/math.h"

#include <cmath>

namespace plat {
namespace {

constexpr double kRadToDeg = 57.295779513082320876798;

double normalizeDegrees(double v) {
    v = std::fmod(v, 360.0);
    if (v < 0.0) v += 360.0;
    // A tiny negative such as -1e-9 has become 359.999999999 here, which rounds to 360.0f as a
    // float, so it folds to 0 to keep 360 out of the range. The zero test also turns -0.0 into
    // 0.0.
    if (v == 0.0 || static_cast<float>(v) >= 360.0f) v = 0.0;
    return v;
}

}  // namespace

Quat angleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len <= 0.0f) return identityQuat();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat fromEuler(const Vec3& e) {
    const Quat qy = angleAxis(e.y, kUp);
    const Quat qx = angleAxis(e.x, kRight);
    const Quat qz = angleAxis(e.z, kForward);
    return qy * qx * qz;
}

Vec3 toEuler(const Quat& qf) {
    // R = Ry * Rx * Rz with column vectors, R[row][col], computed in double precision.
    const double x = qf.x, y = qf.y, z = qf.z, w = qf.w;
    const double n = x * x + y * y + z * z + w * w;
    // Dividing by the squared length allows for quaternions that are not unit length; a zero one
    // gives the identity matrix.
    const double s = n > 0.0 ? 2.0 / n : 0.0;
    const double r00 = 1.0 - s * (y * y + z * z);
    const double r02 = s * (x * z + w * y);
    const double r10 = s * (x * y + w * z);
    const double r11 = 1.0 - s * (x * x + z * z);
    const double r12 = s * (y * z - w * x);
    const double r20 = s * (x * z - w * y);
    const double r22 = 1.0 - s * (x * x + y * y);

    const double sx = std::clamp(-r12, -1.0, 1.0);
    double ex = std::asin(sx);
    double ey = 0.0;
    double ez = 0.0;
    // With x at 90 or -90 degrees only a combination of y and z is defined, so z stays 0 and y
    // carries the whole turn.
    if (std::abs(r12) > 1.0 - 1e-7) {
        ey = std::atan2(-r20, r00);
    } else {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    return Vec3(static_cast<float>(normalizeDegrees(ex * kRadToDeg)),
                static_cast<float>(normalizeDegrees(ey * kRadToDeg)),
                static_cast<float>(normalizeDegrees(ez * kRadToDeg)));
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn, const Vec3& currentRight) {
    const float flen = glm::length(forwardIn);
    if (flen <= 0.0f) return identityQuat();
    const Vec3 f = forwardIn / flen;
    Vec3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: the current right axis, made perpendicular to forward, keeps the roll.
        r = currentRight - f * glm::dot(currentRight, f);
    }
    // Still no usable axis when currentRight is itself parallel to forward: take a world axis that
    // is not.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float normalizeAngle(float degrees) { return static_cast<float>(normalizeDegrees(degrees)); }

Mat4 trsMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace plat
