/*
 * Builds figures from a small hand-made rig and from the registered content, then checks the lists
 * the rig component fills while it is being instantiated. The node tree goes in as a template,
 * instantiate makes a live copy, and the tests read the resulting joints, twists, fingers, real
 * bones and highlight parts by position. Those positions matter to the rest of the rig: lock
 * flags, hand indices and a highlight part's myPartsIndex all refer to places in the joint list.
 * The later tests cover copies of live figures, the table of content paths, and preset figures
 * that drop their bodies.
 */
#include "figure_fixture.h"

#include <algorithm>
#include <map>
#include <set>

#include "content/costume_look.h"
#include "content/template_sink.h"
#include "platform/content.h"

namespace {

using plat::Node;
using plat::Ref;

// A hand-made rig: joints, a twist, fingers with a tip, a "Rot_" node without its real bone, a
// plain node whose "Rot_" child is still found, and two highlight parts (one matching no joint).
plat::Asset<plat::Template> fixtureRig() {
    plat::TemplateBuilder b("FixtureFigure");
    Ref<Node> root = b.root();
    auto& rig = root->attach<gestoModelController>();
    // A bone is a pair of nodes: the "Rot_" pose node carries the offset, and the real bone sits
    // directly below it. Returning the real bone lets the next call hang its pair underneath,
    // giving Rot_Hips, Hips, Rot_LeftArm, LeftArm and so on.
    auto chain = [](Ref<Node> parent, const std::string& bone) {
        Ref<Node> pose = Node::create("Rot_" + bone, parent);
        pose->setLocalPosition({0.0f, 0.1f, 0.0f});
        return Node::create(bone, pose);
    };
    Ref<Node> hips = chain(root, "Hips");
    // hips is the real bone, so its parent is Rot_Hips. The 0.1 offset set on that pose node is
    // what the first test expects back as realHipPosition.
    rig.RootHip = hips->parentRef();
    Ref<Node> arm = chain(hips, "LeftArm");
    // The turn goes on the real bone, not on its pose node, so that it can be recognised later in
    // the backup list of the real bones.
    arm->setLocalEuler({0.0f, 0.0f, 30.0f});
    chain(arm, "LeftArmTwist");
    Ref<Node> hand = chain(arm, "LeftHand");
    Ref<Node> finger = chain(hand, "LeftHandIndex1");
    // Reusing the variable nests the joints: Index2 lies below Index1 and the tip, Index4, below
    // Index2. The tip must stay out of the finger list.
    finger = chain(finger, "LeftHandIndex2");
    chain(finger, "LeftHandIndex4");
    Node::create("Rot_Orphan", hips);
    Ref<Node> plain = Node::create("Holder", hips);
    chain(plain, "Spine");
    // The third name differs from the first in letter case alone, so it tells an exact comparison
    // from one that ignores case.
    for (const char* name : {"highlight_LeftArm", "highlight_Nothing", "highlight_leftarm"}) {
        Ref<Node> part = Node::create(name, root);
        // The parts begin directly under the root. A part that finds its joint is moved, so its
        // parent shows whether a match was made.
        part->attach<GestoHighlightController>().myParent = root;
    }
    return b.freeze();
}

std::vector<std::string> names(const std::vector<Ref<Node>>& list) {
    std::vector<std::string> out;
    for (const Ref<Node>& n : list) out.push_back(n ? n->name() : "<none>");
    return out;
}

using DiscoveryTest = FigureTest;

TEST_F(DiscoveryTest, FixtureRigSortsJointsByName) {
    gestoModelController& rig = adopt(plat::instantiate(fixtureRig()));
    using V = std::vector<std::string>;
    // The order is depth first: the whole arm branch comes before Rot_Orphan and the Spine under
    // Holder. Twist and finger nodes take no place in this list, which puts Rot_LeftHand at 2, the
    // value expected of arryLeftHand.
    EXPECT_EQ(names(rig.myJointsList), (V{"Rot_Hips", "Rot_LeftArm", "Rot_LeftHand", "Rot_Orphan", "Rot_Spine"}));
    EXPECT_EQ(names(rig.mySubJointList), (V{"Rot_LeftArmTwist"}));
    EXPECT_EQ(names(rig.myFingerList), (V{"Rot_LeftHandIndex1", "Rot_LeftHandIndex2"}));
    // Real bones: one per joint that has its bone as a direct child (the orphan has none).
    EXPECT_EQ(names(rig.myChildJointList), (V{"Hips", "LeftArm", "LeftHand", "Spine"}));
    ASSERT_EQ(rig.myChildJointBackupList.size(), 4u);
    // The backup list runs parallel to the real bones, so entry 1 belongs to LeftArm and holds its
    // 30 degree turn. The tolerance allows for rounding in the angle conversion.
    EXPECT_NEAR(rig.myChildJointBackupList[1].z, 30.0f, 1e-3f);
    // Lock flags follow the pose joints, orphan included, so there are five of them against four
    // real bones. In this rig the two lists drift apart after the orphan: Rot_Spine is joint 4,
    // but Spine is bone 3.
    EXPECT_EQ(rig.myJointLockInfo.size(), 5u);
    EXPECT_EQ(rig.mySubJointLockInfo.size(), 1u);
    EXPECT_EQ(rig.arryLeftHand, 2);
    // The fixture has no right hand, and -1 marks the missing index.
    EXPECT_EQ(rig.arryRightHand, -1);
    EXPECT_TRUE(plat::sameVector(rig.realHipPosition, {0.0f, 0.1f, 0.0f}));
}

TEST_F(DiscoveryTest, HighlightPartsMatchTheirJointExactly) {
    gestoModelController& rig = adopt(plat::instantiate(fixtureRig()));
    ASSERT_EQ(rig.HighlightArrys.size(), 3u);
    const GestoHighlightController& arm = *rig.HighlightArrys[0].get();
    const GestoHighlightController& none = *rig.HighlightArrys[1].get();
    const GestoHighlightController& lower = *rig.HighlightArrys[2].get();
    // Joint 1 is Rot_LeftArm. The matched part takes that index and is also hung under the joint,
    // so it moves with it.
    EXPECT_EQ(arm.myPartsIndex, 1);
    EXPECT_EQ(arm.node().parent(), rig.myJointsList[1].get());
    // No match (the human rule compares case-sensitively): index 0, left where it was.
    for (const GestoHighlightController* p : {&none, &lower}) {
        // Index 0 is also the hip's index, so it does not prove a match by itself. The unchanged
        // parent is what identifies an unmatched part.
        EXPECT_EQ(p->myPartsIndex, 0);
        EXPECT_EQ(p->node().parent(), &rig.node());
    }
}

TEST_F(DiscoveryTest, ShippedFigureFindsItsJoints) {
    gestoModelController& rig = make(0);
    ASSERT_FALSE(rig.myJointsList.empty());
    EXPECT_EQ(rig.GetJointName(0), "Rot_Hips");
    // These constants are used directly as places in the joint list, so changing the order of
    // nodes in the skeleton would make them name other joints.
    EXPECT_EQ(rig.GetJointName(gestoModelController::LeftFoot), "Rot_LeftFoot");
    EXPECT_EQ(rig.GetJointName(gestoModelController::RightFoot), "Rot_RightFoot");
    // The left hand's fingers fill places 0 to 14 and the right hand's begin at 15, as the name
    // checks below confirm.
    EXPECT_EQ(rig.myFingerList.size(), 30u);
    EXPECT_EQ(rig.mySubJointList.size(), 6u);
    // Unlike the fixture, a shipped figure has a real bone for its joints without gaps, so both
    // lists can share an index.
    EXPECT_EQ(rig.myChildJointList.size(), rig.myJointsList.size());
    EXPECT_EQ(rig.myFingerList[0]->name(), "Rot_LeftHandIndex1");
    EXPECT_EQ(rig.myFingerList[14]->name(), "Rot_LeftHandThumb3");
    EXPECT_EQ(rig.myFingerList[15]->name(), "Rot_RightHandIndex1");
    EXPECT_EQ(rig.GetJointName(rig.arryLeftHand), "Rot_LeftHand");
    EXPECT_EQ(rig.GetJointName(rig.arryRightHand), "Rot_RightHand");
    EXPECT_EQ(rig.HighlightArrys.size(), rig.myJointsList.size());
    for (const auto& part : rig.HighlightArrys) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->node().parent(), rig.myJointsList[part->myPartsIndex].get());
        // The picking test casts its ray at layer 30, so a part on another layer could not be
        // picked.
        EXPECT_EQ(part->node().layer(), 30);
    }
    EXPECT_EQ(rig.myLeftHandController->HandSide, 0);
    EXPECT_EQ(rig.myRightHandController->HandSide, 1);
    // Every "Right" joint has its "Left" partner.
    for (const Ref<Node>& j : rig.myJointsList) {
        if (j->name().find("Right") == std::string::npos) continue;
        std::string partner = j->name();
        // Swaps the five letters of "Right", turning for example Rot_RightFoot into Rot_LeftFoot.
        partner.replace(partner.find("Right"), 5, "Left");
        EXPECT_TRUE(rig.GetJointAtName(partner)) << partner;
    }
}

