/*
 * Turns the pointer's horizontal place on the track into a value, and draws the fill and thumb
 * from that value. Drags go through setValue just as code does, so both share the same snapping
 * and notification.
 */
#include "platform/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/ui_draw_list.h"

namespace plat::ui {

PLAT_COMPONENT(Slider, "ui.Slider");

float Slider::snap(float v) const {
    v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    // With 5 steps, 0.6 gives round(2.4) / 4 = 0.5. A single step would divide by zero, so it
    // counts as continuous.
    if (steps_ > 1) v = std::round(v * float(steps_ - 1)) / float(steps_ - 1);
    return v;
}

void Slider::setValue(float v) {
    v = snap(v);
    // Compared after snapping, so a drag that stays within one step fires nothing.
    if (v == value_) return;
    value_ = v;
    if (notifying_ || !node().activeInTree()) return;
    notifying_ = true;
    onChange(value_);
    notifying_ = false;
}

float Slider::valueAt(Vec2 uiPosition) const {
    const RectF r = rect();
    const float w = r.max.x - r.min.x;
    return w > 0.0f ? (uiPosition.x - r.min.x) / w : 0.0f;
}

void Slider::draw(DrawContext& ctx) const {
    const RectF r = rect();
    drawSprite(ctx, spriteName_, r, color_);
    const float x = r.min.x + value_ * (r.max.x - r.min.x);
    if (!fillSprite_.empty()) drawSprite(ctx, fillSprite_, {r.min, {x, r.max.y}}, fillColor_);
    if (thumbSprite_.empty()) return;
    const plat::AtlasSprite* thumb = atlas_ ? atlas_->sprite(thumbSprite_) : nullptr;
    if (!thumb) return;
    const Vec2 half(float(thumb->rect.w) * 0.5f, float(thumb->rect.h) * 0.5f);
    const Vec2 c(x, r.centre().y);
    drawSprite(ctx, thumbSprite_, {c - half, c + half}, color_);
}

void Slider::onPointerDown(const PointerEvent& e) {
    dragging_ = true;
    // Fires before the value moves, so listeners can still read the value from before the drag.
    onDragBegin();
    setValue(valueAt(e.position));
}

void Slider::onPointerDrag(const PointerEvent& e) {
    if (dragging_) setValue(valueAt(e.position));
}

void Slider::onPointerUp(const PointerEvent&) {
    if (!dragging_) return;
    // Cleared before the event, so a listener that hides the slider does not end the drag twice.
    dragging_ = false;
    onDragEnd();
}

void Slider::onDisabled() {
    // A drag cut short by hiding the slider still ends.
    if (dragging_) {
        dragging_ = false;
        onDragEnd();
    }
}

}  // namespace plat::ui
