/*
 * Draws small hand-built frames with the GL renderer into 256x256 images and checks the pixels
 * read back. A test usually starts from baseFrame, adds items, and finds the pixels to look at
 * with the frame camera's worldToPixel or by fixed positions near the centre; image row 0 is the
 * bottom. The renderer is shared by the whole suite, while SetUp resets the global render settings
 * and turns anti-aliasing off before each test, so a test can change settings without undoing
 * them. Comparisons are mostly between two spots or two draws, with a margin, rather than against
 * exact colours.
 */
#include "gl_fixture.h"

#include "platform/skinning.h"

using namespace plat;
using namespace testgl;

TEST_F(GlTest, LitBoxOverTransparentOrGradientBackground) {
    RenderFrame f = baseFrame();
    f.items.push_back(item(box(Vec3(1.0f)), {0, 0, 0}, flat({1, 0, 0, 1})));
    f.transparentBackground = true;
    Image img = draw(f);
    // The front face is 4 m from the camera, where half the view height is 4 * tan(30) = 2.31. Its
    // half size of 1 therefore covers about 55 pixels each side of the centre, rows 73 to 183,
    // which leaves pixel (2, 2) to the background.
    const Color centre = img.pixel(128, 128);
    EXPECT_GT(centre.r, 0.4f);
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_EQ(centre.a, 1.0f);
    EXPECT_EQ(img.pixel(2, 2), (Color{0, 0, 0, 0}));

    // The backdrop is a vertical gradient, lighter at the top, and still transparent in alpha.
    f.transparentBackground = false;
    img = draw(f);
    const Color top = img.pixel(5, 250), bottom = img.pixel(5, 5);
    EXPECT_GT(luminance(top), luminance(bottom) + 0.1f);
    EXPECT_GT(luminance(bottom), 0.3f);
    EXPECT_EQ(top.a, 0.0f);
    // Exact equality: the choice of background must not change a pixel that opaque geometry
    // covers.
    EXPECT_EQ(img.pixel(128, 128), centre);
}

TEST_F(GlTest, FaceTowardTheLightIsBrighterThanTheOtherSide) {
    RenderFrame f = baseFrame();
    // Raised above the box so that the top and front faces are both in view; lookRotation of the
    // negated position aims back at the origin.
    f.camera.position = {0, 3, -5};
    f.camera.rotation = lookRotation(-f.camera.position);
    // Pointing almost straight down, the light meets the top face at a cosine of about 0.98 and
    // the front face at about 0.2.
    f.lights = {{normalize(Vec3(0, -1, 0.2f)), {1, 1, 1, 1}, 1.0f, false}};
    f.items.push_back(item(box(Vec3(1.0f)), {0, 0, 0}, flat({0.8f, 0.8f, 0.8f, 1})));
    const Image img = draw(f);
    const Vec3 topFace = f.camera.worldToPixel({0, 1, 0});
    const Vec3 frontFace = f.camera.worldToPixel({0, 0, -1});
    EXPECT_GT(luminance(img.pixel(int(topFace.x), int(topFace.y))),
              luminance(img.pixel(int(frontFace.x), int(frontFace.y))) + 0.2f);
}

TEST_F(GlTest, WorldToPixelMatchesWhereGeometryIsDrawn) {
    RenderFrame f = baseFrame();
    f.transparentBackground = true;
    f.camera.position = {1, 2, -6};
    f.camera.rotation = fromEuler({15, -10, 0});
    f.camera.screenSize = {256, 256};
    const Vec3 spot(1.3f, 0.4f, 0.5f);
    // At about 6.5 m this box reaches roughly 2 pixels from its centre, so the hit below fixes its
    // place closely and the two misses 12 pixels away are well clear of it.
    f.items.push_back(item(box(Vec3(0.05f)), spot, flat({1, 1, 1, 1})));
    const Image img = draw(f);
    const Vec3 px = f.camera.worldToPixel(spot);
    EXPECT_EQ(img.pixel(int(px.x), int(px.y)).a, 1.0f);
    EXPECT_EQ(img.pixel(int(px.x) + 12, int(px.y)).a, 0.0f);
    EXPECT_EQ(img.pixel(int(px.x), int(px.y) + 12).a, 0.0f);
}

