/*
 * Drives the group popup: builds its widgets from layout files, switches between three pages and
 * turns clicks into save, load and preset requests to gestoMainManager. build attaches the popup
 * to a hidden root, and one of the three openers then shows it and sets page and state. A clicked
 * slot finds the popup through its parent node and calls SelectSlot or SelectPresetSlot; these
 * store the choice and reveal an accept button, whose handler later reads the stored choice.
 * curState decides which button a save-slot click reveals, so an opener or page switch must set it
 * before slots are clicked.
 */
#include "editor/gesto_group_create_popup.h"

#include "content/ui_sprites.h"
#include "editor/gesto_main_manager.h"
#include "pickers/icon_atlases.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "shell/gesto_fixed_string.h"
#include "storage/group_slot.h"

#include <cmath>
#include <memory>

using namespace plat;

PLAT_COMPONENT(GroupSaveSlotController, "GroupSaveSlotController");
PLAT_COMPONENT(GroupPresetTabElement, "GroupPresetTabElement");
PLAT_COMPONENT(GestoGroupCreatePopup, "GestoGroupCreatePopup");

namespace {

constexpr const char* kSlotLayout = "/ui/group_slot.json";
constexpr const char* kTabLayout = "/ui/pose_tab_element.json";
const Color kTabCaptionOff = gestoMainManager::GetColor(184, 184, 184, 255);

// An empty reference gives null here and nothing happens, so callers need not test for widgets
// their layout lacks.
void show(const Ref<Node>& n, bool shown) {
    if (Node* node = n.get()) node->setActive(shown);
}

template <class W>
void showWidget(const Ref<W>& w, bool shown) {
    if (W* widget = w.get()) widget->node().setActive(shown);
}

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

// Slots and tabs hold the popup as a plain node, so the component is looked up on each click. The
// result is null once the node is gone or when it carries no popup.
GestoGroupCreatePopup* popupOf(const Ref<Node>& n) {
    Node* node = n.get();
    return node ? node->component<GestoGroupCreatePopup>() : nullptr;
}

ui::LayoutOptions under(const Ref<Node>& parent) {
    ui::LayoutOptions options;
    options.parent = parent;
    options.atlas = ::content::uiAtlas();
    return options;
}

// One slot widget from its layout under `parent`; its click selects it.
GroupSaveSlotController* makeSlot(const ui::LayoutOptions& options) {
    // The handler must be handed to the layout before the component exists. The shared Ref starts
    // empty and is filled after attach, so the handler reaches the slot from then on and does
    // nothing before.
    auto self = std::make_shared<Ref<GroupSaveSlotController>>();
    const ui::Handlers handlers = {{"OnClickSelected", [self] {
                                        if (GroupSaveSlotController* s = self->get()) s->SelectThis();
                                    }}};
    const ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + kSlotLayout, handlers, options);
    Node* root = layout.root().get();
    // Callers must expect null: RedrawSaveSlots skips such a slot, RefreshPresetCategory stops
    // adding.
    if (!root) return nullptr;
    GroupSaveSlotController& slot = root->attach<GroupSaveSlotController>();
    *self = refOf(slot);
    slot.texThumbnail = Ref<ui::TextureWidget>(layout.find<ui::TextureWidget>("Thumbnail"));
    slot.sprIcon = Ref<ui::Sprite>(layout.find<ui::Sprite>("Icon"));
    slot.labelNoData = Ref<ui::Label>(layout.find<ui::Label>("NoData"));
    slot.sprSelected = Ref<ui::Sprite>(layout.find<ui::Sprite>("Selector"));
    slot.ShowSelected(false);
    return &slot;
}

// Destroys the node behind each live reference and empties the list, so no stale entries remain
// for the next fill.
template <class T>
void destroyAll(std::vector<Ref<T>>& widgets) {
    for (const Ref<T>& w : widgets) {
        if (T* c = w.get()) {
            Ref<Node> n = refOf(c->node());
            // Detached first, so the node is no longer a child of its grid, whenever destroy takes
            // effect.
            n->setParent({});
            destroy(n);
        }
    }
    widgets.clear();
}

}  // namespace

// ---- slot widget ---------------------------------------------------------------------------------

