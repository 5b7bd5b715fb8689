/*
 * Builds small scenes of nodes with hit shapes, casts rays through them and checks what is hit,
 * how far away and with which normal. Single-cast situations are rows of a table that one
 * parameterised test runs; situations that change a collider between checks have tests of their
 * own. The scene is global state shared by the tests, so both fixtures empty it after each one.
 */
#include "platform/physics.h"
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plat;

namespace {

// Two triangles in the node's XY plane, 2 x 2, wound to face -Z.
Asset<Mesh> quadMesh(float halfSize = 1.0f) {
    Asset<Mesh> mesh = Mesh::create();
    mesh->positions = {{-halfSize, -halfSize, 0}, {-halfSize, halfSize, 0}, {halfSize, halfSize, 0}, {halfSize, -halfSize, 0}};
    // The triangles share the diagonal from corner 0 to corner 2. A ray through the node's origin
    // lands exactly on it, so the centred mesh casts need a triangle's edge to count as a hit.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// The shape keeps its default size, on which the expected distances rest: it reaches 0.5 from the
// node, so a node at z 5 is entered at 4.5. Without a parent the node is a root.
Ref<Node> shapeNode(const std::string& name, const Vec3& position, Ref<Node> parent = {}) {
    Ref<Node> node = Node::create(name, parent);
    node->setLocalPosition(position);
    node->attach<HitShape>();
    return node;
}

// The node must carry a HitShape, because the component pointer is dereferenced unchecked.
HitShape& shapeOf(Ref<Node> node) { return *node->component<HitShape>(); }

// One scene, one ray and the expected result. The table is made when the tests are registered, so
// the scene is held as a function and built inside the running test; nodes made earlier would be
// swept away by another test's TearDown.
struct PickCase {
    std::string name;
    std::function<void()> build;
    Ray ray;
    LayerBits mask = kAllLayers;
    std::string expected;  // hit node name, "" for no hit
    // Compared only when a hit is expected.
    float distance = 0.0f;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

const Ray kDownZ{{0, 0, 0}, kForward};

std::vector<PickCase> pickCases() {
    // Layer 30 is bit 30, and 1 << 30 is 0x40000000. The second row writes the number out, so it
    // does not depend on layerBit.
    return {
        {"mask_excludes_layer",
         [] { shapeNode("Box", {0, 0, 5})->setLayer(30); },
         kDownZ, layerBit(8), ""},
        {"mask_includes_layer",
         [] { shapeNode("Box", {0, 0, 5})->setLayer(30); },
         kDownZ, 0x40000000u, "Box", 4.5f},
        {"inactive_ancestor_is_skipped",
         [] {
             Ref<Node> parent = Node::create("Hidden");
             shapeNode("Near", {0, 0, 3}, parent);
             parent->setActive(false);
             shapeNode("Far", {0, 0, 8});
         },
         kDownZ, kAllLayers, "Far", 7.5f},
        {"disabled_collider_is_skipped",
         [] {
             shapeOf(shapeNode("Near", {0, 0, 3})).setEnabled(false);
             shapeNode("Far", {0, 0, 8});
         },
         kDownZ, kAllLayers, "Far", 7.5f},
        {"nearest_of_two_whatever_the_creation_order",
         [] {
             // The farther box is made first, so returning the first hit found would give the
             // wrong one.
             shapeNode("Far", {0, 0, 8});
             shapeNode("Near", {0, 0, 3});
         },
         kDownZ, kAllLayers, "Near", 2.5f},
        {"equal_distance_goes_to_first_created",
         [] {
             // Both are entered at 4 - 0.5 = 3.5, which leaves creation order to decide.
             shapeNode("First", {0, 0, 4});
             shapeNode("Second", {0, 0, 4});
         },
         kDownZ, kAllLayers, "First", 3.5f},
        {"mesh_front_side",
         [] { shapeOf(shapeNode("Quad", {0, 0, 5})).setMesh(quadMesh()); },
         kDownZ, kAllLayers, "Quad", 5.0f},
        {"mesh_back_side",
         [] { shapeOf(shapeNode("Quad", {0, 0, 5})).setMesh(quadMesh()); },
         Ray{{0, 0, 10}, -kForward}, kAllLayers, "Quad", 5.0f},
        {"ray_starting_inside_a_sphere_passes_through",
         [] {
             // The ray starts within the radius of 2 and has no entry point, and the exit at 2
             // does not count, so the box behind is hit at 6 - 0.5 = 5.5.
             shapeOf(shapeNode("Around", {0, 0, 0})).setSphere(2.0f);
             shapeNode("Beyond", {0, 0, 6});
         },
         kDownZ, kAllLayers, "Beyond", 5.5f},
        {"ray_starting_inside_a_box_passes_through",
         [] {
             shapeOf(shapeNode("Around", {0, 0, 0})).setBox({3, 3, 3});
         },
         kDownZ, kAllLayers, ""},
        {"rotated_box_turns_its_long_side",
         [] {
             // Turned, the bar covers y from -0.5 to 3.5 and the ray at y 3 meets it at 5 - 0.1 =
             // 4.9. Unturned, it would end at y 1.6 and be missed.
             Ref<Node> n = shapeNode("Bar", {0, 1.5f, 5});
             shapeOf(n).setBox({4, 0.2f, 0.2f});
             n->setLocalEuler({0, 0, 90});  // now 4 m tall
         },
         Ray{{0, 3, 0}, kForward}, kAllLayers, "Bar", 4.9f},
        {"non_uniform_scale_stretches_the_box",
         [] { shapeNode("Long", {0, 0, 10})->setLocalScale({1, 1, 6}); },
         kDownZ, kAllLayers, "Long", 7.0f},
        {"non_uniform_scale_under_a_rotated_parent",
         [] {
             Ref<Node> parent = Node::create("Turned");
             parent->setLocalEuler({0, 90, 0});  // the parent's X axis lies along world Z
             parent->setLocalPosition({0, 0, 10});
             // The child is 6 long on its own X, which is world Z here, so its near end is at 10 -
             // 3 = 7.
             shapeNode("Child", {0, 0, 0}, parent)->setLocalScale({6, 1, 1});
         },
         kDownZ, kAllLayers, "Child", 7.0f},
        {"capsule_scaled_along_its_axis",
         [] {
             Ref<Node> n = shapeNode("Limb", {0, 0, 5});
             // The length of 2 includes the caps: half of it, scaled by 2, is 2, and 5 - 2 = 3.
             shapeOf(n).setCapsule(0.5f, 2.0f);
             n->setLocalEuler({90, 0, 0});  // axis along Z
             n->setLocalScale({1, 2, 1});   // 4 m long
         },
         kDownZ, kAllLayers, "Limb", 3.0f},
    };
}

class Picking : public ::testing::TestWithParam<PickCase> {
protected:
    void TearDown() override { scene::destroyAll(); }
};

TEST_P(Picking, NearestHit) {
    const PickCase& c = GetParam();
    c.build();
    const std::optional<RayHit> hit = physics::castRay(c.ray, kInfinity, c.mask);
    if (c.expected.empty()) {
        // The message is evaluated only when the expectation fails, so hit holds a value there.
        EXPECT_FALSE(hit) << "hit " << hit->node->name();
        return;
    }
    ASSERT_TRUE(hit);
    ASSERT_TRUE(hit->node);
    EXPECT_EQ(hit->node->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    // Rebuilding the point from the normalised direction proves that distance is in world units,
    // not in multiples of the direction's length.
    EXPECT_TRUE(sameVector(hit->point, c.ray.origin + normalize(c.ray.direction) * hit->distance));
    EXPECT_EQ(hit->shape, Ref<HitShape>(hit->node->component<HitShape>()));
    EXPECT_NEAR(length(hit->normal), 1.0f, 1e-5f);
    // The normal must face the ray even for mesh_back_side, where the quad is hit from behind its
    // winding.
    EXPECT_LT(dot(hit->normal, c.ray.direction), 0.0f);
}

// The row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Colliders, Picking, ::testing::ValuesIn(pickCases()),
                         [](const auto& info) { return info.param.name; });

class Colliders : public ::testing::Test {
protected:
    void TearDown() override { scene::destroyAll(); }
};

TEST_F(Colliders, LayerBitsAndMaxDistance) {
    EXPECT_EQ(layerBit(30), 0x40000000u);
    shapeNode("Box", {0, 0, 5});
    EXPECT_FALSE(physics::castRay(kDownZ, 4.0f));
    // The near face is at exactly 4.5, so the maximum distance is inclusive.
    EXPECT_TRUE(physics::castRay(kDownZ, 4.5f));
    EXPECT_TRUE(physics::castRay(Ray{{0, 0, 0}, {0, 0, 7}}, 4.6f)) << "direction length must not matter";
}

TEST_F(Colliders, NormalStaysPerpendicularUnderShear) {
    // A box turned inside a non-uniformly scaled parent is sheared: its faces are no longer at right
    // angles, and only a correctly transformed normal stays perpendicular to the face it came from.
    Ref<Node> parent = Node::create("Stretched");
    parent->setLocalPosition({5, 0, 0});
    parent->setLocalScale({2, 1, 1});
    shapeNode("Box", {0, 0, 0}, parent)->setLocalEuler({0, 45, 0});
    // The turned box has its corner at z 0.707, so rays at z 0.2 and 0.3 enter the same slanted
    // face.
    const std::optional<RayHit> a = physics::castRay(Ray{{0, 0, 0.2f}, kRight});
    const std::optional<RayHit> b = physics::castRay(Ray{{0, 0.1f, 0.2f}, kRight});
    const std::optional<RayHit> c = physics::castRay(Ray{{0, 0, 0.3f}, kRight});
    ASSERT_TRUE(a && b && c);
    EXPECT_NEAR(dot(a->normal, b->point - a->point), 0.0f, 1e-5f);
    // c - a is (0.2, 0, 0.1) and the true normal runs along (-1, 0, 2), so the products cancel.
    // Scaling the normal like a direction would give (-2, 0, 1) and a product well away from 0.
    EXPECT_NEAR(dot(a->normal, c->point - a->point), 0.0f, 1e-5f);
    // A flipped normal would pass both perpendicular checks, so the sign is checked too.
    EXPECT_LT(a->normal.x, 0.0f);
}

TEST_F(Colliders, OwnCastNeedsEnabledAndActive) {
    Ref<Node> n = shapeNode("Box", {0, 0, 5});
    HitShape& shape = shapeOf(n);
    EXPECT_TRUE(shape.castRay(kDownZ, kInfinity));
    shape.setEnabled(false);
    EXPECT_FALSE(shape.castRay(kDownZ, kInfinity));
    shape.setEnabled(true);
    n->setActive(false);
    EXPECT_FALSE(shape.castRay(kDownZ, kInfinity));
}

TEST_F(Colliders, DestroyedColliderIsNeverHit) {
    Ref<Node> n = shapeNode("Box", {0, 0, 5});
    destroyNow(n);
    // The collider must be gone at once, before deferred destruction has run, and stay gone
    // afterwards.
    EXPECT_FALSE(physics::castRay(kDownZ));
    runDeferredDestruction();
    EXPECT_FALSE(physics::castRay(kDownZ));
}

TEST_F(Colliders, BoundsFollowMeshAndScaleAtOnce) {
    Ref<Node> n = shapeNode("Prop", {1, 0, 0});
    HitShape& shape = shapeOf(n);
    shape.setMesh(nullptr);
    EXPECT_FALSE(physics::castRay(Ray{{1, 0, -5}, kForward}));

    Asset<Mesh> mesh = quadMesh(1.0f);
    shape.setMesh(mesh);
    EXPECT_TRUE(sameVector(shape.worldBounds().min, Vec3(0, -1, 0)));
    EXPECT_TRUE(sameVector(shape.worldBounds().max, Vec3(2, 1, 0)));

    // Edited in place and set again: the hierarchy is rebuilt, not reused.
    for (Vec3& p : mesh->positions) p *= 2.0f;
    shape.setMesh(mesh);
    EXPECT_TRUE(sameVector(shape.worldBounds().max, Vec3(3, 2, 0)));
    // This point lies outside the first quad, which ended at x 2 and y 1, so a stale hierarchy
    // would miss it.
    EXPECT_TRUE(physics::castRay(Ray{{2.5f, 1.5f, -5}, kForward}));

    // The edited quad has half size 2, scaled to 4 by 6: x runs from 1 - 4 = -3 to 1 + 4 = 5.
    n->setLocalScale({2, 3, 1});
    EXPECT_TRUE(sameVector(shape.worldBounds().min, Vec3(-3, -6, 0)));
    EXPECT_TRUE(sameVector(shape.worldBounds().max, Vec3(5, 6, 0)));
    EXPECT_TRUE(sameVector(shape.worldBounds().center(), Vec3(1, 0, 0)));
}

TEST_F(Colliders, InstantiatedCopiesKeepShapeAndMesh) {
    Ref<Node> original = shapeNode("Prop", {0, 0, 5});
    shapeOf(original).setMesh(quadMesh());
    // The original stays inactive in the same place, so only the copy can be hit.
    original->setActive(false);
    Ref<Node> copy = instantiate(original);
    ASSERT_TRUE(copy);
    copy->setActive(true);
    const std::optional<RayHit> hit = physics::castRay(kDownZ);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, copy);
    EXPECT_EQ(shapeOf(copy).kind(), HitShape::Kind::Mesh);
    // The flat quad is met at 5; a copy that fell back to the default shape would be met at 4.5.
    EXPECT_NEAR(hit->distance, 5.0f, 1e-5f);
}

TEST_F(Colliders, PrimitiveBoundsWithCentreOffsetAndRotation) {
    Ref<Node> n = shapeNode("Limb", {0, 0, 0});
    HitShape& shape = shapeOf(n);
    shape.setCapsule(0.25f, 2.0f);
    // Local y now runs from 0 to 2. The offset turns with the node, so the capsule ends up between
    // x -2 and 0.
    shape.setCenter({0, 1, 0});
    n->setLocalEuler({0, 0, 90});  // local +Y becomes world -X
    const Aabb b = shape.worldBounds();
    EXPECT_TRUE(sameVector(b.min, Vec3(-2, -0.25f, -0.25f)));
    EXPECT_TRUE(sameVector(b.max, Vec3(0, 0.25f, 0.25f)));
}

}  // namespace
