/*
 * Runs the object list: a main grid, and a sub grid for the children of the open folder. Clicks,
 * stepping and menu gestures end in SetSelecteModel, which updates focus, name tag and sub grid,
 * then passes the selection to gestoMainManager. SetSelect only brings the list in line and
 * selects nothing in the manager. myChildren and myChildrenSub mirror the grids; a deletion leaves
 * an empty slot until onAfterUpdate reads the grid again, so code that walks them skips empty
 * refs. The selected key and isSelectedFolderElement tell stepping where to start and in which
 * grid.
 */
#include "editor/gesto_ui_selector_controller.h"

#include "common/gesto_kinds.h"
#include "editor/gesto_main_manager.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shell/gesto_fixed_string.h"

#include <algorithm>
#include <optional>

PLAT_COMPONENT(GestoUISelectorController, "GestoUISelectorController");

using namespace plat;

namespace {

constexpr int kHuman = static_cast<int>(ModelCategory::eHuman);
constexpr int kFolder = static_cast<int>(ModelCategory::eFolders);

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

void show(const Ref<Node>& n, bool on) {
    if (Node* node = n.get()) node->setActive(on);
}

template <class W>
void showWidget(const Ref<W>& w, bool on) {
    if (W* widget = w.get()) widget->node().setActive(on);
}

// Unique ids are compared together with the category, so a prop and a horse with the same id stay
// apart. A null entry matches nothing, which lets findEntry pass over emptied slots.
bool matches(const gestoTabElementController* e, int category, int uniqueID) {
    return e && e->Category == category && e->uniqueID == uniqueID;
}

// The first live entry of that object, or the end.
using Entries = std::vector<Ref<gestoTabElementController>>;
Entries::iterator findEntry(Entries& entries, int category, int uniqueID) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const Ref<gestoTabElementController>& e) { return matches(e.get(), category, uniqueID); });
}

// Empties the slot but leaves it in its vector, so iterators stay valid and the live count in
// DeleteIcon is right at once. The vector shrinks when the grid is next read or AddIcon drops the
// empty refs.
void destroyEntry(Ref<gestoTabElementController>& slot) {
    if (gestoTabElementController* e = slot.get()) destroy(e->nodeRef());
    slot = {};
}

void layOut(const Ref<ui::Grid>& grid) {
    if (ui::Grid* g = grid.get()) g->layOut();
}

void scrollToStart(const Ref<ui::ScrollView>& scroll) {
    if (ui::ScrollView* s = scroll.get()) s->scrollToStart();
}

// UI pixels a grid moves per wheel notch, as in the pickers.
constexpr float kWheelStep = 60.0f;

// Turning the wheel away from the user moves the grid back towards its start.
void scrollByWheel(const Ref<ui::ScrollView>& view, float notches) {
    ui::ScrollView* scroll = view.get();
    if (!scroll || !scroll->node().activeInTree()) return;
    const ui::Canvas* canvas = scroll->canvas();
    const ui::Panel* panel = scroll->node().component<ui::Panel>();
    const std::optional<ui::RectF> window = panel ? panel->clipRect() : std::nullopt;
    if (!canvas || !window || !window->contains(canvas->screenToUi(input::pointer()))) return;
    scroll->scrollBy(Vec2(0.0f, -notches * kWheelStep));
}

}  // namespace

std::vector<Ref<gestoTabElementController>> GestoUISelectorController::ReadGrid(const ui::Grid* grid) {
    Entries entries;
    if (!grid) return entries;
    for (const Ref<Node>& child : grid->node().children()) {
        // destroy() leaves a node among the grid's children for a while, so a node marked for it
        // must not come back into the list as a live entry.
        if (child->isPendingDestroy()) continue;
        if (gestoTabElementController* e = child->component<gestoTabElementController>()) entries.push_back(refOf(*e));
    }
    return entries;
}

void GestoUISelectorController::onStart() {
    myChildren = ReadGrid(myGrid.get());
    if (myChildren.empty()) {
        show(curSelectInfo, false);
        ShowMainBackground(false);
    }
    // Also puts the sub group's state at closed, whatever the scene was saved with.
    HideSubGroup();
}

