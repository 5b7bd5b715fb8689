/*
 * Rasterises glyphs on request and packs them left to right on shelves in one pixel array. A
 * lookup miss renders with FreeType, reserves space, copies the coverage rows and caches the
 * result. Space comes from the current shelf, a new shelf after it, a taller image or, at the
 * height limit, an emptied one.
 */
#include "platform/glyph_atlas.h"

#include <cstring>

#include "platform/text_faces.h"

namespace plat::ui {
namespace {
constexpr int kPad = 1;  // keeps bilinear sampling from bleeding into the neighbour
}

GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas;
    return atlas;
}

const GlyphImage* GlyphAtlas::glyph(int face, std::uint32_t glyphIndex, int pixelSize) {
    const auto key = std::make_tuple(face, glyphIndex, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    text::Face* f = text::face(face);
    if (!f || pixelSize <= 0) return nullptr;
    GlyphImage image;
    FT_Set_Pixel_Sizes(f->ft, 0, FT_UInt(pixelSize));
    if (FT_Load_Glyph(f->ft, glyphIndex, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(f->ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f->ft->glyph->bitmap;
        image.left = f->ft->glyph->bitmap_left;
        image.top = f->ft->glyph->bitmap_top;
        const int w = int(bm.width);
        const int h = int(bm.rows);
        if (w > 0 && h > 0 && reserve(w, h, image.rect)) {
            for (int y = 0; y < h; ++y) {
                std::memcpy(&pixels_[std::size_t(image.rect.y + y) * kWidth + std::size_t(image.rect.x)],
                            bm.buffer + std::ptrdiff_t(y) * bm.pitch, std::size_t(w));
            }
        }
    }
    // Blank and failed glyphs are cached too, with an empty rect, so they are not tried again. The
    // insertion follows reserve(), which may have emptied the map.
    ++revision_;
    return &glyphs_.emplace(key, image).first->second;
}

bool GlyphAtlas::reserve(int w, int h, RectI& out) {
    if (w + 2 * kPad > kWidth) return false;
    if (shelfX_ + w + kPad > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 2 * kPad > height_) {
        if (height_ >= kMaxHeight) {
            clear();
            break;
        }
        grow();
    }
    out = {shelfX_ + kPad, shelfY_ + kPad, w, h};
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h + 2 * kPad);
    return true;
}

void GlyphAtlas::grow() {
    height_ *= 2;
    // Rows keep their width, so existing pixels and rects stay valid as the image gets taller.
    pixels_.resize(std::size_t(kWidth) * std::size_t(height_), 0);
}

void GlyphAtlas::clear() {
    ++generation_;
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t(0));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

}  // namespace plat::ui
