// Costume looks: the description is read strictly, each piece lands in the range (material slot)
// or suit it names, cloth leaves out the skin and joint balls under it while plates stand over the
// skin, pick meshes reach what stands off the body, a skeleton is drawn (and picked) as thin bones,
// and every figure type keeps to the triangle budget.
#include "content/costume_look.h"
#include "content/data_files.h"
#include "content/human_figures.h"
#include "content/mannequin_mesh.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace content {
namespace {

RigLayout standardFigure() {
    RigLayout rig = shapeFigure(parseSkeleton(readDataFile("rigs/human_skeleton.json").value()).value(),
                                parseFamilies(readDataFile("rigs/human_families.json").value()).value().front());
    liftToGround(rig);
    return rig;
}

TEST(CostumeLooks, MalformedDescriptionsAreRefused) {
    const char* bad[] = {
        R"({"looks": 3})",
        R"({"looks": [{"pieces": []}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 4, "bones": ["Hips"]}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": []}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": ["Hips"], "from": 0.6, "to": 0.5}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": ["Hips"], "grow": 0.5}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": "suit", "bones": ["Hips"], "plates": 40}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": ["Hips"], "from": -1.5}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": ["Hips"], "colour": 4}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": ["Hips"], "colour": 1.5}]}]})",
        R"({"looks": [{"type": 1, "colours": ["#102030"], "pieces": []}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": ["Neck"], "shift": [0, 0]}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": ["Neck"], "shift": [0, 0, -0.5]}]}]})",
        R"({"looks": [{"type": 1, "pieces": [{"slot": 1, "bones": ["Hips"], "tilt": 2}]}]})",
        R"({"looks": [{"type": 1, "colours": ["#102030", "#102030", "#102030", "red"], "pieces": []}]})",
        "not json",
    };
    for (const char* text : bad) EXPECT_FALSE(parseCostumeLooks(text)) << text;
    const auto ok = parseCostumeLooks(
        R"({"looks": [{"type": 5, "pieces": [{"slot": "suit", "bones": ["LeftArm"], "mirror": true, "plates": 2}]}]})");
    ASSERT_TRUE(ok);
    const CostumePiece& p = ok->front().pieces.front();
    EXPECT_EQ(p.layer, CostumeLayer::Suit);
    EXPECT_EQ(p.bones, (std::vector<std::string>{"LeftArm", "RightArm"}));
    EXPECT_FALSE(p.hides) << "plates stand over the skin";
    const auto coat = parseCostumeLooks(
        R"({"looks": [{"type": 6, "colours": ["#ff0000", "#00ff00", "#0000ff", "#ffffff"], "pieces": [{"slot": 1, "bones": ["Hips"], "from": -0.5, "rim": true, "colour": 2, "shift": [0, 0, -0.04]}]}]})");
    ASSERT_TRUE(coat);
    EXPECT_EQ(coat->front().pieces.front().colour, 2);
    EXPECT_TRUE(coat->front().pieces.front().rim);
    EXPECT_EQ(coat->front().pieces.front().shift, plat::Vec3(0.0f, 0.0f, -0.04f));
    EXPECT_TRUE(coat->front().painted());
    ASSERT_EQ(coat->front().colours.size(), 4u);
    EXPECT_EQ(coat->front().colours[1].g, 1.0f);
    EXPECT_NE(costumeLook(22), nullptr);
    EXPECT_TRUE(costumeLook(32)->skeleton);
    EXPECT_EQ(costumeLook(1), nullptr);
}

// A misspelt bone in the shipped looks would silently draw nothing.
TEST(CostumeLooks, EveryShippedPieceCoversSegmentsOfTheBody) {
    const RigLayout rig = standardFigure();
    const HumanFigureCatalogue* catalogue = humanFigureCatalogue();
    ASSERT_TRUE(catalogue);
    for (const HumanFigureType& t : catalogue->types) {
        const CostumeLook* look = costumeLook(t.type);
        for (const CostumePiece& p : look ? look->pieces : std::vector<CostumePiece>{})
            for (const std::string& bone : p.bones) {
                const int index = rig.find(bone);
                EXPECT_TRUE(index >= 0 && rig.bones[index].segment) << t.name << ": " << bone;
            }
    }
}

