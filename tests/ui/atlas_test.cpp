// Sprite atlases: packing generated sprites, reading descriptions, refusing malformed ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/ui_sprites.h"
#include "platform/atlas.h"
#include "platform/testing/pictures.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Edges are half-open, so sprites packed flush against each other pass: for {0,0,4,4} and
// {4,0,4,4} the test 4 < 0 + 4 fails and the result is false.
bool overlaps(const RectI& a, const RectI& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Atlas, GeneratedSpritesArePackedApartWithTheirSizesAndBorders) {
    const auto atlas = Atlas::pack(content::generatedSprites());
    ASSERT_TRUE(atlas);
    std::vector<RectI> rects;
    for (const SpriteRecipe& r : content::generatedSprites()) {
        const AtlasSprite* s = atlas->sprite(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->rect.w, r.width) << r.name;
        EXPECT_EQ(s->rect.h, r.height) << r.name;
        EXPECT_EQ(s->border[0], r.border[0]) << r.name;
        // Compares with the sprites seen so far, which covers each pair once. The push has to come
        // after this loop, or a sprite would be found to overlap itself.
        for (const RectI& other : rects) EXPECT_FALSE(overlaps(s->rect, other)) << r.name;
        rects.push_back(s->rect);
    }
    // Icons are painted: a 2-pixel stroke leaves opaque pixels, the corner stays clear.
    const AtlasSprite* add = atlas->sprite("icon_add");
    EXPECT_GT(atlas->image().pixel(add->rect.x + 24, add->rect.y + 30).a, 0.9f);
    EXPECT_EQ(atlas->image().pixel(add->rect.x + 1, add->rect.y + 1).a, 0.0f);
    EXPECT_EQ(atlas->sprite("no_such_sprite"), nullptr);
    // Nothing in this branch is an expectation, so the verdict is the same with or without the
    // variable.
    if (std::getenv("GESTO_ARTIFACT_DIR")) {
        // White art over the panel colour, so the placeholders can be looked at.
        const Image& art = atlas->image();
        Image preview(art.width(), art.height(), PixelFormat::Rgb24);
        const Color bg = Color::fromBytes(0x2B, 0x2D, 0x31);
        for (int y = 0; y < art.height(); ++y) {
            for (int x = 0; x < art.width(); ++x) {
                const Color c = art.pixel(x, y);
                // Rgb24 holds no alpha, so the blend is done here: white at alpha 0.5 over red
                // 0x2B (0.169) gives 0.169 + 0.831 * 0.5 = 0.584.
                preview.setPixel(x, y, {bg.r + (c.r - bg.r) * c.a, bg.g + (c.g - bg.g) * c.a, bg.b + (c.b - bg.b) * c.a, 1});
            }
        }
        plat::testing::keepArtifact(preview, "ui_generated_atlas.png");
    }
}

class AtlasFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes whole.
        dir_ = fs::temp_directory_path() / ("atlas_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        Image img(8, 4, PixelFormat::Rgba32);
        img.setPixel(0, 3, Color{1, 0, 0, 1});  // top-left pixel of the file
        const Bytes png = img.encodePng();
        // The stream is a temporary: it closes at the end of this statement, so the picture is
        // complete on disk before a test loads it.
        std::ofstream(dir_ / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Puts the description beside a.png, which the JSON names without a folder. Each call replaces
    // the previous a.json, so load one before writing the next.
    std::string write(const std::string& json) {
        const auto p = dir_ / "a.json";
        std::ofstream(p) << json;
        return p.string();
    }
    fs::path dir_;
};

TEST_F(AtlasFile, ReadsSpritesWithTopLeftRectanglesAndBorders) {
    const auto atlas = Atlas::load(write(R"({"image":"a.png","sprites":{
        "corner":{"x":0,"y":0,"w":2,"h":1},"wide":{"x":0,"y":1,"w":8,"h":3,"border":[1,0,1,2]}}})"));
    ASSERT_TRUE(atlas);
    const AtlasSprite* corner = atlas->sprite("corner");
    ASSERT_NE(corner, nullptr);
    // The file counts y from the top, the atlas from the bottom: 4 rows - y 0 - height 1 = 3.
    EXPECT_EQ(corner->rect, (RectI{0, 3, 2, 1}));
    EXPECT_EQ(atlas->image().pixel(corner->rect.x, corner->rect.y).r, 1.0f);
    EXPECT_EQ(atlas->sprite("wide")->border[3], 2);
}

TEST_F(AtlasFile, RefusesMalformedDescriptions) {
    struct Case {
        const char* name;
        const char* json;
    };
    // Each description has a single defect, so a refusal can be traced to it. In "outside image"
    // the sprite would end at x 4 + 8 = 12 in a picture 8 wide.
    for (const Case& c : {Case{"not json", "{"}, Case{"no sprites", R"({"image":"a.png"})"},
                          Case{"missing image", R"({"image":"b.png","sprites":{}})"},
                          Case{"outside image", R"({"image":"a.png","sprites":{"s":{"x":4,"y":0,"w":8,"h":1}}})"},
                          Case{"text size", R"({"image":"a.png","sprites":{"s":{"x":0,"y":0,"w":"2","h":1}}})"},
                          Case{"short border", R"({"image":"a.png","sprites":{"s":{"x":0,"y":0,"w":2,"h":1,"border":[1]}}})"}}) {
        EXPECT_FALSE(Atlas::load(write(c.json))) << c.name;
    }
    EXPECT_FALSE(Atlas::load((dir_ / "absent.json").string()));
}

}  // namespace
}  // namespace plat