void GestoUISelectorController::onUpdate() {
    // Comes before the wheel test, whose early return would otherwise skip the menu gestures in
    // frames without wheel movement.
    UpdateEntryMenuGestures();
    const float notches = input::wheel().y;
    if (notches == 0.0f) return;
    scrollByWheel(main_scrollViewController, notches);
    scrollByWheel(sub_scrollViewController, notches);
}

gestoTabElementController* GestoUISelectorController::EntryAt(Vec2 px) {
    // The tile is the entry's button, under the entry's own object.
    ui::Widget* w = ui::widgetAt(px);
    Node* tile = w ? &w->node() : nullptr;
    if (!tile) return nullptr;
    if (gestoTabElementController* e = tile->component<gestoTabElementController>()) return e;
    // Looks one level up and no further: a hit on a widget nested deeper in the entry gives null.
    return tile->parent() ? tile->parent()->component<gestoTabElementController>() : nullptr;
}

void GestoUISelectorController::OpenEntryMenu(const gestoTabElementController& entry, Vec2 px) {
    // The key is copied first because SetSelecteModel can destroy and rebuild the sub grid's
    // entries; the reference is not read after that call.
    const int category = entry.Category, id = entry.uniqueID;
    SetSelecteModel(category, id, false);
    gestoMainManager* m = manager();
    if (GestoObjectSelecterSubPopupManager* menus = m ? m->modelSubMenuManager.get() : nullptr) {
        menus->OpenAt(GestoObjectSelecterSubPopupManager::MenuTypeOf(category), id, px);
    }
}

void GestoUISelectorController::UpdateEntryMenuGestures() {
    if (!isShown()) return;
    const Vec2 pointer = input::pointer();
    if (input::buttonPressed(1)) rightPressed_ = Ref<gestoTabElementController>(EntryAt(pointer));
    if (input::buttonReleased(1)) {
        gestoTabElementController* entry = EntryAt(pointer);
        // The right button has to go down and come up on the same entry. Dragging from one entry
        // to another, or onto empty space, opens nothing.
        if (entry && entry == rightPressed_.get()) OpenEntryMenu(*entry, pointer);
        rightPressed_ = {};
    }
    // A touch takes precedence over the mouse for both the held state and the position, so the two
    // are not mixed within one long press.
    const bool touching = input::touchCount() > 0;
    const bool held = touching || input::buttonHeld(0);
    if (!held) {
        longPressed_ = {};
        return;
    }
    const Vec2 at = touching ? input::touch(0).position : pointer;
    if (input::buttonPressed(0) || (touching && input::touch(0).phase == input::TouchPhase::Pressed)) {
        // A press on empty space stores null. The hold then stays without effect until a new
        // press, even if the pointer slides onto an entry.
        longPressed_ = Ref<gestoTabElementController>(EntryAt(at));
        longPressAt_ = at;
        longPressSince_ = clock::realtime();
        return;
    }
    // The Ref gives null if the entry was destroyed during the hold, which ends the gesture
    // quietly.
    gestoTabElementController* entry = longPressed_.get();
    if (!entry) return;
    // A drag is a scroll and not a long press. Moving by (6, 8) has length 10 and already cancels;
    // so does leaving the entry over a shorter distance.
    if (length(at - longPressAt_) >= 10.0f || EntryAt(at) != entry) {
        longPressed_ = {};
        return;
    }
    if (clock::realtime() - longPressSince_ < gestoMainManager::kLongPressSeconds) return;
    // Cleared before the menu opens, so holding on does not open it again in the next frame.
    longPressed_ = {};
    OpenEntryMenu(*entry, at);
}

// The reads are put off to this point so that several deletions in one frame cost one read and one
// layout per grid. The flag is cleared first, and a later deletion sets it again.
void GestoUISelectorController::onAfterUpdate() {
    if (reserveRefreshChild) {
        reserveRefreshChild = false;
        myChildren = ReadGrid(myGrid.get());
        layOut(myGrid);
    }
    if (reserveRefreshChildSub) {
        reserveRefreshChildSub = false;
        myChildrenSub = ReadGrid(mySubGrid.get());
        layOut(mySubGrid);
    }
}

