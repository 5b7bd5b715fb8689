// Animation playback on human figures: the player drives the real bones, CalculateAnim bakes.
#include "content/rest_animation.h"
#include "figure_fixture.h"
#include "platform/anim.h"

namespace {

using plat::AnimPlayer;
using plat::Node;
using plat::Vec3;

class FigureAnimTest : public FigureTest {
protected:
    // A copy of the rest set with the track of the bone at `pathEnd` turning to `turn`.
    static plat::Asset<plat::AnimSet> withTurn(const AnimPlayer& player, const std::string& pathEnd, plat::Quat turn) {
        // The edit goes into a new AnimSet built from the player's own, and the caller hands that
        // to setAnimSet. The set must have at least one state, because only the tracks of the
        // first one are searched.
        auto set = std::make_shared<plat::AnimSet>(*player.animSet());
        for (plat::BoneTrack& track : set->states.front().clip.tracks) {
            // The slash in front keeps the pose joint out: a path ending in "/Rot_LeftForeArm"
            // does not end in "/LeftForeArm". One key at time 0 replaces the rotations of the
            // track.
            if (track.path.ends_with("/" + pathEnd)) track.rotations = {{0.0f, turn}};
        }
        return set;
    }
};

TEST_F(FigureAnimTest, StartAnimDrivesTheRealBonesAndLeavesThePoseJoints) {
    gestoModelController& rig = make(0);
    AnimPlayer* player = rig.node().component<AnimPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->enabled());

    Node& forearm = joint(rig, "Rot_LeftForeArm");
    Node& bone = *forearm.findChild("LeftForeArm");
    // Joint and bone get different angles, 50 and 20, and the hip is raised by 0.2, so the checks
    // can tell which nodes playback writes: bone and hip return to rest while the joint keeps its
    // 50.
    forearm.setLocalEuler({0, 0, 50});
    bone.setLocalEuler({0, 0, 20});
    rig.RootHip->setLocalPosition(rig.realHipPosition + Vec3(0, 0.2f, 0));
    harness.frames(2);
    EXPECT_NEAR(bone.localEuler().z, 20.0f, 1e-3f) << "nothing plays before SetStartAnim";

    rig.SetStartAnim();
    harness.frame();
    EXPECT_TRUE(plat::sameRotation(bone.localRotation(), plat::identityQuat()));
    EXPECT_TRUE(plat::sameVector(rig.RootHip->localPosition(), rig.realHipPosition));
    EXPECT_NEAR(forearm.localEuler().z, 50.0f, 1e-3f) << "the pose joint is the user's";
}

TEST_F(FigureAnimTest, PlayedPoseIsBakedIntoThePoseJoints) {
    gestoModelController& rig = make(0);
    AnimPlayer& player = *rig.node().component<AnimPlayer>();
    Node& forearm = joint(rig, "Rot_LeftForeArm");
    Node& bone = *forearm.findChild("LeftForeArm");
    Node& hand = joint(rig, "Rot_LeftHand");
    const plat::Quat turn = plat::fromEuler({10, 30, 40});
    ASSERT_TRUE(player.setAnimSet(withTurn(player, "LeftForeArm", turn)));
    rig.SetStartAnim();
    harness.frame();
    EXPECT_TRUE(plat::sameRotation(bone.localRotation(), turn));
    // Taken while the bone carries the turn, as the mark the baked pose has to hit.
    const Vec3 handPlayed = hand.worldPosition();

    // The player stops before the bake, so the frame that follows cannot write the clip to the
    // bone again on top of the baked joint.
    player.setEnabled(false);
    rig.CalculateAnim();
    harness.frame();
    EXPECT_TRUE(plat::sameRotation(bone.localRotation(), plat::identityQuat()));
    // The bake moves the turn from the bone to its parent joint. Rest times turn equals turn times
    // rest, so the hand stays where playback had put it.
    EXPECT_TRUE(plat::sameRotation(forearm.localRotation(), turn));
    EXPECT_LT(plat::length(hand.worldPosition() - handPlayed), 1e-4f);
}

TEST_F(FigureAnimTest, PresetFiguresCarryNoPlayer) {
    gestoModelController& preset = make(0, {true, true});
    EXPECT_EQ(preset.node().component<AnimPlayer>(), nullptr);
}

}  // namespace
