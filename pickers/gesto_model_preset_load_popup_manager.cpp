/*
 * Builds the lists of the pose-preset picker from the main manager's groups and applies the preset
 * that is clicked. Opening makes the pack buttons, then control runs down the levels: InitTap
 * makes the tabs of a pack, SelectTap makes the slots of a group, and SelectItem applies a preset
 * or, with -1, clears the choice. ModelType steers this path, since it picks both the group list
 * and the apply call. bChangeThisPopup remembers across clicks whether something was applied, and
 * onClickClose reads it.
 */
#include "pickers/gesto_model_preset_load_popup_manager.h"

#include "editor/gesto_main_manager.h"
#include "figures/gesto_body_preset_gorup_controller.h"
#include "online/dlc_asset_index.h"

#include <array>

PLAT_COMPONENT(gestoModelPresetLoadPopupManager, "gestoModelPresetLoadPopupManager");

namespace {

constexpr const char* kPackTemplate = "PrefabUI_PosePack";
constexpr const char* kSlotTemplate = "PrefabUI_ModelPoseSlot";
constexpr int kTabType = 0;
// These types go to the pack button, which picks its icon by them: type 1 together with the pack
// number, types 3 and 4 a fixed icon.
constexpr int kHumanPackType = 1;
constexpr int kHorsePackType = 3;
constexpr int kDragonPackType = 4;
constexpr int kHorseCaption = 322;
constexpr int kDragonCaption = 341;
// Caption of human pose packs 1 to 11.
constexpr std::array<int, 11> kHumanPackCaptions = {288, 289, 290, 291, 292, 293, 209, 280, 350, 417, 523};

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

// Horse and dragon share the animal list and are told apart by group category, 1 and 2, which
// OpenPopup passes as the pack to select. The pointer leads into the manager's own vector, so it
// must not outlive the manager.
const std::vector<plat::Ref<gestoBodyPresetGorupController>>* groupsFor(const gestoMainManager& m, int modelType) {
    return modelType == 0 ? &m.BodyPresetCategory : &m.AnimalPresetCategory;
}

// Gives null for an index outside the list, which covers the -1 that curSelectedTap holds when no
// group is shown, and for an entry whose reference is empty.
const gestoBodyPresetGorupController* groupAt(const gestoMainManager& m, int modelType, int index) {
    const auto* groups = groupsFor(m, modelType);
    if (index < 0 || index >= static_cast<int>(groups->size())) return nullptr;
    return (*groups)[static_cast<std::size_t>(index)].get();
}

// The content pack a human pose pack needs, -1 for none.
int packNeeded(int category) {
    if (category == 7) return eFantasyPack;
    if (category == 11) return eAsianWeapon;
    return -1;
}

}  // namespace

void gestoModelPresetLoadPopupManager::OpenPopup(int type) {
    ShowPicker(true);
    bChangeThisPopup = false;
    // Set before the lists are built, because InitTap, SelectTap and SelectItem all read it.
    ModelType = type;
    curSelectedIndex = -1;
    // InitHuman and InitAnimal append to this list, so without the clearing a second opening would
    // show the old buttons beside the new ones.
    DestroyWidgets(myCategoryList);
    if (type == 1) {
        InitAnimal(1, 0, kHorsePackType, kHorseCaption);
    } else if (type == 0) {
        InitHuman(1, 0);
    } else {
        InitAnimal(2, 0, kDragonPackType, kDragonCaption);
    }
}

// The index is the pack number that InitTap later compares with the selected category. Without a
// grid or a template no button is added, and the tabs and slots are still built.
void gestoModelPresetLoadPopupManager::AddPackButton(int index, int type, int caption) {
    plat::ui::Grid* grid = categoryGrid.get();
    if (!grid) return;
    if (GestoPosePackUI* pack = MakeWidget<GestoPosePackUI>(kPackTemplate, plat::refOf(grid->node()))) {
        pack->Setting(plat::refOf(node()), index, type, caption);
        myCategoryList.push_back(plat::refOf(*pack));
    }
}

void gestoModelPresetLoadPopupManager::InitHuman(int selectCategory, int selectedTap) {
    // curSelectedTap survives from the last visit. If a horse visit ended on group 0 and a human
    // one opens on group 0, SelectTap would take it as already shown and keep the horse slots;
    // this flag forces the rebuild.
    isRefresh = true;
    // Packs count from 1 and the table from 0, so pack 7 takes entry 6, caption 209.
    for (int k = 1; k <= static_cast<int>(kHumanPackCaptions.size()); ++k)
        AddPackButton(k, kHumanPackType, kHumanPackCaptions[static_cast<std::size_t>(k - 1)]);
    if (plat::ui::Grid* grid = categoryGrid.get()) grid->layOut();
    if (plat::ui::ScrollView* scroll = categoryScrollView.get()) scroll->scrollToStart();
    InitTap(selectCategory, selectedTap);
    curSelectedIndex = -1;
    SelectItem(-1);
}

