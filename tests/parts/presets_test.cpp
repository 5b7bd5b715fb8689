/*
 * Follows body presets from capture to use: a category lists its child poses, a preset component
 * records the pose of the figure on its node, and a shipped preset is copied onto a rig. The first
 * two do their work during harness frames, so fields that steer them must be set after attaching
 * and before the first frame. Copying a preset acts at once and needs no frame.
 */
#include "parts_fixture.h"

#include "figures/gesto_body_preset_gorup_controller.h"
#include "figures/renewal_gesto_preset_controller.h"

namespace {

class PresetsTest : public PartsTest {};

TEST_F(PresetsTest, CategoryListsItsChildrenOnlyWhenItsListIsEmpty) {
    plat::Ref<plat::Node> empty = plat::Node::create("Empty");
    for (const char* n : {"A", "B", "C"}) plat::Node::create(n, empty);
    auto& filled = empty->attach<gestoBodyPresetGorupController>();
    plat::Ref<plat::Node> kept = plat::Node::create("Kept");
    plat::Node::create("X", kept);
    auto& given = kept->attach<gestoBodyPresetGorupController>();
    // Filled before the first frame, so the category finds a list that is not empty and must not
    // add its real child X.
    given.myChildrenPose = {empty};
    harness.frame();
    ASSERT_EQ(filled.myChildrenPose.size(), 3u);
    EXPECT_EQ(filled.myChildrenPose[2]->name(), "C");
    ASSERT_EQ(given.myChildrenPose.size(), 1u);
    EXPECT_EQ(given.myChildrenPose[0], empty);
}

TEST_F(PresetsTest, PresetFigureIsCapturedOnceAndDropsItsSkeleton) {
    plat::Ref<plat::Node> node = plat::instantiate(content::buildHumanFigure(0, {false, true}));
    gestoModelController& figure = *node->component<gestoModelController>();
    figure.curLeftHandPose = 2;
    // Only the right hand is marked as edited. Its finger angles are therefore recorded one by
    // one, while the left hand keeps just its preset index 2 and an empty finger list.
    figure.bEdited_RightHand = true;
    // Entry 16 is the second joint of the right hand (16 - 15 = 1), which is why the value is
    // expected at myRightFingerList[1].
    figure.myFingerList[16]->setLocalEuler({0.0f, 0.0f, 40.0f});
    figure.myJointsList[5]->setLocalEuler({0.0f, 30.0f, 0.0f});
    auto& preset = node->attach<RenewalGestoPresetController>();
    // Taken before the frames so that the test can see the skeleton go: the Ref turns false when
    // the hip is destroyed.
    const plat::Ref<plat::Node> hip = figure.RootHip;
    harness.frame();
    harness.frame();
    EXPECT_TRUE(preset.isWorkDone);
    EXPECT_FALSE(hip);
    EXPECT_EQ(preset.leftHandIndex, 2);
    // Compares the list sizes before entry 5 is read.
    ASSERT_EQ(preset.myJointList.size(), figure.myJointsList.size());
    expectNear(preset.myJointList[5], {0.0f, 30.0f, 0.0f});
    EXPECT_TRUE(preset.myLeftFingerList.empty());
    ASSERT_EQ(preset.myRightFingerList.size(), 15u);
    expectNear(preset.myRightFingerList[1], {0.0f, 0.0f, 40.0f});

    plat::Ref<plat::Node> stored = plat::Node::create("Stored");
    auto& done = stored->attach<RenewalGestoPresetController>();
    // A preset marked as done has to keep its stored values. Its node carries no figure, so a new
    // capture would have nothing to read.
    done.isWorkDone = true;
    done.leftHandIndex = 7;
    harness.frame();
    EXPECT_EQ(done.leftHandIndex, 7);
    EXPECT_TRUE(done.myJointList.empty());
}

TEST_F(PresetsTest, ShippedPresetAppliesItsPoseHandsAndProps) {
    const std::vector<plat::Asset<plat::Template>> categories = content::buildPresetCategories();
    ASSERT_EQ(categories.size(), 2u);
    // The second category is the one whose poses bring props with them.
    const auto* action = categories[1]->root().component<gestoBodyPresetGorupController>();
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isAttachedProps);
    ASSERT_FALSE(action->myChildrenPose.empty());
    const auto* preset = action->myChildrenPose[0]->component<RenewalGestoPresetController>();
    ASSERT_NE(preset, nullptr);

    gestoModelController& rig = make(0);
    rig.CopyModelPreset(*preset, false, true);
    // The expected 60 degrees about z come from the shipped preset data, so editing that pose
    // means editing this line too.
    expectSameRotation(joint(rig, "Rot_RightArm").localRotation(), plat::fromEuler({0.0f, 0.0f, 60.0f}));
    EXPECT_EQ(rig.curRightHandPose, 1);
    EXPECT_EQ(rig.myRightHandController->curPropIndex, 1);
    EXPECT_TRUE(rig.myRightHandController->myProp);
    // Hands not edited one by one take only the preset's hand poses.
    EXPECT_FALSE(rig.bEdited_LeftHand);
    EXPECT_FALSE(rig.bEdited_RightHand);
}

}  // namespace
