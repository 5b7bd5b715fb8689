/*
 * Checks how node trees are copied, from a frozen template or from a live subtree. SetUp builds a
 * small rig whose Rigged component points at nodes inside the rig, a node outside it, a sibling
 * component and a shared mesh. Copying must redirect the inner references to the matching parts of
 * the copy, keep the outer ones, carry over declared fields, and run onCreate once the copy is
 * active in the tree. The static counters record how often that hook ran.
 */
#include <gtest/gtest.h>

#include "platform/checked_build.h"
#include "platform/mesh.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

using namespace plat;

namespace {

struct Rigged : Component {
    Ref<Node> target;
    Ref<Node> outside;
    Ref<Component> peer;
    std::vector<Ref<Node>> bones;
    Asset<Mesh> mesh;
    std::vector<bool> locks;
    int value = 0;
    // Left out of PLAT_FIELDS on purpose: a copy gets the default 0 here even when the source
    // holds another value.
    int undeclared = 0;
    PLAT_FIELDS(Rigged, target, outside, peer, bones, mesh, locks, value)

    static inline int created = 0;
    // Kept per object, unlike the static counter, so a test can tell whether this very instance
    // had its hook run.
    bool createdHere = false;
    void onCreate() override {
        ++created;
        createdHere = true;
    }
};

struct Plain : Component {
    static inline int created = 0;
    void onCreate() override { ++created; }
};

// Cannot be copied (no default constructor), so references to it cannot be remapped.
struct Fixed : Component {
    explicit Fixed(int) {}
};

// Not a component but a plain struct held in a vector, so its reference is reached through two
// levels of declared fields.
struct Link {
    Ref<Component> to;
    PLAT_FIELDS(Link, to)
};

struct Linker : Component {
    std::vector<Link> links;
    PLAT_FIELDS(Linker, links)
};

}  // namespace

// Registration ties the type to the name that typeName() and findComponentType() use. Fixed is not
// registered.
PLAT_COMPONENT(Rigged, "Rigged");
PLAT_COMPONENT(Plain, "Plain");
PLAT_COMPONENT(Linker, "Linker");

namespace {

class Instantiate : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are static and outlive a test, so they start again from zero here.
        Rigged::created = 0;
        Plain::created = 0;
        // Made in the live scene and not under the template's root, so copies must go on pointing
        // at this same node.
        outside = Node::create("Outside");
        mesh = Mesh::create();

        TemplateBuilder b("Rig");
        Ref<Node> root = b.root();
        root->setLocalEuler({0, 45, 0});
        root->setLocalPosition({1, 2, 3});
        root->setLayer(7);
        Ref<Node> bone1 = Node::create("Bone1", root);
        Ref<Node> bone2 = Node::create("Bone2", bone1);
        Ref<Node> hidden = Node::create("Hidden", root);
        // Gives the rig one Plain that is created along with a copy and one, on this node, that
        // waits for activation.
        hidden->setActive(false);
        hidden->attach<Plain>();
        auto& r = root->attach<Rigged>();
        r.target = bone2;
        r.outside = outside;
        // Mixes two inner nodes and an outer one, so remapping has to decide element by element
        // instead of for the vector as a whole.
        r.bones = {bone1, bone2, outside};
        r.mesh = mesh;
        r.locks = {true, false, true};
        r.value = 9;
        r.undeclared = 5;
        r.peer = Ref<Component>(&bone1->attach<Plain>());
        // From here on the tests use the frozen template; the counters are still zero, since
        // building it ran no hooks.
        tmpl = b.freeze();
    }
    plat::testing::Harness h;
    Ref<Node> outside;
    Asset<Mesh> mesh;
    Asset<Template> tmpl;
};

}  // namespace

