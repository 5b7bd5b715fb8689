// camera_view.h: projection maths of a camera placed in the world, shared by the Camera component
// and the renderer.
//
// Screen coordinates are pixels with the origin at the bottom-left, y up; viewport coordinates are
// 0..1 with the same origin. A depth z in pixelToWorld/viewportToWorld is the distance along the
// camera's forward axis. OpenGL's clip space is right-handed, so the view transform flips Z.
#pragma once

#include "platform/math.h"
#include "platform/ray.h"

namespace plat {

struct CameraView {
    Vec3 position{0.0f};
    Quat rotation = identityQuat();
    float verticalFov = 60.0f;  // degrees
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;
    Vec2 screenSize{1.0f, 1.0f};  // pixels

    float aspect() const { return screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f; }
    // World to OpenGL eye space (Z flipped: the camera looks down -Z there).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    Ray rayThroughPixel(Vec2 px) const;
    Vec3 pixelToWorld(Vec3 pxAndDepth) const;
    Vec3 viewportToWorld(Vec3 viewportAndDepth) const;
    // z of the result is the distance along the forward axis.
    Vec3 worldToViewport(Vec3 world) const;
    Vec3 worldToPixel(Vec3 world) const;
    Vec2 pixelToViewport(Vec2 px) const;
};

}  // namespace plat
