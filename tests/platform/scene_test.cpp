/*
 * Builds small node trees and checks where nodes land in the world, in what order they are walked,
 * and which components and named calls are found on them. Every test runs in a fixture that holds
 * a harness, so the harness exists before the first node is created and outlives the test's own
 * references. Trees are built from the top down by passing the parent to the create call, then
 * changed and read again through the same references. Expected positions follow from applying
 * scale, then rotation, then translation at each level.
 */
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "trace.h"

using namespace plat;

namespace {

// Axes are compared one by one so a failure names the axis that is off. The default tolerance
// leaves room for float rounding through chained rotations.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Scene : public ::testing::Test {
protected:
    plat::testing::Harness h;
};

}  // namespace

TEST_F(Scene, ReparentingKeepsWorldPlacementByDefault) {
    Ref<Node> a = Node::create("A");
    a->setLocalPosition({1, 2, 3});
    a->setLocalEuler({0, 90, 0});
    // The scale is uniform and B has none, so the world placement can be kept without shear: N's
    // own scale has to become 2 once it hangs under B.
    a->setLocalScale({2, 2, 2});
    Ref<Node> b = Node::create("B");
    b->setLocalPosition({-4, 0, 1});
    b->setLocalEuler({30, 0, 10});
    Ref<Node> n = Node::create("N", a);
    n->setLocalPosition({0.5f, 1, 0});
    n->setLocalEuler({10, 20, 30});
    // Copies taken before the move, since the same calls are made again afterwards for comparison.
    const Vec3 pos = n->worldPosition();
    const Quat rot = n->worldRotation();
    const Vec3 scale = n->worldScale();

    ASSERT_TRUE(n->setParent(b));
    EXPECT_EQ(n->parent(), b.get());
    expectNear(n->worldPosition(), pos);
    EXPECT_TRUE(sameRotation(n->worldRotation(), rot));
    expectNear(n->worldScale(), scale);

    const Vec3 local = n->localPosition();
    // With Keep::Local the local values stay and the world placement is free to jump, the reverse
    // of the default used above.
    ASSERT_TRUE(n->setParent(a, Keep::Local));
    expectNear(n->localPosition(), local);
    // An empty reference makes the node a root, appended after the existing ones. With no parent
    // left, world and local position must agree.
    ASSERT_TRUE(n->setParent({}));
    EXPECT_EQ(scene::roots().back(), n);
    expectNear(n->worldPosition(), n->localPosition());
}

TEST_F(Scene, WorldValuesFollowEveryWriteAlongTheChain) {
    // Reads in between each write: a stale cached value anywhere along the chain shows.
    Ref<Node> a = Node::create("A");
    Ref<Node> b = Node::create("B", a);
    Ref<Node> c = Node::create("C", b);
    b->setLocalPosition({0, 1, 0});
    c->setLocalPosition({0, 1, 0});
    expectNear(c->worldPosition(), {0, 2, 0});
    a->setLocalPosition({5, 0, 0});
    expectNear(c->worldPosition(), {5, 2, 0});
    a->setLocalEuler({0, 0, 90});  // +Y turns to -X
    expectNear(c->worldPosition(), {3, 0, 0});
    expectNear(c->up(), {-1, 0, 0});
    // Scale applies before rotation and offset: the 2 units up to C become 4, turn to -X, and 5 -
    // 4 gives x = 1.
    a->setLocalScale({2, 2, 2});
    expectNear(c->worldPosition(), {1, 0, 0});
    expectNear(c->worldScale(), {2, 2, 2});
    // B now sits on A's origin, so only C's own offset remains: 1 unit, doubled by A's scale and
    // turned to -X, gives 5 - 2 = 3.
    b->setWorldPosition({5, 0, 0});
    expectNear(c->worldPosition(), {3, 0, 0});
    // Cancelling A's turn at B makes C's offset point up again, still doubled by A's scale, hence
    // (5, 2, 0).
    b->setWorldRotation(identityQuat());
    expectNear(c->worldPosition(), {5, 2, 0});

    Ref<Node> d = Node::create("D");
    d->setLocalPosition({0, 0, 10});
    // A write to an unrelated root must not disturb C, which joins D only in the next step.
    expectNear(c->worldPosition(), {5, 2, 0});
    c->setParent(d, Keep::Local);
    expectNear(c->worldPosition(), {0, 1, 10});
    // The default keeps B's world position, so its local z becomes 0 - 10. C was attached first
    // and is child 0, B is child 1.
    b->setParent(d);
    expectNear(b->worldPosition(), {5, 0, 0});
    expectNear(b->localPosition(), {5, 0, -10});
    d->translate({1, 0, 0});
    expectNear(b->worldPosition(), {6, 0, 0});
    expectNear(c->worldPosition(), {1, 1, 10});
    // The copy keeps D's local values and takes on A's placement. C's (1, 1, 10) doubles to (2, 2,
    // 20), turns to (-2, 2, 20) and moves by 5 to (3, 2, 20). B's (6, 0, 0) becomes (0, 12, 0) and
    // then (5, 12, 0).
    Ref<Node> copy = instantiate(d, a);
    expectNear(copy->child(0)->worldPosition(), {3, 2, 20});
    expectNear(copy->child(1)->worldPosition(), {5, 12, 0});
}

