/*
 * Fills one slot grid with hair, glasses or hair accessories for a figure and sends each click to
 * the manager's setter for the current tab. OpenPopup stores the figure and starts on the hair
 * tab, through Init when no tabs exist and through SelectTap otherwise. SelectTap rebuilds the
 * slots, since the hair choice depends on the figure's model, and then marks one of them.
 * SelectItemOnly just marks, while SelectItem marks and applies.
 */
#include "pickers/gesto_head_prop_popup_manager.h"

#include "editor/gesto_main_manager.h"
#include "pickers/head_prop_icons.h"

PLAT_COMPONENT(gestoHeadPropPopupManager, "gestoHeadPropPopupManager");

namespace {

constexpr int kTabType = 1;
constexpr int kHairTab = 0;
constexpr int kGlassesTab = 1;
// Indexed by tab number, so the order must stay hair, glasses, hair accessories.
constexpr int kTabCaptions[] = {144, 145, 269};
constexpr int kHairAtlas = 1;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

}  // namespace

void gestoHeadPropPopupManager::OpenPopup(plat::Ref<gestoModelController> target) {
    // Forces SelectTap to rebuild even when the hair tab is still current; otherwise the slots of
    // the previous figure's model could remain.
    isRefresh = true;
    targetModel = std::move(target);
    ShowPicker(true);
    const gestoModelController* figure = targetModel.get();
    // Without a figure, both the hair mark and the model type fall back to 0.
    const int hair = figure ? figure->EquipHairType : 0;
    const int modelType = figure ? figure->modelID : 0;
    if (myTapList.empty()) {
        Init(kHairTab, hair, modelType);
    } else {
        SelectTap(kHairTab, hair, modelType);
    }
    curSelectedIndex = hair;
    // Tabs survive from one opening to the next, so their captions are fetched again each time.
    RefreshText();
    SelectItemOnly(hair);
}

void gestoHeadPropPopupManager::Init(int selectedTap, int selectID, int selectModelType) {
    DestroyWidgets(myPropList);
    const gestoMainManager* m = manager();
    RebuildTabs(3, [m](int i) { return m ? m->GetXmlString(kTabCaptions[i]) : std::string(); }, kTabType);
    SelectTap(selectedTap, selectID, selectModelType);
}

void gestoHeadPropPopupManager::SelectTap(int tapIndex, int defaultSelect, int modelType) {
    if (!isRefresh && tapIndex == curSelectedTap) return;
    isRefresh = false;
    curSelectedTap = tapIndex;
    DestroyWidgets(myPropList);
    const plat::Ref<plat::Node> owner = plat::refOf(node());
    // Makes one slot and records it in myPropList, where SelectItemOnly finds it. A negative atlas
    // selects the InitPropElement form without an atlas argument. If the grid or slot is missing,
    // that entry is skipped and the loop goes on.
    const auto add = [&](int index, const std::string& icon, int atlas) {
        plat::ui::Grid* grid = GridController.get();
        GestoUIHandElementConroller* slot = grid ? MakeWidget<GestoUIHandElementConroller>(kSlotTemplate, plat::refOf(grid->node())) : nullptr;
        if (!slot) return;
        if (atlas < 0) {
            slot->InitPropElement(owner, tapIndex, index, icon);
        } else {
            slot->InitPropElement(owner, 0, index, icon, atlas);
        }
        myPropList.push_back(plat::refOf(*slot));
    };
    if (tapIndex == kHairTab) {
        const pickers::HairRow& row = pickers::hairRow(modelType);
        // Slot 0 takes the glasses icon instead of a hair icon, so hair icons start at 1: a row
        // with 5 slots gives this one plus hair slots 1 to 4.
        add(0, pickers::kGlassesIcon, -1);
        for (int i = 1; i < row.slots; ++i) add(i, pickers::kHairIconBase + row.prefix, kHairAtlas);
    } else {
        const bool glasses = tapIndex == kGlassesTab;
        const int slots = glasses ? pickers::kGlassesSlots : pickers::kHairAcceSlots;
        for (int i = 0; i < slots; ++i) add(i, glasses ? pickers::kGlassesIcon : pickers::kHairAcceIcon, -1);
    }
    MarkTab(tapIndex);
    if (plat::ui::Grid* grid = GridController.get()) grid->layOut();
    if (plat::ui::ScrollView* scroll = scrollMain.get()) scroll->scrollToStart();
    curSelectedIndex = defaultSelect;
    SelectItemOnly(defaultSelect);
    reserveRefresh = true;
}

void gestoHeadPropPopupManager::onClickTap(int tapIndex) {
    const gestoModelController* figure = targetModel.get();
    SelectTap(tapIndex, figure ? figure->EquipAcceType : 0, figure ? figure->modelID : 0);
}

void gestoHeadPropPopupManager::SelectItem(int index) {
    // The mark moves before the manager is looked up, so it follows the click even when nothing
    // can be applied.
    SelectItemOnly(index);
    gestoMainManager* m = manager();
    if (!m) return;
    if (curSelectedTap == kHairTab) {
        m->SetHairProp(index);
    } else if (curSelectedTap == kGlassesTab) {
        m->SetGlassesProp(index);
    } else {
        m->SetHairAcceProp(index);
    }
}

void gestoHeadPropPopupManager::SelectItemOnly(int index) {
    curSelectedIndex = index;
    for (const plat::Ref<GestoUIHandElementConroller>& s : myPropList) {
        if (GestoUIHandElementConroller* slot = s.get()) slot->SetSelect(slot->myIndex == index);
    }
}

void gestoHeadPropPopupManager::RefreshText() {
    const gestoMainManager* m = manager();
    for (const plat::Ref<GestoTapElementController>& t : myTapList) {
        GestoTapElementController* tab = t.get();
        // The range test protects the caption array, which has exactly three entries.
        if (tab && m && tab->myIndex >= 0 && tab->myIndex < 3) tab->RefreshThis(m->GetXmlString(kTabCaptions[tab->myIndex]));
    }
}

void gestoHeadPropPopupManager::RefreshList() {
    const gestoModelController* figure = targetModel.get();
    Init(curSelectedTap, 0, figure ? figure->modelID : 0);
}

void gestoHeadPropPopupManager::onClickClose() {
    HidePicker(true);
    if (gestoMainManager* m = manager()) m->OnCloseHeadPropPopup();
}
