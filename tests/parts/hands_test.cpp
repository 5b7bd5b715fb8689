/*
 * Poses fingers, equips and mirrors hand props through the rig's own calls, then reads the outcome
 * back from scene nodes and hand controllers. Side 0 is the left hand and side 1 the right. Some
 * tests swap a function in figures::partServices() before equipping, because the rig asks those
 * services while it makes or places a prop; the fixture clears them afterwards. Checks that a node
 * survived or was destroyed come after a harness frame.
 */
#include "parts_fixture.h"

#include "content/figure_parts.h"
#include "figures/gesto_finger_preset_controller.h"

namespace {

// Finger joints of one hand. myFingerList holds the left hand at 0 to 14 and the right hand at 15
// to 29, so the partner of left joint i is kFingers + i.
constexpr int kFingers = 15;

class HandsTest : public PartsTest {
protected:
    // Gives a borrowed pointer, null for an empty hand. Side 1 picks the right hand and every
    // other value the left.
    static plat::Node* held(const gestoModelController& rig, int side) {
        return (side == 1 ? rig.myRightHandController : rig.myLeftHandController)->myProp.get();
    }
};

TEST_F(HandsTest, PresetPosesTheLeftHandAndTheExactMirrorOnTheRight) {
    gestoModelController& rig = make(9);
    const gestoFingerPresetController* preset = content::handPosePreset(9, 1);
    ASSERT_NE(preset, nullptr);
    // Has to stop the test on failure, since the loop below indexes all 15 entries.
    ASSERT_EQ(preset->myLeftFingerJoints_Rot.size(), static_cast<std::size_t>(kFingers));
    // Marks the right hand as edited before the presets are set; without this the later check of
    // the mark could not tell whether they had cleared it.
    rig.SetEditHand(1, true);
    rig.SetHandPresetLeft(1);
    rig.SetHandPresetRight(1);
    EXPECT_EQ(rig.curLeftHandPose, 1);
    EXPECT_EQ(rig.curRightHandPose, 1);
    EXPECT_TRUE(rig.bEdited_RightHand);  // presets leave the edited marks alone
    for (int i = 0; i < kFingers; ++i) {
        const plat::Node& left = *rig.myFingerList[i].get();
        const plat::Node& right = *rig.myFingerList[kFingers + i].get();
        // The right hand is compared with the left one and not with the preset, so this check
        // anchors both. For i = 2 the joints compared are 2 and 17.
        expectSameRotation(left.localRotation(), plat::fromEuler(preset->myLeftFingerJoints_Rot[i]));
        const plat::Vec3 l = left.localPosition();
        expectNear(right.localPosition(), {-l.x, l.y, l.z});
        const plat::Quat q = left.localRotation();
        // A reflection in x reverses turns about y and z but keeps turns about x, so only those
        // two components change sign. The position above loses only the sign of its x.
        expectSameRotation(right.localRotation(), plat::quatXYZW(q.x, -q.y, -q.z, q.w));
    }
}

TEST_F(HandsTest, PresetIndexWithoutPresetKeepsTheFingersAndIsStored) {
    gestoModelController& rig = make(0);
    rig.SetHandPresetLeft(1);
    // Taken after preset 1 is on, so the fingers must hold that pose and not merely their rest
    // pose.
    const plat::Quat before = rig.myFingerList[0]->localRotation();
    rig.SetHandPresetLeft(999);
    rig.SetHandPresetLeft(-1);
    // Both calls store their index although no preset exists for it; the last one, -1, is what
    // remains.
    EXPECT_EQ(rig.curLeftHandPose, -1);
    expectSameRotation(rig.myFingerList[0]->localRotation(), before);
}

TEST_F(HandsTest, PropIsAttachedAtTheHandDefaultsAndReplaced) {
    gestoModelController& rig = make(0);
    GestoModelHandController& hand = *rig.myRightHandController.get();
    rig.SetEquipProp(1, 2, 3);
    // This Ref does not keep the prop alive. It turns false once the node is destroyed, which is
    // how the replacement is detected further down.
    const plat::Ref<plat::Node> first = hand.myProp;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), &hand.node());
    // The index is padded to two digits: category 2, index 3 gives Modern_03, while category 0 has
    // no family word, so index 11 gives Hand_11.
    EXPECT_EQ(first->name(), "Props/prefab_Props_Hand_Modern_03");
    expectNear(first->localPosition(), hand.defaultPosition);
    EXPECT_EQ(hand.curCategory, 2);
    EXPECT_EQ(hand.curPropIndex, 3);

    // Moves the prop off the default position, so that a needless rebuild by the next call would
    // show up as a reset.
    hand.setPropLocalPosition(0.1f, 0.2f, 0.3f);
    rig.SetEquipProp(1, 2, 3);  // the same prop: kept with its placement
    EXPECT_EQ(hand.myProp, first);
    expectNear(first->localPosition(), {0.1f, 0.2f, 0.3f});

    rig.SetEquipProp(1, 0, 11);
    harness.frame();
    EXPECT_FALSE(first);
    ASSERT_TRUE(hand.myProp);
    EXPECT_EQ(hand.myProp->name(), "Props/prefab_Props_Hand_11");
    EXPECT_EQ(held(rig, 0), nullptr);
}

