/*
 * Offers hand poses on tab 0 and one prop category on each later tab, and applies a tapped slot
 * through the main manager. OpenPopup stores the side and the figure, then goes through Init when
 * there are no tabs yet, or straight to SelectTap. SelectTap refills the grid from the matching
 * curTapInfo row, and SelectItem turns a tap into a pose or prop change. Prop category c sits on
 * tab c + 1 throughout, so tab 3 is category 2. Closing calls CloseHandPresetPopup, while the trip
 * to the finger editor hides the picker without that call.
 */
#include "pickers/gesto_hand_pose_and_prop_popup_manager.h"

#include "editor/gesto_main_manager.h"
#include "pickers/picker_catalogue.h"
#include "shell/gesto_fixed_string.h"

PLAT_COMPONENT(GestoHandPoseAndPropPopupManager, "GestoHandPoseAndPropPopupManager");

namespace {

constexpr const char* kPoseSlot = "PrefabUI_HandPoseSlot";
constexpr const char* kPropSlot = "PrefabUI_ModelPoseSlot";
constexpr const char* kPoseIcon = "Img_GestoUI_Icon_HandPose_";
constexpr int kTextLeftHand = 29;
constexpr int kTextRightHand = 30;
constexpr int kTextHandPoses = 38;
constexpr int kTextHandProps = 37;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

}  // namespace

// Side 1 reads the right hand and any other value the left. Without a figure the result is -1,
// which callers pass on as the slot to mark.
int GestoHandPoseAndPropPopupManager::handPose() const {
    const gestoModelController* figure = targetModel.get();
    if (!figure) return -1;
    return curHandSide == 1 ? figure->curRightHandPose : figure->curLeftHandPose;
}

// The category must match too: a hand holding prop 4 of category 0 gives 4 for category 0 but -1
// for category 1, so the prop is not marked on another category's tab.
int GestoHandPoseAndPropPopupManager::heldPropOf(int category) const {
    const gestoModelController* figure = targetModel.get();
    const GestoModelHandController* hand =
        figure ? (curHandSide == 1 ? figure->myRightHandController : figure->myLeftHandController).get() : nullptr;
    return hand && hand->curCategory == category ? hand->curPropIndex : -1;
}

void GestoHandPoseAndPropPopupManager::OpenPopup(gestoModelController& _targetModel, int handSide) {
    curHandSide = handSide;
    ShowPicker(true);
    targetModel = plat::refOf(_targetModel);
    // Must follow the assignments of curHandSide and targetModel, because handPose reads both;
    // earlier it could return the pose of the hand opened before.
    const int preselected = handPose();
    if (plat::ui::Label* title = labelTitle.get()) {
        const int text = handSide == 1 ? kTextRightHand : kTextLeftHand;
        if (GestoFixedString* fixed = title->node().component<GestoFixedString>()) {
            fixed->SetText(text);
        } else if (const gestoMainManager* m = manager()) {
            title->setText(m->GetXmlString(text));
        }
    }
    if (!myTapList.empty()) {
        SelectTap(0, preselected);
    } else {
        Init(0, preselected);
    }
    // With tab 0 still current from an earlier opening, SelectTap can return before marking
    // anything, so the mark is moved to this hand's pose here.
    curSelectedIndex = preselected;
    RefreshText();
    SelectItemOnly(curSelectedIndex);
}

void GestoHandPoseAndPropPopupManager::Init(int _selectedTap, int _selectID) {
    // Lets the closing SelectTap call pass its same-tab test, so the slots are built even if that
    // tab is already current.
    isRefresh = true;
    curTapInfo.clear();
    const gestoMainManager* m = manager();
    // The pose row has to stay first: SelectTap recognises the pose tab by its place at the front,
    // and falls back to it for a number no row carries.
    curTapInfo.emplace_back(0, kTextHandPoses, m ? m->GetCountHandPreset() : 0, kPoseIcon,
                            static_cast<int>(gestoMainManager::myAtlasType::ePresetIconPack1));
    if (const pickers::HandPropCatalogue* props = pickers::handPropCatalogue()) {
        for (std::size_t c = 0; c < props->tabs.size(); ++c) {
            const pickers::HandPropTabRow& row = props->tabs[c];
            // The tab number is shifted by one to leave 0 to the poses, while handPropSlots still
            // takes the plain category: category 1 becomes tab 2.
            curTapInfo.emplace_back(static_cast<int>(c) + 1, row.caption, pickers::handPropSlots(static_cast<int>(c)),
                                    row.icon, static_cast<int>(gestoMainManager::myAtlasType::eHandPropIconPack));
        }
    }
    RebuildTabs(static_cast<int>(curTapInfo.size()), [this, m](int i) {
        return m ? m->GetXmlString(curTapInfo[static_cast<std::size_t>(i)].textStrIndex) : std::string();
    }, kTabType);
    SelectTap(_selectedTap, _selectID);
}