// Looks at the whole chain of parents, while ToggleShow flips the window's own flag: under a
// hidden parent the window can be switched on and still not count as shown.
bool GestoUISelectorController::isShown() const { return listWindow && listWindow->activeInTree(); }

void GestoUISelectorController::ToggleShow() {
    if (Node* window = listWindow.get()) window->setActive(!window->ownActive());
}

void GestoUISelectorController::ShowMainBackground(bool on) { showWidget(spriteBackgroundScrollView, on); }

// Makes and initialises an entry but does not put it in myChildren or myChildrenSub; the caller
// does that or reads the grid again. Gives null without a grid, a template or the entry component
// on the template's root.
gestoTabElementController* GestoUISelectorController::MakeElement(ui::Grid* grid, int category, int type, int uniqueID) {
    if (!grid) return nullptr;
    const Asset<Template> source = content::load<Template>(kElementTemplate);
    if (!source) {
        log::error("ObjectList", std::string("no template \"") + kElementTemplate + "\"");
        return nullptr;
    }
    Node* made = ui::addChild(refOf(grid->node()), source).get();
    gestoTabElementController* element = made ? made->component<gestoTabElementController>() : nullptr;
    if (element) element->Init(refOf(*this), category, type, uniqueID);
    return element;
}

void GestoUISelectorController::AddIcon(int category, int type, int uniqueID) {
    gestoTabElementController* made = MakeElement(myGrid.get(), category, type, uniqueID);
    if (!made) return;
    if (ui::Grid* grid = myGrid.get()) grid->layOutAppended();
    // The grid as read again: the live entries so far, then the new last child. Appending keeps
    // the rebuild of a project's list linear.
    std::erase_if(myChildren, [](const Ref<gestoTabElementController>& e) { return !e; });
    myChildren.push_back(refOf(*made));
    // Empty slots were dropped above, so an entry added right after the last one was deleted
    // counts as the first too. It gets the focus and becomes the stored selection, but the manager
    // is not told and the name tag stays as it was.
    if (myChildren.size() == 1) {
        ShowMainBackground(true);
        ChangeFocus(category, uniqueID, false);
    }
}

void GestoUISelectorController::AddIconSub(int category, int type, int uniqueID) {
    if (!_isOpenSubGroup || !MakeElement(mySubGrid.get(), category, type, uniqueID)) return;
    layOut(mySubGrid);
    myChildrenSub = ReadGrid(mySubGrid.get());
}

// An object added to a folder that is not open needs no entry now: SetGroup builds the entries
// from the folder's own list when it is opened.
void GestoUISelectorController::AddIconSub(int parentID, int category, int type, int uniqueID) {
    if (_isOpenSubGroup && curSubGroupUniqueID == parentID) AddIconSub(category, type, uniqueID);
}

void GestoUISelectorController::DeleteIcon(int category, int uniqueID) {
    // The object may have an entry in the sub grid, the main grid or neither; both are searched,
    // and a miss is harmless.
    if (_isOpenSubGroup) DeleteIconSub(category, uniqueID);
    // A folder's children go with its entry: its sub grid closes rather than show them stale.
    if (category == kFolder && _isOpenSubGroup && curSubGroupUniqueID == uniqueID) HideSubGroup();
    const auto found = findEntry(myChildren, category, uniqueID);
    const bool removed = found != myChildren.end();
    if (removed) destroyEntry(*found);
    reserveRefreshChild = true;
    show(curSelectInfo, false);
    // destroyEntry has emptied the slot by now, so the deleted entry no longer counts although its
    // node may still exist. With none left the background is hidden and the selection becomes -1,
    // -1.
    const auto live = std::count_if(myChildren.begin(), myChildren.end(), [](const auto& e) { return bool(e); });
    if (live == 0) {
        ShowMainBackground(false);
        curSelectedCategory = -1;
        curSelectedUniqID = -1;
        return;
    }
    curSelectedCategory = category;
    curSelectedUniqID = uniqueID;
}

void GestoUISelectorController::DeleteIconSub(int category, int uniqueID) {
    const auto found = findEntry(myChildrenSub, category, uniqueID);
    if (found != myChildrenSub.end()) destroyEntry(*found);
    reserveRefreshChildSub = true;
    scrollToStart(sub_scrollViewController);
}