TEST_F(Scene, ParentingUnderItselfOrADescendantIsRefused) {
    Ref<Node> a = Node::create("A");
    Ref<Node> b = Node::create("B", a);
    Ref<Node> c = Node::create("C", b);
    // Accepting either call would close a loop, and walks up or down the tree would not end. A
    // refusal has to leave both ends of the chain as they were.
    EXPECT_FALSE(a->setParent(c));
    EXPECT_FALSE(a->setParent(a));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b.get());
}

TEST_F(Scene, PreOrderWalksHonourSkipChildrenStopAndInclude) {
    // R(A(A1 A2) B(B1) C)
    Ref<Node> r = Node::create("R");
    Ref<Node> a = Node::create("A", r);
    // The returned reference is dropped at once; the parent keeps the child alive, as the walks
    // below show.
    Node::create("A1", a);
    Node::create("A2", a);
    Ref<Node> b = Node::create("B", r);
    Node::create("B1", b);
    Ref<Node> c = Node::create("C", r);
    struct Case {
        std::function<Walk(Node&)> rule;
        Include include;
        // Each name is followed by a space, also the last, because that is how the rules append to
        // the shared string.
        const char* visited;
    };
    std::string seen;
    // The walk result is captured by value because the returned rule outlives this call, while the
    // string is shared by reference so the loop can clear and compare it.
    auto record = [&](Walk w) {
        return [&seen, w](Node& n) {
            seen += n.name() + " ";
            return w;
        };
    };
    // Deactivating B hides its whole branch from an ActiveOnly walk: B1 is left out although its
    // own flag was not touched.
    b->setActive(false);
    const Case cases[] = {
        {record(Walk::Continue), Include::All, "R A A1 A2 B B1 C "},
        {record(Walk::Continue), Include::ActiveOnly, "R A A1 A2 C "},
        {[&](Node& n) {
             seen += n.name() + " ";
             return n.name() == "A" ? Walk::SkipChildren : Walk::Continue;
         },
         Include::All, "R A B B1 C "},
        {[&](Node& n) {
             seen += n.name() + " ";
             // Stop ends the entire walk, not just the current level, so B and C are not reached
             // either.
             return n.name() == "A2" ? Walk::Stop : Walk::Continue;
         },
         Include::All, "R A A1 A2 "},
    };
    for (const Case& k : cases) {
        seen.clear();
        r->forEachInSubtree(k.rule, k.include);
        EXPECT_EQ(seen, k.visited);
    }
    // A callback may destroy and reparent while walking.
    seen.clear();
    r->forEachInSubtree(
        [&](Node& n) {
            seen += n.name() + " ";
            // C is a later sibling that the walk has yet to reach. It must not be visited once
            // destroyed, so the walk cannot rely on a child list taken at the start.
            if (n.name() == "A") destroyNow(c);
            return Walk::Continue;
        },
        Include::All);
    EXPECT_EQ(seen, "R A A1 A2 B B1 ");
}

