// The horse: stirrups, armour, pose records, copies, colours and the mirror.
#include "figures/gesto_horse_controller.h"
#include "rig_fixture.h"

namespace {

using plat::Node;
using plat::Vec3;

// Gives each test a fresh horse and a way to pose any horse, so that a second one can act as the
// source of a copy.
class HorseTest : public RigTest {
protected:
    gestoHorseController& horse = make<gestoHorseController>(content::buildHorse());

    // Changes something in every group a record stores: joints, stirrups, pelvis, placement,
    // armour and colour. The left stirrup gets a position and the right one a scale, so mixing up
    // the two sides would be noticed.
    void pose(gestoHorseController& h) {
        joint(h, "horse_Neck").setLocalEuler({5, 10, 20});
        joint(h, "horse_FrontLeg_left").setLocalEuler({0, 0, 300});
        joint(h, "horse_Tail1").setLocalEuler({30, 0, 0});
        h.SetStirrupPos(0, {0.1f, 0.2f, 0.3f});
        h.SetStirrupScale(1, {1.5f, 1.5f, 1.5f});
        h.GetPelvis()->setLocalPosition({0, 1.4f, 0});
        h.node().setLocalPosition({2, 0, 3});
        h.node().setLocalEuler({0, 90, 0});
        h.node().setLocalScale(Vec3(1.2f));
        h.SetEquipArmor(false);
        h.ChangeMaterial(2);
    }
};

TEST_F(HorseTest, StirrupsAreFoundByIndexAndByName) {
    // A negative index would make the array accesses below invalid, so the test stops here if the
    // stirrup was not found.
    ASSERT_GE(horse.indexStirrupLeft, 0);
    EXPECT_EQ(horse.myJointList[horse.indexStirrupLeft]->name(), "horse_stirrup_left");
    EXPECT_EQ(horse.myJointList[horse.indexStirrupRight]->name(), "horse_stirrup_right");
    EXPECT_EQ(horse.HighlightArrys[horse.indexStirrupLeftHighlight]->node().name(), "highlight_StirrUp_left");
    EXPECT_EQ(horse.GetStirrupJoint(1).get(), horse.myJointList[horse.indexStirrupRight].get());
    // Stirrup 0 is the left and 1 the right; any caller passing 2 gets null.
    EXPECT_FALSE(horse.GetStirrupJoint(2));
    EXPECT_EQ(horse.GetMouseJoint()->name(), "horse_Jaw");
    EXPECT_EQ(horse.GetSubJointAtName("horse_Jaw").get(), horse.GetMouseJoint().get());
    EXPECT_FALSE(horse.GetSubJointAtName("Head"));

    horse.SetStirrupPos(0, {1, 2, 3});
    horse.SetStirrupScale(0, {2, 2, 2});
    EXPECT_EQ(horse.GetStirrupPosition(0), Vec3(1, 2, 3));
    EXPECT_EQ(horse.GetStirrupPositionForPreset(0), Vec3(1, 2, 3));
    EXPECT_EQ(horse.GetStirrupScale(0), Vec3(2, 2, 2));
    // Only a stirrup's own node triggers the reset. Passing the head leaves the left stirrup at
    // (1, 2, 3), and passing the stirrup itself brings back its stored default.
    horse.ResetStirrupPosition(&joint(horse, "horse_Head"));
    EXPECT_EQ(horse.GetStirrupPosition(0), Vec3(1, 2, 3));
    horse.ResetStirrupPosition(horse.GetStirrupJoint(0).get());
    EXPECT_EQ(horse.GetStirrupPosition(0), horse.defaultStirrupPositionLeft);
}

TEST_F(HorseTest, ArmourOffHidesTheStirrupPartsSoTheyCannotBePicked) {
    // The loop below would pass without checking anything if the body armour had no pieces.
    ASSERT_FALSE(horse.groupEquipBody.empty());
    horse.SetEquipArmor(false);
    EXPECT_FALSE(horse.isEquip());
    for (const auto* group : {&horse.groupEquipBody, &horse.groupEquipHead, &horse.groupEquipETC})
        for (const auto& piece : *group) EXPECT_FALSE(piece->ownActive()) << piece->name();
    // Asks whether the part is active together with its ancestors, since a part may be hidden by a
    // parent while its own flag is still on.
    EXPECT_FALSE(horse.HighlightArrys[horse.indexStirrupLeftHighlight]->node().activeInTree());
    EXPECT_FALSE(horse.HighlightArrys[horse.indexStirrupRightHighlight]->node().activeInTree());
    horse.SetEquipArmor(true);
    EXPECT_TRUE(horse.HighlightArrys[horse.indexStirrupLeftHighlight]->node().activeInTree());
}

TEST_F(HorseTest, SelectingTheMiddleOfTheBackTintsTheBodyArmour) {
    // Reads the slot again on each call, so every check sees the colour as it is after the latest
    // selection.
    auto colour = [&] { return horse.groupEquipBody.front()->component<plat::RendererBase>()->slot(0).color("_Color"); };
    // The armour piece reacts to this joint only by way of the selection: choosing the head
    // afterwards puts it back to grey.
    horse.SetSelectJoint(horse.GetJointIndexAtName("horse_Spine1"));
    EXPECT_EQ(colour(), (plat::Color{0.08235294f, 1.0f, 0.9254902f, 1.0f}));
    horse.SetSelectJoint(horse.GetJointIndexAtName("horse_Head"));
    EXPECT_FLOAT_EQ(colour().r, 0.54509807f);
    // Tinted once more so that clearing the whole selection has something to undo. Green falls
    // from 1.0 to about 0.545.
    horse.SetSelectJoint(horse.GetJointIndexAtName("horse_Spine1"));
    horse.SelectAll(false);
    EXPECT_FLOAT_EQ(colour().g, 0.54509807f);
}

TEST_F(HorseTest, ASnapshotRestoresJointsStirrupsPlacementArmourAndColour) {
    pose(horse);
    HorsePoseData record;
    horse.FillCurPose(record);
    EXPECT_EQ(record.listJoints.size(), 36u);
    EXPECT_EQ(record.StirrupPositionLeft, Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(record.StirrupScaleRight, Vec3(1.5f));
    EXPECT_FALSE(record.isEquipArmor);
    EXPECT_EQ(record.materialIndex_Main, 2);

    // Everything the record covers is changed back first. The stirrup scale is set by hand, apart
    // from the pose reset, so that the recorded 1.5 has to come from the record.
    horse.ResetPose();
    horse.SetStirrupScale(1, Vec3(1.0f));
    horse.node().setLocalPosition({0, 0, 0});
    horse.SetEquipArmor(true);
    horse.ChangeMaterial(0);
    // The second argument applies the placement. The third is off here, which lets the record's
    // armour state take effect.
    horse.SetCopyPose(record, true, false);
    // A second snapshot reads the restored horse through the same path as the first, so the two
    // can be compared field by field.
    HorsePoseData again;
    horse.FillCurPose(again);
    expectSameAngles(again.listJoints, record.listJoints);
    EXPECT_EQ(again.StirrupPositionLeft, record.StirrupPositionLeft);
    EXPECT_EQ(again.StirrupScaleRight, record.StirrupScaleRight);
    EXPECT_TRUE(plat::sameVector(again.Position, record.Position));
    EXPECT_EQ(again.PelvisPos, record.PelvisPos);
    EXPECT_FALSE(again.isEquipArmor);
    EXPECT_EQ(horse.GetMaterialIndex(), 2);
}

TEST_F(HorseTest, PresetPoseUndoKeepsTheArmourAndLeavesThePlacementWithoutPosition) {
    pose(horse);
    HorsePoseData record;
    horse.FillCurPose(record);
    // Armour and placement now differ from the record, which holds armour off and position (2, 0,
    // 3). Whichever value remains shows what was applied.
    horse.SetEquipArmor(true);
    horse.node().setLocalPosition({5, 0, 5});
    // Without position the root stays at (5, 0, 5), and the last argument keeps the armour on
    // despite the record.
    horse.SetCopyPose(record, false, true);
    EXPECT_TRUE(horse.isEquip());
    EXPECT_EQ(horse.node().localPosition(), Vec3(5, 0, 5));
    EXPECT_EQ(horse.GetStirrupScale(1), Vec3(1.5f));
}

TEST_F(HorseTest, ASlotRecordAppliesTheSameWay) {
    SaveSlotData_Horse slot;
    slot.colorIndex = 1;
    slot.isEquip = false;
    slot.position = {1, 0, 2};
    slot.scale = Vec3(1.0f);
    slot.StirrupLeftPos = {0, 0.5f, 0.3f};
    slot.StirrupRightScale = Vec3(0.5f);
    // Three entries cover joints 0 to 2. Joint 3 lies past the end of the list and keeps its rest
    // rotation.
    slot.jointInfo.assign(3, Vec3(0, 0, 30));
    horse.SetCopyPose_Version2(slot, false, false);
    EXPECT_EQ(horse.GetMaterialIndex(), 1);
    EXPECT_FALSE(horse.isEquip());
    // The slot holds (1, 0, 2), but it is used only when position is asked for, as in the second
    // call below.
    EXPECT_EQ(horse.node().localPosition(), Vec3(0.0f));
    EXPECT_EQ(horse.GetStirrupPosition(0), slot.StirrupLeftPos);
    EXPECT_EQ(horse.GetStirrupScale(1), Vec3(0.5f));
    expectSameRotation(horse.myJointList[2]->localRotation(), plat::fromEuler({0, 0, 30}));
    expectSameRotation(horse.myJointList[3]->localRotation(), plat::identityQuat());
    horse.SetCopyPose_Version2(slot, true, false);
    EXPECT_TRUE(plat::sameVector(horse.node().worldPosition(), {1, 0, 2}));
}

TEST_F(HorseTest, PastingACopiedHorseTakesAnglesStirrupPositionsAndArmourOnly) {
    auto& source = make<gestoHorseController>(content::buildHorse());
    // The source differs in colour and stirrup scale too, so the checks below can tell what is
    // copied from what stays.
    pose(source);
    horse.SetCopyPose(source);
    expectSameAngles(anglesOf(horse), anglesOf(source));
    EXPECT_EQ(horse.GetStirrupPosition(0), source.GetStirrupPosition(0));
    // The source's right stirrup has scale 1.5 and its colour is 2, yet the target keeps 1 and 0.
    // The root's world position does follow the source.
    EXPECT_EQ(horse.GetStirrupScale(1), Vec3(1.0f));
    EXPECT_FALSE(horse.isEquip());
    EXPECT_EQ(horse.GetMaterialIndex(), 0);
    EXPECT_TRUE(plat::sameVector(horse.node().worldPosition(), source.node().worldPosition()));
}

TEST_F(HorseTest, ColoursAreWholeTexturesAndWireFrameInModesOneAndThree) {
    ASSERT_EQ(horse.myBodyTexture.size(), 3u);
    auto drawn = [&] { return horse.bodyRenderer->slot(0).texture("_MainTex"); };
    horse.ChangeMaterial(1);
    EXPECT_EQ(drawn(), horse.myBodyTexture[1]);
    // Switching the mode changes the texture table but keeps the colour index, so entry 1 is drawn
    // from the wire set and then from the plain one again. The box renderer is off in mode 1 and
    // on in mode 2.
    horse.ChangeVisibleMode(1);
    EXPECT_EQ(drawn(), horse.myBodyTextureWire[1]);
    EXPECT_FALSE(horse.bodyRendererBox->node().ownActive());
    horse.ChangeVisibleMode(2);
    EXPECT_EQ(drawn(), horse.myBodyTexture[1]);
    EXPECT_TRUE(horse.bodyRendererBox->node().ownActive());
    horse.ChangeVisibleMode(3);
    EXPECT_EQ(drawn(), horse.myBodyTextureWire[1]);
    // Three textures allow indices 0 to 2. Others are ignored, so the colour stays at 1.
    for (int bad : {-1, 3, 40}) {
        horse.ChangeMaterial(bad);
        EXPECT_EQ(horse.GetMaterialIndex(), 1) << bad;
    }
}

TEST_F(HorseTest, MirrorSwapsSidesReflectsTheCentreAndTwiceIsTheIdentity) {
    Node& right = joint(horse, "horse_FrontArm_right");
    Node& left = joint(horse, "horse_FrontArm_left");
    Node& neck = joint(horse, "horse_Neck");
    Node& pelvis = joint(horse, "horse_Pelvis");
    right.setLocalEuler({10, 20, 30});
    left.setLocalEuler({0, 5, 0});
    // The four numbers have a squared length of about 0.999, so they are normalised to make a
    // proper rotation.
    neck.setLocalRotation(plat::normalize(plat::quatXYZW(0.1f, 0.2f, 0.3f, 0.927f)));
    pelvis.setLocalEuler({0, 25, 5});
    horse.SetStirrupPos(0, {0.1f, 0.1f, 0.1f});
    // Taken after all joints are set, because the second mirror must lead back to exactly this
    // pose.
    const auto before = anglesOf(horse);
    const plat::Quat pelvisBefore = pelvis.localRotation();
    const plat::Quat neckBefore = neck.localRotation();

    horse.SetMirrorPose();
    // The sides swap with x and y negated: the left's (0, 5, 0) reaches the right as (0, -5, 0).
    expectSameRotation(right.localRotation(), plat::fromEuler({0, -5, 0}));
    expectSameRotation(left.localRotation(), plat::fromEuler({-10, -20, 30}));
    // The neck has no partner and is reflected in place. Negating z and w is the same rotation as
    // negating x and y.
    expectSameRotation(neck.localRotation(), plat::quatXYZW(neckBefore.x, neckBefore.y, -neckBefore.z, -neckBefore.w));
    // The pelvis is a centre joint too, but the mirror leaves it alone, unlike the neck.
    expectSameRotation(pelvis.localRotation(), pelvisBefore);
    EXPECT_EQ(horse.GetStirrupPosition(0), Vec3(0.1f));  // stirrups swap angles, not positions

    horse.SetMirrorPose();
    expectSameAngles(anglesOf(horse), before);
}

TEST_F(HorseTest, MirrorNameOfTheSelectedJoint) {
    const struct {
        const char* joint;
        const char* partner;
    } cases[] = {
        {"horse_FrontArm_left", "horse_FrontArm_right"},
        {"horse_stirrup_right", "horse_stirrup_left"},
        {"horse_Head", ""},
    };
    // The selection drives both lookups, so it must be made before either is read. The head has no
    // side and gives an empty name and a null node.
    for (const auto& c : cases) {
        horse.SetSelectJoint(horse.GetJointIndexAtName(c.joint));
        EXPECT_EQ(horse.GetMirrorJointName(), c.partner) << c.joint;
        const Node* mirror = horse.GetSelectedMirrorJoint().get();
        EXPECT_EQ(mirror ? mirror->name() : std::string(), c.partner) << c.joint;
    }
}

}  // namespace
