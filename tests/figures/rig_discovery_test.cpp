#include "figure_fixture.h"

namespace {

using DiscoveryTest = FigureTest;

TEST_F(DiscoveryTest, ShippedFigureFindsItsJoints) {
    gestoModelController& rig = make(0);
    ASSERT_FALSE(rig.myJointsList.empty());
    EXPECT_EQ(rig.GetJointName(0), "Rot_Hips");
    EXPECT_EQ(rig.GetJointName(gestoModelController::LeftFoot), "Rot_LeftFoot");
    EXPECT_EQ(rig.GetJointName(gestoModelController::RightFoot), "Rot_RightFoot");
    EXPECT_EQ(rig.myFingerList.size(), 30u);
    EXPECT_EQ(rig.mySubJointList.size(), 6u);
    EXPECT_EQ(rig.myChildJointList.size(), rig.myJointsList.size());
    EXPECT_EQ(rig.myFingerList[0]->name(), "Rot_LeftHandIndex1");
    EXPECT_EQ(rig.myFingerList[15]->name(), "Rot_RightHandIndex1");
    EXPECT_EQ(rig.myFingerList[14]->name(), "Rot_LeftHandThumb3");
    EXPECT_EQ(rig.GetJointName(rig.arryLeftHand), "Rot_LeftHand");
    EXPECT_EQ(rig.GetJointName(rig.arryRightHand), "Rot_RightHand");
    EXPECT_EQ(rig.HighlightArrys.size(), rig.myJointsList.size());
    for (const auto& part : rig.HighlightArrys) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->node().parent(), rig.myJointsList[part->myPartsIndex].get());
        EXPECT_EQ(part->node().layer(), 30);
    }
    EXPECT_EQ(rig.myRightHandController->HandSide, 1);
}

}  // namespace
