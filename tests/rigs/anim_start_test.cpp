// Animation playback on the animals: the player their templates carry and SetStartAnim.
#include "content/rest_animation.h"
#include "content/vehicle_rigs.h"
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_horse_controller.h"
#include "figures/gesto_vehicle_controller.h"
#include "platform/anim.h"
#include "rig_fixture.h"

namespace {

using plat::AnimPlayer;
using plat::Node;
using plat::Vec3;

// Shares one check between rigs of different classes, which need only a node, a pelvis and a joint
// list.
class AnimStartTest : public RigTest {
protected:
    // Disabled until SetStartAnim; then its rest state puts the joints and the pelvis back.
    template <class Rig>
    void expectPlaybackStarts(const plat::Asset<plat::Template>& source) {
        Rig& rig = make<Rig>(source);
        AnimPlayer* player = rig.node().template component<AnimPlayer>();
        // A failed assertion leaves only this helper, so the caller still goes on to the next
        // animal.
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(player->enabled());
        EXPECT_EQ(player->status().name, content::kRestState);

        Node& pelvis = *rig.GetPelvis().get();
        // The rest values are read before the pose is disturbed, because they are what playback
        // must bring back.
        const Vec3 restPelvis = pelvis.localPosition();
        Node& joint = *rig.myJointList[rig.myJointList.size() / 2].get();
        const plat::Quat restJoint = joint.localRotation();
        // Both a joint and the pelvis are moved, since the rest state has to restore a rotation
        // and a position.
        joint.setLocalEuler({0, 0, 35});
        pelvis.setLocalPosition(restPelvis + Vec3(0, 0.5f, 0));
        harness.frames(2);
        EXPECT_NEAR(joint.localEuler().z, 35.0f, 1e-3f) << "a disabled player leaves the pose";

        rig.SetStartAnim();
        EXPECT_TRUE(player->enabled());
        // One frame after the start is enough for the rest state to overwrite the 35 degrees and
        // the raised pelvis.
        harness.frame();
        expectSameRotation(joint.localRotation(), restJoint);
        EXPECT_TRUE(plat::sameVector(pelvis.localPosition(), restPelvis));
    }
};

TEST_F(AnimStartTest, AnimalsStartPlaybackFromTheirRestPose) {
    {
        SCOPED_TRACE("horse");
        expectPlaybackStarts<gestoHorseController>(content::buildHorse());
    }
    {
        SCOPED_TRACE("dragon");
        expectPlaybackStarts<GestoDragonController>(content::buildDragon());
    }
    // Each type has its own template, so each is checked for a player.
    for (int type : content::dinosaurTypes()) {
        SCOPED_TRACE("dinosaur " + std::to_string(type));
        expectPlaybackStarts<GestoDinoController>(content::buildDinosaur(type));
    }
}

// Code that handles figures in general must expect a null player on a vehicle.
TEST_F(AnimStartTest, VehiclesCarryNoPlayer) {
    auto& bike = make<GestoVehicleController>(content::buildVehicle(0));
    EXPECT_EQ(bike.node().component<AnimPlayer>(), nullptr);
}

}  // namespace
