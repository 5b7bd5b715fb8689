/*
 * Shapes text at the screen's real pixel size, caches the result and emits one quad per visible
 * glyph. Text, font and size changes void the cache and refit the widget at once, while a changed
 * canvas scale is noticed when the layout is next asked for.
 */
#include "platform/ui_label.h"

#include <cmath>

#include "platform/glyph_atlas.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_draw_list.h"

namespace plat::ui {

PLAT_COMPONENT(Label, "ui.Label");

Label::Label() : font_(Font::noto()) {}

void Label::setText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    // pixelSize() is at least 1, so -1 cannot match and forces a new layout.
    laidOutPixelSize_ = -1;
    refit();
}

void Label::setFont(Asset<Font> font) {
    font_ = font ? std::move(font) : Font::noto();
    laidOutPixelSize_ = -1;
    refit();
}

void Label::setFontSize(int size) {
    fontSize_ = size > 0 ? size : 1;
    laidOutPixelSize_ = -1;
    refit();
}

void Label::setAlignment(TextAlign align) {
    align_ = align;
    laidOutPixelSize_ = -1;
}

int Label::pixelSize() const {
    const Canvas* c = canvas();
    // Font size 15 at scale 1.5 gives 22.5, which rounds to 23 pixels.
    return std::max(1, static_cast<int>(std::lround(float(fontSize_) * (c ? c->scale() : 1.0f))));
}

const TextLayout& Label::layout() const {
    const int px = pixelSize();
    if (px != laidOutPixelSize_) {
        layout_ = font_ ? layoutText(*font_, text_, px, align_) : TextLayout{};
        laidOutPixelSize_ = px;
    }
    return layout_;
}

// The widget takes the text's size in UI pixels.
void Label::refit() {
    const TextLayout& t = layout();
    const Canvas* c = canvas();
    const float s = c ? c->scale() : 1.0f;
    // Rounded up so the box is not smaller than the text: 101 pixels at scale 1.5 are 67.3 and
    // become 68.
    width_ = static_cast<int>(std::ceil(t.width / s));
    height_ = static_cast<int>(std::ceil(t.height / s));
}

void Label::draw(DrawContext& ctx) const {
    const TextLayout& t = layout();
    if (t.glyphs.empty()) return;
    const int px = laidOutPixelSize_;
    // The text box is centred on the widget, in screen pixels; layout y grows downwards.
    const Vec2 centre = ctx.canvas.uiToScreen(rect().centre());
    // Whole-pixel origins keep glyph images aligned with the screen's pixels, without blur from
    // sampling between texels.
    const Vec2 topLeft(std::round(centre.x - t.width * 0.5f), std::round(centre.y + t.height * 0.5f));
    GlyphAtlas& atlas = GlyphAtlas::shared();
    for (const PlacedGlyph& g : t.glyphs) {
        const GlyphImage* img = atlas.glyph(g.face, g.glyph, px);
        if (!img || img->rect.w == 0) continue;
        const float x = std::round(topLeft.x + g.x) + float(img->left);
        const float yTop = std::round(topLeft.y - g.y) + float(img->top);
        const RectF quad{{x, yTop - float(img->rect.h)}, {x + float(img->rect.w), yTop}};
        ctx.glyph(quad, img->rect, color_);
    }
}

void Label::onCreate() {
    refit();
    Widget::onCreate();
}

}  // namespace plat::ui