void gestoModelPresetLoadPopupManager::InitAnimal(int selectCategory, int selectedTap, int packType, int caption) {
    isRefresh = true;
    // The single button has number 1 even for the dragon, whose category is 2. InitTap therefore
    // marks it by ModelType and not by comparing numbers.
    AddPackButton(1, packType, caption);
    if (plat::ui::Grid* grid = categoryGrid.get()) grid->layOut();
    InitTap(selectCategory, selectedTap);
    curSelectedIndex = -1;
    SelectItem(-1);
}

// Also runs on a pack click, when isRefresh is normally false. It replaces the tabs, then lets
// SelectTap fill the slots from the first tab's group.
void gestoModelPresetLoadPopupManager::InitTap(int selectCategory, int selectedTap) {
    gestoMainManager* m = manager();
    if (!m) return;
    curSelectCategory = selectCategory;
    // The animal pickers show their one pack button as chosen.
    for (const plat::Ref<GestoPosePackUI>& p : myCategoryList) {
        if (GestoPosePackUI* pack = p.get()) pack->SetSelected(ModelType != 0 || pack->_index == selectCategory);
    }
    DestroyWidgets(myTapList);
    const auto& groups = *groupsFor(*m, ModelType);
    if (plat::ui::Grid* grid = TapGrid.get()) {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const gestoBodyPresetGorupController* group = groups[i].get();
            // A tab keeps the group's index in the whole list, not its place in the row. With
            // group categories 1, 1, 2, pack 2 gets one tab with index 2, and SelectTap looks that
            // index up directly.
            if (!group || group->category != selectCategory) continue;
            GestoTapElementController* tab = MakeWidget<GestoTapElementController>("PoseTabElement", plat::refOf(grid->node()));
            if (!tab) break;
            tab->Init(plat::refOf(node()), m->GetXmlString(group->categoryStringIndex), static_cast<int>(i), false, kTabType);
            myTapList.push_back(plat::refOf(*tab));
        }
        grid->layOut();
    }
    if (myTapList.empty()) {
        // A pack without groups shows an empty list rather than another pack's presets.
        DestroyWidgets(myPoseList);
        // The slots are gone now, so -1 makes a return to the earlier group count as a change and
        // builds them again.
        curSelectedTap = -1;
        if (objToggleIncludeProps) objToggleIncludeProps->setActive(false);
        reserveRefresh = true;
    } else {
        SelectTap(myTapList.front()->myIndex);
        // The group already shown is not built again; its new tab still shows it chosen.
        MarkTab(curSelectedTap);
    }
    if (plat::ui::ScrollView* scroll = tabScrollView.get()) scroll->scrollToStart();
    if (plat::ui::ScrollView* scroll = mainScrollView.get()) scroll->scrollToStart();
}

void gestoModelPresetLoadPopupManager::SelectTap(int tapIndex) {
    gestoMainManager* m = manager();
    if (!m) return;
    // A click on the current tab stops here, which keeps the slots and the preset marked in them.
    if (!isRefresh && tapIndex == curSelectedTap) return;
    const gestoBodyPresetGorupController* group = groupAt(*m, ModelType, tapIndex);
    if (!group) return;
    // Cleared only once a group is found, so a failed lookup leaves the forced rebuild pending for
    // the next selection.
    isRefresh = false;
    curSelectedTap = tapIndex;
    DestroyWidgets(myPoseList);
    if (objToggleIncludeProps) objToggleIncludeProps->setActive(group->isAttachedProps);
    plat::Asset<plat::Atlas> atlas;
    // With three atlases, versions 0 to 2 pick one. Any other version, and any animal group, hands
    // the slots an empty atlas.
    if (ModelType == 0 && group->atlasVersion >= 0 && group->atlasVersion < static_cast<int>(atlasList.size()))
        atlas = atlasList[static_cast<std::size_t>(group->atlasVersion)];
    if (plat::ui::Grid* grid = mainGrid.get()) {
        for (std::size_t i = 0; i < group->myChildrenPose.size(); ++i) {
            GestoUIHandElementConroller* slot = MakeWidget<GestoUIHandElementConroller>(kSlotTemplate, plat::refOf(grid->node()));
            if (!slot) break;
            slot->InitModelPose(plat::refOf(node()), tapIndex, static_cast<int>(i), group->iconName, atlas);
            myPoseList.push_back(plat::refOf(*slot));
        }
        grid->layOut();
    }
    MarkTab(tapIndex);
    if (plat::ui::ScrollView* scroll = mainScrollView.get()) scroll->scrollToStart();
    curSelectedIndex = -1;
    // Nothing is chosen in a fresh group. For a human pack that needs content, this call also runs
    // the content check, so the download popup can appear before a slot is clicked.
    SelectItem(-1);
    reserveRefresh = true;
}

