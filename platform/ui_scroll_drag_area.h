// ui_scroll_drag_area.h: a hit-testing area whose drags scroll whatever scroll view
// setScrollView names at the time (none: drags do nothing).
#pragma once

#include "platform/ui_scroll_view.h"
#include "platform/ui_widget.h"

namespace plat::ui {

class ScrollDragArea : public Widget {
public:
    ScrollDragArea() { hitTest_ = true; }
    void setScrollView(Ref<ScrollView> view) { view_ = view; }
    Ref<ScrollView> scrollView() const { return view_; }

    void onPointerDrag(const PointerEvent& e) override;

    PLAT_UI_WIDGET_FIELDS(ScrollDragArea, view_)

private:
    Ref<ScrollView> view_;
};

}  // namespace plat::ui
