/*
 * Checks how a figure's pose is mirrored between left and right. One test gives every joint its
 * own turn, mirrors twice and compares snapshots taken before and after, with the half-way state
 * checked for fingers, feet and hand flags. Another raises one arm and compares hand positions in
 * the world. The last selects joints one after the other and asks the rig for their counterparts,
 * which depend on the current selection.
 */
#include "figure_fixture.h"

namespace {

using plat::Node;
using plat::Ref;
using plat::Vec3;

using MirrorPoseTest = FigureTest;

// Holds copies of the values and no references to nodes, so it stays as taken while the rig goes
// on changing. The figure's place in the world is not part of it, and the test checks that
// separately.
struct Snapshot {
    std::vector<plat::Quat> joints, twists, fingers;
    std::vector<Vec3> scales;
    int leftPose = 0, rightPose = 0;
    bool leftEdited = false, rightEdited = false;
};

Snapshot snapshot(const gestoModelController& rig) {
    Snapshot s;
    for (const Ref<Node>& n : rig.myJointsList) {
        s.joints.push_back(n->localRotation());
        s.scales.push_back(n->localScale());
    }
    for (const Ref<Node>& n : rig.mySubJointList) s.twists.push_back(n->localRotation());
    for (const Ref<Node>& n : rig.myFingerList) s.fingers.push_back(n->localRotation());
    s.leftPose = rig.curLeftHandPose;
    s.rightPose = rig.curRightHandPose;
    s.leftEdited = rig.bEdited_LeftHand;
    s.rightEdited = rig.bEdited_RightHand;
    return s;
}

void expectSame(const Snapshot& a, const Snapshot& b) {
    auto same = [](const std::vector<plat::Quat>& x, const std::vector<plat::Quat>& y, const char* what) {
        // Leaves only this lambda when the lengths differ, which keeps the loop from reading past
        // the shorter list; the other lists are still compared.
        ASSERT_EQ(x.size(), y.size());
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(plat::sameRotation(x[i], y[i])) << what << " " << i;
    };
    same(a.joints, b.joints, "joint");
    same(a.twists, b.twists, "twist");
    same(a.fingers, b.fingers, "finger");
    for (std::size_t i = 0; i < a.scales.size(); ++i) EXPECT_TRUE(plat::sameVector(a.scales[i], b.scales[i])) << i;
    EXPECT_EQ(a.leftPose, b.leftPose);
    EXPECT_EQ(a.rightPose, b.rightPose);
    EXPECT_EQ(a.leftEdited, b.leftEdited);
    EXPECT_EQ(a.rightEdited, b.rightEdited);
}

TEST_F(MirrorPoseTest, MirroringTwiceRestoresEverything) {
    gestoModelController& rig = make(3);
    float k = 1.0f;
    for (const auto* list : {&rig.myJointsList, &rig.mySubJointList, &rig.myFingerList}) {
        for (const Ref<Node>& n : *list) {
            n->setLocalEuler({13.0f * k, 29.0f * k, -17.0f * k});
            // Every node gets a turn of its own, so a joint swapped with the wrong partner shows
            // up in the comparison.
            k += 0.37f;
        }
    }
    // Foot scale, hand preset and edit flag are each set on one side only, as equal values on both
    // sides would hide a missing swap.
    rig.SetFootScale(1, 1.4f);
    rig.SetHandPresetLeft(2);
    rig.SetEditHand(1, true);
    // The figure is moved and turned to show that mirroring works in its own space and leaves its
    // place in the world alone.
    rig.node().setWorldPosition({2.0f, 0.0f, 1.0f});
    rig.node().setWorldEuler({0.0f, 30.0f, 0.0f});
    const Snapshot before = snapshot(rig);

    rig.SetMirrorPose();
    const Snapshot once = snapshot(rig);
    // Fingers change hands, reflected: M(x, y, z, w) = (-x, y, z, -w).
    for (int i = 0; i < 15; ++i) {
        // This equals (x, -y, -z, w) with all signs flipped, which is the same rotation: the turn
        // about x is kept and those about y and z are reversed. A finger bent by 25 about z ends
        // up at -25 on the other hand.
        const plat::Quat l = before.fingers[i];
        EXPECT_TRUE(plat::sameRotation(once.fingers[15 + i], plat::quatXYZW(-l.x, l.y, l.z, -l.w))) << i;
    }
    EXPECT_FLOAT_EQ(rig.GetFootScale(0), 1.4f);
    EXPECT_FLOAT_EQ(rig.GetFootScale(1), 1.0f);
    EXPECT_EQ(once.rightPose, 2);
    EXPECT_TRUE(once.leftEdited);
    EXPECT_FALSE(once.rightEdited);
    EXPECT_TRUE(plat::sameVector(rig.node().worldPosition(), {2.0f, 0.0f, 1.0f}));
    EXPECT_NEAR(rig.node().worldEuler().y, 30.0f, 1e-3f);

    rig.SetMirrorPose();
    expectSame(snapshot(rig), before);
}

TEST_F(MirrorPoseTest, ARaisedRightArmBecomesARaisedLeftArm) {
    gestoModelController& rig = make(0);
    Node& right = joint(rig, "Rot_RightArm");
    Node& left = joint(rig, "Rot_LeftArm");
    right.setLocalEuler({0.0f, 0.0f, 70.0f});  // up and out on the +x side
    joint(rig, "Rot_Spine1").setLocalEuler({0.0f, 0.0f, 15.0f});
    Node& rightHand = joint(rig, "Rot_RightHand");
    Node& leftHand = joint(rig, "Rot_LeftHand");
    // Has to be read before the mirroring, which puts the right arm back to rest.
    const Vec3 raised = rightHand.worldPosition();
    rig.SetMirrorPose();
    // The left hand is where the right one was, reflected in the figure's x = 0 plane.
    const Vec3 mirrored = leftHand.worldPosition();
    // The figure stands unturned at the origin, so its own x = 0 plane is the world's and only the
    // sign of x changes.
    EXPECT_NEAR(mirrored.x, -raised.x, 1e-3f);
    EXPECT_NEAR(mirrored.y, raised.y, 1e-3f);
    EXPECT_NEAR(mirrored.z, raised.z, 1e-3f);
    EXPECT_TRUE(plat::sameRotation(right.localRotation(), plat::identityQuat()));
    // A joint on the middle line has no partner and is reflected in place: 15 degrees become -15,
    // which reads back as 345.
    EXPECT_NEAR(joint(rig, "Rot_Spine1").localEuler().z, 345.0f, 1e-3f);
    EXPECT_TRUE(plat::sameRotation(left.localRotation(), plat::fromEuler({0.0f, 0.0f, -70.0f})));
}

TEST_F(MirrorPoseTest, MirrorJointNames) {
    gestoModelController& rig = make(0);
    const struct {
        const char* selected;
        const char* mirror;
        const char* mirrorTwist;  // "" for none
    } cases[] = {
        {"Rot_LeftArm", "Rot_RightArm", "Rot_RightArmTwist"},
        {"Rot_RightUpLeg", "Rot_LeftUpLeg", "Rot_LeftUpLegTwist"},
        {"Rot_RightFoot", "Rot_LeftFoot", ""},
        {"Rot_Spine", "", ""},
    };
    for (const auto& c : cases) {
        // The mirror queries take no joint of their own but answer for the selected one, and
        // selection goes by index, so the node is looked up first.
        rig.SetSelectJoint(rig.GetJointArry(&joint(rig, c.selected)));
        EXPECT_EQ(rig.GetMirrorJointName(), c.mirror) << c.selected;
        const Node* m = rig.GetSelectedMirrorJoint().get();
        // A null node is turned into an empty name, so joints without a counterpart go through the
        // same check as the rest.
        EXPECT_EQ(m ? m->name() : std::string(), c.mirror) << c.selected;
        const Node* t = rig.GetSelectedMirrorSubJoint().get();
        EXPECT_EQ(t ? t->name() : std::string(), c.mirrorTwist) << c.selected;
    }
    // An index of -1 clears the selection, and the queries must then answer with nothing instead
    // of indexing the joint list.
    rig.SetSelectJoint(-1);
    EXPECT_EQ(rig.GetMirrorJointName(), "");
    EXPECT_FALSE(rig.GetSelectedMirrorJoint());
}

}  // namespace