void gestoModelPresetLoadPopupManager::SelectItem(int index) {
    gestoMainManager* m = manager();
    if (!m) return;
    if (ModelType == 0) {
        SelectItemHuman(index);
        return;
    }
    if (ModelType != 1 && ModelType != 2) return;
    curSelectedIndex = index;
    // Slots are numbered from 0, so -1 matches none and clears all marks.
    markSlots(index);
    // The build of a group ends with no preset chosen.
    if (index < 0) return;
    bChangeThisPopup = true;
    if (ModelType == 1) {
        m->SetHorsePreset(index);
    } else {
        m->SetDragonPreset(index);
    }
}

// Expects a live manager, which SelectItem has checked. The content check uses the selected pack,
// while the preset is looked up in the group of the selected tab.
void gestoModelPresetLoadPopupManager::SelectItemHuman(int index) {
    gestoMainManager* m = manager();
    curSelectedIndex = index;
    const int pack = packNeeded(curSelectCategory);
    if (pack >= 0 && !m->CheckDLCState(pack, false)) {
        m->SetReserveAction(pack, ReserveAfterDownloadState::eNone);
        if (gestoPopupController* popup = m->popupManager.get()) popup->InitDLCDownloadPopup(pack);
        // A refused click leaves the slot marks and bChangeThisPopup as they were, so it does not
        // count as a change on closing.
        return;
    }
    markSlots(index);
    const gestoBodyPresetGorupController* group = groupAt(*m, 0, curSelectedTap);
    // An index of -1 ends here with the marks cleared, so building a group does not alter the
    // figure.
    if (index < 0 || !group || index >= static_cast<int>(group->myChildrenPose.size())) return;
    const bool toggleShown = objToggleIncludeProps && objToggleIncludeProps->ownActive();
    // Props come along only if the toggle is showing, the user has it on and the group has props.
    // The flag starts as true and is kept from group to group, so for a group without props the
    // other conditions hold it back.
    m->SetModelPreset(curSelectedTap, index, toggleShown && isAttachedProps && group->isAttachedProps);
    bChangeThisPopup = true;
}

void gestoModelPresetLoadPopupManager::markSlots(int index) {
    for (const plat::Ref<GestoUIHandElementConroller>& s : myPoseList) {
        if (GestoUIHandElementConroller* slot = s.get()) slot->SetSelect(slot->myIndex == index);
    }
}

// Flips the choice without applying anything; the next preset click in SelectItemHuman reads it.
void gestoModelPresetLoadPopupManager::onClickAttachedProp() {
    isAttachedProps = !isAttachedProps;
    if (plat::Node* toggle = objToggleIncludeProps.get()) {
        if (plat::Node* on = toggle->findChild("On")) on->setActive(isAttachedProps);
    }
}

// The lower menu is brought back here, which is why HidePicker is told not to do it. A visit that
// applied nothing skips AcceptModelPreset.
void gestoModelPresetLoadPopupManager::onClickClose() {
    gestoMainManager* m = manager();
    if (m) m->ShowUnderMainMenu(true);
    if (m && bChangeThisPopup) m->AcceptModelPreset(ModelType);
    HidePicker(false);
}

void gestoModelPresetLoadPopupManager::onClickAccept() {
    gestoMainManager* m = manager();
    if (m && curSelectedIndex >= 0) m->SetModelPreset(curSelectedTap, curSelectedIndex, false);
}

void gestoModelPresetLoadPopupManager::RefreshText() {
    gestoMainManager* m = manager();
    if (!m) return;
    for (const plat::Ref<GestoTapElementController>& t : myTapList) {
        GestoTapElementController* tab = t.get();
        const gestoBodyPresetGorupController* group = tab ? groupAt(*m, 0, tab->myIndex) : nullptr;
        if (group) tab->RefreshThis(m->GetXmlString(group->categoryStringIndex));
    }
}
