/*
 * Drives live figures through the rig's operations: selecting and locking joints, showing
 * highlights, rebaking pick colliders, finding the lowest point and moving an animated pose into
 * the pose joints. Joints are named by index in myJointsList or by node, and selecting or locking
 * one carries over to its twist joint. Highlight parts serve both as the visible selection and as
 * pick shapes, so tests that change the pose rebake them before comparing them with what the
 * renderers draw.
 */
#include "figure_fixture.h"

#include "platform/physics.h"
#include "platform/render.h"

#include <memory>

namespace {

using plat::Node;
using plat::Ref;
using plat::Vec3;

using RigOperationsTest = FigureTest;

TEST_F(RigOperationsTest, TwistJointsGoWithTheirJoints) {
    gestoModelController& rig = make(0);
    // An arm has a twist whose share is 0, the same value as a joint without one. Whether a twist
    // exists must therefore be read from the selected sub joint, not from the share.
    const struct {
        const char* joint;
        const char* twist;  // "" for none
        float share;
    } cases[] = {
        {"Rot_LeftArm", "Rot_LeftArmTwist", 0.0f},
        {"Rot_RightArm", "Rot_RightArmTwist", 0.0f},
        {"Rot_LeftHand", "Rot_LeftHandTwist", 0.6666f},
        {"Rot_RightUpLeg", "Rot_RightUpLegTwist", 0.66f},
        {"Rot_Spine1", "", 0.0f},
        {"Rot_LeftForeArm", "", 0.0f},
    };
    for (const auto& c : cases) {
        // Goes from name to node to index. Selecting the joint also selects its twist and sets the
        // share read below.
        rig.SetSelectJoint(rig.GetJointArry(&joint(rig, c.joint)));
        EXPECT_EQ(rig.GetSelectedJointName(), c.joint);
        const plat::Node* twist = rig.GetSelectedSubJoint().get();
        EXPECT_EQ(twist ? twist->name() : std::string(), c.twist) << c.joint;
        EXPECT_FLOAT_EQ(rig.GetSubJointForceValue(), c.share) << c.joint;
    }
    // The sub joint lookup answers for toe bases as well as twists, but returns nothing for an
    // ordinary joint such as Rot_LeftArm.
    EXPECT_EQ(rig.GetSubJointAtName("Rot_RightToeBase").get(), &joint(rig, "Rot_RightToeBase"));
    EXPECT_EQ(rig.GetSubJointAtName("Rot_LeftToeBase").get(), rig.GetToeJoint(0).get());
    EXPECT_EQ(rig.GetSubJointAtName("Rot_LeftArmTwist")->name(), "Rot_LeftArmTwist");
    EXPECT_FALSE(rig.GetSubJointAtName("Rot_LeftArm"));
    EXPECT_EQ(rig.GetForeArm(1).get(), rig.myRightForeArmController.get());
}

TEST_F(RigOperationsTest, IndicesFromOutsideAreRangeChecked) {
    gestoModelController& rig = make(0);
    const int count = static_cast<int>(rig.myJointsList.size());
    // Covers both sides of the range; count is the first index past the end.
    for (int bad : {-1, -7, count, count + 5}) {
        EXPECT_EQ(rig.GetJointName(bad), "") << bad;
        rig.SetSelectJoint(bad);
        EXPECT_FALSE(rig.GetSelectedJoint()) << bad;
        // A bad index leaves neither a joint nor a twist selected, so later calls have no old
        // twist to act on.
        EXPECT_EQ(rig.curSelectedSubJoint, -1) << bad;
        rig.SetJointLock(bad, true);
        rig.SetSubJointLock(bad, true);
        EXPECT_FALSE(rig.isJointLock(bad));
    }
    // The calls above asked for locks at bad indices. Counting the flags shows that none of them
    // landed on some other entry.
    EXPECT_EQ(std::count(rig.myJointLockInfo.begin(), rig.myJointLockInfo.end(), true), 0);
    EXPECT_EQ(std::count(rig.mySubJointLockInfo.begin(), rig.mySubJointLockInfo.end(), true), 0);
    EXPECT_EQ(rig.GetJointArry(nullptr), -1);
    // The figure's own node is a valid node but not a joint, so it gets the same -1 as null.
    EXPECT_EQ(rig.GetJointArry(&rig.node()), -1);
}

TEST_F(RigOperationsTest, LockingAJointLocksItsTwist) {
    gestoModelController& rig = make(0);
    Node& arm = joint(rig, "Rot_RightArm");
    // The overload taking a node reports whether that node is a joint. For the figure's root it
    // returns false and locks nothing.
    EXPECT_TRUE(rig.SetJointLock(&arm, true));
    EXPECT_TRUE(rig.isJointLock(&arm));
    EXPECT_TRUE(rig.mySubJointLockInfo[rig.GetSubJointIndex("Rot_RightArmTwist")]);
    EXPECT_FALSE(rig.SetJointLock(&rig.node(), true));
    EXPECT_FALSE(rig.isJointLock(&rig.node()));
    rig.SetJointLock(rig.arryLeftHand, true);
    EXPECT_TRUE(rig.isLockLeftHand());
    EXPECT_FALSE(rig.isLockRightHand());
    rig.ResetAllJointLock();
    EXPECT_FALSE(rig.isJointLock(&arm));
    EXPECT_FALSE(rig.isLockLeftHand());
    // Resetting has to clear the twist flags too, or Rot_RightArmTwist would stay locked after its
    // joint was freed.
    EXPECT_EQ(std::count(rig.mySubJointLockInfo.begin(), rig.mySubJointLockInfo.end(), true), 0);
}

TEST_F(RigOperationsTest, SelectionShowsOnlyTheJointsHighlight) {
    gestoModelController& rig = make(0);
    harness.frame();  // parts start hidden
    // Collects the joint indices of the parts whose mesh is enabled, so an expected result can be
    // written as a list of joints.
    auto shown = [&] {
        std::vector<int> out;
        for (const auto& p : rig.HighlightArrys)
            if (p->myMesh->enabled()) out.push_back(p->myPartsIndex);
        return out;
    };
    EXPECT_TRUE(shown().empty());
    const int arm = rig.GetJointArry(&joint(rig, "Rot_LeftArm"));
    rig.SetSelectJoint(arm);
    // Selecting is enough to show the part; no separate call to ShowJointHighlight is needed.
    EXPECT_EQ(shown(), std::vector<int>{arm});
    rig.SelectAll(true);
    EXPECT_EQ(shown().size(), rig.HighlightArrys.size());
    rig.SelectAll(false);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(rig.GetSelectedJointName(), "Rot_LeftArm");  // deselecting keeps the joint
    rig.ShowJointHighlight();
    // The kept selection is the source here: the call brings back the same part after everything
    // was hidden.
    EXPECT_EQ(shown(), std::vector<int>{arm});
}

TEST_F(RigOperationsTest, VisibilityActsOnlyOnChange) {
    gestoModelController& rig = make(0);
    // Switches the node off behind the rig's back. Its isVisible flag stays true, so asking for
    // visible again counts as no change.
    rig.node().setActive(false);
    rig.SetVisible(true);  // already visible: the node is left alone
    EXPECT_FALSE(rig.node().ownActive());
    // Once the flag has gone to false, the next SetVisible(true) is a real change and switches the
    // node back on.
    rig.SetVisible(false);
    EXPECT_FALSE(rig.isVisible);
    rig.SetVisible(true);
    EXPECT_TRUE(rig.node().ownActive());
}

// World box of everything a renderer of the figure draws (body, suit, joint balls).
plat::Aabb visibleBounds(gestoModelController& rig) {
    // The box starts inside out, so the first vertex sets both corners. With nothing to draw it
    // stays that way.
    plat::Aabb box{Vec3(plat::kInfinity), Vec3(-plat::kInfinity)};
    for (plat::SkinnedRenderer* r : rig.node().componentsInSubtree<plat::SkinnedRenderer>(plat::Include::ActiveOnly)) {
        // The highlight parts are slightly inflated copies of the body, and counting them would
        // compare the pick shapes with themselves.
        if (r->node().name().rfind("highlight_", 0) == 0) continue;
        plat::Mesh baked;
        r->bakePose(baked);
        for (const Vec3& p : baked.positions) {
            // Baked positions are local to the renderer's node and need its transform before boxes
            // of different renderers can be joined.
            const Vec3 w = r->node().localToWorldPoint(p);
            box.min = glm::min(box.min, w);
            box.max = glm::max(box.max, w);
        }
    }
    return box;
}

plat::Aabb pickBounds(const gestoModelController& rig) {
    plat::Aabb box{Vec3(plat::kInfinity), Vec3(-plat::kInfinity)};
    for (const auto& p : rig.HighlightArrys) {
        const plat::Aabb b = p->node().component<plat::HitShape>()->worldBounds();
        box.min = glm::min(box.min, b.min);
        box.max = glm::max(box.max, b.max);
    }
    return box;
}

TEST_F(RigOperationsTest, RebakedCollidersMatchTheVisibleBodyAtScaleTwo) {
    gestoModelController& rig = make(9);
    // Moving off the origin exposes a bake or bounds calculation that leaves out the figure's
    // position.
    rig.node().setWorldPosition({1.0f, 0.5f, 2.0f});
    joint(rig, "Rot_LeftArm").setLocalEuler({0.0f, 0.0f, 300.0f});  // the arm up and out
    // The foot scale is set once, before the loop, to show that neither rebaking nor scaling the
    // figure resets it.
    rig.SetFootScale(1, 1.5f);
    for (float scale : {1.0f, 2.0f}) {
        rig.node().setLocalScale(Vec3(scale));
        // Colliders are rebaked after each change of scale. The tolerance grows likewise, from
        // 0.02 to 0.04 at scale 2, because the inflation scales with the figure.
        rig.RefreshHighlightMesh();
        const plat::Aabb seen = visibleBounds(rig);
        const plat::Aabb picked = pickBounds(rig);
        // The pick parts are the body inflated a little.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(picked.min[axis], seen.min[axis], 0.02f * scale) << scale << " axis " << axis;
            EXPECT_NEAR(picked.max[axis], seen.max[axis], 0.02f * scale) << scale << " axis " << axis;
        }
        EXPECT_NEAR(rig.GetLowestParts(), seen.min.y, 0.02f * scale) << scale;
        EXPECT_FLOAT_EQ(rig.GetFootScale(1), 1.5f);
        EXPECT_FLOAT_EQ(rig.node().localScale().x, scale);
    }
}

