// What the UI pass is asked to draw: order by panel and widget depth, panel alpha, clipping with
// texture coordinates, nine-slicing (a middle of one colour drawn flat), and nothing while the UI
// camera is off.
#include <gtest/gtest.h>

#include "content/ui_sprites.h"
#include "platform/input.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"
#include "platform/ui_draw_list.h"

namespace plat::ui {
namespace {

// Builds small widget trees on a 1280 x 720 screen and inspects the quads of buildDrawList without
// reading back pixels. The canvas origin is the screen centre, so expected positions are offsets
// from (640, 360). The canvas reference is declared after the harness and therefore released
// before it.
class DrawLists : public ::testing::Test {
protected:
    void SetUp() override {
        input::backend().resize(1280, 720);
        h.frame();
        canvas = createCanvas("Canvas");
    }
    Ref<Node> panel(const char* name, int depth) {
        Ref<Node> n = Node::create(name, canvas);
        n->attach<Panel>().setDepth(depth);
        return n;
    }
    // Widgets are centred on their position, so the default 100 x 100 covers -50 to 50 on both
    // axes. The order of calls matters too: it is the tree order that decides between equal
    // depths.
    Sprite& sprite(const char* name, Ref<Node> parent, const char* spriteName, Color c, int w = 100, int hgt = 100) {
        Sprite& s = create<Sprite>(name, parent);
        s.setAtlas(content::uiAtlas());
        s.setSprite(spriteName);
        s.setSize(w, hgt);
        s.setColor(c);
        return s;
    }

