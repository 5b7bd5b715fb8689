/*
 * Turns the widget trees into a flat list of coloured, textured quads in screen pixels, grouped
 * into batches. The builder walks the widgets in draw order and hands each a context holding its
 * canvas, alpha and clip. The context's helpers convert UI rectangles to the screen, fade the
 * colour and append through one function, which cuts the quad and picks the batch. Quad order is
 * the painting order, so nothing is sorted or merged across batches.
 */
#include "platform/ui_draw_list.h"

#include "platform/glyph_atlas.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_tree.h"

namespace plat::ui {
namespace {

// Cuts the quad to the clip rectangle, moving the texture coordinates with its edges.
bool clipQuad(UiQuad& q, const RectF& clip) {
    const Vec2 size = q.max - q.min;
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    const Vec2 lo = glm::max(q.min, clip.min);
    const Vec2 hi = glm::min(q.max, clip.max);
    if (hi.x <= lo.x || hi.y <= lo.y) return false;
    // Texture units per screen pixel, taken from the uncut quad. A quad spanning x 0 to 100 with u
    // 0 to 1, clipped at x 25, gets 0.01 per pixel and starts at u 0.25, so the image is cut and
    // not squeezed.
    const Vec2 duv = (q.uvMax - q.uvMin) / size;
    const Vec2 uvLo = q.uvMin + (lo - q.min) * duv;
    const Vec2 uvHi = q.uvMin + (hi - q.min) * duv;
    q.min = lo;
    q.max = hi;
    q.uvMin = uvLo;
    q.uvMax = uvHi;
    return true;
}

RectF toScreen(const Canvas& c, const RectF& r) { return {c.uiToScreen(r.min), c.uiToScreen(r.max)}; }

}  // namespace

void DrawList::add(QuadSource source, const Asset<Atlas>& atlas, const Asset<Texture>& texture, UiQuad quad,
                   const RectF* clip) {
    if (quad.color.a <= 0.0f) return;
    if (clip && !clipQuad(quad, *clip)) return;
    if (!clip && (quad.max.x <= quad.min.x || quad.max.y <= quad.min.y)) return;
    // Compared with the last batch alone: joining an earlier one would draw this quad beneath
    // those added in between. A batch is a run in quads_ beginning at first, so its quads must
    // stay adjacent.
    const bool sameBatch = !batches_.empty() && batches_.back().source == source &&
                           batches_.back().atlas == atlas && batches_.back().texture == texture;
    if (!sameBatch) batches_.push_back({source, atlas, texture, quads_.size(), 0});
    quads_.push_back(quad);
    ++batches_.back().count;
}

Color DrawContext::faded(Color c) const {
    c.a *= alpha;
    return c;
}

void DrawContext::flat(const RectF& r, const Color& c) const {
    const RectF s = toScreen(canvas, r);
    list.add(QuadSource::Flat, nullptr, nullptr, {s.min, s.max, Vec2(0.0f), Vec2(1.0f), faded(c)}, clip);
}

void DrawContext::sprite(const Asset<Atlas>& atlas, const AtlasSprite& sp, const RectF& r, const Color& c) const {
    const Vec2 texSize(float(atlas->image().width()), float(atlas->image().height()));
    const Vec2 spMin(float(sp.rect.x), float(sp.rect.y));
    const Vec2 spSize(float(sp.rect.w), float(sp.rect.h));
    const bool sliced = sp.border[0] || sp.border[1] || sp.border[2] || sp.border[3];
    if (!sliced) {
        const RectF s = toScreen(canvas, r);
        list.add(QuadSource::Atlas, atlas, nullptr, {s.min, s.max, spMin / texSize, (spMin + spSize) / texSize, faded(c)}, clip);
        return;
    }
    // Nine slices: the border keeps its UI pixel size (shrunk when the widget is smaller).
    const Vec2 size = r.size();
    Vec2 bLo(float(sp.border[0]), float(sp.border[1]));
    Vec2 bHi(float(sp.border[2]), float(sp.border[3]));
    // Borders are ordered left, bottom, right, top. Two borders of 20 on a widget 30 wide total
    // 40, so each shrinks by 30/40 to 15; the middle column gets no width and add() drops it.
    // Without this the corners would overlap.
    for (int a = 0; a < 2; ++a) {
        const float total = bLo[a] + bHi[a];
        if (total > size[a] && total > 0.0f) {
            bLo[a] *= size[a] / total;
            bHi[a] *= size[a] / total;
        }
    }
    const float xs[4] = {r.min.x, r.min.x + bLo.x, r.max.x - bHi.x, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + bLo.y, r.max.y - bHi.y, r.max.y};
    // Texture cuts use the unshrunk borders, so a shrunk corner still shows its whole image,
    // scaled down.
    const float us[4] = {spMin.x, spMin.x + float(sp.border[0]), spMin.x + spSize.x - float(sp.border[2]), spMin.x + spSize.x};
    const float vs[4] = {spMin.y, spMin.y + float(sp.border[1]), spMin.y + spSize.y - float(sp.border[3]), spMin.y + spSize.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const RectF s = toScreen(canvas, {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}});
            // The centre samples no texture here. Being a Flat quad, it splits the atlas batch
            // around it.
            if (i == 1 && j == 1 && sp.solidMiddle) {
                list.add(QuadSource::Flat, nullptr, nullptr, {s.min, s.max, Vec2(0.0f), Vec2(1.0f), faded(tinted(c, *sp.solidMiddle))}, clip);
                continue;
            }
            list.add(QuadSource::Atlas, atlas, nullptr,
                     {s.min, s.max, Vec2(us[i], vs[j]) / texSize, Vec2(us[i + 1], vs[j + 1]) / texSize, faded(c)}, clip);
        }
    }
}

void DrawContext::texture(const Asset<Texture>& t, const RectF& r, const Color& c) const {
    const RectF s = toScreen(canvas, r);
    list.add(QuadSource::Texture, nullptr, t, {s.min, s.max, Vec2(0.0f), Vec2(1.0f), faded(c)}, clip);
}

void DrawContext::glyph(const RectF& screen, const RectI& atlasRect, const Color& c) const {
    // In atlas pixels (the atlas may still grow this frame); its row 0 is the top row.
    const Vec2 uvMin(float(atlasRect.x), float(atlasRect.y + atlasRect.h));
    const Vec2 uvMax(float(atlasRect.x + atlasRect.w), float(atlasRect.y));
    list.add(QuadSource::Glyphs, nullptr, nullptr, {screen.min, screen.max, uvMin, uvMax, faded(c)}, clip);
}

DrawList buildDrawList() {
    const auto entries = detail::widgetsInDrawOrder();
    auto build = [&entries] {
        DrawList list;
        for (const detail::WidgetEntry& e : entries) {
            // Clip rectangles arrive in UI pixels and quads are cut in screen pixels. The context
            // points into this local, so it is valid for this one draw call.
            std::optional<RectF> clip;
            if (e.clip) clip = toScreen(*e.canvas, *e.clip);
            DrawContext ctx{list, *e.canvas, e.alpha * e.widget->alpha(), clip ? &*clip : nullptr};
            e.widget->draw(ctx);
        }
        return list;
    };
    // A glyph atlas that filled up and started over mid-way leaves earlier glyph quads stale.
    const std::uint64_t generation = GlyphAtlas::shared().generation();
    DrawList list = build();
    if (GlyphAtlas::shared().generation() != generation) list = build();
    return list;
}

}  // namespace plat::ui