// The colliders are baked without normals; their vertices and triangles are the posed part's own.
TEST_F(RigOperationsTest, RebakedCollidersAreThePosedPartsSurface) {
    gestoModelController& rig = make(0);
    joint(rig, "Rot_LeftArm").setLocalEuler({0.0f, 0.0f, 300.0f});
    joint(rig, "Rot_RightUpLeg").setLocalEuler({40.0f, 0.0f, 10.0f});
    rig.RefreshHighlightMesh();
    for (const auto& p : rig.HighlightArrys) {
        const plat::Mesh* collider = p->node().component<plat::HitShape>()->mesh().get();
        ASSERT_NE(collider, nullptr) << p->node().name();
        plat::Mesh drawn;
        p->node().component<plat::SkinnedRenderer>()->bakePose(drawn);
        // Without this, two empty meshes would pass the equality checks below.
        ASSERT_FALSE(drawn.indices.empty()) << p->node().name();
        // The comparison is exact, with no tolerance, because both meshes must come from baking
        // the same part in the same pose.
        EXPECT_EQ(collider->positions, drawn.positions) << p->node().name();
        EXPECT_EQ(collider->indices, drawn.indices) << p->node().name();
    }
}

TEST_F(RigOperationsTest, PickingHitsTheSelectedJointsPart) {
    gestoModelController& rig = make(0);
    // Through the middle of the palm, from the front.
    const Vec3 wrist = joint(rig, "Rot_LeftHand").worldPosition();
    const Vec3 knuckle = rig.myFingerList[3]->worldPosition();
    // The midpoint between wrist and knuckle lies well inside the hand part, away from its border
    // with the forearm.
    const Vec3 at = (wrist + knuckle) * 0.5f;
    // The ray starts 2 units in front of the palm and is 5 long, so it reaches through the hand.
    // The layer mask keeps it from stopping at shapes on other layers.
    const auto hit = plat::physics::castRay({at + Vec3(0, 0, 2), -plat::kForward}, 5.0f, plat::layerBit(30));
    ASSERT_TRUE(hit);
    const auto* part = hit->node->component<GestoHighlightController>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(rig.GetJointName(part->myPartsIndex), "Rot_LeftHand");
    EXPECT_EQ(part->myParent.get(), &rig.node());
}

