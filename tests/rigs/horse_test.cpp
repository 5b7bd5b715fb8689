#include "figures/gesto_horse_controller.h"
#include "rig_fixture.h"

namespace {

class HorseTest : public RigTest {
protected:
    gestoHorseController& horse = make<gestoHorseController>(content::buildHorse());
};

TEST_F(HorseTest, ShippedHorseHasTheJointsItsRecordsExpect) {
    EXPECT_EQ(horse.myJointList.size(), 36u);
    EXPECT_EQ(horse.listDefaultJointRot.size(), 36u);
    ASSERT_GE(horse.indexStirrupLeft, 0);
    ASSERT_GE(horse.indexStirrupRight, 0);
    EXPECT_EQ(horse.myJointList[horse.indexStirrupLeft]->name(), "horse_stirrup_left");
    EXPECT_EQ(horse.myJointList[horse.indexStirrupRight]->name(), "horse_stirrup_right");
    EXPECT_EQ(horse.GetPelvis()->name(), "horse_Pelvis");
    EXPECT_EQ(horse.GetMouseJoint()->name(), "horse_Jaw");
    for (const auto& part : horse.HighlightArrys) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->node().parent(), horse.myJointList[part->myPartsIndex].get()) << part->node().name();
    }
}

}  // namespace
