// The studio's own looks: see-through overlays over the body, the blob under each object whatever
// the shadow setting, and the floor's grid.
#include "gl_fixture.h"

#include "platform/render.h"
#include "platform/testing/harness.h"

using namespace plat;
using namespace testgl;

namespace {

Asset<Material> overlay(Color c) {
    auto m = flat(c);
    m->set("_Blend", 1.0f);
    return m;
}

// A floor 10 m wide at y = 0, seen from above and in front.
RenderFrame floorFrame(Asset<Material> floorMaterial) {
    RenderFrame f = baseFrame();
    f.camera.position = {0, 3, -4};
    f.camera.rotation = lookRotation(-f.camera.position);
    f.lights = {{normalize(Vec3(0, -1, 0.3f)), {1, 1, 1, 1}, 0.8f, false}};
    f.items.push_back(item(box(Vec3(5.0f, 0.01f, 5.0f)), {0, -0.01f, 0}, std::move(floorMaterial)));
    return f;
}

}  // namespace

TEST_F(GlTest, BlendedOverlayTintsWhatLiesBehindItAndCastsNoShadow) {
    RenderFrame f = baseFrame();
    f.transparentBackground = true;
    f.items.push_back(item(box(Vec3(1.0f)), {0, 0, 0}, flat({0.8f, 0.2f, 0.2f, 1})));
    const Color body = draw(f).pixel(128, 128);

    // Two nested shells in front: only the nearer one shows, once, in its tint.
    f.items.push_back(item(box(Vec3(1.1f)), {0, 0, 0}, overlay({0.1f, 1.0f, 0.9f, 0.45f})));
    f.items.push_back(item(box(Vec3(1.15f)), {0, 0, 0}, overlay({0.1f, 1.0f, 0.9f, 0.45f})));
    const Image img = draw(f);
    const Color tinted = img.pixel(128, 128);
    EXPECT_GT(tinted.g, body.g + 0.15f);  // the tint shows
    EXPECT_GT(tinted.r, 0.2f);            // and so does the body through it
    EXPECT_LT(tinted.r, body.r);
    EXPECT_EQ(tinted.a, 1.0f);

    // Over nothing, the overlay alone is partly transparent.
    RenderFrame alone = baseFrame();
    alone.transparentBackground = true;
    alone.items.push_back(item(box(Vec3(1.0f)), {0, 0, 0}, overlay({0.1f, 1.0f, 0.9f, 0.45f})));
    const Color a = draw(alone).pixel(128, 128);
    EXPECT_GT(a.a, 0.3f);
    EXPECT_LT(a.a, 0.6f);

    // A shell that casts no shadow leaves the floor under it as lit as without it.
    render::settings().setShadows(true);
    RenderFrame lit = floorFrame(flat({0.7f, 0.7f, 0.7f, 1}));
    lit.lights.front().direction = normalize(Vec3(0, -1, -0.6f));  // the shade would fall towards the camera
    const Vec3 under = lit.camera.worldToPixel({0.0f, 0.0f, -0.4f});
    const float clear = luminance(draw(lit).pixel(int(under.x), int(under.y)));
    lit.items.push_back(item(box(Vec3(0.5f)), {0, 1.0f, 0.8f}, overlay({0.1f, 1.0f, 0.9f, 0.45f})));
    lit.lights.front().castsShadows = true;
    EXPECT_NEAR(luminance(draw(lit).pixel(int(under.x), int(under.y))), clear, 0.03f);
}

TEST_F(GlTest, ContactShadowDarkensTheFloorUnderItsCentreEvenWithShadowsOff) {
    render::settings().setShadows(false);
    RenderFrame f = floorFrame(flat({0.7f, 0.7f, 0.7f, 1}));
    const Vec3 centre = f.camera.worldToPixel({0, 0, 0});
    const Vec3 edge = f.camera.worldToPixel({0.35f, 0, 0});
    const Vec3 outside = f.camera.worldToPixel({0.8f, 0, 0});
    const Image bare = draw(f);
    f.contactShadows.push_back({{0, 0, 0}, 0.6f, 0.5f});
    const Image img = draw(f);
    auto at = [](const Image& i, Vec3 p) { return luminance(i.pixel(int(p.x), int(p.y))); };
    EXPECT_LT(at(img, centre), at(bare, centre) - 0.15f);
    EXPECT_LT(at(img, centre), at(img, edge));  // soft: lighter towards the rim
    EXPECT_LT(at(img, edge), at(bare, edge));
    EXPECT_NEAR(at(img, outside), at(bare, outside), 0.01f);
    EXPECT_EQ(img.pixel(int(centre.x), int(centre.y)).a, 1.0f);

    // Something standing on the blob hides it.
    f.items.push_back(item(box(Vec3(0.1f)), {0, 0.1f, 0}, flat({1, 1, 1, 1})));
    EXPECT_GT(at(draw(f), f.camera.worldToPixel({0, 0.2f, 0})), at(bare, centre));
}

TEST_F(GlTest, GridLinesShowFaintlyOnTheFloor) {
    auto material = flat({0.7f, 0.7f, 0.7f, 1});
    material->set("_GridSize", 0.5f);
    material->set("_GridColor", Color{0.2f, 0.2f, 0.2f, 0.6f});
    RenderFrame f = floorFrame(material);
    const Image img = draw(f);
    const Vec3 onLine = f.camera.worldToPixel({0.0f, 0, 0.25f});
    const Vec3 between = f.camera.worldToPixel({0.25f, 0, 0.25f});
    const float line = luminance(img.pixel(int(onLine.x), int(onLine.y)));
    const float cell = luminance(img.pixel(int(between.x), int(between.y)));
    EXPECT_LT(line, cell - 0.05f);
    EXPECT_GT(line, cell - 0.4f);  // faint, not black
}

TEST(ContactShadowComponent, FollowsItsNodeAndFadesAsTheObjectRises) {
    plat::testing::Harness h;
    Ref<Node> root = Node::create("Object");
    Ref<Node> hips = Node::create("Hips", root);
    hips->setLocalPosition({0.3f, 1.0f, -0.2f});
    auto& blob = root->attach<ContactShadow>();
    blob.setRadius(0.4f);
    blob.setOpacity(0.5f);
    blob.setFollow(hips);
    root->setLocalPosition({2.0f, 0.0f, 1.0f});
    auto item = blob.item();
    ASSERT_TRUE(item);
    EXPECT_FLOAT_EQ(item->centre.x, 2.3f);
    EXPECT_FLOAT_EQ(item->centre.y, 0.0f);
    EXPECT_FLOAT_EQ(item->centre.z, 0.8f);
    EXPECT_FLOAT_EQ(item->strength, 0.5f);
    root->setLocalScale(Vec3(2.0f));
    EXPECT_FLOAT_EQ(blob.item()->radius, 0.8f);
    root->setLocalPosition({2.0f, 0.6f, 1.0f});
    EXPECT_NEAR(blob.item()->strength, 0.25f, 1e-4f);
    root->setLocalPosition({2.0f, 1.3f, 1.0f});
    EXPECT_FALSE(blob.item());
    // Gathered for the frame only while active.
    root->setLocalPosition({2.0f, 0.0f, 1.0f});
    Ref<Node> cam = Node::create("Camera");
    cam->attach<Camera>().setMain(true);
    EXPECT_EQ(render::gatherFrame({64, 64}).contactShadows.size(), 1u);
    root->setActive(false);
    EXPECT_TRUE(render::gatherFrame({64, 64}).contactShadows.empty());
}
