// The group slot keys on their own: what a member writes and reads back, the keys it leaves out,
// the stirrup scales, bounded counts and the defaults of an entry that is missing.
#include "storage/group_slot.h"

#include "platform/prefs.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

TEST(GroupSlot, AFigureMemberReadsBackAndLeavesOutWhatItDoesNotHave) {
    plat::testing::Harness h;
    SecurePrefs& p = prefs();
    storage::GroupFigure f;
    gestoModelSaveData& r = f.record;
    r._modelType = 4;
    r.EquipBody = 0;
    r.myPosition = {1, 2, 3};
    r.myRotation = {0, 45, 0};
    r.myScale = {1.5f, 1.5f, 1.5f};
    r.myJointList = {{1, 0, 0}, {0, 2, 0}};
    r.mySubJoints = {{0, 0, 3}};
    r.isEditedRightHand = true;
    r.EditedRightFingerList.assign(15, Vec3(0, 0, 9));
    r.LeftEye_Direction = 2;
    r.material_Costume = 3;
    f.eyeControl = false;
    storage::writeGroupFigure(p, 3, 1, f);
    // Keys from an earlier, fuller save of the same index are read where this one wrote none.
    p.writeInt(storage::groupMemberKey(3, 1, "model_rightEye_Direction"), 7);
    p.writeVec3(storage::groupMemberKey(3, 1, "model_leftfinger_0_rot"), Vec3(5.0f));

    EXPECT_EQ(p.readInt(storage::groupMemberKey(3, 1, "model_leftEye_Direction"), -1), -1);
    const storage::GroupFigure back = storage::readGroupFigure(p, 3, 1);
    EXPECT_EQ(back.record._modelType, 4);
    EXPECT_EQ(back.record.EquipBody, 0);
    EXPECT_EQ(back.record.myPosition, Vec3(1, 2, 3));
    EXPECT_EQ(back.record.myRotation, Vec3(0, 45, 0));
    EXPECT_EQ(back.record.myScale, Vec3(1.5f));
    EXPECT_EQ(back.record.myJointList, r.myJointList);
    EXPECT_EQ(back.record.mySubJoints, r.mySubJoints);
    EXPECT_EQ(back.record.LeftEye_Direction, 4);
    EXPECT_EQ(back.record.RightEye_Direction, 7);
    EXPECT_FALSE(back.record.isEditedLeftHand);
    EXPECT_TRUE(back.record.EditedLeftFingerList.empty()) << "old finger keys are never applied";
    EXPECT_EQ(back.record.EditedRightFingerList, r.EditedRightFingerList);
    EXPECT_EQ(back.record.material_Costume, 3);
    // The project slot of the same number shares no key.
    EXPECT_EQ(p.readInt("3_1_model_ModelID", -1), -1);
}

TEST(GroupSlot, HorsesKeepBothStirrupsAndOlderGroupsGiveTheOneScaleToBoth) {
    plat::testing::Harness h;
    SecurePrefs& p = prefs();
    HorsePoseData horse;
    horse.StirrupScaleLeft = Vec3(0.5f);
    horse.StirrupScaleRight = Vec3(2.0f);
    horse.listJoints.assign(40, Vec3(0, 1, 0));
    storage::writeGroupHorse(p, 0, 0, horse);
    const HorsePoseData back = storage::readGroupHorse(p, 0, 0);
    EXPECT_EQ(back.StirrupScaleLeft, Vec3(0.5f));
    EXPECT_EQ(back.StirrupScaleRight, Vec3(2.0f));
    EXPECT_EQ(back.listJoints.size(), 36u);
    EXPECT_TRUE(back.isEquipArmor == horse.isEquipArmor);

    p.writeVec3(storage::groupMemberKey(0, 1, "Horse_StirrupLeftScale"), Vec3(3.0f));
    const HorsePoseData older = storage::readGroupHorse(p, 0, 1);
    EXPECT_EQ(older.StirrupScaleLeft, Vec3(3.0f));
    EXPECT_EQ(older.StirrupScaleRight, Vec3(3.0f));
    EXPECT_TRUE(older.isEquipArmor);
}

TEST(GroupSlot, TheHeadIsBoundedAndMissingEntriesReadTheirDefaults) {
    plat::testing::Harness h;
    SecurePrefs& p = prefs();
    EXPECT_FALSE(storage::readGroupHead(p, 9).saved);
    EXPECT_FALSE(storage::readGroupSlotSummary(p, 9).hasData);
    storage::GroupHead head;
    head.euler = {0, 30, 0};
    head.scale = Vec3(2.0f);
    head.figures = 1 << 30;
    head.props = -4;
    head.vehicles = 2;
    storage::writeGroupHead(p, 9, head);
    const storage::GroupHead back = storage::readGroupHead(p, 9);
    EXPECT_TRUE(back.saved);
    EXPECT_EQ(back.euler, Vec3(0, 30, 0));
    EXPECT_EQ(back.scale, Vec3(2.0f));
    EXPECT_EQ(back.figures, 100);
    EXPECT_EQ(back.props, 0);
    EXPECT_EQ(back.vehicles, 2);
    // A prop entry without its id makes nothing; one without a scale comes at its own size.
    EXPECT_FALSE(storage::readGroupProp(p, 9, 0));
    p.writeInt(storage::groupMemberKey(9, 0, "globalProp_propID"), 3);
    ASSERT_TRUE(storage::readGroupProp(p, 9, 0));
    EXPECT_EQ(storage::readGroupProp(p, 9, 0)->scale, Vec3(1.0f));
    EXPECT_EQ(storage::readGroupDino(p, 9, 0).modelType, 0);
    // A description without a picture, and a picture that is not one.
    storage::writeGroupDescription(p, 9, "2024-03-05. 14:07 Objects : 3");
    storage::writeGroupThumbnail(p, 9, Bytes{0x89, 'P', 'N', 'G', 1});
    const storage::GroupSlotSummary summary = storage::readGroupSlotSummary(p, 9);
    EXPECT_TRUE(summary.hasData);
    EXPECT_EQ(summary.description, "2024-03-05. 14:07 Objects : 3");
    EXPECT_FALSE(summary.thumbnail);
}

}  // namespace