void GestoHandPoseAndPropPopupManager::SelectTap(int _tab, int _defaultSelect) {
    if (!isRefresh && _tab == curSelectedTap) return;
    if (curTapInfo.empty()) return;
    const gestoPopupTabInfo* row = &curTapInfo.front();
    for (const gestoPopupTabInfo& info : curTapInfo) {
        if (info.index == _tab) row = &info;
    }
    const bool poseTab = row == &curTapInfo.front();
    if (plat::ui::Label* finger = labelFingerEdit.get()) finger->node().setActive(poseTab);
    isRefresh = false;
    curSelectedTap = _tab;
    DestroyWidgets(myPropList);
    plat::ui::Grid* grid = GridController.get();
    for (int i = 0; grid && i < row->count_Child; ++i) {
        GestoUIHandElementConroller* slot =
            MakeWidget<GestoUIHandElementConroller>(poseTab ? kPoseSlot : kPropSlot, plat::refOf(grid->node()));
        // A failed slot ends the filling but not the switch; the slots made so far are still laid
        // out and marked.
        if (!slot) break;
        if (poseTab) {
            slot->Init(plat::refOf(node()), i, kSlotType);
        } else {
            slot->InitPropElement(plat::refOf(node()), row->index, i, row->spriteName, row->myAtlasType);
            // InitPropElement is not passed the slot type, whereas the pose slot's Init receives
            // it as an argument.
            slot->myType = kSlotType;
        }
        myPropList.push_back(plat::refOf(*slot));
    }
    MarkTab(_tab);
    if (grid) grid->layOut();
    if (plat::ui::ScrollView* scroll = scrollMain.get()) scroll->scrollToStart();
    curSelectedIndex = _defaultSelect;
    SelectItemOnly(_defaultSelect);
    reserveRefresh = true;
}

// Finds what the hand has now, so that the new tab opens with it marked. Tabs 1 and 2 ask for
// categories 0 and 1; later tabs open with -1, meaning no mark.
void GestoHandPoseAndPropPopupManager::onClickTap(int _tapIndex) {
    int preselected = -1;
    if (_tapIndex == 0) {
        preselected = handPose();
    } else if (_tapIndex == 1 || _tapIndex == 2) {
        preselected = heldPropOf(_tapIndex - 1);
    }
    SelectTap(_tapIndex, preselected);
}

void GestoHandPoseAndPropPopupManager::SelectItem(int _index) {
    gestoMainManager* m = manager();
    if (!m) return;
    if (curSelectedTap == 0) {
        SelectItemOnly(_index);
        m->SetHandPose(_index);
        return;
    }
    const pickers::HandPropCatalogue* props = pickers::handPropCatalogue();
    const int category = curSelectedTap - 1;
    // The category indexes the catalogue on the next line, so one outside its tabs is refused
    // first.
    if (!props || category < 0 || category >= static_cast<int>(props->tabs.size())) return;
    const int pack = props->tabs[static_cast<std::size_t>(category)].pack;
    // A negative pack number skips the content test, and the prop is applied straight away.
    if (pack >= 0 && !m->CheckDLCState(pack, true)) {
        // Nothing is applied: once the pack has arrived the slot is tapped again.
        m->SetReserveAction(pack, ReserveAfterDownloadState::eNone);
        if (gestoPopupController* popup = m->popupManager.get()) {
            popup->downloads = m->myAssetBundleManager;
            popup->InitDLCDownloadPopup(pack);
        }
        return;
    }
    SelectItemOnly(_index);
    m->SetHandProp(category, _index);
}

// Moves the mark without calling the manager, so opening and tab switches can show the hand's
// state without applying it again.
void GestoHandPoseAndPropPopupManager::SelectItemOnly(int _index) {
    curSelectedIndex = _index;
    for (const plat::Ref<GestoUIHandElementConroller>& s : myPropList) {
        if (GestoUIHandElementConroller* slot = s.get()) slot->SetSelect(slot->myIndex == _index);
    }
}

void GestoHandPoseAndPropPopupManager::RefreshText() {
    const gestoMainManager* m = manager();
    if (!m) return;
    for (const plat::Ref<GestoTapElementController>& t : myTapList) {
        GestoTapElementController* tab = t.get();
        if (tab && tab->myIndex == 0) tab->RefreshThis(m->GetXmlString(kTextHandPoses));
        if (tab && tab->myIndex == 1) tab->RefreshThis(m->GetXmlString(kTextHandProps));
    }
}

void GestoHandPoseAndPropPopupManager::onClickClose() {
    HidePicker(true);
    if (gestoMainManager* m = manager()) m->CloseHandPresetPopup();
}

void GestoHandPoseAndPropPopupManager::onClickEditFinger() {
    gestoMainManager* m = manager();
    const gestoModelController* figure = targetModel.get();
    // Checked before anything is hidden, so a missing figure or manager leaves the popup as it
    // stands.
    if (!m || !figure) return;
    if (m->popupsBG) m->popupsBG->setActive(false);
    m->ShowUnderMainMenu(false);
    m->ShowTopMainMenu(false);
    m->HideJointPanel();
    HidePicker(false);
    if (GestoFingerEditManager* fingers = m->FingerEditManager.get()) {
        fingers->SetTargetFingerInfo(curSelectedIndex, curHandSide, figure->uniqueID);
    }
}

// Brings back the background and both menus that onClickEditFinger hid. The tab, mark, side and
// figure are not reset here, so the user continues with the same hand.
void GestoHandPoseAndPropPopupManager::setVisible() {
    gestoMainManager* m = manager();
    if (m && m->popupsBG) m->popupsBG->setActive(true);
    ShowPicker(false);
    if (!m) return;
    m->ShowUnderMainMenu(true);
    m->ShowTopMainMenu(true);
}

void GestoHandPoseAndPropPopupManager::onUpdate() {
    if (isShown() && !targetModel) {
        onClickClose();
        return;
    }
    GestoPickerBase::onUpdate();
}