TEST_F(Scene, TransformOperations) {
    Ref<Node> p = Node::create("P");
    p->setLocalPosition({1, 0, 0});
    p->setLocalEuler({0, 90, 0});
    Ref<Node> n = Node::create("N", p);
    n->setLocalPosition({0, 0, 1});
    // Parent turned 90 about Y maps local +Z to world +X.
    expectNear(n->worldPosition(), {2, 0, 0});
    expectNear(n->forward(), {1, 0, 0});
    expectNear(n->right(), {0, 0, -1});
    n->setWorldPosition({1, 5, 0});
    expectNear(n->localPosition(), {0, 5, 0});
    expectNear(n->worldToLocalPoint(n->localToWorldPoint({1, 2, 3})), {1, 2, 3});

    n->translate({0, 0, 1}, Space::Local);  // along its own forward, world +X
    expectNear(n->worldPosition(), {2, 5, 0});
    n->translate({0, -5, 0}, Space::World);
    expectNear(n->worldPosition(), {2, 0, 0});

    // The offset from the pivot is (1, 0, 0); 90 degrees about up turns it to (0, 0, -1). The
    // node's own rotation turns along with it, so forward goes from +X to -Z.
    n->orbitAbout({1, 0, 0}, kUp, 90.0f);
    expectNear(n->worldPosition(), {1, 0, -1});
    expectNear(n->forward(), {0, 0, -1});

    n->lookAt({1, 0, 5});
    expectNear(n->forward(), {0, 0, 1});
    const Quat before = n->worldRotation();
    // A target at the node's own position gives no direction, so the rotation has to stay
    // unchanged.
    n->lookAt(n->worldPosition());
    EXPECT_TRUE(sameRotation(n->worldRotation(), before));
    // Straight up or down the node keeps its right axis (here world -X, facing +Z turned about Y).
    n->setWorldEuler({0, 180, 0});
    // Both targets lie 5 units straight above or below the node at (1, 0, -1), where the view
    // direction is parallel to up and a right axis cannot be derived from the two.
    for (const Vec3& target : {Vec3(1, 5, -1), Vec3(1, -5, -1)}) {
        n->lookAt(target);
        expectNear(n->forward(), normalize(target - n->worldPosition()));
        expectNear(n->right(), {-1, 0, 0});
    }

    n->setLocalRotation(identityQuat());
    n->rotateLocal(kRight, 90.0f);
    expectNear(n->localEuler(), {90, 0, 0}, 1e-3f);
    // An all-zero quaternion cannot be normalized, so the write is ignored and the earlier 90
    // degrees remain.
    n->setLocalRotation(quatXYZW(0, 0, 0, 0));
    expectNear(n->localEuler(), {90, 0, 0}, 1e-3f);
    // A quaternion of length 2 is accepted but stored with unit length.
    n->setLocalRotation(quatXYZW(0, 0, 0, 2));
    EXPECT_NEAR(glm::length(n->localRotation()), 1.0f, 1e-6f);
}

namespace {

struct Marker : Component {
    int id = 0;
    explicit Marker(int i = 0) : id(i) {}
};
// Derived from Marker so that a lookup by the base type must find it too, while a lookup by its
// own type must skip plain markers.
struct OtherMarker : Marker {
    using Marker::Marker;
};
struct Receiver : Component, NamedCallReceiver {
    std::vector<std::pair<std::string, int>> calls;
    void onNamedCall(const std::string& m, int v) override { calls.emplace_back(m, v); }
};

}  // namespace