void GroupSaveSlotController::RefreshThisSlot(Ref<Node> popup, int slot) {
    // Draws the widget as a save slot from the stored summary. bHasData and descString are cached
    // here and SelectThis passes on these cached values, so a slot has to be refreshed after its
    // stored group changes.
    isPreset = false;
    showWidget(sprIcon, false);
    mySlotID = slot;
    myParent = std::move(popup);
    const storage::GroupSlotSummary summary = storage::readGroupSlotSummary(prefs(), slot);
    bHasData = summary.hasData;
    descString = summary.description;
    showWidget(labelNoData, !bHasData);
    ui::TextureWidget* thumbnail = texThumbnail.get();
    if (!thumbnail) return;
    // An empty slot, or a group stored without a picture, gets a null texture; the last line of
    // this method then hides the thumbnail node.
    thumbnail->setTexture(bHasData && summary.thumbnail ? Texture::fromImage(*summary.thumbnail) : nullptr);
    thumbnail->sizeToTexture();
    // The fixed size is set last and overrides the texture's own: a 256 by 128 picture is still
    // shown 90 by 90.
    thumbnail->setSize(kShownSide, kShownSide);
    thumbnail->node().setActive(bHasData && thumbnail->texture());
}

// Draws the same widget as a preset slot: icon on, thumbnail and no-data label off. The category
// is kept beside the slot number because slot numbers start at 0 again in each category.
void GroupSaveSlotController::RefreshPresetSlot(Ref<Node> popup, const std::string& prefix, int category, int slot,
                                                Asset<Atlas> iconAtlas) {
    atlas = iconAtlas;
    if (ui::Sprite* icon = sprIcon.get()) {
        if (atlas) icon->setAtlas(atlas);
        icon->node().setActive(true);
        // Icon names count from one with two digits: slot 0 ends in 01, slot 9 in 10.
        icon->setSprite(prefix + format("{0:00}", slot + 1));
        icon->sizeToSprite();
        // Scaling starts from the sprite's natural size, restored by the line above; without that,
        // a second refresh would shrink the icon again. The cast drops the fraction: a width of
        // 101 gives 55.55 and becomes 55.
        icon->setSize(static_cast<int>(static_cast<float>(icon->width()) * kPresetIconScale),
                      static_cast<int>(static_cast<float>(icon->height()) * kPresetIconScale));
    }
    showWidget(labelNoData, false);
    showWidget(texThumbnail, false);
    isPreset = true;
    myCategoryID = category;
    mySlotID = slot;
    myParent = std::move(popup);
}

// Reads the name back from the icon, so the large preview gets the very sprite the slot shows.
// Empty when there is no icon.
std::string GroupSaveSlotController::SpriteName() const {
    const ui::Sprite* icon = sprIcon.get();
    return icon ? icon->spriteName() : std::string();
}

// Only reports the click. The popup decides whether the choice is valid and sets the highlight on
// all its slots, so this slot does not mark itself.
void GroupSaveSlotController::SelectThis() {
    GestoGroupCreatePopup* popup = popupOf(myParent);
    if (!popup) return;
    if (isPreset) {
        popup->SelectPresetSlot(myCategoryID, mySlotID, SpriteName(), atlas);
    } else {
        popup->SelectSlot(mySlotID, bHasData, descString);
    }
}

void GroupSaveSlotController::DeselectThis() { ShowSelected(false); }

void GroupSaveSlotController::ShowSelected(bool shown) { showWidget(sprSelected, shown); }

// ---- category tab --------------------------------------------------------------------------------

void GroupPresetTabElement::Init(Ref<Node> popup, int index, int captionText, bool selected) {
    parent = std::move(popup);
    // This is the index into the manager's dbGroupPresets, not the tab's position in the row; the
    // two differ once a category has been skipped.
    myIndex = index;
    if (ui::Label* title = labelTitle.get()) GestoFixedString::attach(*title, captionText);
    SetSelect(selected);
}

void GroupPresetTabElement::SetSelect(bool selected) {
    const char* sprite = selected ? "Img_GestoUI_TabBackground_02" : "Img_GestoUI_TabBackground_01";
    if (ui::Sprite* background = sprBackground.get()) background->setSprite(sprite);
    if (ui::Label* title = labelTitle.get()) title->setColor(selected ? Color(1.0f, 1.0f, 1.0f, 1.0f) : kTabCaptionOff);
}

void GroupPresetTabElement::OnClickThis() {
    if (GestoGroupCreatePopup* popup = popupOf(parent)) popup->OnClickPresetTab(myIndex);
}

// ---- popup ---------------------------------------------------------------------------------------

