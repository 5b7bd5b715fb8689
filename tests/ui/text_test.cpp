// Shaping and layout of UI text: right-to-left runs, joined Arabic forms, CJK faces, line breaks.
#include <gtest/gtest.h>

#include "platform/glyph_atlas.h"
#include "platform/text_layout.h"

namespace plat::ui {
namespace {

// The font may come back null when it cannot be loaded, so each test asserts it before
// dereferencing.
Asset<Font> korean() { return Font::noto(CjkVariant::Korean); }

// Glyph ids of each letter shaped alone (isolated forms), in logical order.
std::vector<std::uint32_t> isolatedGlyphs(const Font& f, const std::vector<std::string>& letters) {
    std::vector<std::uint32_t> out;
    // One layout call per letter leaves it no neighbour to join with, which yields the isolated
    // form. at(0) throws if a letter gives no glyph, and the test then fails instead of reading
    // past the end.
    for (const std::string& l : letters) out.push_back(layoutText(f, l, 32).glyphs.at(0).glyph);
    return out;
}

TEST(TextShaping, ArabicRunIsRightToLeftWithJoinedForms) {
    auto font = korean();
    ASSERT_TRUE(font);
    const TextLayout t = layoutText(*font, "مرحبا", 32);
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_TRUE(t.runs[0].rightToLeft);
    EXPECT_EQ(t.runs[0].script, "Arab");
    EXPECT_TRUE(t.lines[0].rightToLeft);
    // One glyph per letter; the index arithmetic below relies on it.
    ASSERT_EQ(t.glyphs.size(), 5u);
    // Visual order is right to left: the first logical letter is the right-most glyph.
    EXPECT_EQ(t.glyphs.back().cluster, 0u);
    // Clusters are byte offsets into the UTF-8 text. These letters take two bytes each, so from
    // left to right the clusters fall from 8 to 0.
    EXPECT_GT(t.glyphs.front().cluster, t.glyphs.back().cluster);
    // Joining changes the forms: the initial and medial letters differ from their isolated glyphs.
    const auto isolated = isolatedGlyphs(*font, {"م", "ر", "ح", "ب", "ا"});
    // Glyphs are in visual order and the isolated list in logical order, so glyph i belongs to
    // letter 4 - i: 4 pairs with 0, and 2 with 2.
    EXPECT_NE(t.glyphs[4].glyph, isolated[0]);  // initial meem
    EXPECT_NE(t.glyphs[2].glyph, isolated[2]);  // medial hah
}

TEST(TextShaping, KoreanGivesOneGlyphPerSyllableFromTheKoreanFace) {
    auto font = korean();
    ASSERT_TRUE(font);
    const TextLayout t = layoutText(*font, "안녕하세요, 세계", 20);
    // Five syllables, a comma, a space and two more syllables make 9. Glyph id 0 is the font's
    // missing glyph, so the loop below rules out characters the face lacks.
    EXPECT_EQ(t.glyphs.size(), 9u);
    for (const PlacedGlyph& g : t.glyphs) EXPECT_NE(g.glyph, 0u) << "missing glyph at " << g.cluster;
    EXPECT_FALSE(t.lines.at(0).rightToLeft);
    bool hangul = false;
    // One Hangul run is enough, as the comma and the space need not be tagged with that script.
    for (const TextRun& r : t.runs) hangul |= r.script == "Hang";
    EXPECT_TRUE(hangul);
    // Glyphs advance left to right.
    for (std::size_t i = 1; i < t.glyphs.size(); ++i) EXPECT_GT(t.glyphs[i].x, t.glyphs[i - 1].x);
}

TEST(TextShaping, MixedLineTakesItsDirectionFromTheFirstStrongCharacter) {
    auto font = korean();
    ASSERT_TRUE(font);
    struct Case {
        const char* name;
        const char* text;
        bool rightToLeft;
    };
    // Digits, spaces and the hyphen are not strong characters: "3 - " leaves the choice to the
    // Arabic word after it, and "123" has none to decide, so it falls back to left to right.
    for (const Case& c : {Case{"arabic first", "حفظ Slot 3", true}, Case{"latin first", "Slot 3 حفظ", false},
                          Case{"neutral then arabic", "3 - حفظ", true}, Case{"digits only", "123", false}}) {
        const TextLayout t = layoutText(*font, c.text, 16);
        EXPECT_EQ(t.lines.at(0).rightToLeft, c.rightToLeft) << c.name;
    }
    // In the right-to-left line the Arabic word (logically first) is placed right of the Latin one.
    const TextLayout t = layoutText(*font, "حفظ Slot", 16);
    // The start values lie beyond any real position, so the first glyph of each group replaces
    // them.
    float leftmostArabic = 1e9f, rightmostLatin = -1e9f;
    for (const PlacedGlyph& g : t.glyphs) {
        // Three letters of two bytes occupy offsets 0 to 5. The space at 6 is counted with the
        // Latin letters, which holds because it lies between the words.
        if (g.cluster < 6) leftmostArabic = std::min(leftmostArabic, g.x);  // the 3 Arabic letters
        else rightmostLatin = std::max(rightmostLatin, g.x);
    }
    EXPECT_GT(leftmostArabic, rightmostLatin);
}

TEST(TextShaping, NewlinesBreakLinesAndInvalidBytesDoNotStopLayout) {
    auto font = korean();
    ASSERT_TRUE(font);
    const TextLayout t = layoutText(*font, "ab\ncd\n", 16);
    // The final newline opens a third, empty line of width 0. The newlines themselves give no
    // glyphs, so only the four letters are counted.
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_GT(t.lines[1].baseline, t.lines[0].baseline);
    EXPECT_EQ(t.lines[2].width, 0.0f);
    EXPECT_EQ(t.glyphs.size(), 4u);
    // 0xff never occurs in UTF-8 and 0xc3 lacks its second byte. Each bad byte still yields one
    // glyph, so with the "a" there are 3.
    const TextLayout bad = layoutText(*font, std::string("a\xff\xc3"), 16);
    EXPECT_EQ(bad.glyphs.size(), 3u);
}

TEST(TextShaping, HanCharactersTakeTheFormsOfTheLanguage) {
    struct Case {
        app::Language language;
        CjkVariant variant;
    };
    // Two fallbacks are fixed here: plain Chinese takes the simplified forms, and Arabic, which
    // has no Han forms of its own, takes the Japanese ones.
    for (const Case& c : {Case{app::Language::Korean, CjkVariant::Korean}, Case{app::Language::Japanese, CjkVariant::Japanese},
                          Case{app::Language::Chinese, CjkVariant::ChineseSimplified},
                          Case{app::Language::ChineseSimplified, CjkVariant::ChineseSimplified},
                          Case{app::Language::ChineseTraditional, CjkVariant::ChineseTraditional},
                          Case{app::Language::Arabic, CjkVariant::Japanese}}) {
        EXPECT_EQ(Font::cjkVariantFor(c.language), c.variant) << int(c.language);
    }
    // One Han character, three faces of the collection: the regional forms are different glyphs.
    auto glyphOf = [](app::Language l) { return layoutText(*Font::forLanguage(l), "直", 32).glyphs.at(0); };
    const PlacedGlyph jp = glyphOf(app::Language::Japanese);
    const PlacedGlyph sc = glyphOf(app::Language::ChineseSimplified);
    EXPECT_NE(jp.glyph, sc.glyph);
    // Without these two checks the ids could differ merely because one face lacks the character.
    EXPECT_NE(jp.glyph, 0u);
    EXPECT_NE(sc.glyph, 0u);
}

TEST(GlyphAtlas, RasterisesOnceAndPacksWithoutOverlap) {
    auto font = korean();
    ASSERT_TRUE(font);
    GlyphAtlas atlas;
    const TextLayout t = layoutText(*font, "한국어 ABC", 24);
    std::vector<RectI> rects;
    for (const PlacedGlyph& g : t.glyphs) {
        const GlyphImage* img = atlas.glyph(g.face, g.glyph, 24);
        ASSERT_NE(img, nullptr);
        // A space has nothing to paint: its entry is valid but its rectangle is empty, so it takes
        // no part in the overlap check.
        if (img->rect.w > 0) rects.push_back(img->rect);
    }
    const auto revision = atlas.revision();
    atlas.glyph(t.glyphs[0].face, t.glyphs[0].glyph, 24);
    // Asking again for the same face, glyph and size must be served from what is stored, leaving
    // the revision unchanged.
    EXPECT_EQ(atlas.revision(), revision);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const RectI& a = rects[i];
            const RectI& b = rects[j];
            EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y);
        }
    }
    // An unknown face gives null, so callers must check the result before using it.
    EXPECT_EQ(atlas.glyph(9999, 1, 24), nullptr);
}

