/*
 * Follows a figure from its JSON descriptions to the meshes that are drawn and picked. The
 * skeleton and body families are parsed once and shared; a test that needs a figure shapes that
 * skeleton to one family, lifts it to the ground and, for the mesh checks, builds the body, suit,
 * joint and highlight meshes from it. The checks then read positions, normals, indices and bone
 * weights directly, using bone numbers looked up by name in the same rig. The parsers are also
 * given malformed text, which they must answer with an empty result.
 */
#include "content/data_files.h"
#include "content/human_figures.h"
#include "content/mannequin_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace content {
namespace {

struct Shipped {
    RigLayout skeleton;
    std::vector<BodyFamily> families;
};

// Reads and parses the two files on the first call and hands out the same object afterwards. A
// missing file or refused text makes value() throw; the static then stays unset and the next call
// tries again, so each test that needs it fails by itself.
const Shipped& shipped() {
    static const Shipped s = [] {
        Shipped out;
        out.skeleton = parseSkeleton(readDataFile("rigs/human_skeleton.json").value()).value();
        out.families = parseFamilies(readDataFile("rigs/human_families.json").value()).value();
        return out;
    }();
    return s;
}

// Shapes a separate rig, leaving the shared skeleton as it was. The lift must come second, since a
// family changes the body's proportions and with them the height of the feet.
RigLayout figureOf(const BodyFamily& family) {
    RigLayout rig = shapeFigure(shipped().skeleton, family);
    liftToGround(rig);
    return rig;
}

TEST(MannequinSkeleton, MirrorsLeftSubtreesRightAfterThem) {
    const RigLayout& rig = shipped().skeleton;
    const int leftLeg = rig.find("LeftUpLeg");
    const int rightLeg = rig.find("RightUpLeg");
    const int rightToe = rig.find("RightToeBase");
    ASSERT_GE(leftLeg, 0);
    // A bone's number is its place in the list. The right leg comes directly after the left one's
    // last bone, the toe base, and the spine follows the right toe base. The copy hangs from the
    // hips like its model, with x negated.
    EXPECT_EQ(rightLeg, rig.find("LeftToeBase") + 1);
    EXPECT_EQ(rig.find("Spine"), rightToe + 1);
    EXPECT_EQ(rig.bones[rightLeg].parent, rig.find("Hips"));
    EXPECT_FLOAT_EQ(rig.bones[rightLeg].position.x, -rig.bones[leftLeg].position.x);
    EXPECT_GE(rig.find("RightHandThumb4"), 0);
    EXPECT_GE(rig.find("RightEye"), 0);
    EXPECT_FALSE(rig.bones[rig.find("RightEye")].hasPoseJoint);
    EXPECT_TRUE(rig.bones[rig.find("RightHandRing2")].finger);
}

TEST(MannequinSkeleton, RejectsMalformedDescriptions) {
    // Besides broken JSON, these leave out a position, use another root name, give two coordinates
    // for three, order a profile downwards (0.5 before 0.2) or name a chain bone that does not
    // exist. The parser must return nothing, not a half-filled rig.
    const char* cases[] = {
        "not json",
        "[1, 2]",
        R"({"root": {"name": "Hips"}})",
        R"({"root": {"name": "Hip", "at": [0, 1, 0]}})",
        R"({"root": {"name": "Hips", "at": [0, 1]}})",
        R"({"root": {"name": "Hips", "at": [0, 1, 0], "r": [0.1, 0.1]}})",
        R"({"root": {"name": "Hips", "at": [0, 1, 0], "children": 3}})",
        R"({"root": {"name": "Hips", "at": [0, 1, 0], "r": [0.1, 0.1], "end": [0, 2, 0], "profile": [[0.5, 1, 1, 1], [0.2, 1, 1, 1]]}})",
        R"({"root": {"name": "Hips", "at": [0, 1, 0], "r": [0.1, 0.1], "end": [0, 2, 0], "profile": [[0, 1, 1]]}})",
        R"({"root": {"name": "Hips", "at": [0, 1, 0], "r": [0.1, 0.1], "end": [0, 2, 0], "chain": ["Nowhere"]}})",
        R"({"root": {"name": "Hips", "at": [0, 1, 0], "blobs": [{"at": [0, 1, 0]}]}})",
    };
    for (const char* text : cases) EXPECT_FALSE(parseSkeleton(text)) << text;
    EXPECT_FALSE(parseFamilies(R"({"families": 4})"));
    const char* catalogues[] = {
        "{",
        R"({"types": {}})",
        R"({"types": [{"type": 0, "family": 0}]})",
        R"({"types": [{"type": "0", "family": 0, "name": "A"}]})",
    };
    for (const char* text : catalogues) EXPECT_FALSE(parseHumanFigureCatalogue(text)) << text;
    const auto ok = parseHumanFigureCatalogue(R"({"types": [{"type": 3, "family": 1, "name": "A", "undressed": true}]})");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->find(3)->undressed);
    // An unknown type gives null, so callers have to check before they use the result.
    EXPECT_EQ(ok->find(4), nullptr);
}

