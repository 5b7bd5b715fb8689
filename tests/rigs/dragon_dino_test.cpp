// The dragon and its twin the dinosaur: records, colour tables, presets and the mirror.
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "platform/physics.h"
#include "rig_fixture.h"

namespace {

using plat::Node;
using plat::Vec3;

// Each test gets a newly built dragon, because the test framework constructs the fixture again for
// every test.
class DragonTest : public RigTest {
protected:
    GestoDragonController& dragon = make<GestoDragonController>(content::buildDragon());
};

// Holds no dinosaur of its own, since the tests choose the type they build.
class DinoTest : public RigTest {};

template <class Rig>
void bend(Rig& rig) {
    // Turns every third joint by angles that depend on its index, so that a record applied to the
    // wrong joint shows up. Joint 42, for example, gets (2, 42, 15). The joints between keep the
    // pose they had.
    for (std::size_t i = 0; i < rig.myJointList.size(); i += 3)
        rig.myJointList[i]->setLocalEuler({static_cast<float>(i % 40), static_cast<float>(i % 70), 15.0f});
}

TEST_F(DragonTest, RecordsRoundTripAndApplyTheColourWithOrWithoutPosition) {
    bend(dragon);
    dragon.node().setLocalPosition({3, 0, 1});
    dragon.GetPelvis()->setLocalPosition({0, 1.5f, 0});
    dragon.ChangeMaterial(3);
    dragon.ParentFolderIndex = 12;
    DragonPoseData record;
    dragon.FillCurPose(record);
    EXPECT_EQ(record.listJoints.size(), 106u);
    EXPECT_EQ(record.groupParentID, 12);
    EXPECT_EQ(record.materialIndex_Main, 3);

    // Pose, colour and placement are all moved away from the record first, so a later match can
    // only come from applying it.
    dragon.ResetPose();
    dragon.ChangeMaterial(0);
    dragon.node().setLocalPosition({0, 0, 0});
    // Read after the reset: applying without position must leave the pelvis here and not at the
    // recorded (0, 1.5, 0).
    const Vec3 pelvis = dragon.GetPelvis()->localPosition();
    dragon.SetCopyPose(record, false);
    expectSameAngles(anglesOf(dragon), record.listJoints);
    EXPECT_EQ(dragon.GetMaterialIndex(), 3);
    EXPECT_EQ(dragon.node().localPosition(), Vec3(0.0f));
    EXPECT_EQ(dragon.GetPelvis()->localPosition(), pelvis);
    // With position, the same record also moves the root to (3, 0, 1) and the pelvis to its
    // recorded height.
    dragon.SetCopyPose(record, true);
    EXPECT_TRUE(plat::sameVector(dragon.node().worldPosition(), {3, 0, 1}));
    EXPECT_EQ(dragon.GetPelvis()->localPosition(), Vec3(0, 1.5f, 0));

    SaveSlotData_Dragon slot;
    // Joint 0 takes the slot's only entry, while joint 3 still has the bend that the previous
    // record gave it.
    slot.colorIndex = 1;
    slot.jointInfo = {Vec3(0, 0, 10)};  // a short record leaves the other joints as they are
    dragon.SetCopyPose_Version2(slot, false);
    EXPECT_EQ(dragon.GetMaterialIndex(), 1);
    expectSameRotation(dragon.myJointList[0]->localRotation(), plat::fromEuler({0, 0, 10}));
    expectSameRotation(dragon.myJointList[3]->localRotation(), plat::fromEuler(record.listJoints[3]));
}

TEST_F(DragonTest, ColourFillsTheBodySlotAndTheWingSlotFromTheirTables) {
    ASSERT_EQ(dragon.baseMaterials.size(), 4u);
    ASSERT_EQ(dragon.baseMaterials_Wing.size(), 4u);
    // Marks the table entry before it is applied. Finding 33 in the body slot shows that more than
    // the colour is carried over.
    dragon.baseMaterials[2]->set("_Shininess", 33.0f);
    dragon.ChangeMaterial(2);
    // The body is slot 1 and the wing slot 0, and one colour index picks the entry from both
    // tables.
    EXPECT_EQ(dragon.bodyRenderer->slot(1).color("_Color"), dragon.baseMaterials[2]->color("_Color"));
    EXPECT_FLOAT_EQ(dragon.bodyRenderer->slot(1).number("_Shininess"), 33.0f);
    EXPECT_EQ(dragon.bodyRenderer->slot(0).color("_Color"), dragon.baseMaterials_Wing[2]->color("_Color"));
    // Entries 0 and 2 must differ, or the comparisons above would hold without any change of
    // colour.
    EXPECT_NE(dragon.baseMaterials[0]->color("_Color"), dragon.bodyRenderer->slot(1).color("_Color"));
    dragon.ChangeVisibleMode(3);
    EXPECT_TRUE(dragon.bodyRendererBox->node().ownActive());
    dragon.ChangeVisibleMode(1);
    EXPECT_FALSE(dragon.bodyRendererBox->node().ownActive());
    // With four entries the valid indices are 0 to 3. An index just outside either end is ignored
    // and the current colour 2 stays.
    for (int bad : {-1, 4}) {
        dragon.ChangeMaterial(bad);
        EXPECT_EQ(dragon.GetMaterialIndex(), 2) << bad;
    }
}

TEST_F(DragonTest, PresetPoseAppliesItsAnglesAndRebakesTheColliders) {
    auto& source = Node::create("Preset")->attach<PresetDragonController>();
    // All angles are zero except at the tail's first joint, so any movement of the tip comes from
    // that one turn.
    source.listJoints.assign(dragon.myJointList.size(), Vec3(0.0f));
    const int tail = dragon.GetJointIndexAtName("Tail1");
    source.listJoints[tail] = {0, 60, 0};
    // Finds the collider under the tail's tenth joint, far down the chain from the turned one,
    // where a turn of 60 degrees moves it furthest.
    const plat::HitShape* tip = nullptr;
    for (const auto& part : dragon.HighlightArrys)
        if (part->node().parent()->name() == "Tail10") tip = part->node().component<plat::HitShape>();
    ASSERT_NE(tip, nullptr);
    // The centre has to be taken before the preset is applied. If the collider kept its old shape
    // and place, the distance measured afterwards would stay near zero.
    const Vec3 before = tip->worldBounds().center();
    dragon.SetPresetPose(source);
    expectSameRotation(dragon.myJointList[tail]->localRotation(), plat::fromEuler({0, 60, 0}));
    EXPECT_GT(plat::length(tip->worldBounds().center() - before), 1.0f);
}

TEST_F(DragonTest, MirrorExchangesSidesReflectsTheCentreAndTwiceIsTheIdentity) {
    Node& right = joint(dragon, "R_Thigh");
    Node& left = joint(dragon, "L_Thigh");
    right.setLocalEuler({10, 20, 30});
    left.setLocalEuler({0, 0, 0});
    Node& neck = joint(dragon, "Neck2");
    bend(dragon);
    // Set after the bend, which writes every third joint and could otherwise overwrite these
    // angles.
    neck.setLocalEuler({10, 30, 5});
    right.setLocalEuler({10, 20, 30});
    left.setLocalEuler({0, 0, 0});
    const auto before = anglesOf(dragon);

    dragon.SetMirrorPose();
    // Each side takes the other's rotation with x and y negated and z kept. The left thigh's zero
    // gives the right one no rotation, and (10, 20, 30) becomes (-10, -20, 30), written here as
    // (350, 340, 30).
    expectSameRotation(right.localRotation(), plat::identityQuat());
    expectSameRotation(left.localRotation(), plat::fromEuler({350, 340, 30}));
    const plat::Quat n = plat::fromEuler(before[dragon.GetJointIndex(&neck)]);
    // A centre joint is reflected in place. Negating z and w gives the same rotation as negating x
    // and y, because a quaternion and its negative describe one rotation.
    expectSameRotation(neck.localRotation(), plat::quatXYZW(n.x, n.y, -n.z, -n.w));
    dragon.SetMirrorPose();
    expectSameAngles(anglesOf(dragon), before);
}

TEST_F(DragonTest, ARightJointWithoutItsPartnerKeepsItsAngles) {
    // A minimal skeleton with a right wing and no left one, so the mirror finds no partner for it.
    auto file = content::parseAnimalFile(R"({
      "skeletons": {"s": {"root": {"name": "Pelvis", "at": [0, 1, 0], "end": [0.5, 1, 0], "r": [0.2, 0.2], "children": [
        {"name": "R_Wing", "at": [0, 1.1, -0.2], "end": [0, 1.1, -1], "r": [0.05, 0.02]},
        {"name": "Neck", "at": [0.5, 1, 0], "end": [0.8, 1.2, 0], "r": [0.1, 0.1]}]}}},
      "types": [{"type": 1, "name": "lopsided", "skeleton": "s", "colours": [{"body": [1, 0, 0], "wing": [0, 1, 0]}]}]})");
    ASSERT_TRUE(file);
    auto& lopsided = make<GestoDragonController>(content::buildDragon(*file, file->types.front()));
    Node& wing = joint(lopsided, "R_Wing");
    wing.setLocalEuler({10, 20, 30});
    // Capturing must begin before the mirror runs, or the message would go to the real error
    // stream and the search below would find nothing.
    testing::internal::CaptureStderr();
    lopsided.SetMirrorPose();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NotFound Mirror Objects : R_Wing"), std::string::npos);
    // The joint is skipped as a whole: it is neither reflected in place nor reset.
    expectSameRotation(wing.localRotation(), plat::fromEuler({10, 20, 30}));
}

