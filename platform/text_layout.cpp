/*
 * Turns UTF-8 text into positioned glyphs, one line at a time. A line is decoded to characters,
 * given bidi levels, cut into runs of one level and one face, put in visual order and shaped from
 * left to right with a shared pen. Each line starts at x = 0, and alignment is applied at the end,
 * when the widest line is known. Byte offsets are carried along from decoding so that each glyph
 * can be traced back to the source text.
 */
#include "platform/text_layout.h"

#include <fribidi.h>

#include <algorithm>

#include "platform/text_faces.h"

namespace plat::ui {
namespace {

struct Decoded {
    std::vector<FriBidiChar> chars;
    std::vector<std::uint32_t> offsets;  // byte offset of each character
};

// One UTF-8 sequence at `i`; malformed or overlong input reads as U+FFFD and one byte.
char32_t decodeOne(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xE2 >> 4 is 0xE, so three bytes. A stray continuation byte
    // such as 0x80 matches no pattern and gives 0.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + std::size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte. For E2 82 AC it is 0x7F >> 3 = 0x0F,
    // leaving 2; the next bytes make that 0x82 and then 0x20AC.
    char32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point allowed for each length, which rejects overlong forms: C0 80 decodes to
    // 0, below 0x80. One byte is skipped, so the 80 then gives a second U+FFFD.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += std::size_t(len);
    return cp;
}

Decoded decode(std::string_view s, std::uint32_t base) {
    Decoded d;
    for (std::size_t i = 0; i < s.size();) {
        // The offset must be taken before decodeOne moves i. Adding base makes it count from the
        // start of the whole text, not of the line.
        d.offsets.push_back(base + std::uint32_t(i));
        d.chars.push_back(decodeOne(s, i));
    }
    return d;
}

// A stretch of characters in reading order; start and length count characters, not bytes.
struct LogicalRun {
    std::size_t start = 0;
    std::size_t length = 0;
    FriBidiLevel level = 0;
    int face = 0;
};

std::vector<LogicalRun> splitRuns(const Font& font, const Decoded& d,
                                  const std::vector<FriBidiLevel>& levels) {
    std::vector<LogicalRun> runs;
    int face = -1;
    for (std::size_t i = 0; i < d.chars.size(); ++i) {
        // The previous character's face is passed along, -1 for the first one, so the font can
        // take it into account when choosing.
        face = font.faceFor(d.chars[i], face);
        if (runs.empty() || runs.back().level != levels[i] || runs.back().face != face) {
            runs.push_back({i, 0, levels[i], face});
        }
        ++runs.back().length;
    }
    return runs;
}

// Bidi rule L2 on whole runs: from the highest level down to the lowest odd one, reverse every
// stretch of runs at that level or above.
void reorderVisually(std::vector<LogicalRun>& runs) {
    int highest = 0;
    // With no odd level this stays at 127 and the loop below does not run, leaving purely
    // left-to-right lines as they are.
    int lowestOdd = 127;
    for (const LogicalRun& r : runs) {
        highest = std::max(highest, int(r.level));
        if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, int(r.level));
    }
    // Runs A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, then level 1 reverses B C D,
    // giving A D C B E. Characters inside a run are not touched here, as HarfBuzz orders the
    // glyphs of a run.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + std::ptrdiff_t(i), runs.begin() + std::ptrdiff_t(j));
            i = j;
        }
    }
}

