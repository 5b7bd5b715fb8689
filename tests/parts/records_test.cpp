/*
 * Carries a figure's parts through a save record into a second figure, resets a dressed figure to
 * its default pose, and mirrors left-hand fingers from one figure to another. The rigs come from
 * make() and are changed through their public setters; the results are then read straight from the
 * head, hand and shoe fields. Only the finger test needs a frame to run, because the duplicate
 * manager acts as a component of the frame loop.
 */
#include "parts_fixture.h"

#include "figures/gesto_hand_duplicate_manager.h"

namespace {

class RecordsTest : public PartsTest {};

TEST_F(RecordsTest, RecordCarriesThePartsToAnotherFigure) {
    gestoModelController& source = make(1);
    source.SetHairProp(2);
    source.ChangeMaterialHair(4);
    source.SetGlassesProp(1);
    source.SetEquipProp(1, 2, 3, {0.01f, 0.0f, 0.0f}, plat::Vec3(1.2f), {0.0f, 45.0f, 0.0f});
    source.SetChangeShoe(2);
    source.SetChangeShoeMaterial(3);
    source.SetEyeDirection(0, 6);
    source.SetMaterial(2);
    gestoModelSaveData record;
    source.FillModelData(record);

    // The copy gets no setter calls of its own, so the non-default values checked below have to
    // arrive through the record.
    gestoModelController& copy = make(1);
    copy.CopyModelInfo(record, false);
    ASSERT_TRUE(copy.myHeadController->myHair);
    EXPECT_EQ(copy.myHeadController->myHair->name(), "Props/prefab_Hair_Female_Standard_02");
    EXPECT_EQ(copy.myHeadController->materialIndex, 4);
    EXPECT_TRUE(copy.myHeadController->myFaceAcce1);
    // The first argument of SetEquipProp picks the hand (1 is right here, 0 is left in the next
    // test) and the third becomes curPropIndex, hence 3.
    EXPECT_EQ(copy.myRightHandController->curPropIndex, 3);
    expectNear(copy.myRightHandController->getPropScale(), plat::Vec3(1.2f));
    EXPECT_TRUE(copy.myShoeObject);
    EXPECT_EQ(copy.myShoeMaterialIndex, 3);
    EXPECT_EQ(copy.GetEyeDirection(0), 6);
    EXPECT_EQ(copy.materialIndex, 2);
}

TEST_F(RecordsTest, DefaultPoseEmptiesHandsAndTakesOffHairAndGlasses) {
    gestoModelController& rig = make(0);
    rig.SetHairProp(1);
    rig.SetGlassesProp(1);
    rig.SetHairAcceProp(1);
    rig.SetEquipProp(0, 0, 1);
    rig.SetHandPresetLeft(1);
    rig.SetDefaultPose();
    EXPECT_FALSE(rig.myHeadController->myHair);
    EXPECT_FALSE(rig.myHeadController->myFaceAcce1);
    EXPECT_TRUE(rig.myHeadController->myHairAcce1);  // the hair accessory stays
    EXPECT_FALSE(rig.myLeftHandController->myProp);
    EXPECT_EQ(rig.curLeftHandPose, 0);
}

TEST_F(RecordsTest, HandDuplicationCopiesTheLeftFingers) {
    gestoModelController& source = make(0);
    gestoModelController& target = make(0);
    source.SetHandPresetLeft(1);
    plat::Ref<plat::Node> tool = plat::Node::create("Tool");
    auto& duplicate = tool->attach<gestoHandDuplicateManager>();
    duplicate.sourceModelObject = source.nodeRef();
    duplicate.targetModelObject = target.nodeRef();
    // Both model nodes must be assigned before this frame, in which the manager fills its joint
    // list and copies the rotations.
    harness.frame();
    ASSERT_EQ(duplicate.listTargetJoints.size(), 15u);
    for (int i = 0; i < 15; ++i)
        expectSameRotation(target.myFingerList[i]->localRotation(), source.myFingerList[i]->localRotation());
}

}  // namespace
