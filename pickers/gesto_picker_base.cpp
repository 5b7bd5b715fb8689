/*
 * Runs the shared life of the pickers: opening order, Escape, wheel scrolling, delayed layout and
 * tabs. Created pickers enter one list, and ShowPicker stamps each opening with a rising number;
 * isTopmost compares these stamps so that a single picker reacts to input. Derived pickers supply
 * the slot grid and scroll view, either of which may be null, and set reserveRefresh when their
 * slots change.
 */
#include "pickers/gesto_picker_base.h"

#include "editor/gesto_main_manager.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/ui_panel.h"

#include <algorithm>

namespace {

constexpr const char* kTabTemplate = "PoseTabElement";
// UI pixels the list moves per wheel notch.
constexpr float kWheelStep = 60.0f;

// Raised before use, so the first opening gets 1, and 0 marks a picker that was not opened through
// ShowPicker.
std::uint64_t openSerial = 0;

std::vector<plat::Ref<GestoPickerBase>>& livePickers() {
    static std::vector<plat::Ref<GestoPickerBase>> pickers;
    return pickers;
}

bool confirmationShown() {
    const gestoMainManager* m = gestoMainManager::instance.get();
    const gestoPopupController* popup = m ? m->popupManager.get() : nullptr;
    return popup && popup->node().activeInTree();
}

}  // namespace

void GestoPickerBase::onCreate() {
    auto& live = livePickers();
    // Entries of destroyed pickers are dropped when a new one registers; until then the readers of
    // the list skip them.
    std::erase_if(live, [](const plat::Ref<GestoPickerBase>& p) { return !p; });
    live.push_back(plat::refOf(*this));
}

bool GestoPickerBase::isShown() const { return node().activeInTree(); }

// Hidden pickers keep their old stamp, so the stamp counts only together with isShown. With stamps
// 3 and 5 both shown, 5 wins; once 5 is hidden, 3 is topmost again.
bool GestoPickerBase::isTopmost() const {
    if (!isShown() || confirmationShown()) return false;
    for (const plat::Ref<GestoPickerBase>& other : livePickers()) {
        const GestoPickerBase* p = other.get();
        if (p && p != this && p->isShown() && p->openedAt_ > openedAt_) return false;
    }
    return true;
}

void GestoPickerBase::onUpdate() {
    if (!isTopmost()) return;
    if (plat::input::keyReleased(plat::input::Key::Escape)) {
        // Consumed before closing, because closing makes the picker beneath topmost, and its own
        // update later in the same frame would otherwise see the key too.
        plat::input::consume(plat::input::Key::Escape);
        ClosePicker();
        return;
    }
    ScrollByWheel();
}

void GestoPickerBase::onAfterUpdate() {
    if (!reserveRefresh) return;
    if (plat::ui::Grid* grid = slotGrid()) grid->layOut();
    if (plat::ui::ScrollView* scroll = slotScroll()) scroll->scrollToStart();
    // Cleared last, so one request gives one layout, however often it was set during the frame.
    reserveRefresh = false;
}

void GestoPickerBase::ScrollByWheel() {
    const float notches = plat::input::wheel().y;
    plat::ui::ScrollView* scroll = slotScroll();
    if (notches == 0.0f || !scroll) return;
    const plat::ui::Canvas* canvas = scroll->canvas();
    const plat::ui::Panel* panel = scroll->node().component<plat::ui::Panel>();
    const std::optional<plat::ui::RectF> window = panel ? panel->clipRect() : std::nullopt;
    // The pointer is turned into UI coordinates before the test against the panel's clip area. A
    // list without a panel or clip area does not scroll by wheel.
    if (!canvas || !window || !window->contains(canvas->screenToUi(plat::input::pointer()))) return;
    // Turning the wheel away from the user moves the list back towards its start.
    const plat::Vec2 delta = scroll->movement() == plat::ui::ScrollMovement::Vertical
                                 ? plat::Vec2(0.0f, -notches * kWheelStep)
                                 : plat::Vec2(notches * kWheelStep, 0.0f);
    scroll->scrollBy(delta);
}

void GestoPickerBase::ShowPicker(bool hideLowerMenu) {
    if (hideLowerMenu) {
        if (gestoMainManager* m = gestoMainManager::instance.get()) m->ShowUnderMainMenu(false);
    }
    // Showing a picker that is already open takes a new stamp too, which puts it on top.
    openedAt_ = ++openSerial;
    node().setActive(true);
}

void GestoPickerBase::HidePicker(bool showLowerMenu) {
    if (showLowerMenu) {
        if (gestoMainManager* m = gestoMainManager::instance.get()) m->ShowUnderMainMenu(true);
    }
    node().setActive(false);
}

plat::Ref<plat::Node> GestoPickerBase::MakeFromTemplate(const std::string& path, plat::Ref<plat::Node> parent) {
    const plat::Asset<plat::Template> source = plat::content::load<plat::Template>(path);
    if (!source) {
        plat::log::error("Picker", "no template \"" + path + "\"");
        return {};
    }
    return plat::ui::addChild(std::move(parent), source);
}

// Tabs are numbered 0 to count - 1, and that number is used both for the caption and as the tab's
// index.
void GestoPickerBase::RebuildTabs(int count, const std::function<std::string(int)>& caption, int type) {
    DestroyWidgets(myTapList);
    plat::ui::Grid* grid = TapGrid.get();
    if (!grid) return;
    for (int i = 0; i < count; ++i) {
        GestoTapElementController* tab = MakeWidget<GestoTapElementController>(kTabTemplate, plat::refOf(grid->node()));
        if (!tab) return;
        tab->Init(plat::refOf(node()), caption(i), i, false, type);
        myTapList.push_back(plat::refOf(*tab));
    }
    grid->layOut();
}

// Compares the stored index, not the position in the list, because a picker may give its tabs
// indexes with gaps.
void GestoPickerBase::MarkTab(int index) {
    for (const plat::Ref<GestoTapElementController>& t : myTapList) {
        if (GestoTapElementController* tab = t.get()) tab->SetSelect(tab->myIndex == index);
    }
}