ui::Layout GestoGroupCreatePopup::build(const ui::LayoutOptions& options) {
    auto self = std::make_shared<Ref<GestoGroupCreatePopup>>();
    // Wraps a member function as a click handler that looks the popup up at each click, so a click
    // after the popup is gone does nothing.
    const auto call = [self](void (GestoGroupCreatePopup::*fn)()) {
        return [self, fn] {
            if (GestoGroupCreatePopup* p = self->get()) (p->*fn)();
        };
    };
    const ui::Handlers handlers = {
        {"OnClickEmptyGroup", call(&GestoGroupCreatePopup::OnClickEmptyGroup)},
        {"OnClickLoadGroupMode", call(&GestoGroupCreatePopup::OnClickLoadGroupMode)},
        {"OnClickLoadPresetMode", call(&GestoGroupCreatePopup::OnClickLoadPresetMode)},
        {"OnClickBack", call(&GestoGroupCreatePopup::OnClickBack)},
        {"OnClickBackPreset", call(&GestoGroupCreatePopup::OnClickBackPreset)},
        {"OnClickLoad", call(&GestoGroupCreatePopup::OnClickLoad)},
        {"OnClickSave", call(&GestoGroupCreatePopup::OnClickSave)},
        {"OnClickPresetLoad", call(&GestoGroupCreatePopup::OnClickPresetLoad)},
    };
    ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/ui/group_popup.json", handlers, options);
    Node* root = layout.root().get();
    // Without a root no popup component is attached; the caller still gets the layout and can test
    // its root.
    if (!root) return layout;
    GestoGroupCreatePopup& popup = root->attach<GestoGroupCreatePopup>();
    *self = refOf(popup);
    popup.depth0 = layout.find("depth0");
    popup.depth1 = layout.find("depth1");
    popup.depth2 = layout.find("depth2");
    popup.SlotGrid = layout.find("SlotGrid");
    popup.labelSelectedDesc = Ref<ui::Label>(layout.find<ui::Label>("Description"));
    popup.ButtonAcceptLoad = layout.find("ButtonAcceptLoad");
    popup.ButtonAcceptSave = layout.find("ButtonAcceptSave");
    popup.labelTitle_Main = Ref<ui::Label>(layout.find<ui::Label>("TitleMain"));
    popup.labelTitle_Depth1 = Ref<ui::Label>(layout.find<ui::Label>("TitleDepth1"));
    popup.gridPresetSlots = Ref<ui::Grid>(layout.find<ui::Grid>("PresetGrid"));
    popup.gridPresetCategoryTab = Ref<ui::Grid>(layout.find<ui::Grid>("TabGrid"));
    popup.sprSelectedThumbnail = Ref<ui::Sprite>(layout.find<ui::Sprite>("Preview"));
    popup.ButtonAcceptLoadPreset = layout.find("ButtonAcceptPreset");
    // Stays hidden until an opener runs. The save slots are not made here but by the first
    // RedrawSaveSlots.
    root->setActive(false);
    return layout;
}

// Shows one page and hides the other two. A number outside 0 to 2 would hide all three.
void GestoGroupCreatePopup::ShowPage(int page) {
    show(depth0, page == 0);
    show(depth1, page == 1);
    show(depth2, page == 2);
}

// Creates the slot widgets on first use, then redraws them from the store on each call, so groups
// saved since the last opening show up.
void GestoGroupCreatePopup::RedrawSaveSlots() {
    if (mySlots.empty() && SlotGrid) {
        // Filled once: slot i is the i-th widget under the grid.
        for (int slot = 0; slot < kGroupSlotCount; ++slot)
            if (GroupSaveSlotController* s = makeSlot(under(SlotGrid))) mySlots.push_back(refOf(*s));
        if (ui::Grid* grid = SlotGrid->component<ui::Grid>()) grid->layOut();
    }
    for (std::size_t i = 0; i < mySlots.size(); ++i)
        if (GroupSaveSlotController* s = mySlots[i].get()) {
            s->RefreshThisSlot(nodeRef(), static_cast<int>(i));
            // The openers do not reset curSelectedSlot, so an earlier choice is highlighted again
            // after the popup was closed.
            s->ShowSelected(s->mySlotID == curSelectedSlot);
        }
}

void GestoGroupCreatePopup::InitPopup() {
    // The saved-group page serves both loading and saving, so each of the two openers must set the
    // titles again to replace what the other one left.
    for (ui::Label* title : {labelTitle_Main.get(), labelTitle_Depth1.get()})
        if (GestoFixedString* fixed = title ? title->node().component<GestoFixedString>() : nullptr) fixed->SetText(kTextMainTitle);
    node().setActive(true);
    if (gestoMainManager* m = manager()) m->ShowUnderMainMenu(false);
    RedrawSaveSlots();
    curState = GroupWorkMode::eMain;
    ShowPage(0);
    curMode = GroupPopupMode::eCreate_Or_LoadGroup;
    show(ButtonAcceptLoad, false);
    show(ButtonAcceptSave, false);
    showWidget(sprSelectedThumbnail, false);
}

