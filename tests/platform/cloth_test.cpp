/*
 * Simulates a strip of cloth for a fixed number of steps and checks where its particles end up and
 * which surface is drawn. ClothScene wires the parts together: a bone poses the skinned strip, the
 * Cloth takes pin weights and a solver, and the solver on the root moves the particles as frames
 * run. Simulated and posed meshes are both in the strip's local space, so tests convert them to
 * world space before comparing them with heights or colliders. The later tests cover dragging,
 * teardown, unusable meshes, templates and picking.
 */
#include "platform/cloth.h"
#include "platform/input.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace plat;

namespace {

constexpr double kStep = 0.02;  // one fixed step per frame
constexpr float kLength = 1.0f;  // along Z
constexpr float kWidth = 0.3f;   // along X
constexpr int kAcross = 4;
// An odd count gives a middle row: row 8 lies at z = 0, with eight gaps of 0.0625 on either side.
constexpr int kAlong = 17;
constexpr float kHeight = 0.3f;  // of the strip above the root
constexpr float kRadius = 0.15f;
constexpr float kHalfLength = 0.3f;  // of the capsule's straight part, along X

// A flat strip in its node's XZ plane, skinned wholly to bone 0 (bound where the strip is).
Asset<Mesh> stripMesh() {
    Asset<Mesh> mesh = Mesh::create();
    for (int j = 0; j < kAlong; ++j)
        for (int i = 0; i < kAcross; ++i) {
            // Vertices go row by row, which vertexAt relies on. Across a row x runs -0.15, -0.05,
            // 0.05, 0.15.
            mesh->positions.push_back({kWidth * (float(i) / (kAcross - 1) - 0.5f), 0.0f,
                                       kLength * (float(j) / (kAlong - 1) - 0.5f)});
            BoneWeights w;
            w.weights[0] = 1.0f;
            mesh->skin.push_back(w);
        }
    for (int j = 0; j + 1 < kAlong; ++j)
        for (int i = 0; i + 1 < kAcross; ++i) {
            const std::uint32_t a = j * kAcross + i;
            // Two triangles per cell, wound so that their normals point up. The first cell gives
            // (0, 4, 1) and (1, 4, 5).
            mesh->indices.insert(mesh->indices.end(), {a, a + kAcross, a + 1, a + 1, a + kAcross, a + kAcross + 1});
        }
    // With an identity bind pose, the skinned strip equals the raw mesh as long as bone and strip
    // node share one transform.
    mesh->bindPoses.push_back(Mat4(1.0f));
    mesh->recalculateNormals();
    return mesh;
}

// The default column is 2, so vertexAt(8) is 34, a vertex of the middle row at x = 0.05.
int vertexAt(int along, int across = kAcross / 2) { return along * kAcross + across; }

// Points of a capsule lying along X through `centre` (the hull needs no triangles): rings of both
// caps, from the poles to the rims of the straight part.
Asset<Mesh> capsulePoints(const Vec3& centre) {
    Asset<Mesh> mesh = Mesh::create();
    for (float side : {-1.0f, 1.0f})
        for (int ring = 0; ring <= 4; ++ring) {
            // Ring 0 is the pole, where r is 0 and all 24 points coincide at x = 0.45 on the
            // positive side. Ring 4 is the rim, at x = 0.3 with the full radius of 0.15.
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
    // Clamping x finds the nearest point of the axis segment: 0.5 along the axis is measured from
    // the cap centre at 0.3. A result below kRadius therefore means the point is inside the
    // capsule.
    const Vec3 onAxis{std::clamp(d.x, -kHalfLength, kHalfLength), 0.0f, 0.0f};
    return glm::distance(d, onAxis);
}

struct ClothScene {
    // Members are built in this order and destroyed in reverse, so the harness exists before the
    // first node and outlives the handles. The component references below likewise need their
    // nodes to be created first.
    plat::testing::Harness harness;
    Ref<Node> root = Node::create("Figure");
    Ref<Node> bone = Node::create("Hips", root);
    Ref<Node> strip = Node::create("Skirt", root);
    cloth::Solver& solver = root->attach<cloth::Solver>();
    SkinnedRenderer& renderer = strip->attach<SkinnedRenderer>();
    cloth::Cloth& cloth = strip->attach<cloth::Cloth>();

    // `pinnedRows`: rows along Z whose vertices follow the skin.
    explicit ClothScene(std::vector<int> pinnedRows = {}) {
        // Bone and strip sit at the same place, so the cloth starts as the flat strip at height
        // 0.3.
        bone->setLocalPosition({0, kHeight, 0});
        strip->setLocalPosition({0, kHeight, 0});
        renderer.setMesh(stripMesh());
        renderer.setBones({bone});
        // One weight per vertex, in vertex order: 0 leaves it to the simulation, 1 ties it to the
        // skin.
        std::vector<float> pins(kAlong * kAcross, 0.0f);
        for (int row : pinnedRows)
            for (int i = 0; i < kAcross; ++i) pins[vertexAt(row, i)] = 1.0f;
        cloth.setPinWeights(pins);
        cloth.setSolver(refOf(solver));
    }

    // The centre is baked into the hull points while the body's node stays at the root's origin.
    // The returned shape lets a test swap the mesh later.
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
        // The skinned pose without any simulation, in the same space as currentMesh, so the two
        // can be compared vertex by vertex.
        Mesh out;
        renderer.bakePose(out);
        return out;
    }
    void steps(int n) { harness.frames(n, kStep); }
    // What the renderer hands the backend for the strip.
    DrawItem drawn() const {
        // The strip's item is recognised by its exact model matrix; if nothing matches, an empty
        // item comes back.
        for (DrawItem& item : render::gatherFrame({64, 64}).items)
            if (item.model == strip->toWorldMatrix()) return item;
        return {};
    }
};

TEST(Cloth, StripDrapesOverABodyColliderAndFollowsItsRebuiltMesh) {
    ClothScene s;
    HitShape& body = s.addBody({0, 0, 0});
    // 150 steps of 0.02 s give the strip three seconds to settle.
    s.steps(150);

    const Asset<Mesh> draped = s.cloth.currentMesh();
    for (std::size_t v = 0; v < draped->vertexCount(); ++v)
        EXPECT_GE(distanceToCapsuleAxis(s.world(*draped, int(v)), {0, 0, 0}), kRadius - 0.01f) << "vertex " << v;
    // The capsule's top is at 0.15. A quarter turn around it uses about 0.24 of each 0.5 half,
    // which leaves some 0.26 to hang below the axis, well past the -0.1 checked next.
    EXPECT_NEAR(s.world(*draped, vertexAt(kAlong / 2)).y, kRadius, 0.05f);  // resting on the top
    EXPECT_LT(s.world(*draped, vertexAt(0)).y, -0.1f);                      // the ends hang down
    EXPECT_LT(s.world(*draped, vertexAt(kAlong - 1)).y, -0.1f);

    // Only the mesh of the source shape changes; no node moves. The collider has to notice the new
    // hull, whose top is now at 0.15 - 0.4 = -0.25.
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
    // This has to remain a snapshot: the last check compares it with the moved cloth, which would
    // fail if later steps rewrote the same mesh.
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
    // Moves the bone but not the strip's node, so the pinned row can only keep up by following the
    // skin.
    s.bone->setLocalPosition({0.2f, kHeight + 0.1f, 0});
    s.steps(40);

    const Mesh pose = s.pose();
    for (int i = 0; i < kAcross; ++i)
        EXPECT_LT(glm::distance(s.particle(vertexAt(0, i)), s.world(pose, vertexAt(0, i))), 1e-4f);
    // The limit is -0.1. A strip of length 1 hanging straight from 0.4 would reach -0.6, so there
    // is ample room for stretch and swing.
    EXPECT_LT(s.particle(vertexAt(kAlong - 1)).y, kHeight + 0.1f - 0.5f);  // the free end hangs
    ASSERT_TRUE(s.renderer.drawnSurface());
    EXPECT_EQ(s.renderer.drawnSurface()->positions, s.cloth.currentMesh()->positions);
}

TEST(Cloth, DisablingGivesTheSkinBackAndEnablingRestartsFromThePose) {
    ClothScene s({0});
    Node::create("Camera")->attach<Camera>().setMain(true);
    s.steps(60);
    EXPECT_EQ(s.drawn().mesh, s.renderer.drawnSurface());
    // The simulated vertices are already posed; drawing them with bone matrices as well would
    // apply the pose twice.
    EXPECT_TRUE(s.drawn().skin.empty());

    s.cloth.setEnabled(false);
    EXPECT_FALSE(s.renderer.drawnSurface());
    EXPECT_EQ(s.drawn().mesh, s.renderer.mesh());
    EXPECT_FALSE(s.drawn().skin.empty());
    // While disabled, the cloth reports the skinned pose instead of its last simulated shape.
    EXPECT_EQ(s.cloth.currentMesh()->positions, s.pose().positions);

    // The quarter turn moves the strip's corners by about 0.74. Being within 0.01 of the new pose
    // after one step therefore shows a restart from the pose, not a pull from the old shape.
    s.bone->setLocalEuler({0, 90, 0});  // the skin moves while the cloth is off
    s.cloth.setEnabled(true);
    s.steps(1);
    const Mesh pose = s.pose();
    for (int v = 0; v < kAlong * kAcross; ++v)
        EXPECT_LT(glm::distance(s.particle(v), s.world(pose, v)), 0.01f) << "vertex " << v;
    EXPECT_TRUE(s.renderer.drawnSurface());
}

// A press, a move and a release, by touch or with the left mouse button.
struct Pointer {
    std::string name;
    std::function<void(Vec2)> press, move, release;
};

TEST(Cloth, DraggerPullsTheGrabbedParticleInThePlaneFacingTheCamera) {
    input::Backend& in = input::backend();
    // Both entries take pixels. The mouse moves before its button goes down, so the press lands on
    // the requested pixel; its release ignores the position because the pointer is already there.
    const std::vector<Pointer> pointers = {
        {"touch", [&](Vec2 p) { in.touchBegin(0, p); }, [&](Vec2 p) { in.touchMove(0, p); },
         [&](Vec2 p) { in.touchEnd(0, p); }},
        {"mouse", [&](Vec2 p) { in.moveMouse(p); in.pressButton(0); }, [&](Vec2 p) { in.moveMouse(p); },
         [&](Vec2) { in.releaseButton(0); }},
    };
    for (const Pointer& pointer : pointers) {
        SCOPED_TRACE(pointer.name);
        // Both ends are pinned, so the strip is held up and has a shape to return to after the
        // drag.
        ClothScene s({0, kAlong - 1});
        s.strip->attach<cloth::Dragger>();
        Ref<Node> eye = Node::create("Camera");
        eye->setLocalPosition({0, 3, 0});
        // The view runs straight down the Y axis, so the up hint must be another direction;
        // forward serves here.
        eye->lookAt({0, 0, 0}, kForward);
        Camera& camera = eye->attach<Camera>();
        camera.setMain(true);
        s.steps(50);

        const int grabbed = vertexAt(kAlong / 2, 1);
        const Vec3 start = s.particle(grabbed);
        const Vec3 startPixel = camera.worldToPixel(start);
        const Vec2 from{startPixel.x, startPixel.y};
        const Vec2 to = from + Vec2(120.0f, 0.0f);
        const Ray ray = camera.rayThroughPixel(to);
        // Seen from straight above, the plane facing the camera is horizontal. The division gives
        // the distance along the ray to the grabbed particle's height: from a camera at 3 to a
        // height of 0.3 it is -2.7 over a negative direction.y, hence positive.
        const Vec3 target = ray.at((start.y - ray.origin.y) / ray.direction.y);

        pointer.press({10, 10});  // off the cloth: grabs nothing
        // A frame between press and move lets the press be handled at its own pixel; otherwise the
        // grab could be tested at the place moved to.
        s.steps(1);
        pointer.move(to);
        s.steps(20);
        EXPECT_GT(glm::distance(s.particle(grabbed), target), 0.1f);
        pointer.release(to);
        s.steps(1);

        pointer.press(from);
        s.steps(1);
        pointer.move(to);
        s.steps(40);
        EXPECT_LT(glm::distance(s.particle(grabbed), target), 0.02f);
        // Guards the check above: were the target close to the start, an unmoved particle could
        // pass it.
        EXPECT_GT(glm::distance(target, start), 0.1f);

        pointer.release(to);
        s.steps(60);
        EXPECT_GT(glm::distance(s.particle(grabbed), target), 0.05f);  // let go, it springs back
    }
}

TEST(Cloth, SolverOrClothGoingFirstLeavesNothingBehind) {
    {
        ClothScene s;
        s.addBody({0, 0, 0});
        s.steps(5);
        detach(refOf(s.solver));
        s.steps(2);  // the detach takes effect at the end of the first
        // Without a solver the renderer goes back to the skin and the cloth reports the plain
        // pose.
        EXPECT_FALSE(s.renderer.drawnSurface());
        EXPECT_EQ(s.cloth.currentMesh()->positions, s.pose().positions);
    }
    {
        ClothScene s;
        // A second cloth on the same solver, which must go on simulating after the first is gone.
        // Its node is at the origin, but the shared bone puts its skin at height 0.3.
        Ref<Node> second = Node::create("Second", s.root);
        auto& renderer = second->attach<SkinnedRenderer>();
        renderer.setMesh(stripMesh());
        renderer.setBones({s.bone});
        second->attach<cloth::Cloth>().setSolver(refOf(s.solver));
        s.steps(5);
        // Takes effect at once, so the scene's renderer and cloth references are dead from here
        // on.
        destroyNow(s.strip);
        s.steps(5);
        EXPECT_LT(second->localToWorldPoint(second->component<cloth::Cloth>()->currentMesh()->positions[0]).y,
                  kHeight - 0.01f);
    }
}

TEST(Cloth, MeshesItCannotSimulateLeaveTheSkinDrawn) {
    // The unary plus turns both lambdas into plain function pointers of one type, which the braced
    // list needs. One mesh refers to vertex 9999 of 68, the other has no triangles.
    for (auto broken : {+[](Mesh& m) { m.indices.back() = 9999; }, +[](Mesh& m) { m.indices.clear(); }}) {
        ClothScene s;
        Asset<Mesh> mesh = stripMesh();
        broken(*mesh);
        s.renderer.setMesh(mesh);
        s.steps(3);
        EXPECT_FALSE(s.renderer.drawnSurface());
        EXPECT_EQ(s.cloth.currentMesh()->positions, s.pose().positions);
    }
}

// A vertex that no kept triangle holds, numbered after all the others, still has its own particle:
// it stays with the skin and every simulated vertex stays finite.
TEST(Cloth, VertexNoTriangleHoldsFollowsTheSkin) {
    struct Case {
        const char* what;
        bool degenerateTriangle;
        bool pinned;
    } cases[] = {{"loose", false, false}, {"in a degenerate triangle only", true, false}, {"loose and pinned", false, true}};
    for (const Case& c : cases) {
        ClothScene s;
        Asset<Mesh> mesh = stripMesh();
        // The strip has 68 vertices, numbered 0 to 67, so the added one is 68.
        const auto loose = static_cast<std::uint32_t>(mesh->positions.size());
        mesh->positions.push_back({0.0f, 0.5f, 0.0f});
        mesh->normals.push_back(kUp);
        // Normals and skin weights must stay as long as the positions; the copied weights tie the
        // new vertex to bone 0.
        mesh->skin.push_back(mesh->skin.front());
        // Naming the loose vertex twice gives a triangle without area, which cannot hold it in the
        // cloth.
        if (c.degenerateTriangle) mesh->indices.insert(mesh->indices.end(), {loose, loose, 0});
        s.renderer.setMesh(mesh);
        std::vector<float> pins(mesh->positions.size(), 0.0f);
        if (c.pinned) pins[loose] = 1.0f;
        s.cloth.setPinWeights(pins);
        s.steps(10);
        ASSERT_TRUE(s.renderer.drawnSurface()) << c.what;
        const Asset<Mesh> now = s.cloth.currentMesh();
        // A NaN also fails this check, because every less-than comparison with it is false.
        for (const Vec3& p : now->positions)
            ASSERT_LT(glm::length(s.strip->localToWorldPoint(p)), 3.0f) << c.what;
        EXPECT_EQ(now->positions[loose], s.pose().positions[loose]) << c.what;
        EXPECT_LT(s.particle(vertexAt(kAlong - 1)).y, kHeight - 0.05f) << c.what;  // the strip still falls
    }
}

TEST(Cloth, SkirtFromATemplateSimulatesWithOnePickCollider) {
    plat::testing::Harness h;
    TemplateBuilder b("Skirt");
    b.root()->attach<SkinnedRenderer>().setMesh(stripMesh());
    std::vector<float> pins(kAlong * kAcross, 0.0f);
    // The first four entries are row 0, so the template carries its pins along to each copy.
    std::fill(pins.begin(), pins.begin() + kAcross, 1.0f);
    b.root()->attach<cloth::Cloth>().setPinWeights(pins);
    b.root()->attach<cloth::Picker>();
    b.root()->attach<cloth::Dragger>();
    const Asset<Template> skirt = b.freeze();

    Ref<Node> figure = Node::create("Figure");
    auto& solver = figure->attach<cloth::Solver>();
    Ref<Node> hips = Node::create("Hips", figure);
    hips->setLocalPosition({0, kHeight, 0});
    Ref<Node> copy = instantiate(skirt, figure);
    // The hips and the solver live in the scene, not in the template, so the copy has to be
    // connected to them after instantiation.
    copy->component<SkinnedRenderer>()->setBones({hips});
    cloth::Cloth& c = *copy->component<cloth::Cloth>();
    c.setSolver(refOf(solver));
    h.frames(30, kStep);

    // The single child is the picker's collider. A second one would mean that the template's
    // collider was copied and the copy then made its own.
    EXPECT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->component<cloth::Picker>()->hitShape()->node().parent(), copy.get());
    const Asset<Mesh> now = c.currentMesh();
    EXPECT_NEAR(copy->localToWorldPoint(now->positions[vertexAt(0)]).y, kHeight, 1e-4f);
    EXPECT_LT(copy->localToWorldPoint(now->positions[vertexAt(kAlong - 1)]).y, kHeight - 0.2f);
}

TEST(Cloth, PickerOwnsADisabledMeshColliderInTheClothFrame) {
    ClothScene s;
    auto& picker = s.strip->attach<cloth::Picker>();
    HitShape* shape = picker.hitShape().get();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->kind(), HitShape::Kind::Mesh);
    EXPECT_FALSE(shape->enabled());
    EXPECT_EQ(shape->node().parent(), s.strip.get());
    // Sharing the strip's frame exactly means cloth vertices can serve as collider vertices
    // without conversion.
    EXPECT_EQ(shape->node().toWorldMatrix(), s.strip->toWorldMatrix());
}

}  // namespace
