// Scene-wide casts answer from a tree over the colliders' world boxes that is brought up to date
// lazily: after every kind of change between two casts they must agree with asking each collider.
#include "platform/physics.h"
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Each call makes a new mesh, so no two colliders share one and an edit reaches a single shape.
Asset<Mesh> quadMesh() {
    Asset<Mesh> mesh = Mesh::create();
    mesh->positions = {{-0.4f, -0.4f, 0}, {-0.4f, 0.4f, 0}, {0.4f, 0.4f, 0}, {0.4f, -0.4f, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// Holds a field of colliders, a fan of rays from the origin and a slow reference answer to compare
// the scene-wide cast with. A test makes a change and calls expectSameAnswers. New colliders must
// be appended to shapes in creation order, because the reference settles equal distances by list
// position.
class ShapeTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Groups of colliders under moving parents, spread over a field in front of the rays.
        for (int g = 0; g < 12; ++g) {
            Ref<Node> group = Node::create("Group" + std::to_string(g));
            // Four columns and three rows, 3 apart, each group 1 deeper than the last: group 0 is
            // at (-4.5, -3, 10) and group 11 at (4.5, 3, 21).
            group->setLocalPosition({(g % 4 - 1.5f) * 3.0f, (g / 4 - 1.0f) * 3.0f, 10.0f + g});
            groups.push_back(group);
            for (int i = 0; i < 20; ++i) {
                Ref<Node> n = Node::create("S" + std::to_string(g) + "_" + std::to_string(i), group);
                n->setLocalPosition({(i % 5 - 2) * 0.6f, (i / 5 - 2) * 0.6f, (i % 3) * 0.4f});
                HitShape& shape = n->attach<HitShape>();
                // Each group holds 20 shapes, a multiple of 4, so the index into shapes gives the
                // kind by the same rule: shapes[63] has remainder 3 and is a mesh.
                if (i % 4 == 1) shape.setSphere(0.3f);
                if (i % 4 == 2) shape.setCapsule(0.2f, 0.8f);
                if (i % 4 == 3) shape.setMesh(quadMesh());
                if (i % 4 == 0) shape.setBox({0.4f, 0.4f, 0.4f});
                shapes.push_back(n);
            }
        }
        std::mt19937 random(11);
        std::uniform_real_distribution<float> spread(-0.45f, 0.45f);
        // A slope of up to 0.45 spreads the rays over 4.5 to either side at z 10, where the field
        // begins.
        for (int i = 0; i < 300; ++i) rays.push_back(Ray{{0, 0, 0}, {spread(random), spread(random), 1.0f}});
    }
    void TearDown() override { scene::destroyAll(); }

    // Every collider asked on its own; equal distances go to the older one (the list is in creation order).
    std::optional<RayHit> eachOnItsOwn(const Ray& ray) const {
        std::optional<RayHit> best;
        for (const Ref<Node>& n : shapes) {
            // The ref to a destroyed node tests false, so dead entries can stay in the list
            // without shifting the indices used by the tests.
            const HitShape* shape = n ? n->component<HitShape>() : nullptr;
            if (!shape) continue;
            std::optional<RayHit> hit = shape->castRay(ray);
            // The strict comparison keeps the earlier, older collider when distances are equal.
            if (hit && (!best || hit->distance < best->distance)) best = hit;
        }
        return best;
    }

    void expectSameAnswers(const std::string& after) {
        int hits = 0;
        for (const Ray& ray : rays) {
            const std::optional<RayHit> scene = physics::castRay(ray);
            const std::optional<RayHit> own = eachOnItsOwn(ray);
            // A failed ASSERT returns from this method only, so the test still goes on to the
            // remaining changes.
            ASSERT_EQ(scene.has_value(), own.has_value()) << after;
            if (!scene) continue;
            ++hits;
            EXPECT_EQ(scene->node, own->node) << after;
            EXPECT_FLOAT_EQ(scene->distance, own->distance) << after;
        }
        // Guards against a scene where both sides agree merely because nearly all rays miss.
        EXPECT_GT(hits, 20) << after;
    }

    std::vector<Ref<Node>> groups;
    std::vector<Ref<Node>> shapes;
    std::vector<Ray> rays;
};

TEST_F(ShapeTree, FollowsEveryChangeBetweenCasts) {
    // Casting before the first change makes sure that there is already a tree to bring up to date.
    expectSameAnswers("the first cast");
    // The changes add up: each starts from the scene the previous ones left, so reordering or
    // removing an entry alters what later ones test.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a collider moved", [&] { shapes[3]->setLocalPosition({0.1f, -0.2f, -4.0f}); }},
        {"a group moved and turned",
         [&] {
             groups[5]->setLocalPosition({0.2f, 0.1f, 6.0f});
             groups[5]->setLocalEuler({0, 40, 10});
         }},
        {"a group scaled up", [&] { groups[2]->setLocalScale({3, 3, 3}); }},
        {"shapes changed size, kind and centre",
         [&] {
             // These three belong to groups[2], scaled by 3 in the entry before, so the box
             // becomes 9 wide in the world and the sphere gets a radius of 4.5.
             shapes[40]->component<HitShape>()->setBox({3, 3, 0.2f});
             shapes[41]->component<HitShape>()->setSphere(1.5f);
             shapes[42]->component<HitShape>()->setCenter({0, 0, -3});
         }},
        {"a mesh edited and set again",
         [&] {
             HitShape& shape = *shapes[63]->component<HitShape>();
             // The index must belong to a mesh collider, since mesh() is dereferenced. The copy is
             // edited and set as a new asset, growing the half size from 0.4 to 2.4.
             Asset<Mesh> mesh = Mesh::copyOf(*shape.mesh());
             for (Vec3& p : mesh->positions) p *= 6.0f;
             shape.setMesh(mesh);
         }},
        {"a collider reparented under another group", [&] { shapes[100]->setParent(groups[0]); }},
        {"colliders destroyed", [&] {
             destroyNow(shapes[7]);
             destroyNow(groups[9]);
         }},
        {"a new collider in front of everything",
         [&] {
             Ref<Node> wall = Node::create("Wall");
             wall->setLocalPosition({0, 0, 2});
             // The front face is at z 1.95, nearer than the rest, so a tree that missed the
             // addition would return something behind it.
             wall->attach<HitShape>().setBox({0.5f, 0.5f, 0.1f});
             shapes.push_back(wall);
         }},
        {"an inactive copy of a mesh collider activated later",
         [&] {
             Ref<Node> parent = Node::create("Later");
             parent->setActive(false);
             Ref<Node> copy = instantiate(shapes[11], parent);
             copy->setLocalPosition({0.3f, 0.3f, 3.0f});
             physics::castRay(rays[0]);  // the tree is made while the copy has no triangles yet
             // Only the parent changes here, so the tree has to notice a collider that becomes
             // active through its ancestor.
             parent->setActive(true);
             shapes.push_back(copy);
         }},
        {"a collider with a scale that is not a number",
         [&] { shapes[20]->setLocalScale(Vec3(std::numeric_limits<float>::quiet_NaN())); }},
        {"a disabled collider and a hidden group",
         [&] {
             shapes[30]->component<HitShape>()->setEnabled(false);
             groups[1]->setActive(false);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        expectSameAnswers(what);
    }
}

TEST_F(ShapeTree, EqualDistancesStillGoToTheOlderCollider) {
    Ref<Node> older = Node::create("Older");
    older->setLocalPosition({0, 0, 1});
    older->attach<HitShape>().setBox({0.2f, 0.2f, 0.2f});
    Ref<Node> younger = Node::create("Younger");
    younger->setLocalPosition({0, 0, 1});
    younger->attach<HitShape>().setBox({0.2f, 0.2f, 0.2f});
    const Ray ahead{{0, 0, 0}, kForward};
    // Makes the tree while both boxes are in place. They coincide, so each is entered at 0.9.
    ASSERT_TRUE(physics::castRay(ahead));
    EXPECT_EQ(physics::castRay(ahead)->node, older);
    older->setLocalPosition({0, 0, 1.5f});
    // No cast happens in between, so the box ends where the tree last saw it. Having been touched
    // later must not cost it the tie, which goes by age.
    older->setLocalPosition({0, 0, 1});  // moved away and back between casts
    EXPECT_EQ(physics::castRay(ahead)->node, older);
}

}  // namespace