TEST_F(GlTest, FogDarkensWithDistance) {
    RenderFrame f = baseFrame();
    f.transparentBackground = true;
    f.lights = {{kForward, {1, 1, 1, 1}, 1.0f, false}};
    auto mat = flat({0.5f, 0.5f, 0.5f, 1});
    f.items.push_back(item(box(Vec3(0.5f)), {-1.2f, 0, 0}, mat));
    // Three times the size of the near box, with its front three times as far away (13.5 m against
    // 4.5 m). Since 3.6 / 13.5 = 1.2 / 4.5, the two faces are mirrored about the screen centre at
    // equal size, so without fog they should be equally bright.
    f.items.push_back(item(box(Vec3(1.5f)), {3.6f, 0, 10}, mat));
    const Vec3 nearPx = f.camera.worldToPixel({-1.2f, 0, -0.5f});
    const Vec3 farPx = f.camera.worldToPixel({3.6f, 0, 8.5f});
    auto brightness = [&](const Image& img) {
        return std::pair{luminance(img.pixel(int(nearPx.x), int(nearPx.y))), luminance(img.pixel(int(farPx.x), int(farPx.y)))};
    };
    const auto [nearClear, farClear] = brightness(draw(f));
    EXPECT_NEAR(nearClear, farClear, 0.02f);
    render::settings().setFog(true);
    // Both fronts, at 4.5 m and 13.5 m, lie inside this range, so both must darken, the far one
    // more.
    render::settings().setFogRange(2.0f, 20.0f);
    render::settings().setFogColor({0, 0, 0, 1});
    const auto [nearFog, farFog] = brightness(draw(f));
    EXPECT_LT(nearFog, nearClear);
    EXPECT_LT(farFog, nearFog - 0.2f);
}

// An item none of whose points can be past the fog's start is drawn without fog, and looks the
// same; a skinned bar at rest beside it, carried past the start by its bone, is still fogged.
TEST_F(GlTest, FogIsLeftOutOnlyOfItemsWhollyNearerThanItsStart) {
    RenderFrame f = baseFrame();
    f.transparentBackground = true;
    f.lights = {{kForward, {1, 1, 1, 1}, 1.0f, false}};
    auto mat = flat({0.5f, 0.5f, 0.5f, 1});
    f.items.push_back(item(box(Vec3(0.5f)), {-1.2f, 0, 0}, mat));
    auto bar = box(Vec3(0.5f));
    bar->bindPoses = {Mat4(1.0f)};
    // Every vertex follows bone 0 with full weight, so the single skin matrix moves the bar as a
    // whole.
    bar->skin.assign(bar->positions.size(), {{0, 0, 0, 0}, {1, 0, 0, 0}});
    // The item's own matrix leaves the bar at z = 0, about as near as the box; its bone carries it
    // 12 m further, putting its front at z = 11.5, 16.5 m deep. A choice made from the rest shape
    // and the item's matrix alone would wrongly leave the fog out.
    f.items.push_back({bar, trsMatrix({1.2f, 0, 0}, identityQuat(), Vec3(1.0f)), {mat}, {trsMatrix({0, 0, 12}, identityQuat(), Vec3(1.0f))}});
    const Vec3 nearPx = f.camera.worldToPixel({-1.2f, 0, -0.5f});
    const Vec3 farPx = f.camera.worldToPixel({1.2f, 0, 11.5f});
    const Image clear = draw(f);
    render::settings().setFog(true);
    // The near box's farthest corner is about 5.8 m from the camera, short of the start at 8,
    // while the bar's front at 16.5 m is well past it.
    render::settings().setFogRange(8.0f, 20.0f);
    render::settings().setFogColor({0, 0, 0, 1});
    const Image fogged = draw(f);
    EXPECT_EQ(fogged.pixel(int(nearPx.x), int(nearPx.y)), clear.pixel(int(nearPx.x), int(nearPx.y)));
    // Shows that the bar really is drawn at this pixel; over an empty background the halving
    // checked next would mean nothing.
    EXPECT_GT(luminance(clear.pixel(int(farPx.x), int(farPx.y))), 0.2f);
    EXPECT_LT(luminance(fogged.pixel(int(farPx.x), int(farPx.y))), luminance(clear.pixel(int(farPx.x), int(farPx.y))) * 0.5f);
}