TEST(MannequinMesh, EveryFamilyStandsOnTheGroundWithinTheTriangleBudget) {
    ASSERT_EQ(shipped().families.size(), 8u);
    float standardHeight = 0.0f;
    for (const BodyFamily& family : shipped().families) {
        const RigLayout rig = figureOf(family);
        const MannequinMeshes m = buildMannequinMeshes(rig, {"torso"});
        const std::size_t triangles = m.body->triangleCount() + m.suit->triangleCount() + m.joints->triangleCount();
        EXPECT_GE(triangles, 8000u) << family.name;
        EXPECT_LE(triangles, 20000u) << family.name;
        EXPECT_GT(m.suit->triangleCount(), 0u);
        EXPECT_NEAR(std::min(m.body->bounds().min.y, m.joints->bounds().min.y), 0.0f, 1e-4f) << family.name;
        const float height = std::max(m.body->bounds().max.y, m.joints->bounds().max.y);
        // Family 0 has to come before the short ones in the file: until it is seen the standard
        // height is 0, and so is the limit below, which no standing figure can meet. With a
        // standard height of 1.8 the limit is 1.53.
        if (family.index == 0) standardHeight = height;
        if (family.name.find("Shorty") != std::string::npos || family.name == "Tiny") {
            EXPECT_LT(height, standardHeight * 0.85f) << family.name;
        }
    }
}

TEST(MannequinMesh, SkinWeightsAreNormalisedAndNamedBonesExist) {
    const RigLayout rig = figureOf(shipped().families[0]);
    const MannequinMeshes m = buildMannequinMeshes(rig, {});
    for (const auto* mesh : {m.body.get(), m.joints.get()}) {
        ASSERT_EQ(mesh->skin.size(), mesh->vertexCount());
        ASSERT_EQ(mesh->bindPoses.size(), rig.bones.size());
        for (const plat::BoneWeights& w : mesh->skin) {
            // Weights adding up to less or more than 1 would scale a vertex towards or away from
            // the origin when the bones move it.
            EXPECT_NEAR(w.weights[0] + w.weights[1] + w.weights[2] + w.weights[3], 1.0f, 1e-5f);
            for (auto b : w.bones) EXPECT_LT(b, rig.bones.size());
        }
    }
    // The far half of the upper arm follows its twist bone.
    const int twist = rig.find("LeftArmTwist");
    bool twisted = false;
    for (const plat::BoneWeights& w : m.body->skin)
        for (int k = 0; k < 4; ++k) twisted |= w.bones[k] == twist && w.weights[k] > 0.5f;
    EXPECT_TRUE(twisted);
}

// The trunk is one piece whose skin passes from the hips up the spine, and each spine joint still
// has a highlight part of its own covering its share.
TEST(MannequinMesh, TrunkIsOnePieceSkinnedAlongTheSpine) {
    const RigLayout rig = figureOf(shipped().families[0]);
    const MannequinMeshes m = buildMannequinMeshes(rig, {});
    const int hips = rig.find("Hips"), spine = rig.find("Spine"), chest = rig.find("Spine2");
    ASSERT_TRUE(rig.bones[hips].segment);
    EXPECT_FALSE(rig.bones[chest].segment);
    // Counts the vertices that follow one bone almost alone, judged by the first weight slot. A
    // bone without any reads as 0 from the map and fails its check.
    std::map<int, int> heaviest;
    for (std::size_t i = 0; i < m.body->vertexCount(); ++i) {
        const plat::BoneWeights& w = m.body->skin[i];
        if (w.weights[0] > 0.99f) heaviest[w.bones[0]]++;
    }
    EXPECT_GT(heaviest[hips], 0);
    EXPECT_GT(heaviest[spine], 0);
    EXPECT_GT(heaviest[chest], 0);
    for (const HighlightMesh& h : m.highlights) {
        if (h.bone != spine) continue;
        const plat::Aabb b = h.mesh->bounds();
        EXPECT_LT(b.min.y, rig.bones[spine].position.y);
        EXPECT_LT(b.max.y, rig.bones[chest].position.y);
    }
}

