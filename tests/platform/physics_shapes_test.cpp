/*
 * Casts rays straight at the intersection functions and the triangle hierarchy, with no nodes or
 * scene involved. Boxes, spheres and capsules at the origin are covered by a table of rays with
 * expected entry distances and normals. The hierarchy is compared with a plain loop over the
 * triangles of a random mesh, so that check rests on intersectTriangle, which has a test of its
 * own.
 */
#include "platform/mesh_bvh.h"
#include "platform/ray_shapes.h"

#include <gtest/gtest.h>

#include <random>

using namespace plat;

namespace {

struct ShapeCase {
    const char* name;
    Ray ray;
    std::optional<float> distance;  // none: no hit
    Vec3 normal{0.0f};              // direction of the outward normal at the hit
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// The start of the case name picks the solid, and a name that is neither box nor sphere gets the
// capsule, so a new kind of solid needs its own branch here.
std::optional<ShapeHit> castAtShape(const char* name, const Ray& ray) {
    const std::string n = name;
    // These are half sizes: the ray from z -10 enters at z -3, a distance of 7.
    if (n.rfind("box", 0) == 0) return intersectBox(ray, Vec3(1.0f, 2.0f, 3.0f), kInfinity);
    if (n.rfind("sphere", 0) == 0) return intersectSphere(ray, 1.5f, kInfinity);
    return intersectCapsule(ray, 0.5f, 3.0f, kInfinity);
}

class ShapeRays : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeRays, EntryDistanceAndNormal) {
    const ShapeCase& c = GetParam();
    const std::optional<ShapeHit> hit = castAtShape(c.name, c.ray);
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (!hit) return;
    // Distance counts multiples of the direction's length here: from y 5 down to 2 is 3 units, and
    // a direction of length 2 gives 1.5.
    EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
    // The normal is normalised first, so only its direction is tested.
    EXPECT_NEAR(dot(normalize(hit->normal), c.normal), 1.0f, 1e-4f);
}

// The capsule is 3 long with radius 0.5, so its cap centres are at y 1 and -1. The ray at (0.45,
// 1.45) is 0.636 from the upper one and misses, although it is inside the capsule's bounding box.
INSTANTIATE_TEST_SUITE_P(
    Solids, ShapeRays,
    ::testing::Values(ShapeCase{"box_front", {{0, 0, -10}, kForward}, 7.0f, -kForward},
                      ShapeCase{"box_side", {{5, 1.5f, 0}, -kRight}, 4.0f, kRight},
                      ShapeCase{"box_unnormalised_direction", {{0, 5, 0}, {0, -2, 0}}, 1.5f, kUp},
                      ShapeCase{"box_from_inside", {{0, 0, 0}, kForward}, std::nullopt},
                      ShapeCase{"box_behind", {{0, 0, 10}, kForward}, std::nullopt},
                      ShapeCase{"box_parallel_outside", {{1.5f, 0, -10}, kForward}, std::nullopt},
                      ShapeCase{"sphere_front", {{0, 0, -5}, kForward}, 3.5f, -kForward},
                      ShapeCase{"sphere_from_inside", {{0.2f, 0, 0}, kForward}, std::nullopt},
                      ShapeCase{"sphere_miss", {{1.6f, 0, -5}, kForward}, std::nullopt},
                      ShapeCase{"capsule_side", {{0, 0.5f, -5}, kForward}, 4.5f, -kForward},
                      ShapeCase{"capsule_top_cap", {{0, 10, 0}, -kUp}, 8.5f, kUp},
                      ShapeCase{"capsule_past_cap_edge", {{0.45f, 1.45f, -5}, kForward}, std::nullopt},
                      ShapeCase{"capsule_from_inside_cap", {{0, 1.2f, 0}, kUp}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriangleRay, HitFromBothSidesWithNormalFacingTheRay) {
    const Vec3 a{-1, -1, 0}, b{0, 1, 0}, c{1, -1, 0};
    for (const float side : {-1.0f, 1.0f}) {
        // The ray starts on the chosen side and points back at the triangle, so a normal facing it
        // has the same z sign as side.
        const std::optional<ShapeHit> hit = intersectTriangle({{0, 0, 4 * side}, {0, 0, -side}}, a, b, c, kInfinity);
        ASSERT_TRUE(hit);
        EXPECT_FLOAT_EQ(hit->distance, 4.0f);
        EXPECT_GT(hit->normal.z * side, 0.0f);
    }
    EXPECT_FALSE(intersectTriangle({{0, 0, -4}, kForward}, a, b, c, 3.0f));
}

// A jumble of triangles: the hierarchy must find exactly what testing every triangle finds.
TEST(MeshBvhRay, MatchesEveryTriangleTested) {
    // A fixed seed gives the same engine sequence on each run, so a reported ray number can be
    // looked at again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    Mesh mesh;
    for (int i = 0; i < 600; ++i) {
        const Vec3 centre{coordinate(random), coordinate(random), coordinate(random)};
        for (int k = 0; k < 3; ++k)
            mesh.positions.push_back(centre + 0.2f * Vec3(coordinate(random), coordinate(random), coordinate(random)));
        // Triangles share no vertices: triangle i owns positions 3i to 3i + 2.
        for (int k = 0; k < 3; ++k) mesh.indices.push_back(static_cast<std::uint32_t>(3 * i + k));
    }
    MeshBvh bvh;
    bvh.build(mesh);
    int hits = 0;
    for (int r = 0; r < 500; ++r) {
        const Ray ray{{coordinate(random) * 3, coordinate(random) * 3, -8},
                      normalize(Vec3(coordinate(random) * 0.3f, coordinate(random) * 0.3f, 1.0f))};
        // The reference answer: the smallest distance over the whole index list, with no
        // hierarchy.
        std::optional<float> nearest;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
            if (auto h = intersectTriangle(ray, mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2],
                                           kInfinity))
                if (!nearest || h->distance < *nearest) nearest = h->distance;
        const std::optional<ShapeHit> found = bvh.castRay(ray, kInfinity);
        ASSERT_EQ(found.has_value(), nearest.has_value()) << "ray " << r;
        if (found) {
            EXPECT_FLOAT_EQ(found->distance, *nearest) << "ray " << r;
            ++hits;
        }
    }
    // Agreement on misses alone would prove little, so enough of the rays must hit.
    EXPECT_GT(hits, 50);
}

TEST(MeshBvhRay, SkipsTrianglesWithBadIndices) {
    Mesh mesh;
    mesh.positions = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};
    // Index 9 is past the three positions. Only that triangle is dropped; the one before it can
    // still be hit.
    mesh.indices = {0, 1, 2, 0, 1, 9};
    MeshBvh bvh;
    bvh.build(mesh);
    EXPECT_EQ(bvh.triangleCount(), 1u);
    EXPECT_TRUE(bvh.castRay({{0, 0, -1}, kForward}, kInfinity));
}

}  // namespace