TEST_F(DiscoveryTest, CopyOfALiveFigureDiscoversAfresh) {
    gestoModelController& original = make(10);
    EXPECT_EQ(original.modelID, 10);
    // The lock is set before copying, so the check on the copy shows that lock state does not
    // travel with it.
    original.SetJointLock(3, true);
    gestoModelController& copy = adopt(plat::instantiate(original.nodeRef()));
    // Equal counts also rule out a copy that adds its finds to inherited lists, which would give
    // 60 fingers instead of 30.
    EXPECT_EQ(copy.myJointsList.size(), original.myJointsList.size());
    EXPECT_EQ(copy.myFingerList.size(), 30u);
    EXPECT_EQ(copy.mySubJointList.size(), 6u);
    EXPECT_EQ(copy.HighlightArrys.size(), original.HighlightArrys.size());
    // Ancestry shows that the entries are the copy's own nodes and do not still point into the
    // original.
    EXPECT_TRUE(copy.node().isAncestorOf(*copy.myJointsList.back().get()));
    EXPECT_TRUE(copy.node().isAncestorOf(copy.HighlightArrys.back()->node()));
    EXPECT_FALSE(copy.isJointLock(3));
    for (const auto& part : copy.HighlightArrys)
        EXPECT_EQ(part->node().parent(), copy.myJointsList[part->myPartsIndex].get());
}

