#include "platform/cloth.h"
#include "platform/input.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plat;

namespace {

constexpr double kStep = 0.02;  // one fixed step per frame
constexpr float kLength = 1.0f;  // along Z
constexpr float kWidth = 0.3f;   // along X
constexpr int kAcross = 4;
constexpr int kAlong = 17;
constexpr float kHeight = 0.3f;  // of the strip above the root
constexpr float kRadius = 0.15f;
constexpr float kHalfLength = 0.3f;  // of the capsule's straight part, along X

// A flat strip in its node's XZ plane, skinned wholly to bone 0 (bound where the strip is).
Asset<Mesh> stripMesh() {
    Asset<Mesh> mesh = Mesh::create();
    for (int j = 0; j < kAlong; ++j)
        for (int i = 0; i < kAcross; ++i) {
            mesh->positions.push_back({kWidth * (float(i) / (kAcross - 1) - 0.5f), 0.0f,
                                       kLength * (float(j) / (kAlong - 1) - 0.5f)});
            BoneWeights w;
            w.weights[0] = 1.0f;
            mesh->skin.push_back(w);
        }
    for (int j = 0; j + 1 < kAlong; ++j)
        for (int i = 0; i + 1 < kAcross; ++i) {
            const std::uint32_t a = j * kAcross + i;
            mesh->indices.insert(mesh->indices.end(), {a, a + kAcross, a + 1, a + 1, a + kAcross, a + kAcross + 1});
        }
    mesh->bindPoses.push_back(Mat4(1.0f));
    mesh->recalculateNormals();
    return mesh;
}

int vertexAt(int along, int across = kAcross / 2) { return along * kAcross + across; }

// Points of a capsule lying along X through `centre` (the hull needs no triangles): rings of both
// caps, from the poles to the rims of the straight part.
Asset<Mesh> capsulePoints(const Vec3& centre) {
    Asset<Mesh> mesh = Mesh::create();
    for (float side : {-1.0f, 1.0f})
        for (int ring = 0; ring <= 4; ++ring) {
            const float a = float(M_PI) * 0.5f * float(ring) / 4.0f;
            const float x = side * (kHalfLength + kRadius * std::cos(a));
            const float r = kRadius * std::sin(a);
            for (int k = 0; k < 24; ++k) {
                const float b = 2.0f * float(M_PI) * float(k) / 24.0f;
                mesh->positions.push_back(centre + Vec3(x, r * std::cos(b), r * std::sin(b)));
            }
        }
    return mesh;
}

float distanceToCapsuleAxis(const Vec3& p, const Vec3& centre) {
    const Vec3 d = p - centre;
    const Vec3 onAxis{std::clamp(d.x, -kHalfLength, kHalfLength), 0.0f, 0.0f};
    return glm::distance(d, onAxis);
}

struct ClothScene {
    plat::testing::Harness harness;
    Ref<Node> root = Node::create("Figure");
    Ref<Node> bone = Node::create("Hips", root);
    Ref<Node> strip = Node::create("Skirt", root);
    cloth::Solver& solver = root->attach<cloth::Solver>();
    SkinnedRenderer& renderer = strip->attach<SkinnedRenderer>();
    cloth::Cloth& cloth = strip->attach<cloth::Cloth>();

    // `pinnedRows`: rows along Z whose vertices follow the skin.
    explicit ClothScene(std::vector<int> pinnedRows = {}) {
        bone->setLocalPosition({0, kHeight, 0});
        strip->setLocalPosition({0, kHeight, 0});
        renderer.setMesh(stripMesh());
        renderer.setBones({bone});
        std::vector<float> pins(kAlong * kAcross, 0.0f);
        for (int row : pinnedRows)
            for (int i = 0; i < kAcross; ++i) pins[vertexAt(row, i)] = 1.0f;
        cloth.setPinWeights(pins);
        cloth.setSolver(refOf(solver));
    }

    HitShape& addBody(const Vec3& centre) {
        Ref<Node> body = Node::create("Thigh", root);
        HitShape& shape = body->attach<HitShape>();
        shape.setMesh(capsulePoints(centre));
        body->attach<cloth::BodyCollider>().setSource(refOf(shape));
        return shape;
    }

