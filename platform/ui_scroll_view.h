// ui_scroll_view.h: a scrolling area and the drag areas that move it.
//
// A ScrollView sits on a node with a Panel whose clip rectangle is the visible window. Scrolling
// moves the node (so its children) and shifts the panel's clip the other way, so the window stays
// put on screen. The scroll is kept between the start (where the node was when it last sat
// unscrolled) and the end of the children's extent. ScrollDragArea forwards drags on its own rectangle to whatever scroll
// view setScrollView names at the time.
#pragma once

#include "platform/ui_widget.h"

namespace plat::ui {

enum class ScrollMovement { Horizontal, Vertical };

class ScrollView : public Widget {
public:
    void setMovement(ScrollMovement m) { movement_ = m; }
    ScrollMovement movement() const { return movement_; }
    // Moves the content by `delta` UI pixels along the movement axis, within its extent.
    void scrollBy(Vec2 delta);
    void scrollToStart();
    // How far the content is scrolled from the start, UI pixels (positive: content moved up/left).
    float scrollAmount() const { return scroll_; }

    PLAT_UI_WIDGET_FIELDS(ScrollView, movement_)

private:
    float maxScroll() const;
    void applyScroll(float amount);

    ScrollMovement movement_ = ScrollMovement::Vertical;
    Vec3 startPosition_{0.0f};
    float scroll_ = 0.0f;
};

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
