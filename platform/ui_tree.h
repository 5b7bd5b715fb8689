// ui_tree.h: the widgets of the active canvases in drawing order. Internal to the UI toolkit.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui_canvas.h"
#include "platform/ui_widget.h"

namespace plat::ui::detail {

struct WidgetEntry {
    Widget* widget = nullptr;
    const Canvas* canvas = nullptr;
    float alpha = 1.0f;          // panel alphas (the widget's own not included)
    std::optional<RectF> clip;   // UI pixels relative to the canvas centre
};

// Every widget drawn this frame, back to front: canvases in scene order, panels by depth, widgets
// by depth within their panel, ties in tree order. Empty while the UI camera is off.
std::vector<WidgetEntry> widgetsInDrawOrder();

// Canvases report their start and end, so that the widgets are found without a walk of the scene.
void canvasStarted(Canvas& canvas);
void canvasGone(Canvas& canvas);

// The widget gets its anchors (and a grid its layout) resolved again when this frame's widgets
// settle.
void requestSettle(Widget& widget);

}  // namespace plat::ui::detail
