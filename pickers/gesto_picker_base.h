// gesto_picker_base.h: what every picker popup shares.
//
// A picker is a component on a popup object that is hidden while the picker is closed. Showing it
// hides the lower main menu (unless the picker says otherwise) and hiding it shows the menu again;
// the opener switches the dimmed background on. Each frame the topmost shown picker (the one opened
// last, with no confirmation popup over it) closes itself through ClosePicker when Escape was
// released, and consumes the key, so one Escape closes one picker. The wheel over the shown list
// scrolls it; drags scroll it through the picker's drag area. Lists are clipped to their panel.
//
// Tabs come from the "PoseTabElement" template under TapGrid, slots from the picker's slot
// template under its slot grid; rebuilding a list destroys the widgets it held first.
// isRefresh: the next tab selection rebuilds even for the tab already shown. reserveRefresh: after
// this frame's updates the slot grid is laid out again and its scroll view put back to the start.
#pragma once

#include "pickers/gesto_tap_element_controller.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/ui_grid.h"
#include "platform/ui_scroll_view.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GestoPickerBase : public plat::Component {
public:
    plat::Ref<plat::ui::Grid> TapGrid;
    std::vector<plat::Ref<GestoTapElementController>> myTapList;
    bool isRefresh = false;
    bool reserveRefresh = false;

    // The picker's own close operation.
    virtual void ClosePicker() = 0;

    bool isShown() const;
    // Shown, opened last among the shown pickers, and no confirmation popup over it.
    bool isTopmost() const;

    void onCreate() override;
    void onUpdate() override;
    void onAfterUpdate() override;

protected:
    // The grid the slots live in and the scroll view around it (reserveRefresh, the wheel).
    virtual plat::ui::Grid* slotGrid() const = 0;
    virtual plat::ui::ScrollView* slotScroll() const = 0;

    void ShowPicker(bool hideLowerMenu);
    void HidePicker(bool showLowerMenu);
    // Rebuilds myTapList: count tabs owned by this picker, not selected, of dispatch type `type`.
    void RebuildTabs(int count, const std::function<std::string(int)>& caption, int type);
    void MarkTab(int index);

    // Destroys the widgets' objects and empties the list.
    template <class T>
    static void DestroyWidgets(std::vector<plat::Ref<T>>& widgets) {
        for (const plat::Ref<T>& w : widgets) {
            if (T* c = w.get()) {
                plat::Ref<plat::Node> n = plat::refOf(c->node());
                n->setParent({});
                plat::destroy(n);
            }
        }
        widgets.clear();
    }

    // A widget made from the template at `path` under `parent`; null (logged) without one.
    template <class T>
    static T* MakeWidget(const std::string& path, plat::Ref<plat::Node> parent) {
        plat::Node* made = MakeFromTemplate(path, std::move(parent)).get();
        return made ? made->component<T>() : nullptr;
    }

private:
    static plat::Ref<plat::Node> MakeFromTemplate(const std::string& path, plat::Ref<plat::Node> parent);
    void ScrollByWheel();

    std::uint64_t openedAt_ = 0;
};
