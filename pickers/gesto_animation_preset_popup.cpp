/*
 * Builds a two-level picker: a row of category tabs for one model kind, and the clip slots of the
 * open category. OpenPopup goes through Init, which rebuilds the tabs and ends in SelectTap;
 * SelectTap rebuilds the slots and clears the choice, and SelectItem marks a slot and starts its
 * clip. Tabs go by their absolute category number in the manager's animPresetCategory, clips by
 * their position within the category, so curSelectedTap must be set before SelectItem passes both
 * to SetAnim.
 */
#include "pickers/gesto_animation_preset_popup.h"

#include "editor/gesto_main_manager.h"
#include "pickers/icon_atlases.h"
#include "platform/format.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <array>

PLAT_COMPONENT(GestoAnimationPresetPopup, "GestoAnimationPresetPopup");

namespace {

constexpr const char* kTabTemplate = "PrefabUI_PosePack";
constexpr const char* kSlotTemplate = "PrefabUI_AnimationSlot";
constexpr int kCategoryTabType = 2;

// Categories by kind 0..9: human (0 and 1), horse, dragon, then one per dinosaur type.
constexpr std::array<int, 10> kFirst = {0, 0, 3, 4, 5, 6, 7, 8, 9, 10};
// One past the last category of each kind, so a kind owns the half-open range from kFirst to kEnd.
// Kind 1 gives 0 to 3, hence categories 0, 1 and 2; kind 2 gives 3 to 4, hence category 3 alone.
constexpr std::array<int, 10> kEnd = {3, 3, 4, 5, 6, 7, 8, 9, 10, 11};

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

// A category tab shows a frame of its first clip: the pack icons picture poses, not clips.
void showFirstClip(GestoPosePackUI& tab, const GestoAnimationGroupController& group) {
    plat::ui::Sprite* icon = tab.buttonSprite.get();
    const GestoAnimController* clip = group.myChildrenPose.empty() ? nullptr : group.myChildrenPose.front().get();
    if (!icon || !clip) return;
    icon->setAtlas(pickers::iconAtlas(pickers::IconAtlas::AnimationIcons));
    // iconName is a pattern, not a finished sprite name: the clip's animName is filled into it.
    icon->setSprite(plat::format(group.iconName, clip->animName));
}

int categoryCount() {
    const gestoMainManager* m = manager();
    return m ? static_cast<int>(m->animPresetCategory.size()) : 0;
}

GestoAnimationGroupController* category(int index) {
    gestoMainManager* m = manager();
    if (!m || index < 0 || index >= static_cast<int>(m->animPresetCategory.size())) return nullptr;
    return m->animPresetCategory[static_cast<std::size_t>(index)].get();
}

template <class T>
T* make(const char* path, plat::ui::Grid* grid) {
    const plat::Asset<plat::Template> source = plat::content::load<plat::Template>(path);
    if (!source || !grid) {
        plat::log::error("Picker", std::string("no template \"") + path + "\"");
        return nullptr;
    }
    plat::Node* made = plat::ui::addChild(plat::refOf(grid->node()), source).get();
    return made ? made->component<T>() : nullptr;
}

template <class T>
void destroyAll(std::vector<plat::Ref<T>>& widgets) {
    for (const plat::Ref<T>& w : widgets) {
        if (T* c = w.get()) {
            // Detached before it is destroyed, so the grid no longer counts it among its children
            // when the new widgets are laid out.
            plat::Ref<plat::Node> n = plat::refOf(c->node());
            n->setParent({});
            plat::destroy(n);
        }
    }
    widgets.clear();
}

}  // namespace

int GestoAnimationPresetPopup::FirstCategory(int type) {
    return type >= 0 && type < static_cast<int>(kFirst.size()) ? kFirst[static_cast<std::size_t>(type)] : 0;
}

int GestoAnimationPresetPopup::EndCategory(int type) {
    // A kind outside 0 to 9 runs to the end of the list, and with FirstCategory giving 0 for it,
    // such a kind shows every category.
    return type >= 0 && type < static_cast<int>(kEnd.size()) ? kEnd[static_cast<std::size_t>(type)] : categoryCount();
}

void GestoAnimationPresetPopup::OpenPopup(int type) {
    if (gestoMainManager* m = manager()) m->ShowUnderMainMenu(false);
    node().setActive(true);
    Init(0, type);
    curSelectedIndex = -1;
    RefreshText();
}

