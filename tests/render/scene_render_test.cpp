/*
 * Runs real scene nodes through the test harness and checks per-renderer materials, what the main
 * camera draws, baked skinned poses and screenshots. Each test creates its Harness before any
 * node, then builds the scene with the helpers below; tests that look at pixels ask for GL
 * rendering and stop early if it is not available. Nodes stay in the scene after the helper's own
 * Ref is gone, so a returned camera may be ignored.
 */
#include "content/demo_scene.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/screenshot.h"
#include "platform/testing/harness.h"
#include "platform/testing/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace plat;
using plat::testing::Harness;

namespace {

// Unit box, clockwise fronts seen from outside.
Asset<Mesh> cube() {
    auto m = Mesh::create();
    const Vec3 axes[3] = {kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * s, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(m->positions.size());
            for (Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                // Each face gets its own four vertices, 24 in all, so that corners can carry a
                // separate normal per face.
                m->positions.push_back((n + u * c.x + v * c.y) * 0.5f);
                m->normals.push_back(n);
            }
            // u x v points along the positive axis whatever the sign of s, so the faces on the
            // negative side need the opposite winding to front outwards.
            if (s > 0) m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return m;
}

Ref<Node> mainCamera(Vec3 at) {
    Ref<Node> cam = Node::create("Camera");
    cam->setLocalPosition(at);
    // Must follow the position, since the direction to the origin is taken from where the node
    // stands.
    cam->lookAt({0, 0, 0});
    cam->attach<Camera>().setMain(true);
    // The helper adds the scene's light as well, so a test needs just this call and a mesh to get
    // a lit picture.
    Ref<Node> light = Node::create("Light");
    light->setLocalEuler({40, 20, 0});
    light->attach<Light>().setCastsShadows(true);
    return cam;
}

Renderer& cubeAt(const char* name, Vec3 at, Asset<Material> m) {
    Ref<Node> n = Node::create(name);
    n->setLocalPosition(at);
    auto& r = n->attach<Renderer>();
    r.setMesh(cube());
    r.setMaterialAsset(0, std::move(m));
    // The reference points at the component, so it can be used while the node is alive.
    return r;
}

// Pixels of the frame just drawn, read in the end-of-frame phase.
}  // namespace

TEST(RendererMaterials, WriteThroughOneRendererLeavesTheOtherAndTheAsset) {
    Harness h;
    auto shared = Material::create();
    shared->set("_Color", Color{0.2f, 0.2f, 0.2f, 1});
    Renderer& a = cubeAt("A", {}, shared);
    Renderer& b = cubeAt("B", {}, shared);
    a.slot(0).set("_Color", Color{1, 0, 0, 1});
    EXPECT_EQ(a.slot(0).color("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.slot(0).color("_Color"), (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(shared->color("_Color"), (Color{0.2f, 0.2f, 0.2f, 1}));
    // The slot still reports the asset it was assigned, even though it now has an instance of its
    // own.
    EXPECT_EQ(a.materialAsset(0), shared);

    // Right after assigning an asset, the first write still makes an instance.
    auto fresh = Material::create();
    b.setMaterialAsset(0, fresh);
    b.slot(0).set("_RimPower", 9.0f);
    EXPECT_EQ(fresh->number("_RimPower"), Material::create()->number("_RimPower"));
    EXPECT_EQ(b.slot(0).number("_RimPower"), 9.0f);
    // a's instance was copied from shared and had just its colour changed, so its other values
    // still match that asset.
    EXPECT_EQ(a.slot(0).number("_RimPower"), shared->number("_RimPower"));

    // An instantiated copy owns its own instance.
    Ref<Node> copy = instantiate(refOf(a.node()));
    // a already had a red instance when it was copied; if the copy shared that instance, this
    // write would turn a green.
    copy->component<Renderer>()->slot(0).set("_Color", Color{0, 1, 0, 1});
    EXPECT_EQ(a.slot(0).color("_Color"), (Color{1, 0, 0, 1}));
}

TEST(SceneRender, DrawsWhatTheMainCameraSees) {
    Harness h(Harness::Render::Gl, {256, 256});
    ASSERT_TRUE(h.rendering());
    mainCamera({0, 0, -4});
    Renderer& r = cubeAt("Cube", {}, Material::create());
    Image img = plat::testing::drawFrame(h, PixelFormat::Rgba32);
    EXPECT_EQ(img.pixel(128, 128).a, 1.0f);
    // The background has zero alpha, so alpha alone tells whether the cube covers a pixel.
    EXPECT_EQ(img.pixel(3, 3).a, 0.0f);

    // Pairs each way of hiding the cube with its undo, so the causes are tested one at a time and
    // every case starts from a visible cube.
    struct Case { const char* what; std::function<void()> hide; std::function<void()> show; };
    const Case cases[] = {
        {"disabled renderer", [&] { r.setEnabled(false); }, [&] { r.setEnabled(true); }},
        {"inactive node", [&] { r.node().setActive(false); }, [&] { r.node().setActive(true); }},
        {"UI layer", [&] { r.node().setLayer(kUiLayer); }, [&] { r.node().setLayer(0); }},
    };
    for (const Case& c : cases) {
        c.hide();
        EXPECT_EQ(plat::testing::drawFrame(h, PixelFormat::Rgba32).pixel(128, 128).a, 0.0f) << c.what;
        // Checks that the cube comes back as well; without this, one case that stayed hidden would
        // let the later ones pass for the wrong reason.
        c.show();
        EXPECT_EQ(plat::testing::drawFrame(h, PixelFormat::Rgba32).pixel(128, 128).a, 1.0f) << c.what;
    }
}

TEST(SceneRender, BakedPoseOfAScaledSkinnedRendererMatchesTheDrawnBounds) {
    Harness h(Harness::Render::Gl, {256, 256});
    ASSERT_TRUE(h.rendering());
    Ref<Node> cam = mainCamera({0, 0.5f, -6});
    // Aims again, because the helper looks at the origin; from y = 0.5 this makes the view level.
    cam->lookAt({0, 0.5f, 0});
    Ref<Node> body = Node::create("Body");
    Ref<Node> upper = Node::create("Upper", body);
    upper->setLocalPosition({0, 0.5f, 0});
    auto mesh = cube();
    // Bottom half follows the body, top half the upper bone; bind poses in the body's frame.
    mesh->bindPoses = {Mat4(1.0f), glm::inverse(trsMatrix({0, 0.5f, 0}, identityQuat(), Vec3(1.0f)))};
    for (const Vec3& p : mesh->positions) mesh->skin.push_back({{0, 1, 0, 0}, {p.y < 0 ? 1.0f : 0.0f, p.y < 0 ? 0.0f : 1.0f, 0, 0}});
    auto& skinned = body->attach<SkinnedRenderer>();
    skinned.setMesh(mesh);
    skinned.setBones({body, upper});
    skinned.setRootBone(body);
    // The bind poses stay as they were, so a top vertex goes from 0.5 to 0.5 - 0.5 + 1.0 = 1.0,
    // the height expected below.
    upper->setLocalPosition({0, 1.0f, 0});  // stretches the top half up by 0.5

    for (float scale : {1.0f, 2.0f}) {
        // The upper bone is a child of the body and scales along with it.
        body->setLocalScale(Vec3(scale));
        Mesh baked;
        skinned.bakePose(baked);
        EXPECT_NEAR(baked.bounds().max.y, 1.0f, 1e-4f) << scale;  // local: scale not applied
        const Image img = plat::testing::drawFrame(h, PixelFormat::Rgba32);
        const Camera& c = *render::mainCamera();
        // The eye is below the top, so the front edge of the top face is the highest thing on
        // screen; the node's transform puts the scale back into the baked point.
        const Vec3 top = c.worldToPixel(body->localToWorldPoint({0, baked.bounds().max.y, baked.bounds().min.z}));
        // Two pixels either side of the predicted edge: covered below it, empty above.
        EXPECT_EQ(img.pixel(int(top.x), int(top.y) - 2).a, 1.0f) << scale;
        EXPECT_EQ(img.pixel(int(top.x), int(top.y) + 2).a, 0.0f) << scale;
    }
}

TEST(Screenshots, CaptureWritesThePngAndReportsOnceInALaterFrame) {
    Harness h(Harness::Render::Gl, {256, 256});
    ASSERT_TRUE(h.rendering());
    mainCamera({0, 0, -4});
    cubeAt("Cube", {}, Material::create());
    std::vector<std::pair<bool, std::string>> ends;
    auto token = screenshots().onCaptureEnd().add([&](bool ok, std::string path) { ends.emplace_back(ok, path); });
    // Keeps alpha in the file, which the transparent corner is checked for further down.
    screenshots().setColorFormat(Screenshots::ColorFormat::Rgba);
    screenshots().capture();
    h.frame();
    EXPECT_TRUE(ends.empty());  // raised in a later frame's event phase
    h.frame();
    // One more frame than the report needs, so a second report would be caught by the count below.
    h.frame();
    // The handler refers to the local vector, so it is removed while that vector still exists.
    screenshots().onCaptureEnd().remove(token);
    // Stops here if nothing was reported, since the lines below read the first entry.
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_TRUE(ends[0].first);
    const std::filesystem::path path = ends[0].second;
    EXPECT_EQ(path.parent_path(), std::filesystem::path(h.dataFolder()) / "Pictures" / "gesto");
    // Read in binary mode so that no platform changes line-ending bytes inside the PNG.
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto img = Image::decode(bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 256);
    EXPECT_EQ(img->pixel(2, 2).a, 0.0f);
    EXPECT_EQ(img->pixel(128, 128).a, 1.0f);
    // screenshots() is shared between tests, so the format is set to Rgb again for those that
    // follow.
    screenshots().setColorFormat(Screenshots::ColorFormat::Rgb);
}

TEST(Screenshots, DemoSceneArtefact) {
    Harness h(Harness::Render::Gl, {1280, 720});
    ASSERT_TRUE(h.rendering());
    // The scene has to be registered before it can be loaded by name.
    content::registerDemoScene();
    ASSERT_TRUE(scene::loadScene(content::kDemoScene));
    const Image img = plat::testing::drawFrame(h);
    // Background at the top, lit floor towards the bottom.
    EXPECT_GT(img.pixel(640, 700).r, 0.6f);
    EXPECT_GT(img.pixel(640, 40).r, 0.5f);
    // The checks above do not end the test when they fail, so the picture is kept for a look in
    // that case too.
    plat::testing::keepArtifact(img, "demo_scene.png");
}