TEST_F(Scene, ComponentLookupsFollowPreOrderAndAttachOrder) {
    Ref<Node> r = Node::create("R");
    Ref<Node> a = Node::create("A", r);
    Ref<Node> a1 = Node::create("A1", a);
    Ref<Node> b = Node::create("B", r);
    // Attached out of tree order on purpose: ids 1 to 4 match pre-order, so a result in attach
    // order across nodes would start with 3.
    a1->attach<Marker>(3);
    a->attach<Marker>(1);
    a->attach<OtherMarker>(2);
    b->attach<Marker>(4);
    a->setActive(false);

    auto ids = [](const std::vector<Marker*>& list) {
        std::vector<int> out;
        for (auto* m : list) out.push_back(m->id);
        return out;
    };
    EXPECT_EQ(r->component<Marker>(), nullptr);
    EXPECT_EQ(ids(a->components<Marker>()), (std::vector<int>{1, 2}));
    EXPECT_EQ(a->component<OtherMarker>()->id, 2);
    EXPECT_EQ(r->componentInSubtree<Marker>(Include::All)->id, 1);
    // A is inactive, which rules out ids 1, 2 and 3 and leaves the one on B.
    EXPECT_EQ(r->componentInSubtree<Marker>(Include::ActiveOnly)->id, 4);
    EXPECT_EQ(ids(r->componentsInSubtree<Marker>(Include::All)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ids(a->componentsInDescendants<Marker>(Include::All)), (std::vector<int>{3}));
    // The ancestor search begins at the node itself, so A1 finds its own marker before A's. It
    // also passes through the inactive A, as the next check shows.
    EXPECT_EQ(a1->componentInAncestors<Marker>()->id, 3);
    EXPECT_EQ(Node::create("X", a1)->componentInAncestors<OtherMarker>()->id, 2);
}

TEST_F(Scene, SendNamedReachesReceiversOfThatNodeWhateverEnabled) {
    Ref<Node> n = Node::create("N");
    Ref<Node> child = Node::create("C", n);
    auto& first = n->attach<Receiver>();
    // A component that is no receiver sits between the two, so the call has to step over it and go
    // on.
    n->attach<Marker>();
    auto& second = n->attach<Receiver>();
    auto& inChild = child->attach<Receiver>();
    second.setEnabled(false);
    n->sendNamed("Flip", 7);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls, (std::vector<std::pair<std::string, int>>{{"Flip", 7}}));
    EXPECT_TRUE(inChild.calls.empty());
    child->sendNamed("Nobody", 1);
    Node::create("Empty")->sendNamed("Nothing", 0);
}

TEST_F(Scene, HierarchyQueriesAndLayers) {
    Ref<Node> r = Node::create("Root");
    Node::create("HandL", r);
    Ref<Node> h2 = Node::create("HandR", r);
    Node::create("Hand", h2);
    EXPECT_EQ(r->findChild("HandR"), h2.get());
    // The name must match in full and only direct children count: HandL and HandR merely begin
    // with it, and the node called Hand is a grandchild.
    EXPECT_EQ(r->findChild("Hand"), nullptr);
    EXPECT_EQ(r->findChildContaining("ndR"), h2.get());
    EXPECT_EQ(r->childCount(), 2);
    EXPECT_EQ(r->child(1), h2.get());
    EXPECT_EQ(r->child(2), nullptr);
    r->setLayerRecursive(5);
    EXPECT_EQ(h2->child(0)->layer(), 5);
    // Layer 32 is out of range, so the write is refused and 5 stays.
    r->setLayer(32);
    EXPECT_EQ(r->layer(), 5);
    r->setActive(false);
    EXPECT_TRUE(h2->ownActive());
    EXPECT_FALSE(h2->activeInTree());
}
