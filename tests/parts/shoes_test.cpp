/*
 * Puts shoes on a figure and checks how they follow it: joint rotations and foot scales frame by
 * frame, selection tints at once. The figure owns the chosen shoe index, the colour index and the
 * shoe node, while the ShoeController on that node holds its own joint list and renderer. A new
 * shoe needs one frame before its joints can be compared, whereas tints and colours can be read
 * straight after the setter.
 */
#include "parts_fixture.h"

#include "figures/shoe_controller.h"

namespace {

// The selection tint as floats: 21/255, 255/255 and 236/255.
const plat::Color kTint{0.08235294f, 1.0f, 0.9254902f, 1.0f};
const plat::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

class ShoesTest : public PartsTest {
protected:
    // Gives null while the figure wears no shoe, so a test must have put one on before it
    // dereferences the result.
    static ShoeController* shoe(const gestoModelController& rig) {
        plat::Node* n = rig.myShoeObject.get();
        return n ? n->component<ShoeController>() : nullptr;
    }
};

TEST_F(ShoesTest, ShoeFollowsThePoseAndTheFootScales) {
    gestoModelController& rig = make(1);
    rig.SetChangeShoe(2);
    ASSERT_NE(shoe(rig), nullptr);
    EXPECT_EQ(rig.myShoeObject->name(), "props/shoe/Shoes_Female_Standard02");
    harness.frame();  // the shoe collects its skeleton when it starts
    ASSERT_EQ(shoe(rig)->myJointList.size(), rig.myJointsList.size());
    // The joint and the left foot are changed after the shoe has started, so the next frame has to
    // carry over live values and not just those found at start.
    joint(rig, "Rot_LeftLeg").setLocalEuler({35.0f, 0.0f, 0.0f});
    rig.SetFootScale(0, 1.5f);
    harness.frame();
    for (std::size_t i = 0; i < rig.myJointsList.size(); ++i)
        expectSameRotation(shoe(rig)->myJointList[i]->localRotation(), rig.myJointsList[i]->localRotation());
    expectNear(shoe(rig)->myJointList[gestoModelController::LeftFoot]->localScale(), plat::Vec3(1.5f));
    // The right foot was not scaled, so a scale applied to both feet would show here.
    expectNear(shoe(rig)->myJointList[gestoModelController::RightFoot]->localScale(), plat::Vec3(1.0f));
    EXPECT_EQ(shoe(rig)->footLeftScale, 1.5f);
}

TEST_F(ShoesTest, ChoosingShoes) {
    gestoModelController& rig = make(0);
    rig.SetChangeShoe(1);
    const plat::Ref<plat::Node> first = rig.myShoeObject;
    // The tint serves as a marker: if choosing shoe 1 again rebuilt it, the node would differ and
    // slot 0 would be back to its plain colour.
    rig.SetSelectShoe(true, 0);
    rig.SetChangeShoe(1);  // the same shoe keeps its tint
    EXPECT_EQ(rig.myShoeObject, first);
    EXPECT_EQ(colourOf(*shoe(rig)->myRenderer.get(), "_Color", 0), kTint);

    rig.SetChangeShoe(0);
    EXPECT_FALSE(rig.myShoeObject);
    EXPECT_EQ(rig.myShoeIndex, 0);
    // A negative index is ignored and the stored index stays 0.
    rig.SetChangeShoe(-2);
    EXPECT_EQ(rig.myShoeIndex, 0);
    rig.SetChangeShoe(40);  // no such template
    EXPECT_FALSE(rig.myShoeObject);

    gestoModelController& complete = make(0);
    // A complete model records the chosen index but gets no shoe node.
    complete.isCompleteModel = true;
    complete.SetChangeShoe(3);
    EXPECT_FALSE(complete.myShoeObject);
    EXPECT_EQ(complete.myShoeIndex, 3);
}

TEST_F(ShoesTest, ShoeColourIsKeptAndNotStoredWithoutAShoe) {
    gestoModelController& rig = make(0);
    // With no shoe on, the colour request is dropped and the index keeps its value of 0.
    rig.SetChangeShoeMaterial(2);
    EXPECT_EQ(rig.myShoeMaterialIndex, 0);
    rig.SetChangeShoe(1);
    // Colour 0 is set on shoe 1 and must reach shoe 2 when that replaces it; it shows as a
    // _MainTexGray of 1 on both material slots, while colour 3 gives 0.
    rig.SetChangeShoeMaterial(0);
    rig.SetChangeShoe(2);
    EXPECT_EQ(rig.myShoeMaterialIndex, 0);
    EXPECT_EQ(shoe(rig)->myRenderer->slot(0).number("_MainTexGray"), 1.0f);
    EXPECT_EQ(shoe(rig)->myRenderer->slot(1).number("_MainTexGray"), 1.0f);
    rig.SetChangeShoeMaterial(3);
    EXPECT_EQ(shoe(rig)->myRenderer->slot(0).number("_MainTexGray"), 0.0f);
}

TEST_F(ShoesTest, SelectedFootTintsItsShoe) {
    gestoModelController& rig = make(0);
    rig.SetChangeShoe(1);
    plat::SkinnedRenderer& mesh = *shoe(rig)->myRenderer.get();
    rig.SetSelectShoe(true, 1);
    EXPECT_EQ(colourOf(mesh, "_Color", 1), kTint);
    EXPECT_EQ(colourOf(mesh, "_Color", 0), kWhite);
    rig.SelectAll(false);
    EXPECT_EQ(colourOf(mesh, "_Color", 1), kWhite);
    // Foot 1 normally tints slot 1. With the left and right sides reversed, the same call has to
    // tint slot 0.
    shoe(rig)->isReverseLeftRight = true;
    rig.SetSelectShoe(true, 1);
    EXPECT_EQ(colourOf(mesh, "_Color", 0), kTint);
}

TEST_F(ShoesTest, ShoeOfAShorterSkeletonFollowsTheCommonJoints) {
    gestoModelController& rig = make(0);
    rig.SetChangeShoe(1);
    harness.frame();
    // Cuts the shoe's list to five joints while the figure keeps its own list. The per-frame copy
    // has to stop at the shorter one, and index 2 lies inside both.
    shoe(rig)->myJointList.resize(5);
    joint(rig, "Rot_LeftLeg").setLocalEuler({20.0f, 0.0f, 0.0f});
    harness.frame();
    expectSameRotation(shoe(rig)->myJointList[2]->localRotation(), rig.myJointsList[2]->localRotation());
}

}  // namespace
