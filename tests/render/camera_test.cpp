/*
 * Checks CameraView's conversions between pixel, viewport and world space against hand-worked
 * numbers, against their own inverses, and against the ray and projection matrix built from the
 * same camera. The z of a pixel or viewport point is its depth along the camera's forward, and y
 * counts upwards in both.
 */
#include "platform/camera_view.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Turned about two axes and moved off the origin, so a mistake in the order of rotation and
// translation shows up.
CameraView placed() {
    CameraView c;
    c.position = {1, 2, 3};
    c.rotation = fromEuler({20, 30, 0});
    c.verticalFov = 50.0f;
    c.screenSize = {640, 480};
    return c;
}

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(CameraView, ViewportCornersAndDepthAlongForward) {
    CameraView c;
    c.verticalFov = 90.0f;
    c.screenSize = {200, 100};
    // Top-right corner 4 m in front: half-height = 4 * tan(45) = 4, half-width = 8.
    expectNear(c.viewportToWorld({1, 1, 4}), {8, 4, 4});
    expectNear(c.viewportToWorld({0, 0, 4}), {-8, -4, 4});
    expectNear(c.pixelToWorld({100, 50, 2}), {0, 0, 2});
    EXPECT_EQ(c.pixelToViewport({50, 75}), Vec2(0.25f, 0.75f));
}

TEST(CameraView, ConversionsRoundTripForAPlacedCamera) {
    const CameraView c = placed();
    const Vec3 pointsPxDepth[] = {{0, 0, 1}, {640, 480, 7}, {123, 321, 0.5f}};
    for (const Vec3& p : pointsPxDepth) {
        const Vec3 world = c.pixelToWorld(p);
        // The tolerance is looser here because x and y are in pixels, up to 640, where float
        // rounding is larger.
        expectNear(c.worldToPixel(world), p, 2e-3f);
        const Vec3 vp = c.worldToViewport(world);
        expectNear(c.viewportToWorld(vp), world);
    }
}

TEST(CameraView, RayThroughPixelStartsOnNearPlaneAndHitsTheProjectedPoint) {
    const CameraView c = placed();
    const Vec3 target = c.position + c.rotation * Vec3(0.7f, -0.4f, 6.0f);
    const Vec3 px = c.worldToPixel(target);
    const Ray ray = c.rayThroughPixel({px.x, px.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Depth is measured along forward, not along the ray, so for an off-centre pixel the origin
    // lies farther from the camera than nearPlane.
    EXPECT_NEAR(dot(ray.origin - c.position, c.rotation * kForward), c.nearPlane, 1e-5f);
    const float along = glm::length(target - ray.origin);
    expectNear(ray.at(along), target, 1e-3f);
    // The centre pixel looks straight ahead.
    expectNear(c.rayThroughPixel({320, 240}).direction, c.rotation * kForward);
}

TEST(CameraView, ProjectionAgreesWithViewportMaths) {
    // The GL matrices (Z flipped) must put a point where worldToViewport says, in front of the camera.
    const CameraView c = placed();
    const Vec3 world = c.viewportToWorld({0.2f, 0.9f, 5.0f});
    const Vec4 clip = c.viewProjection() * Vec4(world, 1.0f);
    ASSERT_GT(clip.w, 0.0f);
    // Maps -1..1 to 0..1: viewport x 0.2 corresponds to clip.x / clip.w = -0.6.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, 0.2f, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, 0.9f, 1e-4f);
    const float ndcZ = clip.z / clip.w;
    EXPECT_GT(ndcZ, -1.0f);
    EXPECT_LT(ndcZ, 1.0f);
}