// Opens straight on the saved-group page. The save button appears only after a slot click in this
// session, even if an earlier choice is still highlighted.
void GestoGroupCreatePopup::InitPopup_SaveMode() {
    for (ui::Label* title : {labelTitle_Main.get(), labelTitle_Depth1.get()})
        if (GestoFixedString* fixed = title ? title->node().component<GestoFixedString>() : nullptr) fixed->SetText(kTextSaveTitle);
    node().setActive(true);
    if (gestoMainManager* m = manager()) m->ShowUnderMainMenu(false);
    curState = GroupWorkMode::eSave;
    curMode = GroupPopupMode::eSaveOnly;
    ShowPage(1);
    RedrawSaveSlots();
    if (ui::Label* desc = labelSelectedDesc.get()) desc->setText("");
    show(ButtonAcceptLoad, false);
    show(ButtonAcceptSave, false);
    showWidget(sprSelectedThumbnail, false);
}

void GestoGroupCreatePopup::ShortcutPresetGroup() {
    curState = GroupWorkMode::eLoad;
    node().setActive(true);
    if (gestoMainManager* m = manager()) m->ShowUnderMainMenu(false);
    ShowPage(2);
    show(ButtonAcceptLoadPreset, false);
    InitPresetMode();
    // Makes Back on the preset page close the popup, since the main page was never shown on this
    // path.
    isShortCutMode = true;
}

// Hides the popup but keeps its widgets and the chosen save slot; the next opener sets page and
// state again.
void GestoGroupCreatePopup::Close() {
    node().setActive(false);
    if (gestoMainManager* m = manager()) {
        if (m->popupsBG) m->popupsBG->setActive(false);
        m->ShowUnderMainMenu(true);
    }
}

void GestoGroupCreatePopup::OnClickEmptyGroup() {
    Close();
    if (gestoMainManager* m = manager()) m->CreateFolder();
}

void GestoGroupCreatePopup::OnClickLoadGroupMode() {
    curState = GroupWorkMode::eLoad;
    ShowPage(1);
    RedrawSaveSlots();
    // Looked up after the redraw, because bHasData is only current then. A slot still chosen from
    // before can thus be loaded without another click.
    const GroupSaveSlotController* chosen = saveSlot(curSelectedSlot);
    show(ButtonAcceptLoad, chosen && chosen->bHasData);
    show(ButtonAcceptSave, false);
    showWidget(sprSelectedThumbnail, false);
}

void GestoGroupCreatePopup::OnClickLoadPresetMode() {
    curState = GroupWorkMode::eLoad;
    ShowPage(2);
    show(ButtonAcceptLoadPreset, false);
    InitPresetMode();
    isShortCutMode = false;
}

void GestoGroupCreatePopup::OnClickBack() {
    // Save mode has no main page to return to, so Back closes there, as it does when the main page
    // itself is showing. Otherwise the main page comes back.
    if (curMode == GroupPopupMode::eSaveOnly || (depth0 && depth0->ownActive())) {
        Close();
        return;
    }
    curState = GroupWorkMode::eMain;
    ShowPage(0);
}

// Escape arrives here too, from whichever page is open, which is why the main page is tested as
// well.
void GestoGroupCreatePopup::OnClickBackPreset() {
    if (isShortCutMode || (depth0 && depth0->ownActive())) {
        Close();
    } else {
        curState = GroupWorkMode::eMain;
        ShowPage(0);
    }
    // Cleared on both paths, so that a shortcut opening does not affect the next Back.
    isShortCutMode = false;
}

void GestoGroupCreatePopup::SelectSlot(int slot, bool hasData, const std::string& description) {
    // A number with no slot widget, -1 included, leaves the previous choice and buttons as they
    // were.
    if (!saveSlot(slot)) return;
    curSelectedSlot = slot;
    if (ui::Label* desc = labelSelectedDesc.get()) desc->setText(hasData ? description : "");
    for (const Ref<GroupSaveSlotController>& s : mySlots)
        if (s) s->ShowSelected(s->mySlotID == slot);
    // Saving accepts an empty slot, so the button shows for any choice; loading needs a stored
    // group.
    if (curState == GroupWorkMode::eSave) show(ButtonAcceptSave, true);
    if (curState == GroupWorkMode::eLoad) show(ButtonAcceptLoad, hasData);
}