void GestoUISelectorController::removeSubIcon(int parentUniqueID, int) { RefreshMyChildSub(parentUniqueID); }

// Rebuilds the sub grid from the folder's myChildrenList, so the folder must hold its new contents
// before this is called. For a folder that is not open it does nothing.
void GestoUISelectorController::RefreshMyChildSub(int parentID) {
    if (!_isOpenSubGroup || curSubGroupUniqueID != parentID) return;
    SetGroup(parentID, true);
    ShowSubGroup();
}

void GestoUISelectorController::RefreshModelType(int uniqueID, int type) {
    // A figure's entry can be in the main grid or, inside a folder, in the sub grid, so both lists
    // are tried.
    for (Entries* entries : {&myChildren, &myChildrenSub}) {
        const auto found = findEntry(*entries, kHuman, uniqueID);
        if (found == entries->end()) continue;
        gestoTabElementController* e = found->get();
        // Init paints the entry unfocused, so the focus is read before and set again after it.
        const bool focused = e->isFocused;
        e->Init(refOf(*this), kHuman, type, uniqueID);
        e->SetFocus(focused);
    }
    // ShowName would bring a hidden info panel back, hence the test that it is showing before the
    // name is refreshed for the new type.
    if (curSelectedCategory == kHuman && curSelectedUniqID == uniqueID && curSelectInfo && curSelectInfo->ownActive()) {
        ShowName(kHuman, uniqueID);
    }
}

void GestoUISelectorController::removeAll() {
    for (Ref<gestoTabElementController>& e : myChildren) destroyEntry(e);
    // Catches entries that are in the grid but not yet in myChildren. Those destroyed by the loop
    // above are pending and ReadGrid leaves them out, so none is destroyed twice. The sub grid is
    // left to removeAllSub.
    for (const Ref<gestoTabElementController>& e : ReadGrid(myGrid.get())) destroy(e->nodeRef());
    show(curSelectInfo, false);
    ShowMainBackground(false);
    curSelectedCategory = -1;
    curSelectedUniqID = -1;
    reserveRefreshChild = true;
}

void GestoUISelectorController::removeAllSub() {
    for (Ref<gestoTabElementController>& e : myChildrenSub) destroyEntry(e);
    for (const Ref<gestoTabElementController>& e : ReadGrid(mySubGrid.get())) destroy(e->nodeRef());
    showWidget(spriteBackgroundScrollViewSub, false);
    reserveRefreshChildSub = true;
}

void GestoUISelectorController::SetGroup(int folderID, bool clear) {
    if (clear) {
        // destroyNow and not destroy: new entries are made and laid out within this call, and the
        // old nodes must be out of the grid by then. No reference to a sub entry may be used after
        // it.
        for (const Ref<gestoTabElementController>& e : ReadGrid(mySubGrid.get())) destroyNow(e->nodeRef());
        myChildrenSub.clear();
    }
    const gestoMainManager* m = manager();
    const GestoFolderController* folder = m ? m->GetFolderController(folderID).get() : nullptr;
    // The group is marked open before the folder is looked at. An id without a folder therefore
    // leaves an open but empty group, to which AddIconSub can still add.
    curSubGroupUniqueID = folderID;
    _isOpenSubGroup = true;
    if (folder) {
        for (const GestoGroupItem& item : folder->myChildrenList) {
            MakeElement(mySubGrid.get(), static_cast<int>(item.category), item.modelType, item.uniqueID);
        }
    }
    layOut(mySubGrid);
    myChildrenSub = ReadGrid(mySubGrid.get());
}

// Changes visibility and nothing else; SetGroup has to fill myChildrenSub first.
void GestoUISelectorController::ShowSubGroup() {
    showWidget(sub_scrollViewController, true);
    showWidget(spriteBackgroundScrollViewSub, true);
    for (const Ref<gestoTabElementController>& e : myChildrenSub) {
        if (e) e->node().setActive(true);
    }
}

// The entries stay in the hidden grid until SetGroup clears them. Resetting
// isSelectedFolderElement sends stepping back to the main grid.
void GestoUISelectorController::HideSubGroup() {
    showWidget(sub_scrollViewController, false);
    showWidget(spriteBackgroundScrollViewSub, false);
    curSubGroupUniqueID = -1;
    isSelectedFolderElement = false;
    _isOpenSubGroup = false;
}

