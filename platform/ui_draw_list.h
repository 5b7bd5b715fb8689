// ui_draw_list.h: the quads one frame of the interface draws, in screen pixels, back to front.
//
// Built on the CPU from the widget trees (ui::buildDrawList), drawn by the GL UI pass over the 3D
// image. Clipping is done here: quads are cut to their panel's clip rectangle, texture
// coordinates with them, so the pass needs no scissor state.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/atlas.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/texture.h"
#include "platform/ui_widget.h"

namespace plat::ui {

// What a batch samples: nothing (flat colour), a sprite atlas, the glyph atlas (coverage in the
// red channel), or a texture.
enum class QuadSource { Flat, Atlas, Glyphs, Texture };

struct UiQuad {
    Vec2 min{0.0f};  // screen pixels, bottom-left origin
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};  // at min; normalised, except glyph-atlas pixels for QuadSource::Glyphs
    Vec2 uvMax{1.0f};  // at max
    Color color;       // straight alpha
};

struct UiBatch {
    QuadSource source = QuadSource::Flat;
    Asset<Atlas> atlas;
    Asset<Texture> texture;
    std::size_t first = 0;
    std::size_t count = 0;
};

class DrawList {
public:
    // Appends a quad cut to `clip` (screen pixels; none: uncut). Nothing is added when it is
    // cut away entirely or fully transparent.
    void add(QuadSource source, const Asset<Atlas>& atlas, const Asset<Texture>& texture, UiQuad quad,
             const RectF* clip);

    const std::vector<UiQuad>& quads() const { return quads_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    bool empty() const { return quads_.empty(); }

private:
    std::vector<UiQuad> quads_;
    std::vector<UiBatch> batches_;
};

// Component by component: what a colour shows through another, such as a tint over a texel.
inline Color tinted(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// What a widget's draw() needs: where to add quads, its canvas, its panel's alpha and clip.
struct DrawContext {
    DrawList& list;
    const Canvas& canvas;
    float alpha = 1.0f;            // panel alphas times the widget's own
    const RectF* clip = nullptr;   // screen pixels, or none

    // Helpers in UI pixels (relative to the canvas centre); colours are faded by `alpha`.
    void flat(const RectF& r, const Color& c) const;
    void sprite(const Asset<Atlas>& atlas, const AtlasSprite& s, const RectF& r, const Color& c) const;
    void texture(const Asset<Texture>& t, const RectF& r, const Color& c) const;
    // A glyph quad already in screen pixels, with its atlas rectangle.
    void glyph(const RectF& screen, const RectI& atlasRect, const Color& c) const;
    Color faded(Color c) const;
};

// Everything the active canvases show this frame (empty while the UI camera is off).
DrawList buildDrawList();

}  // namespace plat::ui
