// The showcase and test components and the group-preset capture components on objects of the
// editing scene: paging props, cycling a dragon's colours, cycling pose presets while turning,
// humanoid muscles on the mannequin, and the one-time captures of figures, props and vehicles.
#include "../editor/editor_fixture.h"

#include "figures/gesto_test_humanoid.h"
#include "figures/preset_group_pose_human.h"
#include "figures/preset_group_pose_props.h"
#include "figures/preset_group_pose_vehicle.h"
#include "figures/promotion_dragon_change_material.h"
#include "figures/promotion_manager_props_view.h"
#include "figures/promotion_prefab_rotate_controller.h"
#include "figures/renewal_gesto_preset_controller.h"
#include "pickers/promotion_model_preset_controller.h"

using namespace plat;

namespace {

class ShowcaseTest : public EditorTest {};

TEST_F(ShowcaseTest, PropsViewPagesThroughItsObjects) {
    open();
    PromotionManager_PropsView& view = Node::create("view")->attach<PromotionManager_PropsView>();
    // Ten objects at four per page give pages of 4, 4 and 2.
    for (int i = 0; i < 10; ++i) view.myObjects.push_back(Node::create("object" + std::to_string(i)));
    view.duration = 2.0f;
    view.count_per_one = 4;
    view.isStart = true;
    // Writes the active states as a row of digits, one per object in list order, so a page shows
    // as a block of ones.
    const auto shown = [&] {
        std::string s;
        for (const Ref<Node>& o : view.myObjects) s += o->ownActive() ? '1' : '0';
        return s;
    };
    // Pages change a little after every two seconds; the checks look between the changes.
    harness.frames(4, 0.25);
    EXPECT_EQ(shown(), "1111111111") << "the first two seconds keep the template's state";
    harness.frames(8, 0.25);
    EXPECT_EQ(shown(), "1111000000");
    harness.frames(8, 0.25);
    EXPECT_EQ(shown(), "0000111100");
    harness.frames(8, 0.25);
    // The last page is short: it shows objects 8 and 9 and must not reach past the end of the
    // list.
    EXPECT_EQ(shown(), "0000000011");
    harness.frames(8, 0.25);
    EXPECT_EQ(shown(), "0000000000");
    // Five more seconds cover over two page durations, enough to reveal a view that starts again
    // from the first page.
    harness.frames(20, 0.25);
    EXPECT_EQ(shown(), "0000000000") << "and they stay hidden";
}

TEST_F(ShowcaseTest, DragonColoursCycleAndWrap) {
    open();
    Ref<Node> n = Node::create("dragon body");
    SkinnedRenderer& body = n->attach<SkinnedRenderer>();
    // The body uses two slots: the wing material goes to slot 0 and the body material to slot 1,
    // as the colour checks below expect.
    body.setMaterialCount(2);
    Promotion_DragonChangeMaterial& cycle = n->attach<Promotion_DragonChangeMaterial>();
    cycle.myRenderer = refOf(body);
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const Color wings[] = {{0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}, {0, 0, 0.5f, 1}};
    for (int i = 0; i < 3; ++i) {
        auto m = Material::create("body");
        m->set("_Color", colours[i]);
        cycle.baseMaterials.push_back(m);
        auto w = Material::create("wing");
        w->set("_Color", wings[i]);
        cycle.baseMaterials_Wing.push_back(w);
    }
    cycle.bEnabled = true;
    // The cycle starts at type 0, so the first change leads to 1, and after type 2 it wraps to 0.
    for (int expected : {1, 2, 0, 1}) {
        // Seventeen quarter-second frames make 4.25 seconds, and the type must move on by one in
        // each such stretch, with body and wing changing together.
        harness.frames(17, 0.25);
        EXPECT_EQ(cycle.curType, expected);
        EXPECT_EQ(body.slot(1).color("_Color"), colours[expected]);
        EXPECT_EQ(body.slot(0).color("_Color"), wings[expected]);
    }
}

TEST_F(ShowcaseTest, PresetCyclingWaitsForTheShowcaseFlagAndWraps) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    Promotion_Model_Preset_Controller& show = figure.node().attach<Promotion_Model_Preset_Controller>();
    const Quat turn = figure.node().localRotation();
    // Ten seconds with the flag off is about three times the 3.25 seconds that later bring a
    // preset change, so a controller ignoring the flag would be noticed.
    harness.frames(20, 0.5);
    EXPECT_TRUE(sameRotation(figure.node().localRotation(), turn)) << "flag off: no turn";
    EXPECT_EQ(show._targetPresetIndex, 0);

