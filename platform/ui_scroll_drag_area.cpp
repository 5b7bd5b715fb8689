/*
 * Hands each drag's movement to the scroll view referenced at that moment, if any.
 */
#include "platform/ui_scroll_drag_area.h"

#include "platform/scene.h"

namespace plat::ui {

PLAT_COMPONENT(ScrollDragArea, "ui.ScrollDragArea");

void ScrollDragArea::onPointerDrag(const PointerEvent& e) {
    if (ScrollView* v = view_.get()) v->scrollBy(e.delta);
}

}  // namespace plat::ui
