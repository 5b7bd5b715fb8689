/*
 * Checks animation playback from single key tracks up to copied and packed players. The player
 * tests build clips, wrap them in a set, give it to a player above a few bones and advance time
 * through the harness. A request changes the player's state and time at once, but bones are
 * written only in the animation phase of a frame, so a frame has to run before a pose is checked.
 * The first frame after a request shows exactly the requested time, and time advances from the
 * second one on.
 */
#include "platform/anim.h"
#include "platform/template_codec.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat;

namespace {

Quat turnY(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

// Degrees about Y in -180..180.
float yawOf(const Node& n) {
    // Angles above 180 are brought below zero, so a turn of -60 that is read back as 300 compares
    // as -60.
    const float y = n.localEuler().y;
    return y > 180.0f ? y - 360.0f : y;
}
float yawOf(const Ref<Node>& n) { return yawOf(*n.get()); }

// Arm turns 0 -> 90 degrees about Y and Hand slides 0 -> 1 along X over one second.
AnimClip sweep(float length = 1.0f) {
    AnimClip clip;
    clip.length = length;
    BoneTrack arm;
    arm.path = "Arm";
    arm.rotations = {{0.0f, turnY(0.0f)}, {length, turnY(90.0f)}};
    BoneTrack hand;
    // Paths start below the node that carries the player and name each bone on the way down.
    hand.path = "Arm/Hand";
    hand.positions = {{0.0f, Vec3(0.0f)}, {length, Vec3(1, 0, 0)}};
    clip.tracks = {arm, hand};
    return clip;
}

Asset<AnimSet> setOf(std::vector<AnimState> states, std::string defaultState = {}) {
    auto set = std::make_shared<AnimSet>();
    set->states = std::move(states);
    set->defaultState = std::move(defaultState);
    return set;
}

// Root > Arm > Hand, and a Tail no clip keys, with a player on Root.
struct Rig {
    Ref<Node> root = Node::create("Root");
    Ref<Node> arm = Node::create("Arm", root);
    Ref<Node> hand = Node::create("Hand", arm);
    Ref<Node> tail = Node::create("Tail", root);
    AnimPlayer& player = root->attach<AnimPlayer>();

    // Values that differ from the defaults, so that a player resetting a channel without keys
    // would be noticed.
    Rig() {
        hand->setLocalScale(Vec3(2.0f));
        tail->setLocalEuler({0, 30, 0});
    }
};

// Each test gets its own harness, which drives the frames with the time step it is given.
class AnimPlayerTest : public ::testing::Test {
protected:
    plat::testing::Harness h;
};

TEST(AnimSampling, HoldsOutsideTheKeysAndInterpolatesBetween) {
    BoneTrack t;
    t.positions = {{0.5f, Vec3(0.0f)}, {1.5f, Vec3(2, 0, 0)}, {2.5f, Vec3(2, 4, 0)}};
    t.scales = {{0.0f, Vec3(1.0f)}, {1.0f, Vec3(3.0f)}};
    const struct {
        float time;
        Vec3 position;
        Vec3 scale;
    } cases[] = {
        {0.0f, {0, 0, 0}, {1, 1, 1}},  // before the first key: the first key
        {1.0f, {1, 0, 0}, {3, 3, 3}},  // half-way; at the last scale key
        {2.0f, {2, 2, 0}, {3, 3, 3}},  // second segment; after the last key
        {9.0f, {2, 4, 0}, {3, 3, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameVector(*t.position(c.time), c.position)) << "t=" << c.time;
        EXPECT_TRUE(sameVector(*t.scale(c.time), c.scale)) << "t=" << c.time;
    }
    // A channel without keys gives no value at all instead of a neutral one, so the caller can
    // tell that there is nothing to write.
    EXPECT_FALSE(t.rotation(1.0f).has_value());
}

TEST(AnimSampling, RotationsTakeTheShorterArc) {
    BoneTrack t;
    // 170 -> -170 degrees is 20 degrees through 180, and the second key is stored negated.
    t.rotations = {{0.0f, turnY(170.0f)}, {1.0f, -turnY(-170.0f)}};
    EXPECT_TRUE(sameRotation(*t.rotation(0.5f), turnY(180.0f)));
    EXPECT_TRUE(sameRotation(*t.rotation(0.25f), turnY(175.0f)));
}

TEST_F(AnimPlayerTest, PoseAtTheRequestedTimeIsWrittenInTheNextAnimationPhaseEvenWhenPaused) {
    Rig r;
    ASSERT_TRUE(r.player.setAnimSet(setOf({{"Sweep", sweep(), false}})));
    // Lets the set's own state start first, so the arm stands at 0 degrees when the paused request
    // is made.
    h.frame(0.1);
    // At speed 0 the time stands still, yet the pose must still be written: 0.5 of the sweep is 45
    // degrees.
    r.player.setSpeed(0.0f);
    ASSERT_TRUE(r.player.playState("Sweep", 0, 0.5f));

    const AnimStatus now = r.player.status();
    EXPECT_EQ(now.name, "Sweep");
    EXPECT_FLOAT_EQ(now.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(now.length, 1.0f);
    EXPECT_FALSE(now.loops);
    EXPECT_NEAR(yawOf(r.arm), 0.0f, 1e-3f) << "the pose waits for the animation phase";

    h.frame(0.1);
    EXPECT_NEAR(yawOf(r.arm), 45.0f, 1e-3f);
    EXPECT_TRUE(sameVector(r.hand->localPosition(), {0.5f, 0, 0}));
    h.frames(3, 0.1);
    EXPECT_NEAR(yawOf(r.arm), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.player.status().normalizedTime, 0.5f);
}

TEST_F(AnimPlayerTest, WritesAfterUpdatesAndBeforeAfterUpdates) {
    // Turns the arm to 10 degrees in its update and reads it again after the animation has run.
    // The -1 it starts with would remain if a callback never came.
    struct Probe : Component {
        Ref<Node> arm;
        float beforeAnimation = -1.0f;
        float afterAnimation = -1.0f;
        void onUpdate() override {
            arm->setLocalEuler({0, 10, 0});
            beforeAnimation = yawOf(arm);
        }
        void onAfterUpdate() override { afterAnimation = yawOf(arm); }
    };
    Rig r;
    r.player.setAnimSet(setOf({{"Sweep", sweep(), false}}));
    // The end of the sweep is 90 degrees, well apart from the 10 that the probe writes, so the two
    // readings show who wrote last.
    r.player.playState("Sweep", 0, 1.0f);
    auto& probe = Node::create("Probe")->attach<Probe>();
    probe.arm = r.arm;
    h.frame(0.1);
    EXPECT_NEAR(probe.beforeAnimation, 10.0f, 1e-3f);
    EXPECT_NEAR(probe.afterAnimation, 90.0f, 1e-3f);
}

TEST_F(AnimPlayerTest, AdvancesBySpeedTimesScaledDelta) {
    Rig r;
    r.player.setAnimSet(setOf({{"Sweep", sweep(2.0f), false}}));
    r.player.setSpeed(2.0f);
    h.frame(0.1);  // the fresh state shows time 0
    EXPECT_FLOAT_EQ(r.player.status().normalizedTime, 0.0f);
    h.frame(0.25);  // 2 x 0.25 s of a 2 s clip
    // 2 x 0.25 s is 0.5 s, a quarter of the 2 s clip, and a quarter of 90 degrees is 22.5.
    EXPECT_NEAR(r.player.status().normalizedTime, 0.25f, 1e-5f);
    EXPECT_NEAR(yawOf(r.arm), 22.5f, 1e-3f);
    clock::setTimeScale(0.5f);
    h.frame(0.2);
    // The time scale belongs to the clock and not to this player, so it is put back at once. The
    // frame added 0.2 s x 0.5 x 2 = 0.2 s, a tenth of the clip, which makes 0.35.
    clock::setTimeScale(1.0f);
    EXPECT_NEAR(r.player.status().normalizedTime, 0.35f, 1e-5f) << "the delta is scaled";
}

TEST_F(AnimPlayerTest, LoopingTimeGrowsPastOneWhileOneShotTimeStopsOnTheLastPose) {
    Rig r;
    r.player.setAnimSet(setOf({{"Loop", sweep(), true}, {"Once", sweep(), false}}));
    r.player.playState("Loop", 0, 0.0f);
    h.frame(0.1);
    // Five steps of 0.25 s reach 1.25. The reported time keeps the full round, while the pose is
    // taken at 0.25.
    h.frames(5, 0.25);
    EXPECT_NEAR(r.player.status().normalizedTime, 1.25f, 1e-5f);
    EXPECT_NEAR(yawOf(r.arm), 22.5f, 1e-3f) << "a loop samples the time modulo the length";

    r.player.playState("Once", 0, 0.5f);
    h.frame(0.1);
    // From 0.5 four steps would reach 1.5, but a one-shot state is held at 1.
    h.frames(4, 0.25);
    EXPECT_FLOAT_EQ(r.player.status().normalizedTime, 1.0f);
    EXPECT_NEAR(yawOf(r.arm), 90.0f, 1e-3f);
    EXPECT_TRUE(sameVector(r.hand->localPosition(), {1, 0, 0}));

    r.player.setSpeed(-1.0f);
    // Backwards from 1, six steps would lead to -0.5; the time is held at 0 in the same way.
    h.frames(6, 0.25);
    EXPECT_FLOAT_EQ(r.player.status().normalizedTime, 0.0f) << "played backwards it stops at the start";
}

TEST_F(AnimPlayerTest, BonesAndChannelsTheClipDoesNotKeyAreLeftAlone) {
    Rig r;
    r.player.setAnimSet(setOf({{"Sweep", sweep(), false}}));
    // The clip has only rotations for the arm and only positions for the hand, so this position
    // and the hand's scale must survive a written frame.
    r.arm->setLocalPosition({0, 3, 0});
    r.player.playState("Sweep", 0, 1.0f);
    h.frame(0.1);
    EXPECT_TRUE(sameVector(r.arm->localPosition(), {0, 3, 0}));
    EXPECT_TRUE(sameVector(r.hand->localScale(), Vec3(2.0f)));
    EXPECT_NEAR(yawOf(r.tail), 30.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(r.root->localRotation(), identityQuat()));
}

TEST_F(AnimPlayerTest, DisabledPlayerWritesNothingAndHoldsItsTime) {
    Rig r;
    r.player.setAnimSet(setOf({{"Sweep", sweep(), false}}));
    r.player.setEnabled(false);
    // A disabled player still accepts the request and remembers the time, but leaves the bones to
    // others.
    r.player.playState("Sweep", 0, 0.5f);
    r.arm->setLocalEuler({0, -20, 0});
    h.frames(3, 0.1);
    EXPECT_NEAR(yawOf(r.arm), -20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.player.status().normalizedTime, 0.5f);

    r.player.setEnabled(true);
    // The first frame after enabling shows the held 0.5 without advancing, hence 45 degrees
    // exactly.
    h.frame(0.1);
    EXPECT_NEAR(yawOf(r.arm), 45.0f, 1e-3f);
    r.player.setEnabled(false);
    r.arm->setLocalEuler({0, -20, 0});
    h.frame(0.1);
    EXPECT_NEAR(yawOf(r.arm), -20.0f, 1e-3f);
}

TEST_F(AnimPlayerTest, AssigningASetStartsItsDefaultStateAtTimeZero) {
    Rig r;
    AnimClip still;
    still.length = 1.0f;
    // A single key holds its value for the whole clip. The braces are the path, then positions,
    // rotations and scales, so only the rotation is keyed.
    still.tracks = {{"Arm", {}, {{0.0f, turnY(-45.0f)}}, {}}};
    // The default is the second state on purpose: starting simply with the first would give Sweep.
    r.player.setAnimSet(setOf({{"Sweep", sweep(), true}, {"Rest", still, true}}, "Rest"));
    EXPECT_EQ(r.player.status().name, "Rest");
    EXPECT_FLOAT_EQ(r.player.status().normalizedTime, 0.0f);
    // Puts a state on layer 1 at half its length, so the next set has something to stop and a time
    // to reset.
    r.player.playState("Sweep", 1, 0.5f);
    h.frame(0.1);

    r.player.setAnimSet(setOf({{"Sweep", sweep(), true}}));
    EXPECT_EQ(r.player.status().name, "Sweep");
    EXPECT_FLOAT_EQ(r.player.status().normalizedTime, 0.0f);
    EXPECT_EQ(r.player.status(1).name, "") << "other layers stop";
    h.frame(0.1);
    // The new state starts at 0 degrees; a time carried over from the old one would show 45.
    EXPECT_NEAR(yawOf(r.arm), 0.0f, 1e-3f);
}

TEST_F(AnimPlayerTest, HigherLayersOverwriteWhatTheyKey) {
    Rig r;
    AnimClip reach;
    reach.length = 1.0f;
    reach.tracks = {{"Arm", {}, {{0.0f, turnY(-60.0f)}}, {}}};
    r.player.setAnimSet(setOf({{"Sweep", sweep(), false}, {"Reach", reach, false}}));
    r.player.playState("Sweep", 0, 1.0f);
    // Layer 1 is left empty between the two, which must not stop layer 2 from being applied.
    r.player.playState("Reach", 2, 0.0f);
    EXPECT_EQ(r.player.status(1).name, "");
    h.frame(0.1);
    // Both layers key the arm and the higher one wins. It has no track for the hand, which
    // therefore keeps the end position written by layer 0.
    EXPECT_NEAR(yawOf(r.arm), -60.0f, 1e-3f);
    EXPECT_TRUE(sameVector(r.hand->localPosition(), {1, 0, 0}));
}

TEST_F(AnimPlayerTest, RefusedRequestsChangeNothing) {
    Rig r;
    EXPECT_FALSE(r.player.playState("Sweep")) << "no set";
    r.player.setAnimSet(setOf({{"Sweep", sweep(), false}}));
    r.player.playState("Sweep", 0, 0.25f);
    EXPECT_FALSE(r.player.playState("Missing"));
    // A negative layer is refused although the state exists. The running state and its time must
    // come through both refusals unchanged.
    EXPECT_FALSE(r.player.playState("Sweep", -1));
    EXPECT_EQ(r.player.status().name, "Sweep");
    EXPECT_FLOAT_EQ(r.player.status().normalizedTime, 0.25f);
    EXPECT_EQ(r.player.status(-1).name, "");
    // Asking for a layer that does not exist gives an empty status, just as an idle layer does.
    EXPECT_EQ(r.player.status(7).name, "");
}

TEST_F(AnimPlayerTest, SetsThatCannotPlayAreRefusedAndTheOldOneStays) {
    Rig r;
    const Asset<AnimSet> good = setOf({{"Sweep", sweep(), false}});
    ASSERT_TRUE(r.player.setAnimSet(good));
    AnimClip backwards = sweep();
    // Swaps the hand's two keys, so their times run from 1 down to 0.
    std::swap(backwards.tracks[1].positions[0], backwards.tracks[1].positions[1]);
    AnimClip negative = sweep();
    negative.length = -1.0f;
    const struct {
        const char* what;
        Asset<AnimSet> set;
    } cases[] = {
        {"keys out of order", setOf({{"A", backwards, false}})},
        {"negative length", setOf({{"A", negative, false}})},
        {"repeated name", setOf({{"A", sweep(), false}, {"A", sweep(), true}})},
        {"unknown default", setOf({{"A", sweep(), false}}, "B")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.set->problem().has_value()) << c.what;
        EXPECT_FALSE(r.player.setAnimSet(c.set)) << c.what;
        // The old set stays assigned after a refusal: the same object as before, not an equal one.
        EXPECT_EQ(r.player.animSet(), good) << c.what;
    }
    // Null is accepted, unlike a faulty set: it takes the set away and leaves no state. The frame
    // afterwards shows that a player without a set can still be updated.
    EXPECT_TRUE(r.player.setAnimSet(nullptr));
    EXPECT_EQ(r.player.status().name, "");
    h.frame(0.1);
}

TEST_F(AnimPlayerTest, CopiesShareTheSetAndStartInTheDefaultState) {
    Rig r;
    const Asset<AnimSet> set = setOf({{"Sweep", sweep(), true}});
    r.player.setAnimSet(set);
    r.player.setSpeed(0.5f);
    r.player.playState("Sweep", 0, 0.75f);
    r.player.setEnabled(false);

    // The set is shared, and speed and the enabled flag are taken over. The running time is not:
    // the copy starts at 0 although the original stands at 0.75.
    const Ref<Node> copy = instantiate(r.root);
    auto* copied = copy->component<AnimPlayer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->animSet(), set);
    EXPECT_FLOAT_EQ(copied->speed(), 0.5f);
    EXPECT_FALSE(copied->enabled());
    EXPECT_FLOAT_EQ(copied->status().normalizedTime, 0.0f);

    copied->setEnabled(true);
    copied->playState("Sweep", 0, 0.5f);
    h.frame(0.1);
    EXPECT_NEAR(yawOf(*copy->findChild("Arm")), 45.0f, 1e-3f) << "the copy drives its own bones";
    // The original is disabled and has not written a frame yet, so any turn of its arm could only
    // come from the copy.
    EXPECT_NEAR(yawOf(r.arm), 0.0f, 1e-3f);
}

TEST_F(AnimPlayerTest, PackedTemplatesCarryTheSet) {
    TemplateBuilder builder("Packed");
    Ref<Node> arm = Node::create("Arm", builder.root());
    Node::create("Hand", arm);
    auto& player = builder.root()->attach<AnimPlayer>();
    // The default is the second state and its clip has another length, so a lost default name
    // would show in both checks after decoding.
    player.setAnimSet(setOf({{"Idle", sweep(), true}, {"Sweep", sweep(2.0f), false}}, "Sweep"));
    player.setEnabled(false);
    const Asset<Template> source = builder.freeze();

    const std::optional<Bytes> bytes = encodeTemplate(*source);
    ASSERT_TRUE(bytes.has_value());
    const Asset<Template> decoded = decodeTemplate(*bytes);
    ASSERT_NE(decoded, nullptr);
    const Ref<Node> made = instantiate(decoded);
    auto* p = made->component<AnimPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->enabled());
    ASSERT_NE(p->animSet(), nullptr);
    EXPECT_EQ(p->status().name, "Sweep");
    EXPECT_FLOAT_EQ(p->status().length, 2.0f);
    p->setEnabled(true);
    p->playState("Sweep", 0, 1.0f);
    // The disabled flag survived the packing, so the player is enabled first. Time 1 is the end of
    // the sweep: 90 degrees and x = 1, which shows that the keys of both tracks and their paths
    // came through.
    h.frame(0.1);
    EXPECT_NEAR(yawOf(*made->findChild("Arm")), 90.0f, 1e-3f);
    EXPECT_TRUE(sameVector(made->findChild("Arm")->findChild("Hand")->localPosition(), {1, 0, 0}));
}

}  // namespace
