#include "platform/ui_scroll_view.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/ui_panel.h"

namespace plat::ui {

PLAT_COMPONENT(ScrollView, "ui.ScrollView");
PLAT_COMPONENT(ScrollDragArea, "ui.ScrollDragArea");

namespace {

// The union of the rectangles of the widgets below `node`, or none.
std::optional<RectF> contentBounds(Node& node) {
    std::optional<RectF> bounds;
    for (Widget* w : node.componentsInDescendants<Widget>(Include::ActiveOnly)) {
        const RectF r = w->rect();
        bounds = bounds ? RectF{glm::min(bounds->min, r.min), glm::max(bounds->max, r.max)} : r;
    }
    return bounds;
}

}  // namespace

float ScrollView::maxScroll() const {
    const Panel* panel = node().component<Panel>();
    const auto window = panel ? panel->clipRect() : std::optional<RectF>(rect());
    const auto content = contentBounds(node());
    if (!window || !content) return 0.0f;
    // Measured at the start position: content moved by the current scroll is moved back.
    if (movement_ == ScrollMovement::Vertical) return std::max(0.0f, window->min.y - (content->min.y - scroll_));
    return std::max(0.0f, (content->max.x + scroll_) - window->max.x);
}

void ScrollView::applyScroll(float amount) {
    // While unscrolled the node may be placed freely; where it is then is the start.
    if (scroll_ == 0.0f) startPosition_ = node().localPosition();
    scroll_ = amount;
    const Vec2 move = movement_ == ScrollMovement::Vertical ? Vec2(0.0f, amount) : Vec2(-amount, 0.0f);
    node().setLocalPosition(startPosition_ + Vec3(move, 0.0f));
    if (Panel* panel = node().component<Panel>()) panel->setClipShift(-move);
}

void ScrollView::scrollBy(Vec2 delta) {
    const float along = movement_ == ScrollMovement::Vertical ? delta.y : -delta.x;
    applyScroll(std::clamp(scroll_ + along, 0.0f, maxScroll()));
}

void ScrollView::scrollToStart() { applyScroll(0.0f); }

void ScrollDragArea::onPointerDrag(const PointerEvent& e) {
    if (ScrollView* v = view_.get()) v->scrollBy(e.delta);
}

}  // namespace plat::ui
