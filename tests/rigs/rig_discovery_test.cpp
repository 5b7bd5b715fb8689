// Joint and highlight discovery, selection, lookups, resets and the lowest point, on small rigs
// described in the test and on the shipped templates.
#include "content/vehicle_rigs.h"
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_horse_controller.h"
#include "figures/gesto_vehicle_controller.h"
#include "platform/physics.h"
#include "rig_fixture.h"

namespace {

using plat::Node;
using plat::Vec3;

// A small dragon-like rig: a pelvis, a right and left leg, a neck and head with a jaw. The group
// "Scales" has a highlight-free shape; the "Thumb" bone has no segment and so no highlight part.
constexpr const char* kSmallRig = R"({
  "sides": ["L_", "R_"],
  "skeletons": {"small": {"root":
    {"name": "Pelvis", "at": [0, 1, 0], "end": [0.5, 1, 0], "r": [0.2, 0.2], "children": [
      {"name": "L_Leg", "at": [0, 0.9, 0.2], "end": [0, 0.2, 0.2], "r": [0.06, 0.05], "mirror": true},
      {"name": "Neck", "at": [0.5, 1, 0], "end": [0.8, 1.3, 0], "r": [0.1, 0.08], "children": [
        {"name": "Head", "at": [0.8, 1.3, 0], "end": [1.1, 1.3, 0], "r": [0.1, 0.06], "children": [
          {"name": "LowerJaw", "at": [0.85, 1.22, 0], "end": [1.05, 1.2, 0], "r": [0.04, 0.03]},
          {"name": "Thumb", "at": [0.9, 1.4, 0]}
        ]}
      ]}
    ]}}},
  "types": [{"type": 1, "name": "small", "skeleton": "small", "pelvis": "Pelvis",
             "colours": [{"body": [1, 0, 0], "wing": [0, 1, 0]}, {"body": [0, 0, 1], "wing": [1, 1, 0]}]}]
})";

// The description is parsed afresh for each test, because the framework builds a new fixture
// object every time, so a test may copy and edit the parsed data without touching its neighbours.
// The result is dereferenced while the fixture is being built, so kSmallRig has to stay parseable;
// a typing slip in it breaks the whole fixture, not one test.
class RigDiscoveryTest : public RigTest {
protected:
    content::AnimalFile small = *content::parseAnimalFile(kSmallRig);
};

// Each text is wrong in its own way: cut-off JSON, a type naming a skeleton that is absent, a root
// bone with no position, a string given for "pick", a membrane with a single chain, and a single
// side prefix.
TEST(AnimalFileTest, MalformedDescriptionsAreRefused) {
    const char* cases[] = {
        "{",
        R"({"skeletons": {}, "types": [{"type": 1, "name": "x", "skeleton": "none"}]})",
        R"({"skeletons": {"s": {"root": {"name": "Pelvis"}}}, "types": [{"type": 1, "name": "x", "skeleton": "s"}]})",
        R"({"skeletons": {"s": {"root": {"name": "Pelvis", "at": [0, 1, 0]}}},
            "types": [{"type": 1, "name": "x", "skeleton": "s", "groups": [{"name": "g", "pick": "yes"}]}]})",
        R"({"skeletons": {"s": {"root": {"name": "Pelvis", "at": [0, 1, 0]}}},
            "types": [{"type": 1, "name": "x", "skeleton": "s", "membranes": [{"chains": [["Pelvis"]]}]}]})",
        R"({"sides": ["L_"], "skeletons": {}, "types": []})",
    };
    // The text itself is streamed into the message, since the cases carry no names by which a
    // failure could be found.
    for (const char* text : cases) EXPECT_FALSE(content::parseAnimalFile(text)) << text;
}