void GestoAnimationPresetPopup::Init(int, int type) {
    destroyAll(myTapList);
    destroyAll(myAnimationList);
    modelType = type;
    const int first = FirstCategory(type);
    const int end = EndCategory(type);
    for (int c = first; c < end; ++c) {
        const GestoAnimationGroupController* group = category(c);
        GestoPosePackUI* tab = group ? make<GestoPosePackUI>(kTabTemplate, gridTab.get()) : nullptr;
        // Stopping at the first gap, rather than skipping it, keeps tab i on category first + i,
        // which RefreshText depends on. It also ends the loop when the manager has fewer
        // categories than the table expects.
        if (!tab) break;
        tab->Setting(plat::refOf(node()), c, kCategoryTabType, group->categoryStringIndex);
        showFirstClip(*tab, *group);
        myTapList.push_back(plat::refOf(*tab));
    }
    if (plat::ui::Grid* grid = gridTab.get()) grid->layOut();
    if (plat::ui::ScrollView* scroll = tabScroll.get()) scroll->scrollToStart();
    // Needs the finished tab list, since it highlights the matching tab. It takes the category
    // number, so a horse opens with 3, not 0.
    SelectTap(first);
    if (plat::ui::ScrollView* scroll = mainScroll.get()) scroll->scrollToStart();
    if (plat::ui::Label* desc = descLabel.get()) desc->node().setActive(false);
    if (plat::ui::Label* accept = acceptLabel.get()) accept->node().setActive(false);
    curSelectedIndex = -1;
    SelectItem(-1);
}

void GestoAnimationPresetPopup::RefreshText() {
    // Gives the same start that Init used: 10 for kind 9, the table for 1 to 8, and 0 for anything
    // else.
    const int first = modelType == 9 ? 10 : (modelType >= 1 && modelType <= 8 ? FirstCategory(modelType) : 0);
    for (std::size_t i = 0; i < myTapList.size(); ++i) {
        const GestoAnimationGroupController* group = category(first + static_cast<int>(i));
        if (GestoPosePackUI* tab = myTapList[i].get(); tab && group) tab->RefreshThis(group->categoryStringIndex);
    }
}

void GestoAnimationPresetPopup::SelectTap(int tapIndex) {
    curSelectedTap = tapIndex;
    destroyAll(myAnimationList);
    if (const GestoAnimationGroupController* group = category(tapIndex)) {
        for (std::size_t i = 0; i < group->myChildrenPose.size(); ++i) {
            const GestoAnimController* clip = group->myChildrenPose[i].get();
            GestoUIHandElementConroller* slot = clip ? make<GestoUIHandElementConroller>(kSlotTemplate, gridController.get()) : nullptr;
            if (!slot) break;
            slot->InitAnim(plat::refOf(node()), tapIndex, static_cast<int>(i), group->iconName, clip->animName);
            myAnimationList.push_back(plat::refOf(*slot));
        }
    }
    for (const plat::Ref<GestoPosePackUI>& t : myTapList) {
        if (GestoPosePackUI* tab = t.get()) tab->SetSelected(tab->_index == tapIndex);
    }
    if (plat::ui::Grid* grid = gridController.get()) grid->layOut();
    if (plat::ui::ScrollView* scroll = mainScroll.get()) scroll->scrollToStart();
    curSelectedIndex = -1;
    SelectItem(-1);
    // Asks onAfterUpdate for one more layout and scroll to the start, after the frame's update has
    // run with the new slots in place.
    reserveRefresh = true;
}

void GestoAnimationPresetPopup::SelectItem(int index) {
    curSelectedIndex = index;
    for (const plat::Ref<GestoUIHandElementConroller>& s : myAnimationList) {
        if (GestoUIHandElementConroller* slot = s.get()) slot->SetSelect(slot->myIndex == index);
    }
    // A negative index only clears the marks and hides the accept label; the manager is not
    // called, so a clip that is already set stays as it is.
    if (index < 0) {
        if (plat::ui::Label* accept = acceptLabel.get()) accept->node().setActive(false);
        return;
    }
    if (gestoMainManager* m = manager()) m->SetAnim(curSelectedTap, index);
}

void GestoAnimationPresetPopup::OnClickAccept() {
    if (curSelectedIndex < 0) return;
    if (gestoMainManager* m = manager()) m->SetAnim(curSelectedTap, curSelectedIndex);
}

void GestoAnimationPresetPopup::OnClickClose() {
    if (gestoMainManager* m = manager()) m->StartAnimationControl(modelType);
}

void GestoAnimationPresetPopup::onUpdate() {
    if (!plat::input::keyReleased(plat::input::Key::Escape)) return;
    // Consumed before closing, so that the same key release is not acted on again elsewhere.
    plat::input::consume(plat::input::Key::Escape);
    OnClickClose();
}

void GestoAnimationPresetPopup::onAfterUpdate() {
    if (!reserveRefresh) return;
    if (plat::ui::Grid* grid = gridController.get()) grid->layOut();
    if (plat::ui::ScrollView* scroll = mainScroll.get()) scroll->scrollToStart();
    reserveRefresh = false;
}