    m.isPromotionDebug = true;
    show._targetPresetCategory = 1;
    const int count = static_cast<int>(m.BodyPresetCategory[1]->myChildrenPose.size());
    // The index names the preset to apply next. After 3.25 seconds preset 0 is on the figure and
    // the counter already stands at 1.
    harness.frames(13, 0.25);
    EXPECT_EQ(show._targetPresetIndex, 1);
    EXPECT_FALSE(sameRotation(figure.node().localRotation(), turn));
    const auto& first = *m.BodyPresetCategory[1]->myChildrenPose[0]->component<RenewalGestoPresetController>();
    const Node& joint = *figure.myJointsList[5].get();
    // The preset stores Euler angles in the order of the figure's joint list, so entry 5 is
    // compared with joint 5 after conversion to a rotation.
    EXPECT_TRUE(sameRotation(joint.localRotation(), fromEuler(first.myJointList[5])));
    // One round has already run, so count - 1 more use up the category. With three presets the
    // index would go 1, 2, 0.
    for (int i = 1; i < count; ++i) harness.frames(13, 0.25);
    EXPECT_EQ(show._targetPresetIndex, 0) << "after the last preset the counter starts again";
}

TEST_F(ShowcaseTest, RotateControllerTurnsAboutItsAxis) {
    open();
    Ref<Node> n = Node::create("turner");
    Promotion_Prefab_Rotate_Controller& turn = n->attach<Promotion_Prefab_Rotate_Controller>();
    turn.curAngle = {0, 1, 0};
    // Lets the component start before the reference rotation is taken, so start-up frames do not
    // count towards the measured turn.
    harness.frames(2, 0.25);
    const Quat start = n->localRotation();
    harness.frames(18, 0.25);
    // Eighteen frames make 4.5 seconds, so 90 degrees means 20 degrees a second. The turn is
    // multiplied on the right, which makes it a turn about the node's own axis.
    EXPECT_TRUE(sameRotation(n->localRotation(), start * angleAxis(90.0f, {0, 1, 0})));
}

TEST_F(ShowcaseTest, HumanoidMusclesTurnTheirJoints) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    gestoTestHumanoid& test = figure.node().attach<gestoTestHumanoid>();
    test.root = figure.RootHip;
    // The muscle table is filled during this frame, so the muscles cannot be set before it.
    harness.frame();
    EXPECT_TRUE(test.playing);
    ASSERT_EQ(test.muscles.size(), 92u);
    EXPECT_GE(test.humanPose.muscles.size(), 92u) << "the table holds at least the component's muscles";
    // Muscle 0 bends the spine forward and back; the sliders set the three muscles from `index`.
    test.muscles[0] = 0.5f;
    // With index 3, the first slider writes muscle 3, which bends Rot_Spine1.
    test.index = 3;
    test.sliderValue1 = -1.0f;
    harness.frame();
    // Half a unit gives 20 degrees here and the slider's -1 gives -40 below, so both muscles turn
    // 40 degrees per unit.
    EXPECT_NEAR(figure.GetJointAtName("Rot_Spine")->localEuler().x, 20.0f, 0.01f);
    const Vec3 chest = figure.GetJointAtName("Rot_Spine1")->localEuler();
    // Euler angles may be read back in the range 0 to 360, so 320 is folded to -40 before
    // comparing.
    EXPECT_NEAR(chest.x > 180.0f ? chest.x - 360.0f : chest.x, -40.0f, 0.01f);
    test.index = 200;
    harness.frame();  // out of range: nothing breaks
}

TEST_F(ShowcaseTest, GroupPresetCapturesRunOnce) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    figure.GetJointAtName("Rot_Head")->setLocalEuler({20, 0, 0});
    // Picks a hand preset without touching the fingers. The capture can then store the preset's
    // index and leave the finger list empty.
    figure.SetHandPresetLeft(1);
    PresetGroupPose_Human& human = figure.node().attach<PresetGroupPose_Human>();
    harness.frame();
    ASSERT_TRUE(human.isWorkDone);
    EXPECT_EQ(human.leftHandIndex, 1);
    EXPECT_TRUE(human.myLeftFingerList.empty()) << "an unedited hand";
    EXPECT_EQ(human.myJointList.size(), figure.myJointsList.size());
    EXPECT_FALSE(figure.RootHip) << "the copy keeps only its data";

    Ref<Node> propNode = m.LoadNewProp(1, 3, false, 0);
    ASSERT_TRUE(propNode);
    propNode->setWorldPosition({1, 0, 2});
    PresetGroupPose_Props& prop = propNode->attach<PresetGroupPose_Props>();
    // The flag is set before the component's first frame, so the capture is skipped and propID
    // stays 0 although the prop was loaded with id 3.
    prop.isWorkDone = true;  // a stored template keeps its data
    harness.frame();
    EXPECT_EQ(prop.propID, 0);
    // A second component on the same node, with its flag still off, does capture: category 1 and
    // id 3 from the load call, and the position set above.
    PresetGroupPose_Props& fresh = propNode->attach<PresetGroupPose_Props>();
    harness.frame();
    EXPECT_TRUE(fresh.isWorkDone);
    EXPECT_EQ(fresh.propID, 3);
    EXPECT_EQ(fresh.propCategory, 1);
    EXPECT_TRUE(sameVector(fresh.myPosition, {1, 0, 2}));
}

}  // namespace