// Unlike HideSubGroup this keeps the folder id and the open state, so additions and refreshes for
// that folder still reach the hidden grid.
void GestoUISelectorController::hideSubScrollView() { showWidget(sub_scrollViewController, false); }

// Repaints one grid and leaves the other as it is. That is how a folder's entry stays lit in the
// main grid while one of its children is lit in the sub grid.
void GestoUISelectorController::ChangeFocus(int category, int uniqueID, bool isSub) {
    isSelectedFolderElement = isSub;
    for (const Ref<gestoTabElementController>& e : isSub ? myChildrenSub : myChildren) {
        if (e) e->SetFocus(matches(e.get(), category, uniqueID));
    }
    curSelectedCategory = category;
    curSelectedUniqID = uniqueID;
}

// Changes looks alone: the stored selection stays, so StepElement still goes on from it.
void GestoUISelectorController::DeselectAll() {
    for (const Entries* entries : {&myChildren, &myChildrenSub}) {
        for (const Ref<gestoTabElementController>& e : *entries) {
            if (e) e->SetFocus(false);
        }
    }
}

void GestoUISelectorController::OnClickElement(int category, int uniqueID) { SetSelecteModel(category, uniqueID, false); }

void GestoUISelectorController::OnDoubleClickElement(int category, int uniqueID) {
    SetSelecteModel(category, uniqueID, true);
}

void GestoUISelectorController::SetSelecteModel(int category, int uniqueID, bool cameraFocus) {
    gestoMainManager* m = manager();
    if (!m) return;
    // GetFolderIndex gives -1 for an object outside folders. That choice decides which grid gets
    // the focus and whether the sub grid is closed.
    const int folder = m->GetFolderIndex(category, uniqueID);
    ShowName(category, uniqueID);
    if (folder == -1) {
        ChangeFocus(category, uniqueID, false);
        if (category == kFolder) {
            // A folder's children are rebuilt on a click even if it was open already, and the sub
            // grid starts from the top. The manager is told last, when the list already shows the
            // new state.
            SetGroup(uniqueID, true);
            ShowSubGroup();
            scrollToStart(sub_scrollViewController);
            curSelectedUniqID = uniqueID;
            _isOpenSubGroup = true;
            m->SetSelectFolder(uniqueID, cameraFocus, true);
            return;
        }
        HideSubGroup();
    } else {
        // The sub grid is not built here: the entry clicked or stepped to is already in it.
        ChangeFocus(category, uniqueID, true);
    }
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: m->SetSelectModel(uniqueID, cameraFocus, true); break;
        case ModelCategory::eProps: m->SetSelectProp(uniqueID, cameraFocus, true); break;
        case ModelCategory::eHorse: m->SetSelectHorse(uniqueID, cameraFocus, true); break;
        case ModelCategory::eDragon: m->SetSelectDragon(uniqueID, cameraFocus, true); break;
        case ModelCategory::eVehicle: m->SetSelectVehicle(uniqueID, cameraFocus, true); break;
        case ModelCategory::eDino: m->SetSelectDino(uniqueID, cameraFocus, true); break;
        default: break;
    }
}

void GestoUISelectorController::SetSelect(int category, int uniqueID) {
    const gestoMainManager* m = manager();
    if (!m) return;
    const int folder = m->GetFolderIndex(category, uniqueID);
    if (folder == -1) {
        ChangeFocus(category, uniqueID, false);
        HideSubGroup();
    } else {
        // With the right folder open the sub grid is kept, which saves a rebuild and leaves its
        // scroll position alone.
        if (!_isOpenSubGroup || curSubGroupUniqueID != folder) {
            SetGroup(folder, true);
            ShowSubGroup();
            scrollToStart(sub_scrollViewController);
        }
        // The order matters: both calls write the stored selection and isSelectedFolderElement,
        // and the child has to be the one that remains.
        ChangeFocus(kFolder, folder, false);
        ChangeFocus(category, uniqueID, true);
        _isOpenSubGroup = true;
    }
    ShowName(category, uniqueID);
}

void GestoUISelectorController::SetNextElement() { StepElement(1); }
void GestoUISelectorController::SetPrevElement() { StepElement(-1); }

