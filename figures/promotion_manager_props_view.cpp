/*
 * Pages through a list of objects by moving a cursor on a timer and switching each object by its
 * index. Until the first duration has passed, the objects keep the state they had.
 */
#include "figures/promotion_manager_props_view.h"

#include "platform/frame.h"

PLAT_COMPONENT(PromotionManager_PropsView, "PromotionManager_PropsView");

void PromotionManager_PropsView::onUpdate() {
    if (!isStart) return;
    _dt += static_cast<float>(plat::clock::delta());
    if (!(_dt > duration)) return;
    _dt = 0.0f;
    // The first turn leaves the cursor where it started; from 0 with count_per_one 3, the next
    // turn shows objects 3 to 5.
    if (_init) {
        curCursor += count_per_one;
    } else {
        _init = true;
    }
    for (std::size_t i = 0; i < myObjects.size(); ++i) {
        plat::Node* object = myObjects[i].get();
        const int at = static_cast<int>(i);
        if (object) object->setActive(at >= curCursor && at < curCursor + count_per_one);
    }
}