    testing::Harness h;
    Ref<Node> canvas;
};

TEST_F(DrawLists, PanelsByDepthThenWidgetsByDepthThenTreeOrder) {
    // Front is created first but has the greater depth, so drawing in tree order alone would fail
    // the test.
    Ref<Node> front = panel("Front", 2);
    Ref<Node> back = panel("Back", 1);
    sprite("F", front, "white", {1, 0, 0, 1});
    sprite("B2", back, "white", {0, 0, 1, 1}).setDepth(5);
    sprite("B1", back, "white", {0, 1, 0, 1}).setDepth(5);
    sprite("B0", back, "white", {0, 0, 0, 1}).setDepth(-1);
    const DrawList list = buildDrawList();
    ASSERT_EQ(list.quads().size(), 4u);
    // Back (1) comes before Front (2). Within Back, B0 at -1 leads, and B2 and B1 tie at 5, so B2
    // goes first as the earlier child: black, blue, green, red.
    const Color order[] = {{0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.quads()[std::size_t(i)].color, order[i]) << i;
    EXPECT_EQ(list.batches().size(), 1u) << "one atlas, one batch";
    setCameraEnabled(false);
    // An expectation that does not end the test on failure, so the next line still turns the
    // camera on again for later tests.
    EXPECT_TRUE(buildDrawList().empty());
    setCameraEnabled(true);
}

TEST_F(DrawLists, ClippingCutsQuadsAndTheirTextureCoordinates) {
    Ref<Node> p = panel("Window", 0);
    // The arguments are the lower corner and the size. "Half" spans x -50 to 50 and loses its
    // right half; its y range of -50 to 50 fits exactly.
    p->component<Panel>()->setClipRect(-50, -50, 50, 100);  // x in [-50, 0)
    p->component<Panel>()->setAlpha(0.5f);
    sprite("Half", p, "white", {1, 1, 1, 1}).setAlpha(0.5f);
    // Spans x 250 to 350, wholly outside the clip rectangle, and must leave no quad at all, not
    // one of zero size.
    sprite("Gone", p, "white", {1, 1, 1, 1}).setLocalPosition({300, 0});
    const DrawList list = buildDrawList();
    ASSERT_EQ(list.quads().size(), 1u);
    const UiQuad& q = list.quads()[0];
    EXPECT_EQ(q.min, Vec2(590, 310));
    EXPECT_EQ(q.max, Vec2(640, 410));
    const AtlasSprite* white = content::uiAtlas()->sprite("white");
    const float w = float(content::uiAtlas()->image().width());
    EXPECT_FLOAT_EQ(q.uvMin.x, float(white->rect.x) / w);
    // The cut keeps 50 of 100 units, so the texture range ends halfway across the sprite; without
    // this the whole sprite would be squeezed into the visible half.
    EXPECT_FLOAT_EQ(q.uvMax.x, (float(white->rect.x) + float(white->rect.w) * 0.5f) / w);
    EXPECT_FLOAT_EQ(q.color.a, 0.25f) << "panel alpha times widget alpha";
}

TEST_F(DrawLists, BorderedSpritesAreNineSliced) {
    sprite("Panel", canvas, "panel", {1, 1, 1, 1}, 200, 100);  // border 10 on every side
    const DrawList list = buildDrawList();
    // Three rows of three, with index 0 the lower left corner and index 4 the middle. The middle
    // measures 200 - 2 * 10 by 100 - 2 * 10, or 180 x 80.
    ASSERT_EQ(list.quads().size(), 9u);
    EXPECT_EQ(list.quads()[0].min, Vec2(540, 310));
    EXPECT_EQ(list.quads()[0].max, Vec2(550, 320)) << "the corner keeps its size";
    EXPECT_EQ(list.quads()[4].max - list.quads()[4].min, Vec2(180, 80));
    sprite("Missing", canvas, "no_such_sprite", {1, 1, 1, 1});
    sprite("NoAtlas", canvas, "panel", {1, 1, 1, 1}).setAtlas(nullptr);
    EXPECT_EQ(buildDrawList().quads().size(), 9u) << "missing sprites and atlases draw nothing";
}

// The middle is drawn flat only when it and a texel around it are one colour: filtering at its
// edges reads that texel of the border.
TEST_F(DrawLists, ANineSliceMiddleOfOneColourIsDrawnFlat) {
    Image image(8, 16, PixelFormat::Rgba32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) image.setPixel(x, y, Color::fromBytes(204, 102, 51));
    // The middle of "plain" is texels 2 to 5 on both axes, and 1 to 6 with the margin, so a black
    // texel at 0 must not matter.
    image.setPixel(0, 0, Color::fromBytes(0, 0, 0));     // a corner of "plain": outside the margin
    // "edged" starts at row 8, so its middle with the margin covers x 1 to 6 and y 9 to 14, and
    // (1, 9) is just inside.
    image.setPixel(1, 9, Color::fromBytes(0, 0, 0));     // the border texel beside "edged"'s middle
    AtlasSprite plain{{0, 0, 8, 8}, {2, 2, 2, 2}};
    AtlasSprite edged{{0, 8, 8, 8}, {2, 2, 2, 2}};
    const Asset<Atlas> atlas = Atlas::fromImage(image, {{"plain", plain}, {"edged", edged}});
    Sprite& s = sprite("Panel", canvas, "plain", {0.5f, 1.0f, 1.0f, 1.0f}, 40, 40);
    s.setAtlas(atlas);
    DrawList list = buildDrawList();
    ASSERT_EQ(list.quads().size(), 9u);
    ASSERT_EQ(list.batches().size(), 3u) << "border, middle, border";
    EXPECT_EQ(list.batches()[1].source, QuadSource::Flat);
    // A flat quad samples no texture, so its colour must already hold texel times tint: 204/255 *
    // 0.5 = 0.4, 102/255 * 1 = 0.4 and 51/255 * 1 = 0.2.
    const Color middle = list.quads()[4].color;
    EXPECT_NEAR(middle.r, 0.4f, 1e-6f);
    EXPECT_NEAR(middle.g, 0.4f, 1e-6f);
    EXPECT_NEAR(middle.b, 0.2f, 1e-6f);
    s.setSprite("edged");
    list = buildDrawList();
    ASSERT_EQ(list.batches().size(), 1u) << "sampled like its border";
    EXPECT_EQ(list.batches()[0].source, QuadSource::Atlas);
}

TEST_F(DrawLists, TextureWidgetsShowTheirTextureAtItsSize) {
    TextureWidget& t = create<TextureWidget>("Preview", canvas);
    t.sizeToTexture();  // none: the size stays
    EXPECT_EQ(t.width(), 100);
    EXPECT_TRUE(buildDrawList().empty());
    t.setTexture(Texture::fromImage(Image(64, 32, PixelFormat::Rgb24)));
    t.sizeToTexture();
    const DrawList list = buildDrawList();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].source, QuadSource::Texture);
    EXPECT_EQ(list.quads()[0].max - list.quads()[0].min, Vec2(64, 32));
    t.setEnabled(false);
    EXPECT_TRUE(buildDrawList().empty()) << "disabled: hidden";
}

}  // namespace
}  // namespace plat::ui