// Vertices of one sub-mesh range.
std::vector<plat::Vec3> rangePoints(const plat::Mesh& mesh, std::size_t range) {
    std::vector<plat::Vec3> out;
    const plat::SubMesh r = mesh.subMeshes.at(range);
    for (std::uint32_t i = r.start; i < r.start + r.count; ++i) out.push_back(mesh.positions[mesh.indices[i]]);
    return out;
}

// Vertices within `half` of a point's height and a few centimetres of it across.
int pointsNear(const std::vector<plat::Vec3>& points, const plat::Vec3& at, float half) {
    int n = 0;
    for (const plat::Vec3& p : points) n += std::abs(p.y - at.y) < half && std::abs(p.x - at.x) < 0.06f ? 1 : 0;
    return n;
}

TEST(CostumeLooks, PiecesLandInTheirSlotsOverTheBonesTheyName) {
    const RigLayout rig = standardFigure();
    CostumeLook look;
    look.pieces = {{CostumeLayer::Costume, {"LeftUpLeg"}, 0.0f, 1.0f, 1.05f, 0, 0.0f, true},
                   {CostumeLayer::Costume2, {"LeftArm"}, 0.0f, 0.5f, 1.4f, 2, 0.1f, false},
                   {CostumeLayer::Suit, {"Hips"}, 0.5f, 1.0f, 1.08f, 0, 0.0f, true}};
    const MannequinMeshes m = buildMannequinMeshes(rig, {}, &look);
    ASSERT_EQ(m.body->subMeshes.size(), 3u);
    const auto bone = [&](const char* name) { return rig.bones[rig.find(name)].position; };
    const plat::Vec3 thigh = (bone("LeftUpLeg") + bone("LeftLeg")) * 0.5f;
    const plat::Vec3 arm = glm::mix(bone("LeftArm"), bone("LeftForeArm"), 0.25f);
    const auto skin = rangePoints(*m.body, 0), cloth = rangePoints(*m.body, 1), plates = rangePoints(*m.body, 2);

    EXPECT_GT(pointsNear(cloth, thigh, 0.05f), 0);
    EXPECT_EQ(pointsNear(skin, thigh, 0.05f), 0) << "skin drawn under the cloth";
    const plat::Vec3 rightThigh = thigh * plat::Vec3(-1.0f, 1.0f, 1.0f);
    EXPECT_GT(pointsNear(skin, rightThigh, 0.05f), 0) << "the other leg stays bare";
    EXPECT_GT(pointsNear(plates, arm, 0.03f), 0);
    EXPECT_GT(pointsNear(skin, arm, 0.03f), 0) << "plates hide no skin";
    for (const plat::Vec3& p : cloth) EXPECT_LT(p.x, 0.0f) << "cloth off the left leg";
    for (const plat::Vec3& p : m.suit->positions) EXPECT_GT(p.y, bone("Spine").y) << "suit below the trunk's upper half";

    // The knee ball under the trouser leg is left out; the bare knee keeps its own.
    const plat::Vec3 knee = bone("LeftLeg"), bareKnee = bone("RightLeg");
    int covered = 0, bare = 0;
    for (const plat::Vec3& p : m.joints->positions) {
        covered += plat::length(p - knee) < 0.06f ? 1 : 0;
        bare += plat::length(p - bareKnee) < 0.06f ? 1 : 0;
    }
    EXPECT_EQ(covered, 0);
    EXPECT_GT(bare, 0);

    // The arm's pick mesh reaches as far out as its plates.
    float platesReach = 0.0f, pickReach = 0.0f;
    for (const plat::Vec3& p : plates) platesReach = std::max(platesReach, p.z);
    for (const HighlightMesh& h : m.highlights)
        if (h.bone == rig.find("LeftArm"))
            for (const plat::Vec3& p : h.mesh->positions) pickReach = std::max(pickReach, p.z);
    EXPECT_GE(pickReach, platesReach);
}