void GestoUISelectorController::StepElement(int step) {
    Entries live;
    for (const Ref<gestoTabElementController>& e : isSelectedFolderElement ? myChildrenSub : myChildren) {
        // Empty slots are left out first, so a step cannot land on a deleted entry.
        if (e) live.push_back(e);
    }
    if (live.empty()) return;
    const auto found = findEntry(live, curSelectedCategory, curSelectedUniqID);
    const int count = static_cast<int>(live.size());
    int next = 0;
    // Adding count keeps the remainder from going negative. With three entries, a step back from
    // index 0 gives (0 - 1 + 3) % 3 = 2, and a step on from 2 gives (2 + 1 + 3) % 3 = 0. A
    // selection that is not in the list starts at 0.
    if (found != live.end()) next = (static_cast<int>(found - live.begin()) + step + count) % count;
    const gestoTabElementController& chosen = *live[static_cast<std::size_t>(next)].get();
    SetSelecteModel(chosen.Category, chosen.uniqueID, false);
}

void GestoUISelectorController::RefreshNameTag() { ShowName(curSelectedCategory, curSelectedUniqID); }

// Hides the toggles that depend on the kind of object, so that ShowToggles has to turn on just
// those that apply. toggleButtonVisible is left out because every kind handled there uses it.
void GestoUISelectorController::HideAllButton() {
    for (const Ref<gestoToggleButtonController>* t : {&toggleHairPhysics, &toggleDressEquip, &toggleEquipAnimals,
                                                      &toggleSkirtPhysics, &toggleEquip, &toggleEquip2}) {
        if (gestoToggleButtonController* toggle = t->get()) toggle->node().setActive(false);
    }
}

namespace {

void showToggle(const Ref<gestoToggleButtonController>& toggle, bool on) {
    if (gestoToggleButtonController* t = toggle.get()) t->node().setActive(on);
}

void setToggle(const Ref<gestoToggleButtonController>& toggle, bool on) {
    if (gestoToggleButtonController* t = toggle.get()) t->SetToggle_Force(on);
}

// The toggle flipped; its new state, or nothing without the toggle.
std::optional<bool> flip(const Ref<gestoToggleButtonController>& toggle) {
    gestoToggleButtonController* t = toggle.get();
    if (!t) return std::nullopt;
    // The button flips first and its new state is then read back, so the handlers pass on what the
    // button shows.
    t->SetToggle();
    return t->isOn;
}

}  // namespace

namespace {

struct NameLook {
    const char* icon;
    const char* background;
};

void setSprite(const Ref<ui::Sprite>& sprite, const std::string& name, bool sizeToSprite) {
    ui::Sprite* s = sprite.get();
    if (!s) return;
    s->setSprite(name);
    if (sizeToSprite) s->sizeToSprite();
}

void setName(const Ref<ui::Label>& label, int textIndex) {
    ui::Label* l = label.get();
    if (!l) return;
    if (GestoFixedString* fixed = l->node().component<GestoFixedString>()) {
        fixed->SetText(textIndex);
    } else {
        GestoFixedString::attach(*l, textIndex);
    }
}

}  // namespace

