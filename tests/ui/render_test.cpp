// The UI camera over the 3D image, through the frame loop and the GL renderer: a panel with a
// Korean and an Arabic label, drawn headless and compared loosely with a stored reference (another Mesa or FreeType version may move pixels a
// little), and widgets drawn in their order over each other. The images are saved under $GESTO_ARTIFACT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/ui_sprites.h"
#include "platform/render.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"
#include "platform/testing/pictures.h"

namespace plat::ui {
namespace {


constexpr Vec2i kSize{320, 160};

// Pixels much brighter than the dark panel: the text.
int inkPixels(const Image& img, RectI area) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) n += img.pixel(x, y).g > 0.6f;
    return n;
}

TEST(UiPass, DrawsKoreanAndArabicLabelsOverThe3DImage) {
    testing::Harness h(testing::Harness::Render::Gl, kSize);
    if (!h.rendering()) GTEST_SKIP() << "no headless GL context here";
    Ref<Node> canvas = createCanvas("Canvas", ScaleMode::FitHeight, kSize.y);
    Sprite& panel = create<Sprite>("Panel", canvas);
    panel.setAtlas(content::uiAtlas());
    panel.setSprite("panel");
    panel.setSize(280, 120);
    panel.setColor(Color::fromBytes(0x2B, 0x2D, 0x31, 230));
    Label& korean = create<Label>("Korean", canvas);
    korean.setFont(Font::noto(CjkVariant::Korean));
    korean.setFontSize(24);
    korean.setText("안녕하세요");
    korean.setColor(Color::fromBytes(0xEC, 0xED, 0xEE));
    korean.setLocalPosition({0, 25});
    Label& arabic = create<Label>("Arabic", canvas);
    arabic.setFontSize(24);
    arabic.setText("مرحبا بالعالم");
    arabic.setColor(Color::fromBytes(0xEC, 0xED, 0xEE));
    arabic.setLocalPosition({0, -25});
    h.frame();
    const Image shot = render::readScreen({0, 0, kSize.x, kSize.y});
    plat::testing::keepArtifact(shot, "ui_labels_korean_arabic.png");

    // Each label's text shows in its half of the panel; outside the panel the background stays.
    EXPECT_GT(inkPixels(shot, {100, 85, 120, 30}), 80) << "Korean";
    EXPECT_GT(inkPixels(shot, {90, 35, 140, 30}), 80) << "Arabic";
    EXPECT_LT(shot.pixel(kSize.x / 2, kSize.y / 2).g, 0.3f) << "the dark panel";
    EXPECT_GT(shot.pixel(5, 5).g, 0.3f) << "the 3D background is still there";
    const auto reference = plat::testing::loadPicture(std::string(GESTO_TEST_FIXTURES) + "/ui_labels_korean_arabic.png");
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->width(), shot.width());
    ASSERT_EQ(reference->height(), shot.height());
    EXPECT_LT(plat::testing::meanDifference(shot, *reference), 4.0);

    setCameraEnabled(false);
    h.frame();
    EXPECT_GT(render::readScreen({0, 0, kSize.x, kSize.y}).pixel(kSize.x / 2, kSize.y / 2).g, 0.4f)
        << "with the UI camera off the dark panel is gone";
    setCameraEnabled(true);
}

// The pass draws all quads of a kind together where that changes no pixel: a sprite over a label
// still covers it, while a later label elsewhere shows.
TEST(UiPass, AWidgetOverALabelStillCoversIt) {
    testing::Harness h(testing::Harness::Render::Gl, kSize);
    if (!h.rendering()) GTEST_SKIP() << "no headless GL context here";
    Ref<Node> canvas = createCanvas("Canvas", ScaleMode::FitHeight, kSize.y);
    auto label = [&](const char* name, Vec2 at) {
        Label& l = create<Label>(name, canvas);
        l.setFontSize(24);
        l.setText("Covered");
        l.setColor({1, 1, 1, 1});
        l.setLocalPosition(at);
    };
    Sprite& backdrop = create<Sprite>("Backdrop", canvas);  // the same atlas as the cover, drawn first
    backdrop.setAtlas(content::uiAtlas());
    backdrop.setSprite("white");
    backdrop.setSize(300, 20);
    backdrop.setColor({0.2f, 0.2f, 0.2f, 1});
    backdrop.setLocalPosition({0, -60});
    label("Under", {-80, 0});
    Sprite& cover = create<Sprite>("Cover", canvas);
    cover.setAtlas(content::uiAtlas());
    cover.setSprite("white");
    cover.setSize(150, 60);
    cover.setColor({0, 0, 0, 1});
    cover.setLocalPosition({-80, 0});
    label("Beside", {80, 0});
    h.frame();
    const Image shot = render::readScreen({0, 0, kSize.x, kSize.y});
    plat::testing::keepArtifact(shot, "ui_cover_over_label.png");
    EXPECT_EQ(inkPixels(shot, {10, 60, 140, 40}), 0) << "the label under the sprite";
    EXPECT_GT(inkPixels(shot, {170, 60, 140, 40}), 80) << "the label beside it";
}

}  // namespace
}  // namespace plat::ui