TEST_F(GlTest, ShadowOfABoxFallsOnTheFloorOnlyWhenShadowsAreOn) {
    RenderFrame f = baseFrame();
    f.camera.position = {0, 4, -6};
    f.camera.rotation = lookRotation(-f.camera.position);
    // The tilt is tiny: from the box's centre at a height of 1.5 the shadow shifts by just
    // 0.00015, so it still falls straight below.
    f.lights = {{normalize(Vec3(0, -1, 0.0001f)), {1, 1, 1, 1}, 1.0f, true}};
    // Half a thickness below zero, so the floor's upper surface is exactly y = 0, the height of
    // the two points measured.
    f.items.push_back(item(box(Vec3(5, 0.05f, 5)), {0, -0.05f, 0}, flat({0.8f, 0.8f, 0.8f, 1})));
    f.items.push_back(item(box(Vec3(0.5f)), {1.5f, 1.5f, 0}, flat({0.8f, 0.8f, 0.8f, 1})));
    // Straight below the floating box, and a floor spot far from it.
    const Vec3 under = f.camera.worldToPixel({1.5f, 0, 0});
    // The mirror image of the shadowed point across x = 0, at the same distance from the camera,
    // so without a shadow the two spots should match.
    const Vec3 open = f.camera.worldToPixel({-1.5f, 0, 0});
    auto at = [](const Image& img, Vec3 p) { return luminance(img.pixel(int(p.x), int(p.y))); };
    // The first draw relies on shadows being on in freshly reset settings.
    Image img = draw(f);
    EXPECT_LT(at(img, under), at(img, open) - 0.2f);
    render::settings().setShadows(false);
    img = draw(f);
    EXPECT_NEAR(at(img, under), at(img, open), 0.02f);
    // Beyond the shadow distance nothing is shadowed.
    render::settings().setShadows(true);
    // The camera is over 7 m from the origin, so both measured spots are far beyond a distance of
    // 1.
    render::settings().setShadowDistance(1.0f);
    img = draw(f);
    EXPECT_NEAR(at(img, under), at(img, open), 0.02f);
}

TEST_F(GlTest, AntiAliasingSmoothsEdges) {
    RenderFrame f = baseFrame();
    f.transparentBackground = true;
    // Turned 30 degrees about the viewing axis so its edges cross the pixel grid at a slant; edges
    // along the grid could fall between pixels and give no partial coverage even with smoothing.
    f.items.push_back({box(Vec3(1.0f)), trsMatrix({0, 0, 0}, angleAxis(30, kForward), Vec3(1.0f)), {flat({1, 1, 1, 1})}, {}});
    auto partial = [](const Image& img) {
        // Counts pixels whose alpha is strictly between 0 and 1, which on a transparent background
        // are the partly covered edge pixels.
        int n = 0;
        for (const Color& c : img.pixels()) n += c.a > 0.0f && c.a < 1.0f;
        return n;
    };
    EXPECT_EQ(partial(draw(f)), 0);
    render::settings().setAntiAliasing(5);  // rounds down to 4
    EXPECT_EQ(render::settings().antiAliasing(), 4);
    // The square's sides are about 110 pixels long each, so 50 blended pixels is a low bar.
    EXPECT_GT(partial(draw(f)), 50);
}