TEST_F(DragonTest, MirrorPartnerNames) {
    const struct {
        const char* joint;
        const char* partner;
    } cases[] = {
        {"L_Finger11", "R_Finger11"},
        {"Wing_R_Finger_203", "Wing_L_Finger_203"},
        {"Wing_L_Finger_Group", "Wing_R_Finger_Group"},  // "_L" comes first
        {"Head", ""},
    };
    // Name and node are looked up separately from the same selection, so both are compared with
    // the table. A null node counts as an empty name, which lets a joint without a side use the
    // same check.
    for (const auto& c : cases) {
        dragon.SetSelectJoint(dragon.GetJointIndexAtName(c.joint));
        EXPECT_EQ(dragon.GetMirrorJointName(), c.partner) << c.joint;
        const Node* mirror = dragon.GetSelectedMirrorJoint().get();
        EXPECT_EQ(mirror ? mirror->name() : std::string(), c.partner) << c.joint;
    }
}

TEST_F(DinoTest, ColourTablesHoldThreeColoursForTypeThreeAndFourForTheOthers) {
    for (int type : content::dinosaurTypes()) {
        auto& dino = make<GestoDinoController>(content::buildDinosaur(type));
        EXPECT_EQ(dino.baseMaterials.size(), type == 3 ? 3u : 4u) << type;
        // For type 3 the last index is 2, so asking for 3 is refused and 2 stays. For the other
        // types the same happens at 3 and 4.
        const int last = static_cast<int>(dino.baseMaterials.size()) - 1;
        dino.ChangeMaterial(last);
        EXPECT_EQ(dino.GetMaterialIndex(), last);
        EXPECT_EQ(dino.bodyRenderer->slot(0).color("_Color2"), dino.baseMaterials[last]->color("_Color2"));
        dino.ChangeMaterial(last + 1);
        EXPECT_EQ(dino.GetMaterialIndex(), last) << type;
    }
    // An unknown type yields a null template, which callers have to test for.
    EXPECT_FALSE(content::buildDinosaur(7));
    EXPECT_FALSE(content::buildDinosaur(0));
}

