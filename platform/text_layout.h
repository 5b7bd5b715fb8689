// text_layout.h: shaping and line layout of UTF-8 text.
//
// Each '\n'-separated line is split into bidi level runs by FriBidi (the paragraph direction comes
// from the line's first strong character), each run is drawn by one face of the Font chain and
// shaped by HarfBuzz, and the runs are placed in visual order. Positions are in pixels in a box
// whose origin is the top-left corner, y growing downwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"

namespace plat::ui {

// Start is the left edge of a left-to-right line and the right edge of a right-to-left line.
enum class TextAlign { Start, Center, End };

struct PlacedGlyph {
    int face = 0;              // engine-wide face id (Font::faces())
    std::uint32_t glyph = 0;   // glyph index in that face
    float x = 0.0f;            // pen origin, from the box's left edge
    float y = 0.0f;            // baseline, from the box's top edge
    std::uint32_t cluster = 0; // byte offset of the character it came from
};

struct TextRun {
    int line = 0;
    bool rightToLeft = false;
    int face = 0;
    std::string script;        // ISO 15924 tag, e.g. "Arab", "Hang", "Latn"
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
};

struct TextLine {
    bool rightToLeft = false;
    float width = 0.0f;
    float baseline = 0.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // line by line, each line in visual order (left to right)
    std::vector<TextRun> runs;        // in the same order
    std::vector<TextLine> lines;
    float width = 0.0f;               // the widest line
    float height = 0.0f;
};

// Lays out `utf8` (invalid bytes read as U+FFFD) at `pixelSize`; lines are aligned inside the
// widest line's width.
TextLayout layoutText(const Font& font, std::string_view utf8, int pixelSize,
                      TextAlign align = TextAlign::Start);

}  // namespace plat::ui