// Female families carry a bust (a left and a right form); the others do not.
TEST(MannequinMesh, FemaleFamiliesHaveTheirForms) {
    for (const BodyFamily& family : shipped().families) {
        const RigLayout rig = figureOf(family);
        const bool female = family.name.find("Female") != std::string::npos;
        EXPECT_EQ(rig.bones[rig.find("Spine2")].blobs.size(), female ? 2u : 0u) << family.name;
    }
}

TEST(MannequinMesh, FacesPointOutwards) {
    const RigLayout rig = figureOf(shipped().families[0]);
    const MannequinMeshes m = buildMannequinMeshes(rig, {});
    // The head's top vertex has an upward normal, the toe's front one points forward.
    const plat::Mesh& body = *m.body;
    std::size_t top = 0, front = 0;
    for (std::size_t i = 0; i < body.vertexCount(); ++i) {
        if (body.positions[i].y > body.positions[top].y) top = i;
        if (body.positions[i].z > body.positions[front].z) front = i;
    }
    // A surface turned inside out would give these normals the opposite sign. 0.9 allows about 26
    // degrees off straight up, 0.5 allows 60 off straight ahead.
    EXPECT_GT(body.normals[top].y, 0.9f);
    EXPECT_GT(body.normals[front].z, 0.5f);
}

// A shoe is written piece by piece into one mesh: the toe's faces turn as they do on a mesh of
// their own.
TEST(MannequinMesh, AppendedSurfaceWindsAsItDoesAlone) {
    const RigLayout rig = figureOf(shipped().families[0]);
    const int foot = rig.find("LeftFoot"), toe = rig.find("LeftToeBase");
    auto alone = plat::Mesh::create();
    appendSegmentSurface(*alone, rig, toe, 1.12f);
    auto shoe = plat::Mesh::create();
    appendSegmentSurface(*shoe, rig, foot, 1.12f);
    // Both counts are taken between the two appends, as they mark where the toe starts. If the
    // foot wrote 100 vertices, the toe's triangle 0, 1, 2 must appear as 100, 101, 102; the same
    // order of corners means the same facing.
    const auto base = static_cast<std::uint32_t>(shoe->vertexCount());
    const std::size_t first = shoe->indices.size();
    appendSegmentSurface(*shoe, rig, toe, 1.12f);
    ASSERT_GT(alone->indices.size(), 0u);
    ASSERT_EQ(shoe->indices.size() - first, alone->indices.size());
    for (std::size_t i = 0; i < alone->indices.size(); ++i)
        ASSERT_EQ(shoe->indices[first + i], alone->indices[i] + base) << "index " << i;
}

TEST(MannequinMesh, HighlightPartsCoverPoseJointsWithFingersOnTheHand) {
    const RigLayout rig = figureOf(shipped().families[0]);
    const MannequinMeshes m = buildMannequinMeshes(rig, {});
    std::vector<std::string> owners;
    for (const HighlightMesh& h : m.highlights) {
        owners.push_back(rig.bones[h.bone].name);
        EXPECT_GT(h.mesh->triangleCount(), 0u);
    }
    for (const char* name : {"Hips", "LeftHand", "RightToeBase", "Head", "Neck", "LeftShoulder"})
        EXPECT_NE(std::find(owners.begin(), owners.end(), name), owners.end()) << name;
    // Fingers, twist bones and eyes get no part of their own; highlightOwner names the bone that
    // stands for them, the hand for a thumb joint and the head for an eye.
    for (const char* name : {"LeftHandIndex1", "LeftArmTwist", "LeftEye"})
        EXPECT_EQ(std::find(owners.begin(), owners.end(), name), owners.end()) << name;
    EXPECT_EQ(highlightOwner(rig, rig.find("RightHandThumb3")), rig.find("RightHand"));
    EXPECT_EQ(highlightOwner(rig, rig.find("LeftEye")), rig.find("Head"));
}

}  // namespace
}  // namespace content