TEST_F(RigOperationsTest, LowestPointCases) {
    gestoModelController& rig = make(0);
    EXPECT_NEAR(rig.GetLowestParts(), 0.0f, 0.01f);
    rig.node().setWorldPosition({0.0f, 10000.0f, 0.0f});
    EXPECT_NEAR(rig.GetLowestParts(), 10000.0f, 0.01f);
    rig.node().setWorldPosition({0.0f, 20000.0f, 0.0f});
    // The result is capped at 10000, so a figure standing at 20000 still reports 10000.
    EXPECT_FLOAT_EQ(rig.GetLowestParts(), 10000.0f);
    // Without highlight parts find-ground must leave the figure where it is.
    plat::TemplateBuilder b("Bare");
    auto& bare = b.root()->attach<gestoModelController>();
    bare.RootHip = Node::create("Rot_Hips", b.root());
    gestoModelController& copy = adopt(plat::instantiate(b.freeze()));
    // With no parts to measure the answer is 0, not the cap of 10000, which would send the figure
    // far away.
    EXPECT_FLOAT_EQ(copy.GetLowestParts(), 0.0f);
}

TEST_F(RigOperationsTest, RebakingReleasesThePreviousMeshes) {
    gestoModelController& rig = make(0);
    // Weak pointers watch the old meshes without keeping them alive, so expiry shows that the
    // rebake dropped the last owner.
    std::vector<std::weak_ptr<plat::Mesh>> before;
    for (const auto& p : rig.HighlightArrys) before.push_back(p->node().component<plat::HitShape>()->mesh());
    for (int i = 0; i < 3; ++i) rig.RefreshHighlightMesh();
    for (const auto& w : before) EXPECT_TRUE(w.expired());
}