TEST_F(HandsTest, PropThatCannotBeMadeLeavesThePreviousProp) {
    gestoModelController& rig = make(0);
    GestoModelHandController& hand = *rig.myLeftHandController.get();
    rig.SetEquipProp(0, 2, 1);
    const plat::Ref<plat::Node> kept = hand.myProp;
    struct Case {
        const char* what;
        int category, index;
    };
    // The cases run on one hand in turn, and the prop of category 2, index 1 has to outlive all
    // four. A failed request must leave the recorded category and index alone too, or they would
    // no longer match the prop still held.
    for (const Case& c : {Case{"past the catalogue", 2, 99}, Case{"unknown category", 7, 1},
                          Case{"weapon pack not loaded", 4, 1}, Case{"fantasy pack not usable", 1, 1}}) {
        rig.SetEquipProp(0, c.category, c.index);
        // Gives a destruction that was put off to the end of the frame the chance to show before
        // the old prop is checked.
        harness.frame();
        EXPECT_EQ(hand.myProp, kept) << c.what;
        EXPECT_TRUE(kept) << c.what;
        EXPECT_EQ(hand.curCategory, 2) << c.what;
        EXPECT_EQ(hand.curPropIndex, 1) << c.what;
    }
    // Pack and category numbers differ: the fantasy props are category 1 but depend on pack 4.
    figures::partServices().checkDLCState = [](int pack, bool) { return pack == 4; };
    rig.SetEquipProp(0, 1, 2);
    ASSERT_TRUE(hand.myProp);
    EXPECT_EQ(hand.myProp->name(), "assetbundleresources/FantasyPack/prefab_props_hand_fantasy_02");
}

TEST_F(HandsTest, EmptyHandKeepsTheColourForTheNextProp) {
    gestoModelController& rig = make(0);
    std::vector<std::pair<std::string, int>> recoloured;
    // Records recolouring instead of doing it. The lambda refers to a local vector, which works
    // because the fixture's destructor empties the services before another test can call it.
    figures::partServices().changePropMaterial = [&](plat::Node& prop, int colour) {
        recoloured.emplace_back(prop.name(), colour);
    };
    rig.SetEquipProp(0, 0, 1);
    rig.ChangeMaterialHandProp(0, 6);
    // Index 0 empties the hand. The colour index 6 belongs to the hand and not to the prop, so it
    // stays for the next one.
    rig.SetEquipProp(0, 0, 0);
    EXPECT_EQ(rig.myLeftHandController->myProp.get(), nullptr);
    EXPECT_EQ(rig.curMaterialHandProp(0), 6);
    rig.SetEquipProp(0, 2, 2);
    ASSERT_FALSE(recoloured.empty());
    // Only the last entry matters: the first prop was recoloured as well and left earlier entries.
    EXPECT_EQ(recoloured.back(), std::make_pair(std::string("Props/prefab_Props_Hand_Modern_02"), 6));
}

