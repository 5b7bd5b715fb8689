// The figure-part hooks the manager answers while the editing scene lives, and the skirt a new
// costume figure wears.
#include "editor_fixture.h"
#include "figures/figure_part_services.h"
#include "figures/gesto_hair_style_controller.h"
#include "platform/cloth.h"
#include "platform/hair.h"

using namespace plat;

namespace {

// Reads the table behind figures::partServices() while an editing scene is open and checks each
// answer against the manager or against a component on the node concerned. The entries are
// callables that can be empty, so several tests check that an entry is set before calling it.
// open() has to run first, because the entries tied to the manager are emptied when the scene is
// destroyed. The last test loads figures straight through the manager and looks at the skirt they
// get.
class PartServicesTest : public EditorTest {
protected:
    static figures::FigurePartServices& services() { return figures::partServices(); }
};

TEST_F(PartServicesTest, TheEditingSceneAnswersTheContentTablesToo) {
    open();
    // Colours, hand poses and gaze placements come from the shipped tables, not from the manager.
    ASSERT_TRUE(services().modelMaterial && services().eyeMaterial && services().handPosePreset && services().eyeTransform);
    EXPECT_TRUE(services().modelMaterial(1));
    EXPECT_TRUE(services().eyeMaterial(1));
    EXPECT_NE(services().handPosePreset(1, 1), nullptr);
    EXPECT_TRUE(services().eyeTransform(1, 0, 4));
    ASSERT_TRUE(services().packagedMaterial);
}

TEST_F(PartServicesTest, FloorDragModeAndTouchComeFromTheManager) {
    gestoMainManager& m = open();
    ASSERT_TRUE(services().floorCollider);
    // Kept until the end of the test, where this same collider is looked up among the hair's
    // global colliders.
    const Ref<hair::SpringCollider> floor = services().floorCollider();
    ASSERT_TRUE(floor);
    EXPECT_EQ(&floor->node(), m.floorObject.get());
    EXPECT_EQ(floor->kind(), hair::SpringCollider::Kind::Plane);

    EXPECT_FALSE(services().skirtDragModeOn());
    // The flag is changed on the manager after the hook was first called, so a value copied when
    // the scene opened would fail here.
    m.skirtDragModeOn = true;
    EXPECT_TRUE(services().skirtDragModeOn());
    EXPECT_EQ(services().isTouchUI(), m.isTouchUI());

    // A figure's physics hair keeps above the scene floor.
    gestoModelController& figure = addFigure(m);
    figure.SetHairProp(3);
    const gestoModelHeadController* head = figure.myHeadController.get();
    const Node* hair = head ? head->myHair.get() : nullptr;
    const gestoHairStyleController* style = hair ? hair->component<gestoHairStyleController>() : nullptr;
    ASSERT_TRUE(style && style->physicalManager);
    const auto& global = style->physicalManager->globalColliders();
    EXPECT_NE(std::find(global.begin(), global.end(), floor), global.end());
}

TEST_F(PartServicesTest, HeldPropsAreSetUpAndColouredThroughTheirPropComponent) {
    gestoMainManager& m = open();
    const Ref<Node> madeRef = m.LoadNewProp(0, 1, false, 0);
    ASSERT_TRUE(madeRef);
    Node* made = madeRef.get();
    gestoPropController& prop = *made->component<gestoPropController>();

    EXPECT_FALSE(services().isForeArmOnly(*made));
    prop.isForeArmOnly = true;
    EXPECT_TRUE(services().isForeArmOnly(*made));

    // Selected beforehand, so that the unselected state checked below can only come from
    // initHandProp.
    prop.SetSelect(true);
    // The first three values are the parent's ID 7, the prop ID 3 and the type 1, which must
    // arrive as rightHand. Position, rotation and scale follow.
    services().initHandProp(*made, {7, 3, 1, {0, 0.1f, 0}, {0, 90, 0}, Vec3(0.5f)});
    EXPECT_EQ(prop.parentModelUniqueID, 7);
    EXPECT_EQ(prop.propID, 3);
    EXPECT_EQ(prop.propType, GestoPropsType::rightHand);
    EXPECT_TRUE(sameVector(made->localPosition(), {0, 0.1f, 0}));
    EXPECT_TRUE(sameVector(made->localScale(), Vec3(0.5f)));
    EXPECT_FALSE(prop.isSelected) << "a new hand prop is shown unselected";

    services().changePropMaterial(*made, 2);
    EXPECT_EQ(prop.materialIndex, 2);

    // Nodes without a prop component are left alone.
    Node* bare = Node::create("Bare").get();
    EXPECT_FALSE(services().isForeArmOnly(*bare));
    // The data asks for position (1, 1, 1), so a node still at zero shows that nothing was written
    // to it.
    services().initHandProp(*bare, {7, 3, 1, {1, 1, 1}, {}, Vec3(1.0f)});
    services().changePropMaterial(*bare, 2);
    EXPECT_TRUE(sameVector(bare->localPosition(), Vec3(0.0f)));
}

TEST_F(PartServicesTest, HooksGoWithTheScene) {
    open();
    scene::destroyAll();
    // An emptied entry tests false, which lets callers find out that no scene answers.
    EXPECT_FALSE(services().floorCollider);
    EXPECT_FALSE(services().skirtDragModeOn);
    EXPECT_FALSE(services().isTouchUI);
    EXPECT_FALSE(services().isForeArmOnly);
    EXPECT_FALSE(services().initHandProp);
    EXPECT_FALSE(services().changePropMaterial);
    open();
    // Tests both the entry and its result: a second scene must fill the table again and have a
    // floor of its own to hand out.
    EXPECT_TRUE(services().floorCollider && services().floorCollider());
}

TEST_F(PartServicesTest, NewCostumeFigureWearsItsSkirtAtOnce) {
    gestoMainManager& m = open();
    const Ref<Node> made = m.LoadNewModel(18, false, 0, 0, 1);
    ASSERT_TRUE(made);
    const gestoModelController& figure = *made->component<gestoModelController>();
    ASSERT_TRUE(figure.isCostumeModel);
    ASSERT_TRUE(figure.mySkirtObject);
    ASSERT_TRUE(figure.mySkirtCloth);
    EXPECT_FALSE(figure.mySkirtCloth->enabled()) << "skirt physics starts off";

    // Same dress argument as above but type 1, so the skirt depends on the figure type and not on
    // being dressed.
    const gestoModelController& plain = *m.LoadNewModel(1, false, 0, 0, 1)->component<gestoModelController>();
    EXPECT_FALSE(plain.mySkirtObject);
}

}  // namespace