TEST_F(RigOperationsTest, CalculateAnimMovesTheAnimatedPoseIntoThePoseJoints) {
    gestoModelController& rig = make(0);
    Node& arm = joint(rig, "Rot_LeftForeArm");
    Node* bone = arm.findChild("LeftForeArm");
    ASSERT_NE(bone, nullptr);
    Node& hand = joint(rig, "Rot_LeftHand");
    // An animation turns the real bone and leaves its pose node alone; this line and the next
    // imitate one such frame.
    bone->setLocalEuler({20.0f, 40.0f, 10.0f});
    rig.RootHip->setLocalPosition(rig.realHipPosition + Vec3(0.0f, 0.3f, 0.0f));
    // CalculateAnim puts the hip back at realHipPosition, so the 0.3 lift is taken off the hand's
    // expected position in advance.
    const Vec3 handBefore = hand.worldPosition() - Vec3(0.0f, 0.3f, 0.0f);
    rig.CalculateAnim();
    // The bone's turn has moved up into its pose joint. The bone is back at identity, yet the hand
    // stays where the animation put it.
    EXPECT_TRUE(plat::sameRotation(bone->localRotation(), plat::identityQuat()));
    EXPECT_TRUE(plat::sameVector(rig.RootHip->localPosition(), rig.realHipPosition));
    EXPECT_LT(plat::length(hand.worldPosition() - handBefore), 1e-4f);
}

}  // namespace

namespace {

TEST_F(RigOperationsTest, HighlightPartWithoutColliderOrRendererIsHarmless) {
    Ref<Node> bare = Node::create("highlight_Bare");
    auto& part = bare->attach<GestoHighlightController>();
    // With neither renderer nor collider present, both calls must return without doing anything.
    part.RefreshColliderMesh();
    part.ShowHighlightMesh(true);
    EXPECT_FALSE(part.myMesh);

    // The part's own renderer, taken at creation when the template left the field empty.
    Ref<Node> drawn = Node::create("highlight_Drawn");
    // The renderer goes on first, because the part looks for one on its own node while it is being
    // attached.
    auto& renderer = drawn->attach<plat::SkinnedRenderer>();
    auto& own = drawn->attach<GestoHighlightController>();
    EXPECT_EQ(own.myMesh.get(), &renderer);
    // This part has a renderer but no hit shape, so the refresh must cope with one of the two
    // missing.
    own.RefreshColliderMesh();
    own.ShowHighlightMesh(false);
    EXPECT_FALSE(renderer.enabled());
}

}  // namespace