// Works from a cleared state: toggles hidden, panel shown, selection stored, then icon, name and
// toggles for the kind. An unknown category returns before the last part and keeps the previous
// name and icon.
void GestoUISelectorController::ShowName(int category, int uniqueID) {
    HideAllButton();
    if (curSelectInfo && !curSelectInfo->ownActive()) {
        show(curSelectInfo, true);
        ShowMainBackground(true);
    }
    curSelectedCategory = category;
    curSelectedUniqID = uniqueID;
    const gestoMainManager* m = manager();
    if (!m) return;
    NameLook look{};
    int name = -1;
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman:
            look = {"Img_GestoUI_Icon_ModelSelected01", "Img_GestoUI_ModelSelected_background01"};
            name = gestoMainManager::GetModelNameIndex(m->GetModelType(uniqueID));
            break;
        case ModelCategory::eProps:
            look = {"Img_GestoUI_Icon_Objects", "Img_GestoUI_ModelSelected_background03"};
            name = 168;
            break;
        case ModelCategory::eHorse: {
            look = {"Img_GestoUI_Icon_Objects_Animals", "Img_GestoUI_ModelSelected_background01"};
            const gestoHorseController* horse = m->GetHorseController(uniqueID).get();
            // If the controller is not found, ID 1 stands in, so the tag still gets a name;
            // dragons below do the same.
            name = gestoMainManager::GetHorseNameIndex(horse ? horse->horseID : 1);
            break;
        }
        case ModelCategory::eDragon: {
            look = {"Img_GestoUI_Icon_Objects_Animals", "Img_GestoUI_ModelSelected_background01"};
            const GestoDragonController* dragon = m->GetDragonController(uniqueID).get();
            name = gestoMainManager::GetDragonNameIndex(dragon ? dragon->dragonID : 1);
            break;
        }
        case ModelCategory::eVehicle:
            look = {"Img_GestoUI_Icon_Objects_Vehicles", "Img_GestoUI_ModelSelected_background01"};
            name = m->GetVehicleNameIndex(uniqueID);
            break;
        case ModelCategory::eDino:
            look = {"Img_GestoUI_Icon_ModelSelected32", "Img_GestoUI_ModelSelected_background01"};
            name = m->GetDinoNameIndex(uniqueID);
            break;
        case ModelCategory::eFolders:
            look = {"Img_GestoUI_Icon_SelectedObject07", "Img_GestoUI_ModelSelected_background02"};
            name = 413;
            break;
        default:
            return;
    }
    // The icons take the size of their sprite, while the background keeps the size it has in the
    // layout.
    setSprite(spriteNameTagIcon, look.icon, true);
    setSprite(spriteNameTagColorBackground, look.background, false);
    setName(labelSelectModelName, name);
    ShowToggles(category, uniqueID);
}

void GestoUISelectorController::ShowToggles(int category, int uniqueID) {
    // Uses the manager without a null test, so it may be called only where one is known to exist;
    // ShowName has tested it.
    const gestoMainManager& m = *manager();
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: ShowHumanToggles(uniqueID); break;
        case ModelCategory::eProps: setToggle(toggleButtonVisible, m.GetPropVisibleStatus(uniqueID)); break;
        case ModelCategory::eHorse: {
            setToggle(toggleButtonVisible, m.GetHorseVisibleStatus(uniqueID));
            showToggle(toggleEquipAnimals, true);
            const gestoHorseController* horse = m.GetHorseController(uniqueID).get();
            setToggle(toggleEquipAnimals, horse && horse->isEquipedArmor);
            break;
        }
        case ModelCategory::eDragon: setToggle(toggleButtonVisible, m.GetDragonVisibleStatus(uniqueID)); break;
        case ModelCategory::eVehicle: setToggle(toggleButtonVisible, m.GetVehicleVisibleStatus(uniqueID)); break;
        case ModelCategory::eDino: setToggle(toggleButtonVisible, m.GetDinoVisibleStatus(uniqueID)); break;
        case ModelCategory::eFolders: setToggle(toggleButtonVisible, m.GetFolderVisibleStatus(uniqueID)); break;
        default: break;
    }
}


void GestoUISelectorController::ShowHumanToggles(int uniqueID) {
    const gestoMainManager& m = *manager();
    // Three values: -1 hides the toggle, 0 shows it off, and any other value shows it on.
    const int hair = m.GetModelHairPhysicsStatus(uniqueID);
    showToggle(toggleHairPhysics, hair != -1);
    setToggle(toggleHairPhysics, hair != 0);
    setToggle(toggleButtonVisible, m.GetModelVisibleStatus(uniqueID));
    // A costume with physics gets the skirt toggle, a figure without a costume the dress toggle,
    // and a costume without physics neither.
    if (m.isPhysicsCostumeModel(uniqueID)) {
        showToggle(toggleSkirtPhysics, true);
        setToggle(toggleSkirtPhysics, m.GetModelSkirtPhysicsOn(uniqueID));
    } else if (!m.isCostumeModel(uniqueID)) {
        showToggle(toggleDressEquip, true);
        setToggle(toggleDressEquip, m.GetModelDressStatus(uniqueID));
    }
    // Has to come after the branch above, which may just have shown the dress toggle.
    if (m.isUniqueModel(uniqueID, false)) showToggle(toggleDressEquip, false);
    if (m.is3StepExtendEquip(uniqueID)) {
        showToggle(toggleEquip, true);
        showToggle(toggleEquip2, true);
    } else if (m.hasExtendEquip(uniqueID)) {
        showToggle(toggleEquip, true);
    }
    // The lines above decide which equipment buttons are visible; their states are set here, so
    // that they can also be refreshed without a new name tag.
    RefreshExtendEquip(uniqueID);
}

