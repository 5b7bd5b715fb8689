/*
 * Checks when nodes and components really go away and what hooks may do meanwhile. destroy and
 * detach mark their object and let the frame finish, while destroyNow acts before it returns; in
 * both cases handles then read as empty. Tracer components write their events to one shared trace,
 * which the tests clear and compare to prove the order and number of hook calls. The later tests
 * change the tree from inside onDestroyed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "trace.h"

using namespace plat;
using plat::test::trace;
using plat::test::Tracer;

namespace {

class Lifetime : public ::testing::Test {
protected:
    // The trace is shared by the whole program, so entries from an earlier test are removed first.
    void SetUp() override { trace().clear(); }
    plat::testing::Harness h;
};

}  // namespace

TEST_F(Lifetime, DeferredDestroyKeepsEverythingUntilTheFrameEnds) {
    Ref<Node> parent = Node::create("P");
    Ref<Node> n = Node::create("N", parent);
    Ref<Node> grandchild = Node::create("G", n);
    auto& t = n->attach<Tracer>();
    Ref<Component> comp(&t);
    h.frame();

    destroy(n);
    destroy(n);  // harmless twice
    destroy({});
    // Being marked changes nothing else yet: the handles resolve, the parent still counts the
    // child and the node is active. The mark reaches down to the grandchild but not up to the
    // parent.
    EXPECT_TRUE(n);
    EXPECT_TRUE(n->isPendingDestroy());
    EXPECT_TRUE(grandchild->isPendingDestroy());
    EXPECT_FALSE(parent->isPendingDestroy());
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_TRUE(n->activeInTree());

    // Drops the events of the first frame, so that the single update counted below belongs to the
    // frame that ends with the destruction.
    trace().clear();
    h.frame();
    EXPECT_FALSE(n);
    EXPECT_FALSE(grandchild);
    EXPECT_FALSE(comp);
    EXPECT_EQ(parent->childCount(), 0);
    // It still updated in its last frame; then the destroy hooks ran once.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "T.update"), 1);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "T.destroyed"), 1);
    EXPECT_EQ(trace().back(), "T.destroyed");
}

namespace {

// Destroys its own node in its update and keeps using its members afterwards.
struct SelfDestroyer : Component {
    int after = 0;
    void onUpdate() override {
        destroyNow(nodeRef());
        after = 42;
        trace().push_back(node().name());
    }
};

struct ChildReader : Component {
    void onDestroyed() override { trace().push_back("children:" + std::to_string(node().childCount())); }
};

}  // namespace

TEST_F(Lifetime, DestroyNowTakesEffectBeforeReturning) {
    Ref<Node> a = Node::create("A");
    Ref<Node> b = Node::create("B", a);
    a->attach<ChildReader>();
    b->attach<Tracer>("B");
    trace().clear();
    destroyNow(a);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // Pre-order: the parent's hook still sees its child.
    EXPECT_EQ(trace(), (std::vector<std::string>{"children:1", "B.disabled", "B.destroyed"}));
    // The destroyed node must have left the root list as well, not just stopped resolving.
    for (const Ref<Node>& r : scene::roots()) EXPECT_NE(r, a);

    Ref<Node> s = Node::create("S");
    s->attach<SelfDestroyer>();
    trace().clear();
    h.frame();
    EXPECT_FALSE(s);
    // A single entry shows that the update ran to its end after the destruction and did not run
    // again.
    EXPECT_EQ(trace(), (std::vector<std::string>{"S"}));
}

TEST_F(Lifetime, AReusedSlotNeverRevivesAnOldHandle) {
    Ref<Node> old = Node::create("Old");
    const auto slot = old.slotIndex();
    destroyNow(old);
    // Lets a frame finish after the destruction before the search for a reused slot begins.
    h.frame();
    bool reused = false;
    // The new nodes stay alive, so a try does not simply get the slot of the one before. Up to 64
    // are made until the old index comes round; with the index equal, the old handle must still be
    // told apart from the new node's.
    for (int i = 0; i < 64 && !reused; ++i) reused = Node::create("New").slotIndex() == slot;
    EXPECT_TRUE(reused);
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
}

TEST_F(Lifetime, DestroyHooksMayDestroyMoreAndDetachIsDeferred) {
    // The hook destroys another node while the frame's destructions are being carried out, so that
    // work must go on until nothing is left: b has to be gone by the end of the same frame.
    struct Chain : Component {
        Ref<Node> next;
        void onDestroyed() override { destroy(next); }
    };
    Ref<Node> a = Node::create("A");
    Ref<Node> b = Node::create("B");
    a->attach<Chain>().next = b;
    auto& t = b->attach<Tracer>("B");
    Ref<Component> tc(&t);
    auto& m = a->attach<Tracer>("A");
    Ref<Component> mc(&m);
    h.frame();
    // The component is detached and its node destroyed in the same frame. Both paths reach the
    // same component, yet its destroy hook must run once.
    detach(mc);
    EXPECT_TRUE(mc);
    destroy(a);
    h.frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(tc);
    EXPECT_FALSE(mc);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "A.destroyed"), 1);

    Ref<Node> c = Node::create("C");
    auto& k = c->attach<Tracer>("K");
    Ref<Component> kc(&k);
    detach(kc);
    h.frame();
    // Detaching takes the component alone; the node lives on with an empty component list.
    EXPECT_TRUE(c);
    EXPECT_FALSE(kc);
    EXPECT_TRUE(c->allComponents().empty());
}

TEST_F(Lifetime, DestroyHooksMayMoveNodesOutOrAddNodesToTheDyingSubtree) {
    struct Rescuer : Component {
        Ref<Node> saved;
        // The parent's hook runs before its children are dealt with, so a child moved to the root
        // at this point escapes. The walk must look at the tree as it is after the hook and not at
        // a list taken earlier.
        void onDestroyed() override { saved->setParent({}); }
    };
    Ref<Node> dying = Node::create("Dying");
    Ref<Node> saved = Node::create("Saved", dying);
    saved->attach<Tracer>("S");
    dying->attach<Rescuer>().saved = saved;
    destroyNow(dying);
    // One more frame shows that no pending mark is left on the rescued node to remove it later.
    h.frame();
    EXPECT_FALSE(dying);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->parent(), nullptr);
    const std::vector<Ref<Node>> roots = scene::roots();
    EXPECT_NE(std::find(roots.begin(), roots.end(), saved), roots.end());
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "S.destroyed"), 0);
    EXPECT_EQ(saved->allComponents().size(), 1u);

    struct Spawner : Component {
        // Points at a local of the test, which must therefore outlive the frame that runs the
        // hook.
        Ref<Node>* late;
        void onDestroyed() override {
            *late = Node::create("Late", nodeRef());
            (*late)->attach<Tracer>("L");
        }
    };
    Ref<Node> late;
    Ref<Node> parent = Node::create("Parent");
    parent->attach<Spawner>().late = &late;
    destroy(parent);
    h.frame();
    EXPECT_FALSE(parent);
    // A node added under a dying parent dies with it, with its own destroy hook run once, and must
    // not be left behind as a root.
    EXPECT_FALSE(late);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "L.destroyed"), 1);
    for (const Ref<Node>& r : scene::roots()) EXPECT_NE(r->name(), "Late");
}

TEST_F(Lifetime, EngineCallsOffTheMainThreadStopTheProgramInCheckedBuilds) {
#if defined(NDEBUG) && !defined(GESTO_SANITIZE)
    GTEST_SKIP() << "checked in debug and sanitizer builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The same call on the main thread passes, which shows that it is the thread and not the call
    // that stops the program below.
    Node::create("OnTheMainThread");
    EXPECT_DEATH(std::thread([] { Node::create("Elsewhere"); }).join(), "Node::create called off the main thread");
#endif
}
