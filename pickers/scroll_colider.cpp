/*
 * Keeps one drag area aimed at one scroll view at a time; without a drag area, switching does
 * nothing and current returns null.
 */
#include "pickers/scroll_colider.h"

#include "platform/scene.h"

PLAT_COMPONENT(ScrollColider, "ScrollColider");

void ScrollColider::point(const plat::Ref<plat::ui::ScrollView>& view) {
    if (plat::ui::ScrollDragArea* area = ds.get()) area->setScrollView(view);
}

plat::ui::ScrollView* ScrollColider::current() const {
    const plat::ui::ScrollDragArea* area = ds.get();
    return area ? area->scrollView().get() : nullptr;
}