TEST_F(Instantiate, CopiesRemapInternalRefsAndKeepOutsideOnes) {
    EXPECT_EQ(Rigged::created, 0);  // no hook ever runs on the template
    Ref<Node> parent = Node::create("Parent");
    Ref<Node> copy = instantiate(tmpl, parent);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Rig");
    EXPECT_EQ(copy->parent(), parent.get());
    EXPECT_EQ(copy->layer(), 7);
    EXPECT_TRUE(sameRotation(copy->localRotation(), fromEuler({0, 45, 0})));
    EXPECT_TRUE(sameVector(copy->localPosition(), {1, 2, 3}));

    Rigged* r = copy->component<Rigged>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->createdHere);  // onCreate ran before instantiate returned
    Node* bone1 = copy->findChild("Bone1");
    Node* bone2 = bone1->findChild("Bone2");
    // Compared by address with the node found by walking the copy, because a reference still aimed
    // at the template would have the same name.
    EXPECT_EQ(r->target.get(), bone2);
    EXPECT_EQ(r->outside, outside);
    ASSERT_EQ(r->bones.size(), 3u);
    EXPECT_EQ(r->bones[0].get(), bone1);
    EXPECT_EQ(r->bones[1].get(), bone2);
    EXPECT_EQ(r->bones[2], outside);
    EXPECT_EQ(r->peer.get(), bone1->component<Plain>());
    EXPECT_EQ(r->mesh, mesh);
    EXPECT_EQ(r->locks, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(r->value, 9);
    EXPECT_EQ(r->undeclared, 0);
    EXPECT_EQ(r->typeName(), "Rigged");

    // The template is untouched: its refs still point into itself.
    const Rigged* original = tmpl->root().component<Rigged>();
    EXPECT_FALSE(original->createdHere);
    EXPECT_EQ(original->target.get(), tmpl->root().findChild("Bone1")->findChild("Bone2"));
    EXPECT_FALSE(tmpl->root().activeInTree());
    destroyNow(tmpl->rootRef());  // refused: the template owns its nodes
    EXPECT_TRUE(tmpl->rootRef());
}

TEST_F(Instantiate, InactiveSubtreeIsCreatedOnActivation) {
    Ref<Node> copy = instantiate(tmpl);
    // The Plain on Hidden has been copied too, but its hook waits until its node becomes active.
    EXPECT_EQ(Plain::created, 1);  // the one under Bone1
    Node* hidden = copy->findChild("Hidden");
    EXPECT_FALSE(hidden->ownActive());
    hidden->setActive(true);
    EXPECT_EQ(Plain::created, 2);
    EXPECT_EQ(scene::roots().back(), copy);
}

TEST_F(Instantiate, CopyOfALiveSubtreeAndNoneInNoneOut) {
    Ref<Node> live = instantiate(tmpl);
    // Differs from the template's 9, so the 11 read below can only have come from the live object.
    live->component<Rigged>()->value = 11;
    Ref<Node> copy = instantiate(live);
    Rigged* r = copy->component<Rigged>();
    EXPECT_EQ(r->value, 11);
    EXPECT_EQ(r->target.get(), copy->findChild("Bone1")->findChild("Bone2"));
    // One for the live rig and one for its copy.
    EXPECT_EQ(Rigged::created, 2);
    EXPECT_FALSE(instantiate(Asset<Template>{}));
    EXPECT_FALSE(instantiate(Ref<Node>{}));
    EXPECT_EQ(findComponentType("Rigged"), findComponentType("Rigged"));
    EXPECT_NE(findComponentType("Rigged"), nullptr);
    EXPECT_EQ(findComponentType("Missing"), nullptr);
}

TEST_F(Instantiate, CopyUnderAnInactiveParentWaitsForActivation) {
    Ref<Node> parent = Node::create("Parent");
    parent->setActive(false);
    Ref<Node> copy = instantiate(tmpl, parent);
    // The copy's own nodes are active, but the inactive parent above them holds the hooks back
    // until it is switched on.
    EXPECT_EQ(Rigged::created, 0);
    parent->setActive(true);
    EXPECT_EQ(Rigged::created, 1);
    EXPECT_TRUE(copy->component<Rigged>()->createdHere);
}

TEST_F(Instantiate, CheckedBuildsStopAtAReferenceLeftInTheSource) {
    if (!kCheckedBuild) GTEST_SKIP() << "the check runs in debug and sanitizer builds";
    // The threadsafe style starts the program afresh for the death statement, so the child repeats
    // this test up to that point, and the parent carries on with its scene unharmed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<Node> live = instantiate(tmpl);
    Ref<Node> bone1 = Ref<Node>(live->findChild("Bone1"));
    Ref<Component> fixed(&bone1->attach<Fixed>(1));
    // Fixed has no counterpart in a copy, so a peer aimed at it cannot be remapped and would leave
    // the copy tied to its source.
    live->component<Rigged>()->peer = fixed;
    EXPECT_DEATH(instantiate(live), "field \"peer\" of Rigged on \"Rig\" still points into the source");

    live->component<Rigged>()->peer = {};
    EXPECT_TRUE(instantiate(live));  // every other reference was remapped
    // The first link names a component that can be copied and the second one that cannot. The
    // message gives the path through the struct, links.to, without an index.
    live->attach<Linker>().links = {Link{Ref<Component>(live->component<Rigged>())}, Link{fixed}};
    EXPECT_DEATH(instantiate(live), "field \"links.to\" of Linker");
}