void GestoGroupCreatePopup::OnClickSave() {
    gestoMainManager* m = manager();
    const GroupSaveSlotController* chosen = saveSlot(curSelectedSlot);
    // Saving needs the manager, a chosen slot and a selected folder; if one is missing, the click
    // is ignored.
    if (!m || !chosen || !m->curSelectedFolder) return;
    if (chosen->bHasData) {
        m->ConfirmSaveGroup(curSelectedSlot);
        return;
    }
    SaveSelectedSlot();
}

// Writes the selected folder into the chosen slot. OnClickSave's tests are repeated because this
// is also entered from outside after a confirmation, when the selection may have changed.
void GestoGroupCreatePopup::SaveSelectedSlot() {
    gestoMainManager* m = manager();
    GroupSaveSlotController* chosen = saveSlot(curSelectedSlot);
    if (!m || !chosen || !m->curSelectedFolder) return;
    m->SaveGroupData(curSelectedSlot, m->curSelectedFolder->UniqueID);
    // Read back from the store before SelectThis, which passes on the slot's cached description.
    // In the other order, a slot that was empty would still report no data and the description
    // would stay blank.
    chosen->RefreshThisSlot(nodeRef(), curSelectedSlot);
    chosen->SelectThis();
}

void GestoGroupCreatePopup::OnClickLoad() {
    gestoMainManager* m = manager();
    const GroupSaveSlotController* chosen = saveSlot(curSelectedSlot);
    if (!m || !chosen || !chosen->bHasData) return;
    // When the check fails, only the download is started. This method does not resume the load
    // afterwards, so the load takes another click.
    if (m->CheckDLCForGroupLoad(curSelectedSlot)) {
        m->LoadGroupData(curSelectedSlot);
    } else {
        m->StartDownload_MultipleDLCs();
    }
}

void GestoGroupCreatePopup::RefreshSlotInfo(int slot) {
    if (GroupSaveSlotController* s = saveSlot(slot)) s->RefreshThisSlot(nodeRef(), slot);
}

// Finds a slot by its own number. The test for slot >= 0 matters because a widget not yet
// refreshed has mySlotID -1, which would otherwise match the "nothing chosen" value.
GroupSaveSlotController* GestoGroupCreatePopup::saveSlot(int slot) const {
    for (const Ref<GroupSaveSlotController>& s : mySlots)
        if (s && s->mySlotID == slot && slot >= 0) return s.get();
    return nullptr;
}

// ---- preset page ---------------------------------------------------------------------------------

void GestoGroupCreatePopup::DeletePresetTab() { destroyAll(myPresetTabs); }

// Rebuilds the tab row from the manager's categories and opens the first one listed. Adult-only
// categories get no tab.
void GestoGroupCreatePopup::InitPresetMode() {
    DeletePresetTab();
    gestoMainManager* m = manager();
    ui::Grid* tabs = gridPresetCategoryTab.get();
    // Holds a category index, and -1 until a tab has been made. If category 0 is adult-only and 1
    // is not, first becomes 1 and that tab starts selected.
    int first = -1;
    if (m && tabs) {
        for (int i = 0; i < static_cast<int>(m->dbGroupPresets.size()); ++i) {
            const GroupPresetInfo& category = m->dbGroupPresets[static_cast<std::size_t>(i)];
            if (category.needAdultOnly) continue;
            const ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + kTabLayout, {}, under(tabs->nodeRef()));
            Node* root = layout.root().get();
            ui::Button* button = root ? root->component<ui::Button>() : nullptr;
            if (!button) continue;
            GroupPresetTabElement& tab = root->attach<GroupPresetTabElement>();
            tab.thisButton = refOf(*button);
            // The button is itself a sprite, so its own picture serves as the tab background that
            // SetSelect changes.
            tab.sprBackground = refOf(static_cast<ui::Sprite&>(*button));
            tab.labelTitle = Ref<ui::Label>(layout.find<ui::Label>("Title"));
            button->onClick.add([self = refOf(tab)] {
                if (GroupPresetTabElement* t = self.get()) t->OnClickThis();
            });
            // The selected flag is true only while first is still -1, so this call must come
            // before first is set.
            tab.Init(nodeRef(), i, category.GetNameIndex(), first < 0);
            if (first < 0) first = i;
            myPresetTabs.push_back(refOf(tab));
        }
    }
    HidePresetChoice();
    if (first >= 0) {
        curSelectedPresetCategory = first;
        RefreshPresetCategory(first);
    }
    if (tabs) tabs->layOut();
}

