/*
 * Lets the user mark a prop from a category tab and load it with a separate accept step. OpenPopup
 * starts on tab 0 with nothing marked; SelectTap fills the grid from the catalogue row, SelectItem
 * marks a slot and shows the accept control, and onClickAccept loads the marked prop. Slot numbers
 * start at 1, which leaves 0 and -1 to mean that nothing is marked.
 */
#include "pickers/gesto_main_prop_popup_manager.h"

#include "editor/gesto_main_manager.h"
#include "pickers/picker_catalogue.h"

PLAT_COMPONENT(GestoMainPropPopupManager, "GestoMainPropPopupManager");

namespace {

constexpr int kTabType = 2;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

// The shared bounds check for tab numbers: a missing catalogue or a number outside it gives null,
// which callers treat as nothing to do.
const pickers::PropTabRow* tabRow(int tapIndex) {
    const pickers::PropCatalogue* catalogue = pickers::propCatalogue();
    if (!catalogue || tapIndex < 0 || tapIndex >= static_cast<int>(catalogue->tabs.size())) return nullptr;
    return &catalogue->tabs[static_cast<std::size_t>(tapIndex)];
}

}  // namespace

plat::ui::Grid* GestoMainPropPopupManager::slotGrid() const {
    // Slots go into the first grid of the list; the empty test is needed because front() on an
    // empty vector is undefined.
    return GridController.empty() ? nullptr : GridController.front().get();
}

void GestoMainPropPopupManager::OpenPopup() {
    // Without this, reopening on tab 0 would end at the same-tab test in SelectTap.
    isRefresh = true;
    ShowPicker(true);
    if (myTapList.empty()) {
        Init(0, 0);
    } else {
        SelectTap(0, 0);
    }
    curSelectedIndex = -1;
    showAccept(false);
    RefreshText();
    SelectItemOnly(-1);
}

void GestoMainPropPopupManager::Init(int selectedTap, int selectID) {
    DestroyWidgets(myPropList);
    const pickers::PropCatalogue* catalogue = pickers::propCatalogue();
    const int count = catalogue ? static_cast<int>(catalogue->tabs.size()) : 0;
    gestoMainManager* m = manager();
    // The row is used without a null test, which relies on RebuildTabs asking only for indexes
    // below count.
    RebuildTabs(count, [m](int i) { return m ? m->GetXmlString(tabRow(i)->caption) : std::string(); }, kTabType);
    SelectTap(selectedTap, selectID);
}

void GestoMainPropPopupManager::SelectTap(int tapIndex, int defaultSelect) {
    const pickers::PropTabRow* row = tabRow(tapIndex);
    // Comes before any change, so an unknown tab leaves the current tab and its slots in place.
    if (!row) return;
    if (!isRefresh && tapIndex == curSelectedTap) return;
    isRefresh = false;
    curSelectedTap = tapIndex;
    DestroyWidgets(myPropList);
    if (plat::ui::Grid* grid = slotGrid()) {
        // The upper bound is included: a row with 3 props gives slots 1, 2 and 3.
        for (int i = 1; i <= row->props; ++i) {
            GestoUIHandElementConroller* slot = MakeWidget<GestoUIHandElementConroller>(row->slot, plat::refOf(grid->node()));
            if (!slot) break;
            slot->InitMainProps(plat::refOf(node()), tapIndex, i, row->icon, row->atlas);
            myPropList.push_back(plat::refOf(*slot));
        }
    }
    MarkTab(tapIndex);
    if (plat::ui::Grid* grid = slotGrid()) grid->layOut();
    curSelectedIndex = defaultSelect;
    SelectItemOnly(defaultSelect);
    // Callers here pass 0, so a new tab starts unmarked and there is nothing to accept yet.
    showAccept(false);
    reserveRefresh = true;
}

void GestoMainPropPopupManager::SelectItem(int index) {
    curSelectedIndex = index;
    markSlots(index);
    showAccept(true);
}

// Unlike SelectItem, this leaves the accept control alone, so a programmatic mark does not invite
// a confirmation.
void GestoMainPropPopupManager::SelectItemOnly(int index) {
    curSelectedIndex = index;
    markSlots(index);
}

void GestoMainPropPopupManager::onClickAccept() {
    gestoMainManager* m = manager();
    const pickers::PropTabRow* row = tabRow(curSelectedTap);
    // Accepts only 1 to row->props, which also stops the unmarked values 0 and -1.
    if (!m || !row || curSelectedIndex <= 0 || curSelectedIndex > row->props) return;
    // Copied because the load may run after a download, when the user may already have marked
    // another prop or changed tab.
    const int category = curSelectedTap;
    const int index = curSelectedIndex;
    const auto load = [category, index] {
        if (gestoMainManager* mm = manager()) mm->LoadNewProp(category, index, false, 0);
    };
    // A negative pack number means the category needs no content pack, so the load goes through
    // CreateAfterRestore instead.
    if (row->pack < 0) {
        m->CreateAfterRestore(load);
    } else {
        m->LoadWithPack(row->pack, load);
    }
}

void GestoMainPropPopupManager::onClickClose() { HidePicker(true); }

void GestoMainPropPopupManager::RefreshText() {
    gestoMainManager* m = manager();
    for (const plat::Ref<GestoTapElementController>& t : myTapList) {
        GestoTapElementController* tab = t.get();
        const pickers::PropTabRow* row = tab ? tabRow(tab->myIndex) : nullptr;
        if (row && m) tab->RefreshThis(m->GetXmlString(row->caption));
    }
}

void GestoMainPropPopupManager::markSlots(int index) {
    for (const plat::Ref<GestoUIHandElementConroller>& s : myPropList) {
        if (GestoUIHandElementConroller* slot = s.get()) slot->SetSelect(slot->myIndex == index);
    }
}

void GestoMainPropPopupManager::showAccept(bool shown) {
    if (plat::ui::Label* accept = labelAccept.get()) accept->node().setActive(shown);
}