TEST_F(GlTest, FishEyeMagnifiesTheCentreMoreAsStrengthGrows) {
    RenderFrame f = baseFrame();
    f.transparentBackground = true;
    // About 49 pixels wide before any distortion, so it has room to grow without filling the
    // picture.
    f.items.push_back(item(box(Vec3(0.5f)), {0, 0, 0}, flat({1, 1, 1, 1})));
    auto covered = [](const Image& img) {
        int n = 0;
        // Above one half, so a softened edge pixel counts once it is mostly covered.
        for (const Color& c : img.pixels()) n += c.a > 0.5f;
        return n;
    };
    int previous = covered(draw(f));
    for (float s : {0.3f, 0.6f, 1.0f}) {
        f.fishEyeStrength = s;
        const int now = covered(draw(f));
        EXPECT_GT(now, previous) << s;
        // Each strength is compared with the one before it, so growth must be strict at every
        // step, not just from first to last.
        previous = now;
    }
}

TEST_F(GlTest, BakedScaledSkinnedMeshMatchesTheDrawnBounds) {
    // A bar of two bones along X; the second bone (x > 0) is bent up by 90 degrees.
    auto mesh = box(Vec3(1.0f, 0.2f, 0.2f));
    // Both bones rest at the origin, so the second bind pose is also the identity.
    mesh->bindPoses = {Mat4(1.0f), glm::inverse(trsMatrix({0, 0, 0}, identityQuat(), Vec3(1.0f)))};
    // Each vertex has full weight on one bone, with no blending: bone 0 for x < 0, bone 1
    // otherwise.
    for (const Vec3& p : mesh->positions) mesh->skin.push_back({{0, 1, 0, 0}, {p.x < 0 ? 1.0f : 0.0f, p.x < 0 ? 0.0f : 1.0f, 0, 0}});
    for (float scale : {1.0f, 2.0f}) {
        const Mat4 rendererWorld = trsMatrix({0, -1, 2}, identityQuat(), Vec3(scale));
        // The bend is applied inside the renderer's frame, so both bones carry the renderer's
        // scale and only the second one turns.
        const Mat4 boneWorlds[2] = {rendererWorld, rendererWorld * trsMatrix({0, 0, 0}, angleAxis(90, kForward), Vec3(1.0f))};
        const std::vector<Mat4> skin = skinMatrices(*mesh, boneWorlds, rendererWorld);
        Mesh baked;
        bakeSkinned(*mesh, skin, baked);
        const Aabb b = baked.bounds();
        // The bend takes (x, y) to (-y, x), so the corner (1, 0.2) lands at (-0.2, 1) and the
        // highest point is y = 1 at both scales.
        EXPECT_NEAR(b.max.y, 1.0f, 1e-4f) << scale;  // local frame: the node's scale is not applied

        RenderFrame f = baseFrame();
        f.transparentBackground = true;
        f.items.push_back({mesh, rendererWorld, {flat({1, 1, 1, 1})}, skin});
        const Image img = draw(f);
        // The front top edge is the silhouette seen from below.
        const Vec3 topWorld = Vec3(rendererWorld * Vec4(0.0f, b.max.y, b.min.z, 1.0f));
        const Vec3 px = f.camera.worldToPixel(topWorld);
        // Covered 2 pixels below the predicted edge and empty 2 pixels above it, so the drawn top
        // must lie between the two.
        EXPECT_EQ(img.pixel(int(px.x), int(px.y) - 2).a, 1.0f) << scale;
        EXPECT_EQ(img.pixel(int(px.x), int(px.y) + 2).a, 0.0f) << scale;
    }
}