    Vec3 world(const Mesh& mesh, int v) const { return strip->localToWorldPoint(mesh.positions[v]); }
    Vec3 particle(int v) const { return world(*cloth.currentMesh(), v); }
    Mesh pose() const {
        Mesh out;
        renderer.bakePose(out);
        return out;
    }
    void steps(int n) { harness.frames(n, kStep); }
};

TEST(Cloth, StripDrapesOverABodyColliderAndFollowsItsRebuiltMesh) {
    ClothScene s;
    HitShape& body = s.addBody({0, 0, 0});
    s.steps(150);

    const Asset<Mesh> draped = s.cloth.currentMesh();
    for (std::size_t v = 0; v < draped->vertexCount(); ++v)
        EXPECT_GE(distanceToCapsuleAxis(s.world(*draped, int(v)), {0, 0, 0}), kRadius - 0.01f) << "vertex " << v;
    EXPECT_NEAR(s.world(*draped, vertexAt(kAlong / 2)).y, kRadius, 0.05f);  // resting on the top
    EXPECT_LT(s.world(*draped, vertexAt(0)).y, -0.1f);                      // the ends hang down
    EXPECT_LT(s.world(*draped, vertexAt(kAlong - 1)).y, -0.1f);

    body.setMesh(capsulePoints({0, -0.4f, 0}));
    s.steps(100);
    const Asset<Mesh> lowered = s.cloth.currentMesh();
    for (std::size_t v = 0; v < lowered->vertexCount(); ++v)
        EXPECT_GE(distanceToCapsuleAxis(s.world(*lowered, int(v)), {0, -0.4f, 0}), kRadius - 0.01f) << "vertex " << v;
    EXPECT_NEAR(s.world(*lowered, vertexAt(kAlong / 2)).y, kRadius - 0.4f, 0.05f);
}

TEST(Cloth, PausedSolverHoldsTheClothAndResumingMovesIt) {
    ClothScene s;
    s.steps(5);
    s.solver.setPaused(true);
    const Asset<Mesh> before = s.cloth.currentMesh();
    s.steps(20);
    EXPECT_EQ(s.cloth.currentMesh()->positions, before->positions);

    s.solver.setPaused(false);
    s.steps(5);
    EXPECT_LT(s.particle(vertexAt(kAlong / 2)).y, s.world(*before, vertexAt(kAlong / 2)).y - 0.01f);
}

TEST(Cloth, PinnedVerticesFollowTheSkinWhileTheRestHangs) {
    ClothScene s({0});
    s.steps(60);
    s.bone->setLocalPosition({0.2f, kHeight + 0.1f, 0});
    s.steps(40);

    const Mesh pose = s.pose();
    for (int i = 0; i < kAcross; ++i)
        EXPECT_LT(glm::distance(s.particle(vertexAt(0, i)), s.world(pose, vertexAt(0, i))), 1e-4f);
    EXPECT_LT(s.particle(vertexAt(kAlong - 1)).y, kHeight + 0.1f - 0.5f);  // the free end hangs
    ASSERT_TRUE(s.renderer.drawnSurface());
    EXPECT_EQ(s.renderer.drawnSurface()->positions, s.cloth.currentMesh()->positions);
}

TEST(Cloth, DisablingGivesTheSkinBackAndEnablingRestartsFromThePose) {
    ClothScene s({0});
    s.steps(60);
    s.cloth.setEnabled(false);
    EXPECT_FALSE(s.renderer.drawnSurface());
    EXPECT_EQ(s.cloth.currentMesh()->positions, s.pose().positions);

    s.bone->setLocalEuler({0, 90, 0});  // the skin moves while the cloth is off
    s.cloth.setEnabled(true);
    s.steps(1);
    const Mesh pose = s.pose();
    for (int v = 0; v < kAlong * kAcross; ++v)
        EXPECT_LT(glm::distance(s.particle(v), s.world(pose, v)), 0.01f) << "vertex " << v;
    EXPECT_TRUE(s.renderer.drawnSurface());
}

TEST(Cloth, DraggerPullsTheGrabbedParticleInThePlaneFacingTheCamera) {
    ClothScene s({0, kAlong - 1});
    auto& dragger = s.strip->attach<cloth::Dragger>();
    Ref<Node> eye = Node::create("Camera");
    eye->setLocalPosition({0, 3, 0});
    eye->lookAt({0, 0, 0}, kForward);
    Camera& camera = eye->attach<Camera>();
    camera.setMain(true);
    s.steps(50);

    const int grabbed = vertexAt(kAlong / 2, 1);
    const Vec3 start = s.particle(grabbed);
    const Vec3 startPixel = camera.worldToPixel(start);
    const Vec2 from{startPixel.x, startPixel.y};
    const Vec2 to = from + Vec2(120.0f, 0.0f);
    input::backend().touchBegin(0, from);
    s.steps(1);
    input::backend().touchMove(0, to);
    s.steps(40);

    const Ray ray = camera.rayThroughPixel(to);
    const Vec3 target = ray.at((start.y - ray.origin.y) / ray.direction.y);
    EXPECT_LT(glm::distance(s.particle(grabbed), target), 0.02f);
    EXPECT_GT(glm::distance(target, start), 0.1f);

    input::backend().touchEnd(0, to);
    s.steps(60);
    EXPECT_GT(glm::distance(s.particle(grabbed), target), 0.05f);  // let go, it springs back
    EXPECT_TRUE(dragger.enabled());
}

TEST(Cloth, PickerOwnsADisabledMeshColliderInTheClothFrame) {
    ClothScene s;
    auto& picker = s.strip->attach<cloth::Picker>();
    HitShape* shape = picker.hitShape().get();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->kind(), HitShape::Kind::Mesh);
    EXPECT_FALSE(shape->enabled());
    EXPECT_EQ(shape->node().parent(), s.strip.get());
    EXPECT_EQ(shape->node().toWorldMatrix(), s.strip->toWorldMatrix());
}

}  // namespace