TEST_F(DiscoveryTest, EveryFigureTypeAndVariantBuilds) {
    for (int type = 0; type <= 32; ++type) {
        // Types 0 to 12 come in two variants, and 13 to 32 in one.
        const auto paths = content::humanFigurePaths(type);
        ASSERT_FALSE(paths.empty()) << type;
        EXPECT_EQ(paths.size(), type <= 12 ? 2u : 1u) << type;
        for (const auto& path : paths) {
            gestoModelController& rig = make(type, {path.dressed, false});
            EXPECT_EQ(rig.myFingerList.size(), 30u) << path.path;
            // Dressed figures wear the suit, costume figures the suit pieces their look names.
            const content::CostumeLook* look = content::costumeLook(type);
            bool suit = path.dressed && !look;
            // The conditional yields a vector by value, empty when the type has no look. The
            // range-for keeps that temporary alive until the loop ends.
            for (const content::CostumePiece& piece : look ? look->pieces : std::vector<content::CostumePiece>{})
                suit |= piece.layer == content::CostumeLayer::Suit;
            EXPECT_EQ(static_cast<bool>(rig.suitRenderer), suit) << path.path;
            // Removes the figure at once, so the 46 figures built by these loops do not pile up in
            // the scene.
            plat::destroyNow(rig.nodeRef());
        }
    }
    EXPECT_EQ(content::humanFigurePaths(0)[0].path, "NudeModelEye/prefab_Model_Male_Standard");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(content::humanFigurePaths(13)[0].path.rfind("RashGaurdModelEye/", 0), 0u);
    EXPECT_TRUE(content::humanFigurePaths(33).empty());
    EXPECT_FALSE(content::buildHumanFigure(-1));
}

TEST_F(DiscoveryTest, EveryPathIsRegisteredWithItsVariant) {
    std::set<std::string> paths;
    for (int type = 0; type <= 32; ++type)
        for (const content::HumanFigurePath& p : content::humanFigurePaths(type))
            EXPECT_TRUE(paths.insert(p.path).second) << "twice: " << p.path;
    // Thirteen types with two paths and twenty with one make 46, and the set shows that no path is
    // used twice.
    EXPECT_EQ(paths.size(), 13u * 2 + 5 + 15);
    content::registerBuiltInContent();
    const auto undressed = plat::content::load<plat::Template>("NudeModelEye/prefab_Model_Tiny_Girl");
    // Written in lower case, while the path table spells the folder "RashGaurdModelEye/". Loading
    // must find it regardless of case.
    const auto dressed = plat::content::load<plat::Template>("rashgaurdmodeleye/prefab_model_tiny_girl");
    ASSERT_TRUE(undressed && dressed);
    EXPECT_EQ(undressed->name(), "prefab_Model_Tiny_Girl");
    EXPECT_FALSE(undressed->root().findChild("Suit"));
    EXPECT_TRUE(dressed->root().findChild("Suit"));
    EXPECT_TRUE(plat::content::load<plat::Template>("assetbundleresources/Skeleton/prefab_Skeleton_Male_Superhero"));
}

TEST_F(DiscoveryTest, PresetFigureCarriesItsListsAndStripsItself) {
    gestoModelController& rig = make(1, {true, true});
    ASSERT_FALSE(rig.myJointsList.empty());
    EXPECT_EQ(rig.myFingerList.size(), 30u);
    EXPECT_EQ(rig.mySubJointList.size(), 6u);
    // The lists point into the copy; with a box body the copy drops both bodies and its pick
    // parts (at the end of the frame) and keeps its skeleton.
    EXPECT_TRUE(rig.node().isAncestorOf(*rig.myJointsList.back().get()));
    EXPECT_FALSE(rig.bodyRenderer);
    // The box body outlives the copying and goes during this frame, so the checks that follow are
    // not valid before it.
    harness.frame();
    EXPECT_FALSE(rig.bodyRendererBox);
    EXPECT_TRUE(rig.RootHip->ownActive());
    EXPECT_TRUE(rig.HighlightArrys.empty());
    // Include::All counts inactive nodes as well, so an empty result means the parts are gone, not
    // just switched off.
    EXPECT_TRUE(rig.node().componentsInSubtree<GestoHighlightController>(plat::Include::All).empty());
    EXPECT_TRUE(rig.bFinishedParseHand);
    EXPECT_EQ(rig.posePreset_LeftHandPropIndex, 0);
}

}  // namespace