// Replaces the slots on the preset page with those of one category. The old slots go before the
// checks, so an invalid category leaves the grid empty.
void GestoGroupCreatePopup::RefreshPresetCategory(int category) {
    destroyAll(myPresetSlots);
    gestoMainManager* m = manager();
    ui::Grid* grid = gridPresetSlots.get();
    if (!m || !grid || category < 0 || category >= static_cast<int>(m->dbGroupPresets.size())) return;
    const GroupPresetInfo& info = m->dbGroupPresets[static_cast<std::size_t>(category)];
    const Asset<Atlas> icons = pickers::iconAtlas(pickers::IconAtlas::GroupPresets);
    for (int s = 0; s < info.GetChildCount(); ++s) {
        GroupSaveSlotController* slot = makeSlot(under(grid->nodeRef()));
        if (!slot) break;
        // The child index s does double duty: it becomes the slot number sent back on a click and
        // picks the icon.
        slot->RefreshPresetSlot(nodeRef(), info.iconName, category, s, icons);
        myPresetSlots.push_back(refOf(*slot));
    }
    grid->layOut();
}

// Tabs are matched by category index, so a category without a tab changes no slots and just leaves
// every tab unselected. Clicking the current tab again rebuilds its slots and drops the choice.
void GestoGroupCreatePopup::OnClickPresetTab(int category) {
    for (const Ref<GroupPresetTabElement>& t : myPresetTabs) {
        GroupPresetTabElement* tab = t.get();
        if (!tab) continue;
        const bool chosen = tab->myIndex == category;
        if (chosen) {
            curSelectedPresetCategory = category;
            RefreshPresetCategory(category);
            // A new tab shows new slots: the choice of the old one goes.
            HidePresetChoice();
        }
        tab->SetSelect(chosen);
    }
}

void GestoGroupCreatePopup::HidePresetChoice() {
    // OnClickPresetLoad tests for this -1, so a load cannot use a slot number left over from
    // another category. The category itself is kept.
    curSelectedPresetSlot = -1;
    showWidget(sprSelectedThumbnail, false);
    show(ButtonAcceptLoadPreset, false);
}

void GestoGroupCreatePopup::SelectPresetSlot(int category, int slot, const std::string& spriteName, Asset<Atlas> iconAtlas) {
    gestoMainManager* m = manager();
    // The range is tested before indexing, and a slot without child data is refused too; the
    // earlier choice then stays.
    if (!m || category < 0 || category >= static_cast<int>(m->dbGroupPresets.size()) ||
        !m->dbGroupPresets[static_cast<std::size_t>(category)].GetChildData(slot))
        return;
    if (ui::Sprite* preview = sprSelectedThumbnail.get()) {
        if (iconAtlas) preview->setAtlas(iconAtlas);
        preview->setSprite(spriteName);
        // The preview keeps the sprite's natural size, while the slots show the same icon at 0.55
        // of it.
        preview->sizeToSprite();
        preview->node().setActive(true);
    }
    show(ButtonAcceptLoadPreset, true);
    curSelectedPresetCategory = category;
    curSelectedPresetSlot = slot;
    for (const Ref<GroupSaveSlotController>& s : myPresetSlots)
        if (s) s->ShowSelected(s->mySlotID == slot);
}

void GestoGroupCreatePopup::OnClickPresetLoad() {
    gestoMainManager* m = manager();
    // Testing the slot is enough: a slot is stored only together with its checked category, and a
    // tab change resets it to -1.
    if (!m || curSelectedPresetSlot < 0) return;
    if (m->CheckDLCForGroupPreset(curSelectedPresetCategory, curSelectedPresetSlot)) {
        m->LoadGroupPresetData(curSelectedPresetCategory, curSelectedPresetSlot);
    } else {
        m->StartDownload_MultipleDLCs();
    }
}

void GestoGroupCreatePopup::onUpdate() {
    const gestoMainManager* m = manager();
    // While the manager's own popup is open, Escape is left to it; otherwise one key press could
    // act on both.
    if (m && m->popupManager && m->popupManager->node().activeInTree()) return;
    if (input::keyReleased(input::Key::Escape)) {
        // Consumed before acting, so that code reading the key later does not react to the same
        // release.
        input::consume(input::Key::Escape);
        OnClickBackPreset();
    }
}