TEST_F(DinoTest, RecordsCarryTheTypeWhichApplyingDoesNotChange) {
    auto& dino = make<GestoDinoController>(content::buildDinosaur(2));
    bend(dino);
    DinoPoseData record;
    dino.FillCurPose(record);
    EXPECT_EQ(record.modelType, 2);
    // A record from another type still gives its joint angles, but the figure stays the type it
    // was built as.
    record.modelType = 5;
    dino.ResetPose();
    dino.SetCopyPose(record, true);
    EXPECT_EQ(dino.dinoTypeID, 2);
    expectSameAngles(anglesOf(dino), record.listJoints);

    SaveSlotData_Dino slot;
    // The slot format behaves alike: type 4 is ignored while colour 2 is applied.
    slot.modelType = 4;
    slot.colorIndex = 2;
    slot.jointInfo = record.listJoints;
    dino.SetCopyPose_Version2(slot, false);
    EXPECT_EQ(dino.dinoTypeID, 2);
    EXPECT_EQ(dino.GetMaterialIndex(), 2);
}

TEST_F(DinoTest, MirrorTwiceIsTheIdentityOnEveryType) {
    for (int type : content::dinosaurTypes()) {
        auto& dino = make<GestoDinoController>(content::buildDinosaur(type));
        bend(dino);
        // Set after the bend so that the right thigh's angles are known: (12, 24, 36) must arrive
        // on the left as (-12, -24, 36).
        joint(dino, "R_Thigh").setLocalEuler({12, 24, 36});
        const auto before = anglesOf(dino);
        dino.SetMirrorPose();
        expectSameRotation(joint(dino, "L_Thigh").localRotation(), plat::fromEuler({-12, -24, 36}));
        dino.SetMirrorPose();
        expectSameAngles(anglesOf(dino), before);
        dino.SetSelectJoint(dino.GetJointIndexAtName("L_Calf"));
        EXPECT_EQ(dino.GetSelectedMirrorJoint()->name(), "R_Calf");
    }
}

}  // namespace