// A boot over the foot and toe base takes the toes past the toe base's end with it: no bare toe
// tips show at its front, while the bare foot keeps its toes.
TEST(CostumeLooks, ABootCoversTheToesPastTheToeBase) {
    const RigLayout rig = standardFigure();
    CostumeLook look;
    look.pieces = {{CostumeLayer::Costume, {"LeftFoot", "LeftToeBase"}, 0.0f, 1.0f, 1.14f, 0, 0.0f, true}};
    const MannequinMeshes m = buildMannequinMeshes(rig, {}, &look);
    const RigBone& toeBase = rig.bones[rig.find("LeftToeBase")];
    ASSERT_FALSE(toeBase.blobs.empty());
    const plat::Vec3 toe = toeBase.blobs.front().centre;
    const auto skin = rangePoints(*m.body, 0), boot = rangePoints(*m.body, 1);
    EXPECT_EQ(pointsNear(skin, toe, 0.015f), 0) << "a toe tip shows through the boot";
    EXPECT_GT(pointsNear(boot, toe, 0.02f), 0) << "the boot leaves the toes out";
    EXPECT_GT(pointsNear(skin, toe * plat::Vec3(-1.0f, 1.0f, 1.0f), 0.015f), 0) << "the bare foot keeps its toes";
}

// A coat's skirts hang on below the trunk round both thighs, swing with the thigh on their side, are
// picked as that thigh, and every piece sits on the colour of its slot's set that it names; a hood
// moved behind the neck is picked where it is drawn, and a strap climbs across the chest.
TEST(CostumeLooks, ACoatsSkirtsHangRoundTheThighsAndArePickedAsThem) {
    const RigLayout rig = standardFigure();
    CostumeLook look;
    look.pieces = {{CostumeLayer::Costume, {"Hips"}, -0.5f, 0.97f, 1.1f, 0, -0.1f, true, true, 0},
                   {CostumeLayer::Costume, {"LeftUpLeg", "RightUpLeg"}, 0.0f, 1.0f, 1.05f, 0, 0.0f, true, false, 2},
                   {CostumeLayer::Costume, {"Neck"}, 0.0f, 1.0f, 1.75f, 0, 0.0f, true, false, 1, {0.0f, 0.0f, -0.035f}},
                   {CostumeLayer::Costume, {"Hips"}, 0.3f, 0.36f, 1.2f, 0, 0.0f, false, false, 3, {}, 0.5f}};
    const MannequinMeshes m = buildMannequinMeshes(rig, {}, &look);
    const int hips = rig.find("Hips"), left = rig.find("LeftUpLeg"), right = rig.find("RightUpLeg");
    const RigSegment& trunk = *rig.bones[hips].segment;
    const float hem = trunk.start.y + (trunk.end.y - trunk.start.y) * -0.5f;
    const plat::Mesh& body = *m.body;
    const plat::SubMesh cloth = body.subMeshes.at(1);
    float lowest = 1e9f, widest = 0.0f, hoodBack = 1e9f, strapLeft = 1e9f, strapRight = 1e9f;
    int swinging = 0;
    for (std::uint32_t i = cloth.start; i < cloth.start + cloth.count; ++i) {
        const std::uint32_t v = body.indices[i];
        const plat::Vec3& p = body.positions[v];
        if (body.uvs[v].x > 0.75f) {
            (p.x < 0.0f ? strapLeft : strapRight) = std::min(p.x < 0.0f ? strapLeft : strapRight, p.y);
        } else if (body.uvs[v].x > 0.25f && body.uvs[v].x < 0.5f) {
            hoodBack = std::min(hoodBack, p.z);
        } else if (body.uvs[v].x < 0.5f) {
            lowest = std::min(lowest, p.y);
            widest = std::max(widest, std::abs(p.x));
            // Below the crotch, away from the middle, the skirts follow the thigh of their side.
            if (p.y < trunk.start.y - 0.15f && std::abs(p.x) > 0.12f) {
                const int leg = p.x < 0.0f ? left : right;
                EXPECT_EQ(body.skin[v].bones[1], leg) << "a vertex at x " << p.x << " follows the other thigh";
                swinging += body.skin[v].weights[1] > 0.5f ? 1 : 0;
            }
        } else {
            EXPECT_NEAR(body.uvs[v].x, 0.625f, 1e-6f) << "the trousers sit on their colour";
        }
    }
    EXPECT_NEAR(lowest, hem, 0.02f);
    // The strap climbs from the figure's left hip towards its right shoulder.
    EXPECT_GT(strapRight - strapLeft, 0.1f);
    EXPECT_GT(swinging, 0);
    // Round both thighs: wider than the thighs' own cloth at the widest.
    float thighs = 0.0f;
    for (std::uint32_t i = cloth.start; i < cloth.start + cloth.count; ++i)
        if (body.uvs[body.indices[i]].x > 0.5f && body.uvs[body.indices[i]].x < 0.75f)
            thighs = std::max(thighs, std::abs(body.positions[body.indices[i]].x));
    EXPECT_GT(widest, thighs);
    // The skirts' pick parts: each thigh's part reaches the hem on its own side only.
    for (const HighlightMesh& h : m.highlights) {
        if (h.bone != left && h.bone != right) continue;
        float low = 1e9f;
        for (std::uint32_t i : h.mesh->indices) {
            const plat::Vec3& p = h.mesh->positions[i];
            low = std::min(low, p.y);
            EXPECT_LT(p.x * (h.bone == left ? 1.0f : -1.0f), 0.08f) << "a thigh's pick part on the other side";
        }
        EXPECT_LT(low, hem + 0.03f) << rig.bones[h.bone].name;
    }
    // A piece moved off its bone (a hood behind the neck) takes its pick part with it.
    for (const HighlightMesh& h : m.highlights) {
        if (h.bone != rig.find("Neck")) continue;
        float back = 1e9f;
        for (std::uint32_t i : h.mesh->indices) back = std::min(back, h.mesh->positions[i].z);
        EXPECT_LE(back, hoodBack);
    }
}

