/*
 * Converts between screen and UI pixels through one scale, taken afresh from the window size, and
 * caches the canvas size in UI pixels until the next refresh.
 */
#include "platform/ui_canvas.h"

#include <cmath>

#include "platform/app.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_tree.h"

namespace plat::ui {

PLAT_COMPONENT(Canvas, "ui.Canvas");

void Canvas::setReferenceSize(int uiPixels) { referenceSize_ = uiPixels > 0 ? uiPixels : 1; }

Vec2 Canvas::screenSize() const {
    const int w = app::screenWidth();
    const int h = app::screenHeight();
    if (w <= 0 || h <= 0) return Vec2(float(referenceSize_));
    return {float(w), float(h)};
}

// With a 1920x1080 screen, FitHeight and reference 720 this is 1.5, so the canvas becomes
// 1280x720. With no screen it is 1, and the reference stays at least 1, so the conversions divide
// by a positive number.
float Canvas::scale() const {
    const Vec2 s = screenSize();
    return (scaleMode_ == ScaleMode::FitWidth ? s.x : s.y) / float(referenceSize_);
}

Vec2 Canvas::screenToUi(Vec2 px) const { return (px - screenSize() * 0.5f) / scale(); }

Vec2 Canvas::uiToScreen(Vec2 ui) const { return ui * scale() + screenSize() * 0.5f; }

void Canvas::refresh() {
    const Vec2 s = screenSize() / scale();
    width_ = static_cast<int>(std::lround(s.x));
    height_ = static_cast<int>(std::lround(s.y));
}

void Canvas::onCreate() {
    install();
    refresh();
    detail::canvasStarted(*this);
}

void Canvas::onDestroyed() { detail::canvasGone(*this); }

}  // namespace plat::ui
