/*
 * Checks how a pose travels between a figure and its records: the save record, the project file
 * slot, another figure and a preset. The usual path is to strike a pose, fill a record, change or
 * reset the figure, apply the record and compare joints, twists and fingers with copies taken
 * earlier. Joint lists are matched by position, so their order is part of the format. The tests
 * also pin down what each route leaves alone, such as locks, the unique ID, locked hands or the
 * position on the ground.
 */
#include "figure_fixture.h"

namespace {

using plat::Node;
using plat::Ref;
using plat::Vec3;

using PoseTransferTest = FigureTest;

// Returns values in the order of the list, so index i means the same joint in two results from the
// same kind of list.
std::vector<plat::Quat> rotations(const std::vector<Ref<Node>>& list) {
    std::vector<plat::Quat> out;
    for (const Ref<Node>& n : list) out.push_back(n->localRotation());
    return out;
}

void expectSameRotations(const std::vector<plat::Quat>& a, const std::vector<plat::Quat>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(plat::sameRotation(a[i], b[i])) << what << " " << i;
}

// A recognisable pose: every joint, twist and finger turned by its own amount.
void strikePose(gestoModelController& rig) {
    float k = 1.0f;
    for (const auto* list : {&rig.myJointsList, &rig.mySubJointList, &rig.myFingerList}) {
        for (const Ref<Node>& n : *list) {
            n->setLocalEuler({7.0f * k, -11.0f * k, 5.0f * k});
            // k runs from 1 to 6.5 in steps of 0.5 and starts again, so neighbours differ and the
            // angles stay moderate: at most 45.5 about x, 71.5 about y and 32.5 about z.
            k = k > 6.0f ? 1.0f : k + 0.5f;
        }
    }
    // Only the left hand is marked as edited, which decides whose fingers a record will carry. The
    // two presets differ as well, so swapped hands would be noticed.
    rig.SetEditHand(0, true);
    rig.SetHandPresetLeft(3);
    rig.SetHandPresetRight(5);
    rig.SetFootScale(0, 1.3f);
    rig.GetJointAtName("Rot_LeftHand")->setLocalScale(Vec3(1.2f));
    rig.GetJointAtName("Rot_Head")->setLocalScale(Vec3(0.9f));
    rig.myRightHandController->setMaterial(4);
    rig.leftEye->myEyePosition = 2;
    rig.rightEye->myMaterial = 6;
    rig.node().setWorldPosition({0.5f, 0.2f, -1.0f});
    rig.node().setWorldEuler({0.0f, 45.0f, 0.0f});
}

TEST_F(PoseTransferTest, FillAndApplyRestoresTheFigure) {
    gestoModelController& rig = make(1);
    rig.SetID(1, 7, 0);
    strikePose(rig);
    rig.SetJointLock(rig.GetJointArry(&joint(rig, "Rot_RightArm")), true);
    const auto joints = rotations(rig.myJointsList);
    const auto twists = rotations(rig.mySubJointList);
    const auto fingers = rotations(rig.myFingerList);
    gestoModelSaveData record;
    rig.FillModelData(record);
    EXPECT_EQ(record._version, 106);
    EXPECT_EQ(record._uniqueID, 7);
    EXPECT_EQ(record._modelType, 1);
    EXPECT_EQ(record.myJointList.size(), rig.myJointsList.size());
    EXPECT_TRUE(record.isEditedLeftHand);
    // Fingers are recorded only for a hand marked as edited: 15 for the left one, and an empty
    // list for the right, which is described by its preset number alone.
    EXPECT_EQ(record.EditedLeftFingerList.size(), 15u);
    EXPECT_TRUE(record.EditedRightFingerList.empty());
    EXPECT_EQ(record.LeftEye_Direction, 2);
    EXPECT_EQ(record.RightEye_Material, 6);
    EXPECT_EQ(record.RightHandProp_Material, 4);
    EXPECT_TRUE(plat::sameVector(record.LeftHandProp_LocalScale, Vec3(1.0f)));  // empty hand

    // Clears the pose, and the checks after it prove that it is gone, so what matches later must
    // have come from the record.
    rig.SetDefaultPose();
    EXPECT_TRUE(plat::sameVector(rig.node().worldPosition(), Vec3(0.0f)));
    EXPECT_TRUE(plat::sameRotation(rig.myJointsList[5]->localRotation(), plat::identityQuat()));
    EXPECT_EQ(rig.curLeftHandPose, 0);
    EXPECT_FLOAT_EQ(rig.GetFootScale(0), 1.0f);
    // Zeroed so that the 7 expected below can only come from the record.
    rig.uniqueID = 0;

    rig.CopyModelInfo(record, true);
    EXPECT_EQ(rig.uniqueID, 7);
    expectSameRotations(rotations(rig.myJointsList), joints, "joints");
    expectSameRotations(rotations(rig.mySubJointList), twists, "twists");
    // Only the edited hand's fingers come from the record; the right hand is as the reset left it.
    const auto restoredFingers = rotations(rig.myFingerList);
    // Cuts out the first 15 entries, the left hand's share of the finger list.
    expectSameRotations({restoredFingers.begin(), restoredFingers.begin() + 15}, {fingers.begin(), fingers.begin() + 15},
                        "left fingers");
    EXPECT_TRUE(plat::sameVector(rig.node().worldPosition(), {0.5f, 0.2f, -1.0f}));
    EXPECT_NEAR(rig.node().worldEuler().y, 45.0f, 1e-3f);
    EXPECT_EQ(rig.curLeftHandPose, 3);
    EXPECT_EQ(rig.curRightHandPose, 5);
    EXPECT_FLOAT_EQ(rig.GetFootScale(0), 1.3f);
    EXPECT_TRUE(plat::sameVector(joint(rig, "Rot_LeftHand").localScale(), Vec3(1.2f)));
    EXPECT_TRUE(plat::sameVector(joint(rig, "Rot_Head").localScale(), Vec3(0.9f)));
    EXPECT_TRUE(rig.bEdited_LeftHand);
    EXPECT_FALSE(rig.bEdited_RightHand);
    // Locks belong to the figure, not to the record: they survive the round trip.
    EXPECT_TRUE(rig.isJointLock(&joint(rig, "Rot_RightArm")));
    // Locking a joint also locks the twist joint that belongs to it.
    EXPECT_TRUE(rig.mySubJointLockInfo[rig.GetSubJointIndex("Rot_RightArmTwist")]);
}

TEST_F(PoseTransferTest, ProjectFileRecordKeepsTheIdAndTakesTheScale) {
    gestoModelController& rig = make(2);
    rig.uniqueID = 12;
    SaveSlotData_ModelInfo slot;
    // Must not reach the figure, which keeps its own 12.
    slot.uniqueID = 99;
    slot.listJoint.assign(rig.myJointsList.size(), Vec3(0.0f, 20.0f, 0.0f));
    // One entry for a longer list: the first twist joint takes it and the rest have nothing to
    // read.
    slot.listSubJoint = {Vec3(5.0f, 0.0f, 0.0f)};
    slot.position = {1.0f, 2.0f, 3.0f};
    slot.scale = Vec3(1.5f);
    // A foot's scale is a single number and comes from x; the nines are there to show that y and z
    // are not read.
    slot.jointScale_RightFoot = {1.2f, 9.0f, 9.0f};
    slot.RightHandPose = 4;
    slot.colorIndex_Hair = 3;
    slot.isEditedFingerRight = true;
    // These 15 entries go to the right hand, indices 15 to 29 of the finger list, so the check at
    // the end looks at the last one.
    slot.rightFingerJoints.assign(15, Vec3(0.0f, 0.0f, 25.0f));
    rig.CopyModelInfo_Version2(slot, false);
    EXPECT_EQ(rig.uniqueID, 12);
    EXPECT_NEAR(rig.myJointsList.back()->localEuler().y, 20.0f, 1e-3f);
    EXPECT_NEAR(rig.mySubJointList[0]->localEuler().x, 5.0f, 1e-3f);
    EXPECT_TRUE(plat::sameVector(rig.node().worldPosition(), Vec3(0.0f)));  // position not accepted
    EXPECT_TRUE(plat::sameVector(rig.node().localScale(), Vec3(1.5f)));
    EXPECT_FLOAT_EQ(rig.GetFootScale(1), 1.2f);
    EXPECT_EQ(rig.curRightHandPose, 4);
    EXPECT_EQ(rig.materialIndex_Hair, 3);
    EXPECT_TRUE(rig.bEdited_RightHand);
    EXPECT_NEAR(rig.myFingerList[29]->localEuler().z, 25.0f, 1e-3f);
}

TEST_F(PoseTransferTest, RecordsOfAnyLengthAreBounded) {
    gestoModelController& rig = make(0);
    const auto before = rotations(rig.myJointsList);
    gestoModelSaveData shortRecord;
    // A list with one entry sets joint 0 and must leave joint 1 as it was; the loop may not run to
    // the length of the rig's own list.
    shortRecord.myJointList = {Vec3(10.0f, 0.0f, 0.0f)};
    shortRecord.isEditedLeftHand = true;
    shortRecord.EditedLeftFingerList = {Vec3(0.0f, 0.0f, 20.0f)};
    shortRecord.isEditedRightHand = true;  // with an empty list
    rig.CopyModelInfo(shortRecord, false);
    EXPECT_NEAR(rig.myJointsList[0]->localEuler().x, 10.0f, 1e-3f);
    EXPECT_TRUE(plat::sameRotation(rig.myJointsList[1]->localRotation(), before[1]));
    EXPECT_NEAR(rig.myFingerList[0]->localEuler().z, 20.0f, 1e-3f);

    gestoModelSaveData longRecord;
    // The opposite case: with 500 entries the loop has to stop at the end of the rig's lists.
    // Applying the record and restoring locked joints both read it, so both are called.
    longRecord.myJointList.assign(500, Vec3(0.0f, 30.0f, 0.0f));
    longRecord.mySubJoints.assign(500, Vec3(0.0f, 30.0f, 0.0f));
    longRecord.EditedRightFingerList.assign(500, Vec3(0.0f));
    longRecord.isEditedRightHand = true;
    rig.CopyModelInfo(longRecord, false);
    rig.RestoreLockedJoint(longRecord);
    EXPECT_NEAR(rig.myJointsList.back()->localEuler().y, 30.0f, 1e-3f);
}

TEST_F(PoseTransferTest, CopyingAnotherFigureTakesItsPoseLocksAndFingers) {
    // Source and target are of different types; the copy goes by list position and relies on both
    // having the same joints in the same order.
    gestoModelController& source = make(9);
    gestoModelController& target = make(4);
    strikePose(source);
    // strikePose() marks only the left hand, so the right one is marked here; with both edited,
    // all 30 finger joints can be compared.
    source.SetEditHand(1, true);
    source.SetJointLock(5, true);
    source.node().setLocalScale(Vec3(1.1f));
    target.node().setWorldPosition({3.0f, 0.0f, 4.0f});
    target.CopyModelInfo(source, true, false, false);
    expectSameRotations(rotations(target.myJointsList), rotations(source.myJointsList), "joints");
    expectSameRotations(rotations(target.myFingerList), rotations(source.myFingerList), "fingers");
    EXPECT_TRUE(target.isJointLock(5));
    EXPECT_TRUE(target.bEdited_LeftHand && target.bEdited_RightHand);
    // The height of 0.2 is the source's, while x and z stay the target's: the figure takes the
    // stance without leaving its spot.
    EXPECT_TRUE(plat::sameVector(target.node().worldPosition(), {3.0f, 0.2f, 4.0f}));  // only y
    EXPECT_TRUE(plat::sameVector(target.node().localScale(), Vec3(1.1f)));
    EXPECT_EQ(target.leftEye->myEyePosition, 2);
    EXPECT_EQ(target.curRightHandPose, 5);
}

RenewalGestoPresetController& presetFrom(gestoModelController& posed, Ref<Node> holder) {
    gestoModelSaveData record;
    posed.FillModelData(record);
    auto& preset = holder->attach<RenewalGestoPresetController>();
    // Joints and twists come from the posed figure, while placement, hands and fingers get values
    // of their own. Each check can then tell where a value came from: 33 degrees is a left finger,
    // 44 a right one, and a 9 in the position is one that must not be used.
    preset.myJointList = record.myJointList;
    preset.mySubJoints = record.mySubJoints;
    preset.myPosition = {9.0f, 0.4f, 9.0f};
    preset.myRotation = {0.0f, 90.0f, 0.0f};
    preset.leftHandIndex = 2;
    preset.rightHandIndex = 6;
    preset.myLeftFingerList.assign(15, Vec3(0.0f, 0.0f, 33.0f));
    preset.myRightFingerList.assign(15, Vec3(0.0f, 0.0f, 44.0f));
    return preset;
}

TEST_F(PoseTransferTest, PresetsSpareLockedJointsAndHands) {
    gestoModelController& posed = make(0);
    strikePose(posed);
    RenewalGestoPresetController& preset = presetFrom(posed, Node::create("Preset"));

    gestoModelController& rig = make(0);
    rig.node().setWorldPosition({1.0f, 0.0f, 2.0f});
    Node& arm = joint(rig, "Rot_LeftArm");
    arm.setLocalEuler({0.0f, 0.0f, 80.0f});
    rig.SetJointLock(&arm, true);
    // The arm and the hand are locked separately; the hand's lock is the one that protects the
    // hand preset and the fingers.
    rig.SetJointLock(rig.arryLeftHand, true);
    // Set directly after the lock and still taking effect: the lock holds back what a preset
    // brings, not this call.
    rig.SetHandPresetLeft(1);
    const auto leftFingers = rotations(rig.myFingerList);
    const int twist = rig.GetSubJointIndex("Rot_LeftArmTwist");
    // Kept for comparison, since the twist joint shares the arm's lock and must not move either.
    const plat::Quat lockedTwist = rig.mySubJointList[twist]->localRotation();

    rig.CopyModelPreset(preset, true, false);
    EXPECT_NEAR(arm.localEuler().z, 80.0f, 1e-3f);
    EXPECT_TRUE(plat::sameRotation(rig.mySubJointList[twist]->localRotation(), lockedTwist));
    Node& spine = joint(rig, "Rot_Spine");
    EXPECT_TRUE(plat::sameRotation(spine.localRotation(), posed.GetJointAtName("Rot_Spine")->localRotation()));
    // Only the height is taken from the preset's (9, 0.4, 9); the turn of 90 degrees is taken
    // whole.
    EXPECT_TRUE(plat::sameVector(rig.node().worldPosition(), {1.0f, 0.4f, 2.0f}));
    EXPECT_NEAR(rig.node().worldEuler().y, 90.0f, 1e-3f);
    EXPECT_EQ(rig.curLeftHandPose, 1);  // locked hand
    EXPECT_EQ(rig.curRightHandPose, 6);
    EXPECT_FALSE(rig.bEdited_LeftHand);
    // A hand that takes its fingers from the preset counts as edited afterwards; the locked left
    // one took none and stays unmarked.
    EXPECT_TRUE(rig.bEdited_RightHand);
    EXPECT_TRUE(plat::sameRotation(rig.myFingerList[0]->localRotation(), leftFingers[0]));
    EXPECT_NEAR(rig.myFingerList[15]->localEuler().z, 44.0f, 1e-3f);

    // After an animation the locked joints go back to the record taken before it.
    gestoModelSaveData before;
    // Taken while the arm is still at 80. Both joints are then set to 10, and only the locked arm
    // goes back to 80, while the spine keeps the new value.
    rig.FillModelData(before);
    arm.setLocalEuler({0.0f, 0.0f, 10.0f});
    spine.setLocalEuler({0.0f, 0.0f, 10.0f});
    rig.RestoreLockedJoint(before);
    EXPECT_NEAR(arm.localEuler().z, 80.0f, 1e-3f);
    EXPECT_NEAR(spine.localEuler().z, 10.0f, 1e-3f);

    // A shoulder preset ignores locks.
    rig.CopyModelShoulderPreset(preset, 0);
    EXPECT_TRUE(plat::sameRotation(arm.localRotation(), posed.GetJointAtName("Rot_LeftArm")->localRotation()));
    EXPECT_TRUE(plat::sameRotation(rig.mySubJointList[twist]->localRotation(),
                                   posed.mySubJointList[twist]->localRotation()));
}

TEST_F(PoseTransferTest, PresetFigureFillsItsPresetRecord) {
    gestoModelController& preset = make(1, {true, true});
    preset.RootHip->setActive(true);
    joint(preset, "Rot_Neck").setLocalEuler({15.0f, 0.0f, 0.0f});
    gestoModelSaveData record;
    preset.FillPresetData(record);
    ASSERT_EQ(record.myJointList.size(), preset.myJointsList.size());
    // The index is looked up on the figure because the record names no joints; an entry is known
    // only by its place in the list.
    EXPECT_NEAR(record.myJointList[preset.GetJointArry(&joint(preset, "Rot_Neck"))].x, 15.0f, 1e-3f);
    EXPECT_EQ(record.EquipLeftHandPropIndex, 0);
    EXPECT_EQ(record.hairType, 0);
    // The record holds a pose and not a whole figure: prop, hair and scale stay at zero, so a
    // scale of zero here is not one to apply.
    EXPECT_TRUE(plat::sameVector(record.myScale, Vec3(0.0f)));
}

}  // namespace