// Half the width across the body at a height, over the points within `x` of the thigh.
float halfWidthAt(const std::vector<plat::Vec3>& points, const plat::Vec3& at) {
    float lo = 1e9f, hi = -1e9f;
    for (const plat::Vec3& p : points) {
        if (std::abs(p.y - at.y) > 0.04f || std::abs(p.x - at.x) > 0.12f) continue;
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    return (hi - lo) * 0.5f;
}

TEST(CostumeLooks, ASkeletonIsDrawnAndPickedAsItsBones) {
    const RigLayout rig = standardFigure();
    CostumeLook look;
    look.skeleton = true;
    const MannequinMeshes bones = buildMannequinMeshes(rig, {}, &look);
    const MannequinMeshes body = buildMannequinMeshes(rig, {});
    ASSERT_EQ(bones.body->subMeshes.size(), 3u);
    EXPECT_EQ(bones.body->subMeshes[0].count, 0u) << "a skeleton has no skin";
    const plat::Vec3 thigh = (rig.bones[rig.find("LeftUpLeg")].position + rig.bones[rig.find("LeftLeg")].position) * 0.5f;
    const float flesh = halfWidthAt(body.body->positions, thigh);
    EXPECT_LT(halfWidthAt(rangePoints(*bones.body, 1), thigh), flesh * 0.4f);
    EXPECT_GT(bones.joints->triangleCount(), 0u) << "the skull's hollows";
    for (const HighlightMesh& h : bones.highlights)
        if (h.bone == rig.find("LeftUpLeg")) EXPECT_LT(halfWidthAt(h.mesh->positions, thigh), flesh * 0.6f);
}

// What a figure draws: its enabled renderers on the scene layer.
std::size_t drawnTriangles(plat::Node& root) {
    std::size_t n = 0;
    for (const plat::RendererBase* r : root.componentsInSubtree<plat::RendererBase>(plat::Include::ActiveOnly))
        if (r->enabled() && r->mesh() && r->node().layer() == 0) n += r->mesh()->triangleCount();
    return n;
}

TEST(CostumeLooks, EveryFigureTypeDrawsWithinTheTriangleBudget) {
    const HumanFigureCatalogue* catalogue = humanFigureCatalogue();
    ASSERT_TRUE(catalogue);
    for (const HumanFigureType& t : catalogue->types) {
        const plat::Asset<plat::Template> figure = buildHumanFigure(t.type, {true, false});
        ASSERT_TRUE(figure) << t.type;
        const plat::Ref<plat::Node> made = plat::instantiate(figure);
        const std::size_t triangles = drawnTriangles(*made.get());
        plat::destroyNow(made);
        EXPECT_GE(triangles, 8000u) << t.name;
        EXPECT_LE(triangles, 20000u) << t.name;
    }
}

}  // namespace
}  // namespace content