void GestoUISelectorController::RefreshExtendEquip(int uniqueID) {
    const gestoMainManager& m = *manager();
    if (m.is3StepExtendEquip(uniqueID)) {
        // Piece 1 belongs to toggleEquip2 and piece 0 to toggleEquip. These buttons take a step
        // value, where the plain extension below takes on or off.
        if (gestoToggleButtonController* t = toggleEquip2.get()) t->SetToggle_StepForced(m.Get3StepExtendState(1, uniqueID));
        if (gestoToggleButtonController* t = toggleEquip.get()) t->SetToggle_StepForced(m.Get3StepExtendState(0, uniqueID));
    } else if (m.hasExtendEquip(uniqueID)) {
        setToggle(toggleEquip, m.isOnExtendEquip(uniqueID));
    }
}

void GestoUISelectorController::OnClickVisibleModel() {
    gestoMainManager* m = manager();
    const std::optional<bool> on = flip(toggleButtonVisible);
    // The manager gets a category but no id and works on its own current selection, which must be
    // the object named in the tag.
    if (m && on) m->SetVisibleModel(static_cast<ModelCategory>(curSelectedCategory), *on);
}

void GestoUISelectorController::OnClickPhysicsHair() {
    gestoMainManager* m = manager();
    const std::optional<bool> on = flip(toggleHairPhysics);
    if (m && on) m->SetPhysicsHair(*on);
}

void GestoUISelectorController::OnClickSkirtPhysics() {
    gestoMainManager* m = manager();
    const std::optional<bool> on = flip(toggleSkirtPhysics);
    if (m && on) m->SetSkirtPhysics(*on);
}

void GestoUISelectorController::OnClickAnimalEquip() {
    gestoMainManager* m = manager();
    const std::optional<bool> on = flip(toggleEquipAnimals);
    if (m && on) m->SetHorseEquip(*on);
}

void GestoUISelectorController::OnClickModelUnderWear() {
    gestoMainManager* m = manager();
    const gestoToggleButtonController* dress = toggleDressEquip.get();
    if (!m || !dress) return;
    // A figure coloured with a costume colour keeps its dress on.
    const gestoModelController* figure = m->curSelectedModel.get();
    // Checked before the flip, so a refused click leaves the button as it was. With materialIndex
    // 2 the dress cannot come off, with 1 it can; putting it on is not held back.
    if (dress->isOn && figure && figure->materialIndex >= 2) {
        m->ShowToast(216, 2.0f);
        return;
    }
    if (const std::optional<bool> on = flip(toggleDressEquip)) m->SetModelDressUp(*on);
}

void GestoUISelectorController::OnClickEquip1() {
    gestoMainManager* m = manager();
    gestoToggleButtonController* t = toggleEquip.get();
    if (!m || !t) return;
    if (m->is3StepExtendEquip(curSelectedUniqID)) {
        // The manager changes the state and returns the new one for the button, so the button is
        // not flipped by itself and cannot drift from the figure.
        t->SetToggle_StepForced(m->ToggleExtendEquip(0, curSelectedUniqID));
    } else if (m->hasExtendEquip(curSelectedUniqID)) {
        t->SetToggle_Force(m->ToggleExtendEquip(curSelectedUniqID));
    }
}

void GestoUISelectorController::OnClickEquip2() {
    gestoMainManager* m = manager();
    gestoToggleButtonController* t = toggleEquip2.get();
    // The second piece exists for figures with three-step equipment alone; for any other selection
    // the click is ignored.
    if (!m || !t || curSelectedCategory != kHuman || !m->is3StepExtendEquip(curSelectedUniqID)) return;
    t->SetToggle_StepForced(m->ToggleExtendEquip(1, curSelectedUniqID));
}
