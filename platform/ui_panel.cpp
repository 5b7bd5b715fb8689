/*
 * Turns a panel's clip rectangle, kept relative to its node, into canvas coordinates, the space in
 * which drawing and hit tests use it.
 */
#include "platform/ui_panel.h"

#include "platform/scene.h"
#include "platform/ui_canvas.h"

namespace plat::ui {

PLAT_COMPONENT(Panel, "ui.Panel");

void Panel::setClipRect(int x, int y, int w, int h) {
    clipped_ = true;
    clip_ = Vec4(float(x), float(y), float(w), float(h));
}

std::optional<RectF> Panel::clipRect() const {
    if (!clipped_) return std::nullopt;
    const Canvas* canvas = node().componentInAncestors<Canvas>();
    const Vec3 p = node().worldPosition() - (canvas ? canvas->node().worldPosition() : Vec3(0.0f));
    // A node at (100, 50) from the canvas with clip corner (-20, -10) and no shift gives min (80,
    // 40).
    const Vec2 min = Vec2(p.x, p.y) + Vec2(clip_.x, clip_.y) + clipShift_;
    return RectF{min, min + Vec2(clip_.z, clip_.w)};
}

}  // namespace plat::ui