void shapeRun(const Decoded& d, const LogicalRun& run, int lineIndex, int pixelSize, float& penX,
              float baseline, TextLayout& out) {
    hb_buffer_t* buf = hb_buffer_create();
    // The whole line is passed with the run as a window into it, so HarfBuzz sees the neighbouring
    // characters and can join letters across a run boundary. Cluster values are then indices into
    // the line, which the lookup in d.offsets relies on.
    hb_buffer_add_utf32(buf, d.chars.data(), int(d.chars.size()), unsigned(run.start), int(run.length));
    hb_buffer_set_direction(buf, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in what is still unset, such as the script read back below; the direction set above is
    // kept.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(text::shaper(run.face, pixelSize), buf, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    char tag[5] = {};
    hb_tag_to_string(hb_script_to_iso15924_tag(hb_buffer_get_script(buf)), tag);
    // Must come before the glyphs are appended, since the current glyph count is the run's first
    // index.
    out.runs.push_back({lineIndex, run.level % 2 == 1, run.face, tag, out.glyphs.size(), count});
    for (unsigned g = 0; g < count; ++g) {
        PlacedGlyph pg;
        pg.face = run.face;
        pg.glyph = info[g].codepoint;
        // Offsets shift the glyph alone, while the advance moves the pen. HarfBuzz's y grows
        // upwards and the layout's downwards, hence the minus for y.
        pg.x = penX + float(pos[g].x_offset) / 64.0f;
        pg.y = baseline - float(pos[g].y_offset) / 64.0f;
        pg.cluster = d.offsets[info[g].cluster];
        out.glyphs.push_back(pg);
        penX += float(pos[g].x_advance) / 64.0f;
    }
    hb_buffer_destroy(buf);
}

void layOutLine(const Font& font, std::string_view lineText, std::uint32_t base, int pixelSize,
                float baseline, TextLayout& out) {
    const Decoded d = decode(lineText, base);
    const auto n = static_cast<FriBidiStrIndex>(d.chars.size());
    std::vector<FriBidiCharType> types(d.chars.size());
    std::vector<FriBidiBracketType> brackets(d.chars.size());
    std::vector<FriBidiLevel> levels(d.chars.size());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    fribidi_get_bidi_types(d.chars.data(), n, types.data());
    fribidi_get_bracket_types(d.chars.data(), n, types.data(), brackets.data());
    // FriBidi returns 0 on failure, and the line is then laid out as plain left to right. An empty
    // line skips the call and also counts as left to right.
    if (n > 0 && fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                                     levels.data()) == 0) {
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
        direction = FRIBIDI_PAR_LTR;
    }
    std::vector<LogicalRun> runs = splitRuns(font, d, levels);
    reorderVisually(runs);
    float penX = 0.0f;
    const int lineIndex = int(out.lines.size());
    for (const LogicalRun& r : runs) shapeRun(d, r, lineIndex, pixelSize, penX, baseline, out);
    // Pushed for empty lines too, so that they still take up a line of height.
    out.lines.push_back({direction == FRIBIDI_PAR_RTL, penX, baseline});
}

float alignShift(const TextLine& line, float width, TextAlign align) {
    // For a box of 100 and a line of 60 the room is 40: Center shifts by 20, End by 40 for
    // left-to-right text and 0 for right-to-left, and Start the other way round.
    const float room = width - line.width;
    switch (align) {
        case TextAlign::Center: return room * 0.5f;
        case TextAlign::End: return line.rightToLeft ? 0.0f : room;
        case TextAlign::Start: break;
    }
    return line.rightToLeft ? room : 0.0f;
}

}  // namespace

TextLayout layoutText(const Font& font, std::string_view utf8, int pixelSize, TextAlign align) {
    TextLayout out;
    if (utf8.empty() || pixelSize <= 0) return out;
    const FontMetrics m = font.metrics(pixelSize);
    std::size_t start = 0;
    // The comparison includes the end of the text, so "a\n" gives two lines, the second one empty.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        // With an ascender of 12 and a line height of 16 the baselines are 12, 28, 44.
        const float baseline = m.ascender + float(out.lines.size()) * m.lineHeight;
        layOutLine(font, utf8.substr(start, end - start), std::uint32_t(start), pixelSize, baseline, out);
        start = end + 1;
    }
    for (const TextLine& l : out.lines) out.width = std::max(out.width, l.width);
    // Glyphs do not know their line, so they are shifted through their runs.
    for (const TextRun& r : out.runs) {
        const float dx = alignShift(out.lines[std::size_t(r.line)], out.width, align);
        for (std::size_t g = r.firstGlyph; g < r.firstGlyph + r.glyphCount; ++g) out.glyphs[g].x += dx;
    }
    out.height = float(out.lines.size()) * m.lineHeight;
    return out;
}

}  // namespace plat::ui
