/*
 * Converts between pixels, viewport coordinates, world space and clip space for a perspective
 * camera looking along its local +Z. The pixel functions go through the viewport ones, which scale
 * by depth and the tangent of half the field of view.
 */
#include "platform/camera_view.h"

#include <glm/gtc/matrix_transform.hpp>

namespace plat {

Mat4 CameraView::viewMatrix() const {
    const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    // Applied right to left: move, unrotate, flip. A point 5 ahead of the camera ends at eye z =
    // -5.
    return flipZ * glm::mat4_cast(inverse(rotation)) * glm::translate(Mat4(1.0f), -position);
}

Mat4 CameraView::projectionMatrix() const {
    const float f = 1.0f / std::tan(glm::radians(verticalFov) * 0.5f);
    const float n = nearPlane;
    const float fa = farPlane;
    Mat4 p(0.0f);
    p[0][0] = f / aspect();
    p[1][1] = f;
    // With the -1 below, which makes w the depth, near maps to -1 and far to +1.
    p[2][2] = (fa + n) / (n - fa);
    p[2][3] = -1.0f;
    p[3][2] = 2.0f * fa * n / (n - fa);
    return p;
}

Vec2 CameraView::pixelToViewport(Vec2 px) const {
    return {screenSize.x > 0 ? px.x / screenSize.x : 0.0f, screenSize.y > 0 ? px.y / screenSize.y : 0.0f};
}

Vec3 CameraView::viewportToWorld(Vec3 v) const {
    const float halfH = std::tan(glm::radians(verticalFov) * 0.5f);
    // With a 90 degree field of view and aspect 1, viewport (1, 1) at depth 2 gives local (2, 2,
    // 2).
    const Vec3 local((v.x * 2.0f - 1.0f) * halfH * aspect() * v.z, (v.y * 2.0f - 1.0f) * halfH * v.z, v.z);
    return position + rotation * local;
}

Vec3 CameraView::pixelToWorld(Vec3 p) const {
    const Vec2 vp = pixelToViewport({p.x, p.y});
    return viewportToWorld({vp.x, vp.y, p.z});
}

Ray CameraView::rayThroughPixel(Vec2 px) const {
    const Vec2 vp = pixelToViewport(px);
    const Vec3 onNear = viewportToWorld({vp.x, vp.y, nearPlane});
    // The ray starts on the near plane, which must lie off the camera position for the direction
    // to exist.
    return {onNear, normalize(onNear - position)};
}

Vec3 CameraView::worldToViewport(Vec3 world) const {
    const Vec3 local = inverse(rotation) * (world - position);
    const float halfH = std::tan(glm::radians(verticalFov) * 0.5f);
    // A point level with the camera has no projection; the centre stands in and avoids dividing by
    // zero.
    if (std::abs(local.z) < 1e-12f) return {0.5f, 0.5f, local.z};
    return {local.x / (local.z * halfH * aspect()) * 0.5f + 0.5f, local.y / (local.z * halfH) * 0.5f + 0.5f, local.z};
}

Vec3 CameraView::worldToPixel(Vec3 world) const {
    const Vec3 v = worldToViewport(world);
    return {v.x * screenSize.x, v.y * screenSize.y, v.z};
}

}  // namespace plat
