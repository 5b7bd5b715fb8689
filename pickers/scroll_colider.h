// scroll_colider.h: the model picker's drag area, pointed at the scroll view of the tab shown.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_scroll_drag_area.h"
#include "platform/ui_scroll_view.h"

class ScrollColider : public plat::Component {
public:
    plat::Ref<plat::ui::ScrollDragArea> ds;
    plat::Ref<plat::ui::ScrollView> hs;
    plat::Ref<plat::ui::ScrollView> ams;
    plat::Ref<plat::ui::ScrollView> cs;
    plat::Ref<plat::ui::ScrollView> vh;
    plat::Ref<plat::ui::ScrollView> colla;
    plat::Ref<plat::ui::ScrollView> premiumCS;

    void SetHuman() { point(hs); }
    void SetAnimal() { point(ams); }
    void SetCostume() { point(cs); }
    void SetVehicle() { point(vh); }
    void SetCollabo() { point(colla); }
    void SetPremiumCostume() { point(premiumCS); }
    // The scroll view drags move now.
    plat::ui::ScrollView* current() const;

    PLAT_FIELDS(ScrollColider, ds, hs, ams, cs, vh, colla, premiumCS)

private:
    void point(const plat::Ref<plat::ui::ScrollView>& view);
};