TEST_F(GlTest, TextureRowZeroIsDrawnAtTheBottom) {
    Image img(2, 2, PixelFormat::Rgb24);
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const Color px[] = {red, red, blue, blue};  // row 0 (bottom) red
    img.setPixels(px);
    auto tex = Texture::fromImage(img);
    auto mat = flat({1, 1, 1, 1});
    mat->set("_MainTex", tex);
    RenderFrame f = baseFrame();
    f.items.push_back(item(box(Vec3(1.0f)), {0, 0, 0}, mat));
    Image out = draw(f);
    // The face spans about rows 73 to 183, so row 160 samples v near 0.79 in the blue row and row
    // 96 samples v near 0.21 in the red one. Filtering may mix in some of the other row, hence a
    // comparison of channels instead of exact colours.
    EXPECT_GT(out.pixel(128, 160).b, out.pixel(128, 160).r);
    EXPECT_GT(out.pixel(128, 96).r, out.pixel(128, 96).b);

    // apply() sends edited pixels.
    tex->image().setPixels(std::vector<Color>(4, Color{0, 1, 0, 1}));
    tex->apply();
    out = draw(f);
    EXPECT_GT(out.pixel(128, 160).g, out.pixel(128, 160).b);
}

TEST_F(GlTest, ColorSplatPaintsTheSecondColourWhereItsRedChannelIs) {
    // Bottom half painted; eight rows keep the sampled rows clear of the wrap-around blend.
    Image splat(2, 8, PixelFormat::Rgb24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 2; ++x) splat.setPixel(x, y, y < 4 ? Color{1, 0, 0, 1} : Color{0, 0, 0, 1});
    auto mat = flat({0.8f, 0.8f, 0.8f, 1});
    mat->set("_ColorSplat", Texture::fromImage(splat));
    mat->set("_Color2", Color{0, 0.8f, 0, 1});
    RenderFrame f = baseFrame();
    f.items.push_back(item(box(Vec3(1.0f)), {0, 0, 0}, mat));
    const Image out = draw(f);
    // These rows sample v near 0.83 and 0.17, which is about 6.7 and 1.3 in the eight splat rows:
    // away from the paint edge at 4 and from both ends.
    const Color top = out.pixel(128, 165), bottom = out.pixel(128, 91);
    EXPECT_NEAR(top.r, top.g, 0.05f);            // plain grey
    EXPECT_GT(bottom.g, bottom.r + 0.2f);        // painted green
}

// Draws share a material without setting it again: an edit between frames still reaches each of
// them, and a different material between them keeps its own colour. Nearest first, the frame
// begins and ends with the shared material.
TEST_F(GlTest, SharedMaterialEditedBetweenFramesShowsOnEveryDrawThatUsesIt) {
    RenderFrame f = baseFrame();
    f.transparentBackground = true;
    const Asset<Material> shared = flat({1, 0, 0, 1});
    const Vec3 spots[3] = {{0, 0, 0}, {1.5f, 0, 0}, {-1.5f, 0, 2}};
    f.items.push_back(item(box(Vec3(0.4f)), spots[0], shared));
    f.items.push_back(item(box(Vec3(0.4f)), spots[1], flat({0, 1, 0, 1})));
    f.items.push_back(item(box(Vec3(0.4f)), spots[2], shared));
    auto colourAt = [&](const Image& img, Vec3 at) {
        const Vec3 px = f.camera.worldToPixel(at);
        return img.pixel(int(px.x), int(px.y));
    };
    for (const bool shadows : {false, true}) {
        render::settings().setShadows(shadows);
        // Back to red for the second round too; otherwise the material would still be blue and the
        // edit below would change nothing.
        shared->set("_Color", Color{1, 0, 0, 1});
        // The picture is dropped, but the draw is needed: it makes the renderer use the red value
        // first, so a stale copy of it would show in the next frame.
        draw(f);
        shared->set("_Color", Color{0, 0, 1, 1});
        const Image img = draw(f);
        for (const Vec3& at : {spots[0], spots[2]}) {
            const Color c = colourAt(img, at);
            EXPECT_GT(c.b, c.r + 0.3f) << "shadows " << shadows;
        }
        const Color middle = colourAt(img, spots[1]);
        EXPECT_GT(middle.g, middle.b + 0.3f) << "shadows " << shadows;
    }
}