TEST_F(HandsTest, ForearmOnlyPropHangsFromTheForearmOfItsSide) {
    gestoModelController& rig = make(0);
    figures::partServices().isForeArmOnly = [](const plat::Node& prop) { return prop.name() == "Props/prefab_Props_Hand_04"; };
    figures::HandPropSetup setup;
    // Copies the setup out, because the reference handed to the callback is not known to outlive
    // the call.
    figures::partServices().initHandProp = [&](plat::Node&, const figures::HandPropSetup& s) { setup = s; };
    // Set before equipping, as the id is passed on in the setup when the prop is made.
    rig.uniqueID = 42;
    rig.SetEquipProp(1, 0, 4);
    ASSERT_TRUE(rig.myRightHandController->myProp);
    EXPECT_EQ(rig.myRightHandController->myProp->parent(), &rig.GetForeArm(1)->node());
    EXPECT_EQ(setup.parentUniqueID, 42);
    EXPECT_EQ(setup.handSide, 1);
    EXPECT_EQ(setup.propIndex, 4);
    // An ordinary prop must go back under the hand node, which shows that the forearm parent is
    // chosen anew for each prop.
    rig.SetEquipProp(1, 0, 5);
    EXPECT_EQ(rig.myRightHandController->myProp->parent(), &rig.myRightHandController->node());
}

TEST_F(HandsTest, MirrorMovesThePropToTheOtherHandWithTheMirroredRotation) {
    gestoModelController& rig = make(0);
    // Three different angles, so that a wrong sign or swapped component in the mirrored rotation
    // cannot go unnoticed.
    rig.SetEquipProp(0, 2, 5, {0.01f, 0.02f, 0.03f}, {1.5f, 1.5f, 1.5f}, {10.0f, 20.0f, 30.0f});
    const plat::Quat before = rig.myLeftHandController->getPropRot_Quaternion();
    rig.SetMirrorHands();
    EXPECT_EQ(rig.myLeftHandController->myProp.get(), nullptr);
    EXPECT_EQ(rig.myRightHandController->curPropIndex, 5);
    // Position and scale are carried over unchanged, x included; only the rotation is mirrored.
    expectNear(rig.myRightHandController->getPropPos(), {0.01f, 0.02f, 0.03f});
    expectNear(rig.myRightHandController->getPropScale(), plat::Vec3(1.5f));
    // (-x, y, z, -w) is the negative of (x, -y, -z, w), and both stand for the same rotation, so
    // this is the same mirror rule as for the fingers.
    expectSameRotation(rig.myRightHandController->getPropRot_Quaternion(),
                       plat::quatXYZW(-before.x, before.y, before.z, -before.w));
    // Mirroring twice must return the prop to the left hand with its first rotation.
    rig.SetMirrorHands();
    expectSameRotation(rig.myLeftHandController->getPropRot_Quaternion(), before);
}

TEST_F(HandsTest, MirroredPresetHandsChangePlaces) {
    gestoModelController& rig = make(0);
    rig.SetHandPresetLeft(1);
    rig.SetHandPresetRight(3);
    rig.SetMirrorHands();
    // A second figure given the presets already swapped serves as the reference, so no joint
    // angles need to be written out here.
    gestoModelController& expected = make(0);
    expected.SetHandPresetLeft(3);
    expected.SetHandPresetRight(1);
    EXPECT_EQ(rig.curLeftHandPose, 3);
    EXPECT_EQ(rig.curRightHandPose, 1);
    for (int i = 0; i < 2 * kFingers; ++i)
        expectSameRotation(rig.myFingerList[i]->localRotation(), expected.myFingerList[i]->localRotation());
}

}  // namespace
