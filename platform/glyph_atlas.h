// glyph_atlas.h: rasterised glyphs packed into one greyscale (coverage) image.
//
// Glyphs are rasterised by FreeType on first use, keyed by (face, glyph, pixel size), and packed on
// shelves. The UI pass uploads the image again whenever revision() changes. Row 0 is the top row.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/math.h"

namespace plat::ui {

struct GlyphImage {
    RectI rect;    // in atlas pixels, origin top-left; empty for blank glyphs (spaces)
    int left = 0;  // bitmap's left edge right of the pen origin
    int top = 0;   // bitmap's top edge above the baseline
};

class GlyphAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;

    // The atlas the UI draws from.
    static GlyphAtlas& shared();

    // The glyph's image, rasterised now if new; nullptr for an unknown face. When the atlas is
    // full it starts over empty (earlier results become stale; revision() changes).
    const GlyphImage* glyph(int face, std::uint32_t glyphIndex, int pixelSize);

    int width() const { return kWidth; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t revision() const { return revision_; }
    // Changes only when the atlas starts over, so users of earlier results can tell.
    std::uint64_t generation() const { return generation_; }

private:
    bool reserve(int w, int h, RectI& out);
    void grow();
    void clear();

    int height_ = 256;
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(std::size_t(kWidth) * 256, 0);
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    std::uint64_t revision_ = 1;
    std::uint64_t generation_ = 1;
    std::map<std::tuple<int, std::uint32_t, int>, GlyphImage> glyphs_;
};

}  // namespace plat::ui
