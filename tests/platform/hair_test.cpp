/*
 * Drives spring-bone hair through whole engine frames and checks where the joints end up. Strand
 * builds a node carrying the spring system, a line of bones below it and a chain on the first
 * bone; the tests then run frames on the harness and read world positions back. Covered are
 * sagging and settling, stepping that does not depend on the frame length, keeping out of
 * colliders, the return to rest on disabling, and colliders destroyed while still listed. Several
 * tests run a second strand, or the same strand again, as the reference, so few expected positions
 * are written out.
 */
#include "platform/hair.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plat;

namespace {

// Counts the root, so a strand has three segments and starts with its tip 0.3 along +X from the
// origin.
constexpr int kBones = 4;
constexpr float kSegment = 0.1f;

// A horizontal strand along +X from `origin`: root and three bones below it, the last a leaf.
struct Strand {
    Ref<Node> hair;
    hair::SpringSystem* system = nullptr;
    hair::SpringChain* chain = nullptr;
    std::vector<Ref<Node>> bones;

    // Bone 0 sits exactly on the hair node and the others are one segment from their parent, so
    // the rest pose is straight with identity rotations. The tests rely on that when they compare
    // with identityQuat().
    explicit Strand(const Vec3& origin) {
        hair = Node::create("Hair");
        hair->setLocalPosition(origin);
        system = &hair->attach<hair::SpringSystem>();
        Ref<Node> parent = hair;
        for (int i = 0; i < kBones; ++i) {
            Ref<Node> bone = Node::create("Bone" + std::to_string(i), parent);
            bone->setLocalPosition(i == 0 ? Vec3(0.0f) : Vec3(kSegment, 0, 0));
            bones.push_back(bone);
            parent = bone;
        }
        chain = &bones[0]->attach<hair::SpringChain>();
    }
    Vec3 tip() const { return bones.back()->worldPosition(); }
    std::vector<Vec3> joints() const {
        std::vector<Vec3> out;
        for (const Ref<Node>& b : bones) out.push_back(b->worldPosition());
        return out;
    }
};

// The returned reference belongs to the new node, which stays in the scene after the local handle
// goes out of scope. It is valid until that node is destroyed.
hair::SpringCollider& colliderAt(const Vec3& position) {
    Ref<Node> node = Node::create("Collider");
    node->setLocalPosition(position);
    return node->attach<hair::SpringCollider>();
}

// The 120 frames are two seconds at the default step of 1/60 s. The springs may turn the bones but
// not stretch them, so neighbouring joints must stay one segment apart. Thirty more frames may
// move the tip by less than a millimetre, which is what counts as settled.
TEST(HairSprings, StrandSagsUnderGravityAndSettles) {
    plat::testing::Harness h;
    Strand s({0, 1, 0});
    h.frames(120);
    const Vec3 settled = s.tip();
    EXPECT_LT(settled.y, 1.0f - 0.05f);
    const std::vector<Vec3> joints = s.joints();
    for (int i = 1; i < kBones; ++i) EXPECT_NEAR(glm::distance(joints[i - 1], joints[i]), kSegment, 1e-4f);
    h.frames(30);
    EXPECT_LT(glm::distance(s.tip(), settled), 1e-3f);
}

TEST(HairSprings, StepsAtSixtyHertzWithTheScaledDelta) {
    plat::testing::Harness h;
    Strand fine({0, 1, 0});
    h.frames(30);
    const Vec3 fineTip = fine.tip();

    destroyNow(fine.hair);
    Strand coarse({0, 1, 0});
    // 15 frames of 1/30 s cover the same half second as the 30 default frames above. A long frame
    // has to run two 1/60 s steps for the tips to agree this closely; one step of double length
    // would drift apart from them.
    h.frames(15, 1.0 / 30.0);
    EXPECT_LT(glm::distance(coarse.tip(), fineTip), 1e-5f);

    // With a scale of zero no simulated time passes, so the tip must match exactly and not just
    // nearly. The scale is global to the clock and is put back afterwards.
    clock::setTimeScale(0.0f);
    const Vec3 held = coarse.tip();
    h.frames(10);
    EXPECT_EQ(coarse.tip(), held);
    clock::setTimeScale(1.0f);
}

struct KeepOutCase {
    std::string name;
    // Adds the collider to `s` and returns how far a joint `p` is inside it, grown by half the
    // chain's keep-away radius (<= 0: outside).
    std::function<std::function<float(const Vec3&)>(Strand& s)> add;
};

// Lets GoogleTest print the case by name in messages instead of dumping the bytes of the struct.
void PrintTo(const KeepOutCase& c, std::ostream* os) { *os << c.name; }

class HairKeepOut : public ::testing::TestWithParam<KeepOutCase> {};

// The free strand hangs at z = 0 and the blocked one at z = 1, with the collider given to the
// blocked one alone. Two seconds of frames let both come to rest before their joints are measured.
TEST_P(HairKeepOut, JointsStayOutOfTheCollider) {
    plat::testing::Harness h;
    Strand free({0, 1, 0});
    Strand blocked({0, 1, 1});
    const std::function<float(const Vec3&)> depth = GetParam().add(blocked);
    h.frames(120);

    float freeDepth = -1.0f;
    // The depth function works in the blocked strand's space, so free joints are moved by 1 along
    // Z first. Without this check a badly placed collider that touches nothing would let the test
    // pass.
    for (Vec3 p : free.joints()) freeDepth = std::max(freeDepth, depth(p + Vec3(0, 0, 1)));
    EXPECT_GT(freeDepth, 0.02f) << "the collider sits in the strand's way";
    for (const Vec3& p : blocked.joints()) EXPECT_LE(depth(p), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HairKeepOut,
    ::testing::Values(
        KeepOutCase{"local_sphere",
                    [](Strand& s) {
                        auto& c = colliderAt({0.2f, 0.82f, 1});
                        c.setSphere(0.05f);
                        s.chain->localColliders().push_back(refOf(c));
                        // The radius is captured by value when the case is added, so the returned
                        // function does not depend on the strand. At the sphere's centre the depth
                        // is r, and it falls to 0 at distance r.
                        return [r = 0.05f + s.chain->radius() * 0.5f](const Vec3& p) {
                            return r - glm::distance(p, Vec3(0.2f, 0.82f, 1));
                        };
                    }},
        KeepOutCase{"local_capsule_across",
                    [](Strand& s) {
                        auto& c = colliderAt({0.14f, 0.88f, 1});
                        c.node().setLocalEuler({90, 0, 0});  // lies along Z
                        c.setCapsule(0.05f, 1.0f);
                        s.chain->localColliders().push_back(refOf(c));
                        // The capsule runs along Z through the strand's plane with its ends about
                        // 0.5 away, so the distance to its axis in x and y is enough and the round
                        // caps can be ignored.
                        return [r = 0.05f + s.chain->radius() * 0.5f](const Vec3& p) {
                            return r - glm::length(Vec2(p.x - 0.14f, p.y - 0.88f));
                        };
                    }},
        KeepOutCase{"global_floor",
                    [](Strand& s) {
                        auto& c = colliderAt({0, 0.85f, 0});
                        c.setPlane();
                        s.system->addGlobalCollider(refOf(c));
                        // The plane faces up at y = 0.85, so depth is height below it plus the
                        // margin: a joint at 0.80 is 0.05 + m inside.
                        return [m = s.chain->radius() * 0.5f](const Vec3& p) { return 0.85f + m - p.y; };
                    }}),
    [](const ::testing::TestParamInfo<KeepOutCase>& info) { return info.param.name; });

TEST(HairSprings, DisablingPutsTheBonesBackToRestOnce) {
    plat::testing::Harness h;
    Strand s({0, 1, 0});
    h.frames(60);
    // Makes sure the springs did turn the bone; otherwise the identity checks below would hold
    // without any reset.
    ASSERT_FALSE(sameRotation(s.bones[0]->localRotation(), identityQuat()));

    s.system->setEnabled(false);
    // Checked with no frame in between, so the reset has to happen inside setEnabled itself.
    for (const Ref<Node>& b : s.bones) EXPECT_TRUE(sameRotation(b->localRotation(), identityQuat())) << b->name();

    s.bones[1]->setLocalEuler({0, 0, 30});  // posed by hand afterwards: left alone
    h.frames(30);
    EXPECT_NEAR(s.bones[1]->localEuler().z, 30.0f, 1e-3f);

    s.system->setEnabled(true);
    h.frames(30);
    EXPECT_LT(s.tip().y, 1.0f - 0.05f);
}

TEST(HairSprings, DestroyedColliderIsIgnored) {
    plat::testing::Harness h;
    Strand s({0, 1, 0});
    Strand reference({0, 1, 0});
    // Either collider would disturb the strand if it counted: the floor lies 0.01 below it and the
    // sphere, of radius 1, encloses it. Both are destroyed before the first frame but remain in
    // the lists, so the solver must skip handles that no longer resolve. The reference strand
    // shows the undisturbed result.
    auto& floor = colliderAt({0, 0.99f, 0});
    floor.setPlane();
    s.system->addGlobalCollider(refOf(floor));
    auto& sphere = colliderAt({0.2f, 1, 0});
    sphere.setSphere(1.0f);
    s.chain->localColliders().push_back(refOf(sphere));
    destroyNow(floor.nodeRef());
    destroyNow(sphere.nodeRef());
    h.frames(60);
    EXPECT_LT(glm::distance(s.tip(), reference.tip()), 1e-6f);
}

}  // namespace
