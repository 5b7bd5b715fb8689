/*
 * Dresses heads with hair, glasses and hair accessories, and checks colours, hair physics and eye
 * directions. Requests go through the rig, and the results are read from the head controller's
 * slots and from the components on the nodes placed there. Hair collects its colliders when it is
 * put on, so the physics test prepares floor, neck and switch first. Out-of-range eye requests are
 * ignored, whereas an out-of-range hair index is still stored.
 */
#include "parts_fixture.h"

#include "figures/gesto_eye_trasform_manager.h"
#include "figures/gesto_hair_style_controller.h"
#include "figures/gesto_head_acce_controller.h"
#include "platform/hair.h"

namespace {

class HeadTest : public PartsTest {
protected:
    static gestoModelHeadController& head(gestoModelController& rig) { return *rig.myHeadController.get(); }
    // Null when no hair is worn or the hair has no style component, so callers assert on it before
    // reading through it.
    static gestoHairStyleController* style(gestoModelController& rig) {
        plat::Node* hair = head(rig).myHair.get();
        return hair ? hair->component<gestoHairStyleController>() : nullptr;
    }
};

TEST_F(HeadTest, HairByFamilyWithTheFiguresThatWearNone) {
    struct Case {
        int type, index;
        const char* worn;  // "" for none
    } cases[] = {
        {9, 2, "Props/prefab_Hair_male_Superhero_02"},
        {1, 1, "Props/prefab_Hair_Female_Standard_01"},
        {0, 3, "Props/prefab_Hair_Male_Standard_03"},  // type 0 is family 0 and wears hair
        {27, 1, "Props/prefab_Hair_Tiny_01"},
        {24, 3, ""},
        {32, 1, ""},
        {1, 0, ""},
        {1, 40, ""},  // past the catalogue: the slot stays empty
    };
    for (const Case& c : cases) {
        // A fresh figure per case keeps hair from an earlier case from hiding a slot that should
        // be empty.
        gestoModelController& rig = make(c.type);
        rig.SetHairProp(c.index);
        // The requested index is stored even if nothing is worn: type 1 with index 40 keeps 40
        // beside an empty slot.
        EXPECT_EQ(rig.EquipHairType, c.index) << c.type;
        const plat::Node* hair = head(rig).myHair.get();
        EXPECT_EQ(hair ? hair->name() : std::string(), c.worn) << c.type << " " << c.index;
        if (hair) {
            EXPECT_EQ(hair->parent(), &head(rig).node());
        }
    }
}

TEST_F(HeadTest, NewHairTakesTheHairColour) {
    gestoModelController& rig = make(1);
    rig.SetHairProp(1);
    rig.ChangeMaterialHair(5);
    rig.SetHairProp(2);
    // Lets the replaced hair leave the tree. The count below includes inactive nodes, so a
    // leftover would make it 2.
    harness.frame();
    ASSERT_NE(style(rig), nullptr);
    EXPECT_EQ(style(rig)->materialIndex, 5);
    // Colour 5 was chosen while style 1 was worn, so style 2 can only have it if the head hands it
    // on to new hair.
    EXPECT_EQ(colourOf(*style(rig)->myRenderer.get(), "_Color"), propColour(5));
    EXPECT_EQ(head(rig).node().componentsInDescendants<gestoHairStyleController>(plat::Include::All).size(), 1u);
    // A style with a swinging tail is coloured whole: nothing of it is drawn by another renderer.
    rig.SetHairProp(3);
    ASSERT_NE(style(rig), nullptr);
    EXPECT_EQ(colourOf(*style(rig)->myRenderer.get(), "_Color"), propColour(5));
    EXPECT_EQ(style(rig)->node().componentsInSubtree<plat::RendererBase>(plat::Include::All).size(), 1u);
}

TEST_F(HeadTest, NewGlassesShowTheirTemplateColourUntilRecoloured) {
    gestoModelController& rig = make(0);
    rig.SetGlassesProp(1);
    rig.ChangeMaterialGlasses(3);
    // Unlike hair, a new pair does not take over the colour chosen for the previous one; index 3
    // must not appear on it.
    rig.SetGlassesProp(2);
    auto* glasses = head(rig).myFaceAcce1->component<gestoHeadAcceController>();
    ASSERT_NE(glasses, nullptr);
    const plat::Color frame = colourOf(*glasses->myRenderer.get(), "_Color");
    EXPECT_NE(frame, propColour(3));
    expectNear(head(rig).myFaceAcce1->localPosition(), head(rig).glassesRePosition);
    rig.ChangeMaterialGlasses(4);
    EXPECT_EQ(colourOf(*glasses->myRenderer.get(), "_Color"), propColour(4));
    // Index 0 takes the glasses off, and the slot has to read empty at once, without a frame in
    // between.
    rig.SetGlassesProp(0);
    EXPECT_FALSE(head(rig).myFaceAcce1);
    EXPECT_EQ(rig.EquipAcceType, 0);
}

TEST_F(HeadTest, HairAccessorySitsAtTheFamilyPlacementWithItsColour) {
    gestoModelController& rig = make(3);
    // The colour is chosen while no accessory is worn, so it has to be remembered until one is
    // made.
    rig.ChangeMaterialHairAcce(7);
    rig.SetHairAcceProp(1);
    const plat::Node* acce = head(rig).myHairAcce1.get();
    ASSERT_NE(acce, nullptr);
    expectNear(acce->localPosition(), content::hairAcceTransform(3)->localPosition());
    EXPECT_EQ(rig.EquipHairAcceType, 1);
    EXPECT_EQ(head(rig).materialIndex_HairAcce, 7);
}

TEST_F(HeadTest, PhysicsHairFollowsTheSwitchAndCollidesWithFigureAndFloor) {
    gestoModelController& rig = make(0);
    plat::Ref<plat::Node> floorNode = plat::Node::create("Floor");
    auto& floor = floorNode->attach<plat::hair::SpringCollider>();
    floor.setPlane();
    // Must be in place before the hair is put on, because the floor is fetched through this
    // service when the physics is set up. The lambda refers to a local, and the fixture drops it
    // after the test.
    figures::partServices().floorCollider = [&] { return plat::refOf(floor); };
    auto& neck = joint(rig, "Rot_Neck").attach<plat::hair::SpringCollider>();
    neck.setSphere(0.05f);

    // Switched off before equipping, to show that new hair starts with the figure's setting and
    // that colliders are still wired up while the simulation is disabled.
    rig.SetHairPhysics(false);
    rig.SetHairProp(3);  // a style with a swinging tail
    ASSERT_NE(style(rig), nullptr);
    EXPECT_TRUE(head(rig).bHasPhysicsHair());
    EXPECT_FALSE(style(rig)->physicalManager->enabled());
    // Colliders on the figure go to the bone's local list, while the shared floor goes to the
    // manager's global list.
    const auto& local = style(rig)->physicalBone->localColliders();
    EXPECT_NE(std::find(local.begin(), local.end(), plat::refOf(neck)), local.end());
    const auto& global = style(rig)->physicalManager->globalColliders();
    EXPECT_NE(std::find(global.begin(), global.end(), plat::refOf(floor)), global.end());

    rig.SetHairPhysics(true);
    EXPECT_TRUE(style(rig)->physicalManager->enabled());
    EXPECT_TRUE(rig.GetHairPhysicsToggle());
    // Style 1 has no tail, so the physics state of style 3 must not linger after the change.
    rig.SetHairProp(1);  // no tail
    EXPECT_FALSE(head(rig).bHasPhysicsHair());
}

TEST_F(HeadTest, HairPhysicsSkipsCollidersOfTheHairItself) {
    gestoModelController& rig = make(0);
    rig.SetHairProp(3);
    plat::Node& tail = *style(rig)->physicalBone->node().child(0);
    // Puts a collider inside the hair itself; if the tail collided with it, the hair would push
    // against its own parts.
    auto& own = tail.attach<plat::hair::SpringCollider>();
    // Equipping has already run the physics setup once. The flag is cleared so that the second run
    // gathers colliders again, now with the new one in the tree.
    rig.isInitPhysicalCollider = false;
    style(rig)->InitPhysics(rig);
    const auto& local = style(rig)->physicalBone->localColliders();
    EXPECT_EQ(std::find(local.begin(), local.end(), plat::refOf(own)), local.end());
}

TEST_F(HeadTest, EyesMoveToTheFamilyReferenceCells) {
    gestoModelController& rig = make(9);
    const plat::Ref<plat::Node> reference = figures::partServices().eyeTransform(9, 1, 2);
    ASSERT_TRUE(reference);
    rig.SetEyeDirection(1, 2);
    EXPECT_EQ(rig.GetEyeDirection(1), 2);
    // The other eye stays at cell 4, where both eyes start.
    EXPECT_EQ(rig.GetEyeDirection(0), 4);
    expectSameRotation(rig.rightEye->node().localRotation(), reference->localRotation());
    expectNear(rig.rightEye->node().localPosition(), reference->localPosition());
    // Cells run from 0 to 8, so 9 and -1 lie just outside on either side and must leave cell 2 in
    // place.
    rig.SetEyeDirection(1, 9);
    rig.SetEyeDirection(1, -1);
    EXPECT_EQ(rig.GetEyeDirection(1), 2);
    rig.ChangeMaterialEye(0, 3);
    rig.ChangeMaterialEye(0, 99);
    EXPECT_EQ(rig.GetEyeMaterial(0), 3);
}

TEST_F(HeadTest, FigureWithoutEyeControlKeepsItsEyes) {
    gestoModelController& rig = make(0);
    rig.isAvaliable_EyeControl = false;
    const plat::Quat before = rig.leftEye->node().localRotation();
    // Cell 0 and material 2 both differ from the starting values 4 and 0, so a request that got
    // through would be seen.
    rig.SetEyeDirection(0, 0);
    rig.ChangeMaterialEye(0, 2);
    EXPECT_EQ(rig.GetEyeDirection(0), 4);
    EXPECT_EQ(rig.GetEyeMaterial(0), 0);
    expectSameRotation(rig.leftEye->node().localRotation(), before);
}

TEST_F(HeadTest, EyeTablesByFamilyWithFamilyZeroOutsideTypes1To31) {
    const auto& eye = figures::partServices().eyeTransform;
    // These compare the nodes themselves, not their transforms. Type 32 lies above 31 and falls
    // back to family 0, so it must yield the very node that type 12 does.
    EXPECT_EQ(eye(32, 0, 4), eye(12, 0, 4));  // type 12 is family 0
    EXPECT_NE(eye(32, 0, 4), eye(30, 0, 4));  // type 30 is family 5
    EXPECT_EQ(eye(9, 0, 4), eye(30, 0, 4));
    // Cell 9 is one past the last cell and gives an empty reference.
    EXPECT_FALSE(eye(1, 0, 9));
}

}  // namespace
