// promotion_manager_props_view.h: a showcase component that pages through a row of objects: while
// isStart, every `duration` seconds the next `count_per_one` objects are shown and the others hidden;
// after the last page all stay hidden.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <vector>

class PromotionManager_PropsView : public plat::Component {
public:
    std::vector<plat::Ref<plat::Node>> myObjects;
    float duration = 0.0f;
    int count_per_one = 0;
    bool isStart = false;
    float _dt = 0.0f;
    int curCursor = 0;
    bool _init = false;

    PLAT_FIELDS(PromotionManager_PropsView, myObjects, duration, count_per_one, isStart, _dt, curCursor, _init)

    void onUpdate() override;
};