TEST(GlyphAtlas, StartsOverWhenFull) {
    auto font = korean();
    ASSERT_TRUE(font);
    GlyphAtlas atlas;
    const auto generation = atlas.generation();
    // Large Hangul syllables fill 1024 x 4096 within a few hundred glyphs.
    const TextLayout t = layoutText(*font, "가각갂갃간갅갆갇갈갉갊갋갌갍갎갏감갑값갓갔강갖갗갘같갚갛개객갞갟갠갡갢갣갤갥갦갧갨갩갪갫갬갭갮갯", 300);
    const GlyphImage* last = nullptr;
    for (int round = 0; round < 4 && atlas.generation() == generation; ++round) {
        // Each round raises the size by one, because repeating a size would find its glyphs
        // already stored and fill nothing. Only the newest pointer is kept, so no later call can
        // have started the atlas over behind it.
        for (const PlacedGlyph& g : t.glyphs) last = atlas.glyph(g.face, g.glyph, 300 + round);
    }
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_LE(atlas.height(), GlyphAtlas::kMaxHeight);
    ASSERT_NE(last, nullptr);
    // The last glyph must lie inside the atlas as it is after starting over, not at a place from
    // before.
    EXPECT_LE(last->rect.y + last->rect.h, atlas.height());
}

}  // namespace
}  // namespace plat::ui
