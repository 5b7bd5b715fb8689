// A skinned renderer makes its skin matrices again only when the pose, its node or its mesh
// changed: every change must still show in the next read.
#include "platform/render.h"
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace plat;

namespace {

// A chain of three bones at heights 0, 0.5 and 1, with one vertex at each. The tests compare the
// renderer under test with a new one set up the same way.
class SkinCache : public ::testing::Test {
protected:
    void SetUp() override {
        body = Node::create("Body");
        upper = Node::create("Upper", body);
        upper->setLocalPosition({0, 0.5f, 0});
        tip = Node::create("Tip", upper);
        tip->setLocalPosition({0, 0.5f, 0});
        mesh = Mesh::create();
        mesh->positions = {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}};
        mesh->indices = {0, 1, 2};
        // Four bone indices, then four weights: each vertex follows a single bone with weight 1.
        mesh->skin = {{{0, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}, {{2, 0, 0, 0}, {1, 0, 0, 0}}};
        // Each bind pose undoes its bone's rest placement. Tip uses height 1 because its own 0.5
        // adds to Upper's.
        mesh->bindPoses = {Mat4(1.0f), glm::inverse(trsMatrix({0, 0.5f, 0}, identityQuat(), Vec3(1.0f))),
                           glm::inverse(trsMatrix({0, 1, 0}, identityQuat(), Vec3(1.0f)))};
        // On a node of its own, so that moving it alone changes what its bones mean to it.
        skin = Node::create("Skin");
        skinned = &skin->attach<SkinnedRenderer>();
        skinned->setMesh(mesh);
        skinned->setBones({body, upper, tip});
    }
    void TearDown() override { scene::destroyAll(); }

    // A renderer attached just now has nothing cached: what it makes is the right answer.
    std::vector<Mat4> fresh() const {
        // Sits on the same node as the tested renderer, so both see the same node transform. It
        // takes the current mesh and bones, which the changes below may have replaced.
        auto& other = skin->attach<SkinnedRenderer>();
        other.setMesh(skinned->mesh());
        other.setBones(skinned->bones());
        return other.skinMatrices();
    }

    Ref<Node> body, upper, tip, skin;
    Asset<Mesh> mesh;
    SkinnedRenderer* skinned = nullptr;
};

TEST_F(SkinCache, EveryChangeShowsInTheNextRead) {
    // A copy, since skinMatrices hands out a reference to storage that later reads may refill.
    const std::vector<Mat4> rest = skinned->skinMatrices();
    EXPECT_EQ(&skinned->skinMatrices(), &skinned->skinMatrices());
    EXPECT_EQ(skinned->skinMatrices(), rest);
    // The changes run in this order and build on each other; none is taken back. Destroying tip
    // comes last because earlier entries still use it.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a bone turned", [&] { upper->setLocalEuler({0, 0, 30}); }},
        {"a bone below it moved", [&] { tip->setLocalPosition({0.2f, 0.6f, 0}); }},
        {"the renderer's node scaled", [&] { skin->setLocalScale({2, 2, 2}); }},
        {"the renderer's ancestor moved", [&] {
             Ref<Node> holder = Node::create("Holder");
             skin->setParent(holder);
             holder->setLocalPosition({1, 0, 0});
         }},
        {"the bones' ancestor moved", [&] {
             Ref<Node> holder = Node::create("BoneHolder");
             body->setParent(holder);
             holder->setLocalEuler({0, 90, 0});
             holder->setLocalScale({1, 3, 1});
         }},
        {"the bind poses edited in place", [&] {
             // The renderer keeps the same mesh here, so touch() has to follow the edit to mark it
             // as changed.
             mesh->bindPoses[2] = glm::inverse(trsMatrix({0, 2, 0}, identityQuat(), Vec3(1.0f)));
             mesh->touch();
         }},
        {"another mesh", [&] {
             Asset<Mesh> other = Mesh::copyOf(*mesh);
             // Without this difference the copy would give the same matrices and the EXPECT_NE
             // below would fail.
             other->bindPoses[1] = Mat4(1.0f);
             skinned->setMesh(other);
         }},
        {"other bones", [&] { skinned->setBones({body, tip, upper}); }},
        {"a bone destroyed", [&] { destroyNow(tip); }},
    };
    std::vector<Mat4> before = rest;
    for (const auto& [what, change] : changes) {
        change();
        const std::vector<Mat4> now = skinned->skinMatrices();
        // Shows that the change had an effect at all; otherwise stale matrices would also equal
        // the fresh ones and pass.
        EXPECT_NE(now, before) << what;
        EXPECT_EQ(now, fresh()) << what;
        before = now;
    }
}

}  // namespace
