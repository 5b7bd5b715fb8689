/*
 * Cuts a two-panel mesh into index ranges and follows those ranges through drawing, frame
 * gathering and the template codec. The drawing test puts a mesh straight into a frame and reads
 * one pixel per panel. The gathering test builds a scene with a camera and a renderer and compares
 * the materials in the resulting frame. The codec test wraps the mesh in a small component,
 * encodes and decodes it, then repeats that with ranges the decoder has to refuse.
 */
#include "gl_fixture.h"

#include "platform/render.h"
#include "platform/template_codec.h"
#include "platform/testing/harness.h"

#include <functional>

using namespace plat;
using namespace testgl;

namespace {

// Two panels facing the camera at z = 0, left (x -1.5..-0.1) then right (x 0.1..1.5), six indices each.
Asset<Mesh> twoPanels() {
    // The base is read before the four corners are added, so it is 0 for the left panel and 4 for
    // the right. Indices 0 to 5 are therefore the left panel and 6 to 11 the right, which makes
    // {0, 6} and {6, 6} the two ranges used below.
    auto m = Mesh::create();
    for (float x0 : {-1.5f, 0.1f}) {
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (Vec2 c : {Vec2(0, -1), Vec2(1.4f, -1), Vec2(1.4f, 1), Vec2(0, 1)}) {
            m->positions.push_back({x0 + c.x, c.y, 0});
            m->normals.push_back(-kForward);
        }
        m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return m;
}

// Carries a mesh inside a template, so that encoding the template takes the mesh's indices and
// ranges along.
struct MeshHolder : Component {
    Asset<Mesh> mesh;
    PLAT_FIELDS(MeshHolder, mesh)
};
PLAT_PACKED_COMPONENT(MeshHolder, "TestSubMeshHolder");

Asset<Template> holding(Asset<Mesh> mesh) {
    TemplateBuilder b("Holder");
    b.root()->attach<MeshHolder>().mesh = std::move(mesh);
    return b.freeze();
}

}  // namespace

TEST_F(GlTest, EachRangeDrawsInItsSlotClampedToTheLast) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        const char* name;
        std::vector<SubMesh> ranges;
        std::vector<Color> slots;
        Color left, right;
    };
    // Range i draws with slot i, whatever indices it covers: with {6, 6} first, slot 0 paints the
    // right panel. When slots run out the last one is used, so range 1 with a single slot falls
    // back to slot 0.
    const Case cases[] = {
        {"no sub-meshes: all in slot 0", {}, {red, blue}, red, red},
        {"one range per slot", {{0, 6}, {6, 6}}, {red, blue}, red, blue},
        {"ranges out of index order", {{6, 6}, {0, 6}}, {red, blue}, blue, red},
        {"more ranges than slots", {{0, 6}, {6, 6}}, {blue}, blue, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = twoPanels();
        mesh->subMeshes = c.ranges;
        RenderFrame f = baseFrame();
        f.transparentBackground = true;
        DrawItem panels{mesh, Mat4(1.0f), {}, {}};
        for (Color slot : c.slots) panels.materials.push_back(flat(slot));
        f.items.push_back(panels);
        const Image img = draw(f);
        const Vec3 l = f.camera.worldToPixel({-0.8f, 0, 0}), r = f.camera.worldToPixel({0.8f, 0, 0});
        const Color left = img.pixel(int(l.x), int(l.y)), right = img.pixel(int(r.x), int(r.y));
        // The background is transparent, so an alpha of 1 shows that the pixel hit a panel. The
        // channel to check follows from the wanted colour.
        for (auto [got, want] : {std::pair{left, c.left}, std::pair{right, c.right}}) {
            EXPECT_EQ(got.a, 1.0f);
            EXPECT_GT(want.r > 0 ? got.r : got.b, 0.3f);
            EXPECT_LT(want.r > 0 ? got.b : got.r, 0.05f);
        }
    }
}

TEST(SubMeshes, GatherFrameHandsTheRendererSlotsInOrder) {
    plat::testing::Harness harness;
    Ref<Node> cam = Node::create("Camera");
    cam->setLocalPosition({0, 0, -5});
    cam->attach<Camera>().setMain(true);
    auto& r = Node::create("Panels")->attach<Renderer>();
    r.setMesh(twoPanels());
    r.setMaterialCount(2);
    r.setMaterialAsset(0, flat({1, 0, 0, 1}));
    r.setMaterialAsset(1, flat({0, 0, 1, 1}));
    // An override on a slot gives the renderer its own instance, so green must reach the frame
    // while the asset in slot 1 stays blue.
    r.slot(1).set("_Color", Color{0, 1, 0, 1});

    const RenderFrame frame = render::gatherFrame({64, 64});
    ASSERT_EQ(frame.items.size(), 1u);
    ASSERT_EQ(frame.items[0].materials.size(), 2u);
    EXPECT_EQ(frame.items[0].materials[0], r.materialAsset(0));
    EXPECT_EQ(frame.items[0].materials[1], r.drawnMaterial(1));  // the instance, not the asset
    EXPECT_EQ(frame.items[0].materials[1]->color("_Color"), (Color{0, 1, 0, 1}));
}

TEST(SubMeshes, TemplateRoundTripKeepsTheRangesAndRefusesBadOnes) {
    plat::testing::Harness harness;
    auto mesh = twoPanels();
    // Out of index order on purpose: a codec that sorted the ranges would swap the slots.
    mesh->subMeshes = {{6, 6}, {0, 6}};
    const Asset<Template> back = decodeTemplate(*encodeTemplate(*holding(mesh)));
    ASSERT_TRUE(back);
    const auto* holder = back->root().component<MeshHolder>();
    ASSERT_TRUE(holder && holder->mesh);
    EXPECT_EQ(holder->mesh->subMeshes, mesh->subMeshes);
    EXPECT_EQ(holder->mesh->indices, mesh->indices);

    struct Case {
        const char* name;
        SubMesh range;
    };
    // The mesh has 12 indices, so {6, 9} ends at 15. The last case is aligned to triangles, but
    // 0xfffffffc + 6 wraps to 2 in 32 bits, so a plain check of start plus count would let it
    // through.
    for (const Case& c : {Case{"past the indices", {6, 9}}, Case{"starts mid-triangle", {1, 3}},
                          Case{"part of a triangle", {0, 4}}, Case{"start past the indices", {0xfffffffc, 6}}}) {
        SCOPED_TRACE(c.name);
        mesh->subMeshes = {c.range};
        EXPECT_FALSE(decodeTemplate(*encodeTemplate(*holding(mesh))));
    }
}