// The expected order is a contract, because joints are addressed by their index in this list. A
// mirrored bone comes directly after its source, so L_Leg is followed by R_Leg, and then the Neck
// branch is walked to its end: Neck, Head, LowerJaw, Thumb.
TEST_F(RigDiscoveryTest, TheWalkFindsEveryBoneBelowTheRootInDepthFirstOrder) {
    auto& dragon = make<GestoDragonController>(content::buildDragon(small, small.types.front()));
    std::vector<std::string> names;
    for (const auto& j : dragon.myJointList) names.push_back(j->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Pelvis", "L_Leg", "R_Leg", "Neck", "Head", "LowerJaw", "Thumb"}));
    EXPECT_EQ(dragon.GetPelvis()->name(), "Pelvis");
    EXPECT_EQ(dragon.GetMouseJoint()->name(), "LowerJaw");
    // Both calls must yield the same node, not merely nodes of equal name, so the pointers are
    // compared.
    EXPECT_EQ(dragon.GetSubJointAtName("Head").get(), dragon.GetMouseJoint().get());
    EXPECT_FALSE(dragon.GetSubJointAtName("LowerJaw"));
    EXPECT_EQ(dragon.defaultRootPosition, dragon.GetPelvis()->localPosition());
    // One default rotation is held per joint, seven here, which lets a joint's index serve both
    // lists.
    EXPECT_EQ(dragon.listDefaultJointRot.size(), names.size());
}

// A highlight part is tied to its joint twice: by the parent of its node and by myPartsIndex, a
// position in myJointList. Selection goes by the index, so the two must agree or the wrong limb
// would light up.
TEST_F(RigDiscoveryTest, HighlightPartsGoUnderTheirJointsAndSelectionShowsOnlyThoseParts) {
    auto& dragon = make<GestoDragonController>(content::buildDragon(small, small.types.front()));
    // Seven joints give six parts, as Thumb has no "end" and therefore no segment to draw. The
    // count is asserted before the loops, which would prove nothing on an empty list.
    ASSERT_EQ(dragon.HighlightArrys.size(), 6u);  // every bone with a segment
    for (const auto& part : dragon.HighlightArrys)
        EXPECT_EQ(part->node().parent(), dragon.myJointList[part->myPartsIndex].get()) << part->node().name();

    // Until a joint is selected the name is an empty string.
    EXPECT_EQ(dragon.GetSelectedJointName(), "");
    const int head = dragon.GetJointIndexAtName("Head");
    dragon.SetSelectJoint(head);
    for (const auto& part : dragon.HighlightArrys)
        EXPECT_EQ(part->myMesh->enabled(), part->myPartsIndex == head) << part->node().name();
    // SelectAll switches meshes without changing the selected index, so Head can still be asked
    // for by name and by node afterwards.
    dragon.SelectAll(false);
    EXPECT_EQ(dragon.GetSelectedJointName(), "Head");  // deselecting keeps the index
    EXPECT_EQ(dragon.GetSelectedJoint()->name(), "Head");
    dragon.SelectAll(true);
    for (const auto& part : dragon.HighlightArrys) EXPECT_TRUE(part->myMesh->enabled());
}

// A highlight key replaces the bone's name in the part's node name, after "highlight_". The key
// "NECK" still finds the joint Neck, while "NoSuchJoint" finds none and its part falls back to
// index 0.
TEST_F(RigDiscoveryTest, MatchingIgnoresCaseAndAnUnmatchedPartStaysWithJointZero) {
    content::AnimalType type = small.types.front();
    type.highlightKeys["Neck"] = "NECK";
    type.highlightKeys["Head"] = "NoSuchJoint";
    auto& dragon = make<GestoDragonController>(content::buildDragon(small, type));
    const GestoHighlightController* neck = nullptr;
    const GestoHighlightController* stray = nullptr;
    // The parts are looked up by node name because their indices are the thing under test.
    for (const auto& part : dragon.HighlightArrys) {
        if (part->node().name() == "highlight_NECK") neck = part.get();
        if (part->node().name() == "highlight_NoSuchJoint") stray = part.get();
    }
    ASSERT_NE(neck, nullptr);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(neck->myPartsIndex, dragon.GetJointIndexAtName("Neck"));
    // Index 0 is also a real joint, the Pelvis, so an unmatched part cannot be told from a Pelvis
    // part by its index. Selecting joint 0 below therefore shows the stray part as well.
    EXPECT_EQ(stray->myPartsIndex, 0);
    EXPECT_EQ(stray->node().parent(), dragon.RootHip.get());  // left where the template put it
    dragon.SetSelectJoint(0);
    EXPECT_TRUE(stray->myMesh->enabled());
}

// Three nodes are added below the head of a horse that has 36 joints. The strap and the seat are
// ignored by name, the buckle is kept, and the walk ends with 36 + 1 = 37.
TEST_F(RigDiscoveryTest, HorseWalkSkipsItsIgnoredNamesButNotTheirChildren) {
    auto& horse = make<gestoHorseController>(content::buildHorse());
    Node& head = joint(horse, "horse_Head");
    plat::Ref<Node> bridle = Node::create("Horse_Bridle_Strap", plat::refOf(head));
    // The buckle hangs under the ignored strap, so it is reached only if the walk passes through a
    // skipped node instead of dropping its whole branch.
    Node::create("horse_Buckle", bridle);
    Node::create("HORSEMAN_BONE_Seat", plat::refOf(head));
    // The list was already filled when the horse was made. It is emptied so that the count below
    // belongs to this walk alone.
    horse.myJointList.clear();
    horse.FindAllChild(*horse.RootHip.get());
    EXPECT_EQ(horse.myJointList.size(), 37u);
    EXPECT_GE(horse.GetJointIndexAtName("horse_Buckle"), 0);
    EXPECT_EQ(horse.GetJointIndexAtName("Horse_Bridle_Strap"), -1);
    EXPECT_EQ(horse.GetJointIndexAtName("HORSEMAN_BONE_Seat"), -1);
}

// Every highlight part of a shipped rig found its joint (matching starts after "horse_" on horses).
template <class Rig>
void expectEveryPartUnderItsJoint(const Rig& rig, const std::vector<plat::Ref<Node>>& joints) {
    // Without this check a rig that had lost all its parts would pass, since the loop would have
    // nothing to examine.
    EXPECT_FALSE(rig.HighlightArrys.empty());
    for (const auto& part : rig.HighlightArrys)
        EXPECT_EQ(part->node().parent(), joints[part->myPartsIndex].get()) << part->node().name();
}

// The exact counts matter because joint values are kept by position in the list: one bone more or
// less in a shipped template would shift the values of the joints after it.
TEST_F(RigDiscoveryTest, ShippedRigsHaveTheJointCountsOfTheirRecords) {
    auto& horse = make<gestoHorseController>(content::buildHorse());
    EXPECT_EQ(horse.myJointList.size(), 36u);
    expectEveryPartUnderItsJoint(horse, horse.myJointList);
    auto& dragon = make<GestoDragonController>(content::buildDragon());
    EXPECT_EQ(dragon.myJointList.size(), 106u);
    expectEveryPartUnderItsJoint(dragon, dragon.myJointList);
    // On vehicles myPartsIndex points into the list of turning joints, so myJointRotList is passed
    // here in place of myJointList.
    for (int type : content::vehicleTypes()) {
        auto& vehicle = make<GestoVehicleController>(content::buildVehicle(type));
        expectEveryPartUnderItsJoint(vehicle, vehicle.myJointRotList);
    }
    // The names the foot and wing editors build.
    for (const char* name : {"L_Finger1", "L_Finger01", "R_Finger31", "L_Toe0", "R_Toe21", "L_Toe31", "Wing_L_Finger_1",
                             "Wing_R_Finger_403", "Wing_L_Finger_Group", "L_Hand", "R_Foot", "Head"})
        EXPECT_GE(dragon.GetJointIndexAtName(name), 0) << name;
    for (int type : content::dinosaurTypes()) {
        auto& dino = make<GestoDinoController>(content::buildDinosaur(type));
        EXPECT_EQ(dino.dinoTypeID, type);
        // This has to be an assertion, as the next line reads the pelvis and would otherwise go
        // through a null reference.
        ASSERT_TRUE(dino.GetPelvis()) << type;
        EXPECT_EQ(dino.GetPelvis()->name(), "ROOTSH");
        // Each dinosaur has as many parts as joints, unlike the small rig above, where a bone may
        // go without a part.
        EXPECT_EQ(dino.HighlightArrys.size(), dino.myJointList.size()) << type;
        expectEveryPartUnderItsJoint(dino, dino.myJointList);
    }
}

// The editor may hand over objects that are no joints, such as the rig's own node. Lookups then
// answer with null or -1, and resets leave the object as it is.
TEST_F(RigDiscoveryTest, LookupsAndResetsOfObjectsThatAreNotJointsDoNothing) {
    auto& dragon = make<GestoDragonController>(content::buildDragon(small, small.types.front()));
    EXPECT_FALSE(dragon.GetJointAtName("head"));  // exact and case-sensitive
    EXPECT_EQ(dragon.GetJointIndex(&dragon.node()), -1);
    EXPECT_EQ(dragon.GetJointIndex(nullptr), -1);
    // The small rig has seven joints, so 99 is out of range. Nothing counts as selected
    // afterwards: the name is empty and the node is null.
    dragon.SetSelectJoint(99);
    EXPECT_EQ(dragon.GetSelectedJointName(), "");
    EXPECT_FALSE(dragon.GetSelectedJoint());

    Node& neck = joint(dragon, "Neck");
    neck.setLocalEuler({0, 0, 30});
    // The rig's own node is turned too, so that the reset of a node that is not a joint would be
    // noticed if it had an effect: the 40 degrees must survive it.
    dragon.node().setLocalEuler({0, 40, 0});
    dragon.ResetJoint(&dragon.node());
    EXPECT_FLOAT_EQ(dragon.node().localEuler().y, 40.0f);
    dragon.ResetJoint(&neck);
    // The neck's default rotation in this rig is the identity, which is why the reset is compared
    // with that and not with a stored value.
    expectSameRotation(neck.localRotation(), plat::identityQuat());

    neck.setLocalScale(Vec3(2.0f));
    dragon.ResetJointScale(&neck);
    EXPECT_EQ(neck.localScale(), Vec3(1.0f));

    // The pelvis is moved on all three axes, so a reset that restored only the height would fail.
    dragon.GetPelvis()->setLocalPosition({1, 2, 3});
    dragon.ResetRootTransform();
    EXPECT_EQ(dragon.GetPelvis()->localPosition(), dragon.defaultRootPosition);
}

// SetVisible compares its argument with the isVisible flag and acts on a difference alone. Code
// that switches the node off directly leaves the flag true, and a later SetVisible(true) does not
// bring the node back.
TEST_F(RigDiscoveryTest, VisibilityChangesOnlyWhenItDiffers) {
    auto& dragon = make<GestoDragonController>(content::buildDragon(small, small.types.front()));
    dragon.node().setActive(false);
    dragon.SetVisible(true);  // already visible: the object's state is not touched
    EXPECT_FALSE(dragon.node().ownActive());
    // The flag has to go to false first; only then is the next SetVisible(true) a change that
    // activates the node again.
    dragon.SetVisible(false);
    EXPECT_FALSE(dragon.isVisible);
    dragon.SetVisible(true);
    EXPECT_TRUE(dragon.node().ownActive());
}

TEST_F(RigDiscoveryTest, CollidersFollowThePoseAndTheScaleAppliesOnce) {
    auto& dragon = make<GestoDragonController>(content::buildDragon(small, small.types.front()));
    // The first measurement is taken in the untouched pose and acts as the base for the second: a
    // lowest point of 0, scaled by 2 and raised by 1, is 0 * 2 + 1 = 1. The permitted error
    // doubles along with the scale.
    const float lowest = dragon.GetLowestParts();
    EXPECT_NEAR(lowest, 0.0f, 0.01f);  // the template stands on the ground
    dragon.node().setLocalScale(Vec3(2.0f));
    dragon.node().setLocalPosition({0, 1, 0});
    EXPECT_NEAR(dragon.GetLowestParts(), 1.0f, 0.02f);

    // A ray where the raised leg now is hits its collider once the pose is applied.
    dragon.node().setLocalScale(Vec3(1.0f));
    // Scale and position go back to neutral and the pose is reset, so the distances that follow
    // are those of the plain rig.
    dragon.node().setLocalPosition({0, 0, 0});
    dragon.ResetPose();
    Node& leg = joint(dragon, "L_Leg");
    // The leg is 0.7 long, from 0.9 down to 0.2, so a point 0.6 down its own axis lies near the
    // foot.
    const plat::Vec3 foot = leg.localToWorldPoint({0, -0.6f, 0});
    leg.setLocalEuler({0, 0, 90});
    const plat::Vec3 raised = leg.localToWorldPoint({0, -0.6f, 0});
    // A turn of 90 degrees carries that point about 0.85 away (0.6 times the square root of 2).
    // The assertion makes sure the ray is aimed at a place the leg did not occupy before, so a
    // collider left in the old pose cannot satisfy the test.
    ASSERT_GT(plat::length(raised - foot), 0.3f);
    // The leg is selected and the highlight mesh refreshed before the cast, because the ray must
    // meet the collider in its new pose.
    dragon.SetSelectJoint(dragon.GetJointIndex(&leg));
    dragon.RefreshHighlightMesh();
    // From the left, where nothing but the left leg is in the way.
    const plat::Ray ray{raised + plat::Vec3(-2, 0, 0), {1, 0, 0}};
    // The mask limits the cast to layer 30. The node that is hit is the highlight part, so it is
    // its parent that must be the leg.
    auto hit = plat::physics::castRay(ray, 10.0f, plat::layerBit(30));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->parent(), &leg);
}

TEST_F(RigDiscoveryTest, ARigWithoutHighlightPartsLiesAtTheNoGroundHeight) {
    content::AnimalFile file = small;
    auto& dragon = make<GestoDragonController>(content::buildDragon(file, file.types.front()));
    // The nodes are destroyed first and the list is emptied after, so that GetLowestParts does not
    // visit parts that are gone.
    for (const auto& part : dragon.HighlightArrys) plat::destroyNow(part->nodeRef());
    dragon.HighlightArrys.clear();
    // With no part to measure the answer is 10000, not 0, so callers must be ready for a height
    // that is no real position.
    EXPECT_FLOAT_EQ(dragon.GetLowestParts(), 10000.0f);
}

// Inactive nodes are included in the walk, since a part that was merely switched off still counts
// as present. The visitor continues at every node, so the whole subtree is counted.
int highlightPartsBelow(Node& root) {
    int parts = 0;
    root.forEachInSubtree(
        [&](Node& n) {
            parts += n.component<GestoHighlightController>() ? 1 : 0;
            return plat::Walk::Continue;
        },
        plat::Include::All);
    return parts;
}

TEST_F(RigDiscoveryTest, PresetCopiesKeepOnlyTheSkeleton) {
    auto source = content::buildDragon(small, small.types.front());
    // A copy of a live dragon: its parts sit under their joints and its joint list is filled.
    plat::Ref<Node> live = plat::instantiate(source);
    // The flag is set on the original, and the copy made from it further down is the one that gets
    // stripped.
    live->component<GestoDragonController>()->isPresetModel = true;
    // A copy made straight from the template: its parts still wait under the skeleton root.
    plat::Ref<Node> shelf = Node::create("Shelf");
    // The shelf is switched off before anything is put on it. The copy made there therefore stays
    // as the template had it, which gives the second starting state that stripping has to cope
    // with.
    shelf->setActive(false);
    plat::Ref<Node> fresh = plat::instantiate(source, shelf);
    fresh->component<GestoDragonController>()->isPresetModel = true;
    for (const plat::Ref<Node>& original : {live, fresh}) {
        plat::Ref<Node> preset = plat::instantiate(original);
        // The copy is examined after a frame has run, not straight after it was made.
        harness.frame();
        auto* stripped = preset->component<GestoDragonController>();
        // The body renderer and the highlight parts must be gone, while the skeleton root remains
        // and is active.
        EXPECT_FALSE(stripped->bodyRenderer);
        EXPECT_EQ(highlightPartsBelow(*preset.get()), 0);
        EXPECT_TRUE(stripped->RootHip->ownActive());
    }
}

}  // namespace
