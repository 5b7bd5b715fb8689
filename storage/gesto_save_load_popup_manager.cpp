/*
 * Builds the project save/load popup from its JSON layouts and turns clicks on it into requests to
 * the owner. The build step attaches the component, wires its widgets and fills the grid with slot
 * elements; InitPopup then sets the mode, clears the selection and starts the routine that fills
 * the slots over several frames. A slot click arrives in OnClickSlot, which records curSelectedID
 * and chooses the buttons to offer, and the load, delete and save handlers act on that ID. Those
 * requests go to the component in owner, so it has to be set before the popup is opened.
 */
#include "storage/gesto_save_load_popup_manager.h"

#include "platform/folders.h"
#include "platform/input.h"
#include "platform/log.h"
#include "shell/gesto_fixed_string.h"

#include <memory>

using namespace plat;

PLAT_COMPONENT(GestoSaveLoadPopupManager, "GestoSaveLoadPopupManager");

namespace {

constexpr int kTextDelete = 611;
constexpr int kTextClose = 612;

// The load, delete and save buttons carry their caption as a child: offering a button shows the
// caption's object together with the button it sits on.
void offer(const Ref<ui::Label>& caption, bool shown) {
    // A widget the layout lacks leaves an empty Ref, so the helpers here skip it and the rest of
    // the popup keeps working.
    ui::Label* l = caption.get();
    if (!l) return;
    l->node().setActive(shown);
    if (Node* button = l->node().parent()) button->setActive(shown);
}

void showText(const Ref<ui::Label>& label, bool shown) {
    if (ui::Label* l = label.get()) l->node().setActive(shown);
}

void fixText(const Ref<ui::Label>& label, int textIndex) {
    if (ui::Label* l = label.get()) GestoFixedString::attach(*l, textIndex);
}

Ref<ui::Label> caption(const ui::Layout& layout, const std::string& button) {
    // Gives an empty Ref when the button, its "Caption" child or the label on that child is
    // missing; offer and fixText both accept that.
    Node* b = layout.find(button).get();
    Node* c = b ? b->findChild("Caption") : nullptr;
    return Ref<ui::Label>(c ? c->component<ui::Label>() : nullptr);
}

// One slot element from its own layout under the grid; its button selects its slot.
Ref<gestoSaveSlotElementController> makeElement(const ui::LayoutOptions& options, const Ref<Node>& grid, int slot) {
    // The handlers must be passed to the load before the element exists, so they share a Ref that
    // is filled in once the element is attached. Until then a click finds it empty and does
    // nothing.
    auto self = std::make_shared<Ref<gestoSaveSlotElementController>>();
    const ui::Handlers handlers = {
        {"OnClickSelected", [self] { if (auto* e = self->get()) e->OnClickSelected(); }},
    };
    // Only the parent differs from the popup's own options: the element has to land under the
    // grid, not beside the popup.
    ui::LayoutOptions under = options;
    under.parent = grid;
    const ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/ui/save_slot_element.json", handlers, under);
    Node* root = layout.root().get();
    // An element whose layout fails to load is left out by build, so myChildren can be shorter
    // than kSaveSlotCount and a position in it need not equal the slot number.
    if (!root) return {};
    root->setName("SaveSlot" + std::to_string(slot));
    gestoSaveSlotElementController& element = root->attach<gestoSaveSlotElementController>();
    *self = refOf(element);
    element.slotID = slot;
    element.labelNodata = Ref<ui::Label>(layout.find<ui::Label>("NoData"));
    element.myThumbnail = Ref<ui::TextureWidget>(layout.find<ui::TextureWidget>("Thumbnail"));
    element.spriteSelector = Ref<ui::Sprite>(layout.find<ui::Sprite>("Selector"));
    element.spriteTempScreenShot = Ref<ui::Sprite>(layout.find<ui::Sprite>("TempScreenShot"));
    // The marker and the placeholder start hidden; a click and the first load decide later whether
    // they show.
    element.SelectThis(false);
    if (ui::Sprite* placeholder = element.spriteTempScreenShot.get()) placeholder->node().setActive(false);
    return refOf(element);
}

}  // namespace

ui::Layout GestoSaveLoadPopupManager::build(const ui::LayoutOptions& options) {
    auto self = std::make_shared<Ref<GestoSaveLoadPopupManager>>();
    // Wraps a member function as a layout handler. The component is looked up through the shared
    // Ref at click time, because it is attached only after the layout has loaded, and a click
    // without one is ignored.
    const auto call = [self](void (GestoSaveLoadPopupManager::*fn)()) {
        return [self, fn] {
            if (GestoSaveLoadPopupManager* p = self->get()) (p->*fn)();
        };
    };
    const ui::Handlers handlers = {
        {"OnClickClose", call(&GestoSaveLoadPopupManager::OnClickClose)},
        {"OnClickDeleteSelectSlot", call(&GestoSaveLoadPopupManager::OnClickDeleteSelectSlot)},
        {"OnClickLoadSelectedSlot", call(&GestoSaveLoadPopupManager::OnClickLoadSelectedSlot)},
        {"OnClickSaveSelectedSlot", call(&GestoSaveLoadPopupManager::OnClickSaveSelectedSlot)},
    };
    ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/ui/save_load_popup.json", handlers, options);
    Node* root = layout.root().get();
    // Without a root no component is attached, so the caller gets a layout with nothing to open.
    if (!root) return layout;
    GestoSaveLoadPopupManager& popup = root->attach<GestoSaveLoadPopupManager>();
    *self = refOf(popup);
    popup.labelTitle = Ref<ui::Label>(layout.find<ui::Label>("Title"));
    popup.iconTitle = Ref<ui::Sprite>(layout.find<ui::Sprite>("TitleIcon"));
    popup.labelDescription = Ref<ui::Label>(layout.find<ui::Label>("Description"));
    popup.labelClose = caption(layout, "ButtonClose");
    popup.labelDeleteCurrent = caption(layout, "ButtonDelete");
    popup.labelLoadCurrent = caption(layout, "ButtonLoad");
    popup.labelSaveCurrent = caption(layout, "ButtonSave");
    popup.rootGrid = Ref<ui::Grid>(layout.find<ui::Grid>("rootGrid"));
    fixText(popup.labelTitle, kTextLoad);
    fixText(popup.labelDescription, -1);
    fixText(popup.labelClose, kTextClose);
    fixText(popup.labelDeleteCurrent, kTextDelete);
    fixText(popup.labelLoadCurrent, kTextLoad);
    fixText(popup.labelSaveCurrent, kTextSave);
    if (ui::Grid* grid = popup.rootGrid.get()) {
        for (int slot = 0; slot < kSaveSlotCount; ++slot) {
            if (Ref<gestoSaveSlotElementController> e = makeElement(options, grid->nodeRef(), slot)) {
                // Set here so that a click can find the popup even before Init hands the element
                // its parent again.
                e->myParent = popup.nodeRef();
                popup.myChildren.push_back(e);
            }
        }
        grid->layOut();
    }
    root->setActive(false);
    return layout;
}

// Resets what the last opening left behind: mode, selection, buttons, description and markers. The
// slots' contents are not read here but in RefreshRoutine, so opening does not wait for
// thumbnails.
void GestoSaveLoadPopupManager::InitPopup(bool isLoadMode) {
    if (GestoSaveLoadOwner* o = ownerOf()) o->ShowUnderMainMenu(false);
    bModeLoad = isLoadMode;
    curSelectedID = -1;
    node().setActive(true);
    // Anchors are applied again at each opening, across the whole subtree and before the buttons
    // are withdrawn.
    for (ui::Widget* w : node().componentsInSubtree<ui::Widget>(Include::All)) w->applyAnchors();
    offer(labelLoadCurrent, false);
    offer(labelDeleteCurrent, false);
    offer(labelSaveCurrent, false);
    showText(labelDescription, false);
    for (const Ref<gestoSaveSlotElementController>& e : myChildren)
        if (e) e->SelectThis(false);
    startRoutine(RefreshRoutine());
    // The title's GestoFixedString was attached in build with the load text, so its index has to
    // follow the mode: 35 when loading, 34 when saving.
    if (ui::Label* title = labelTitle.get()) {
        if (GestoFixedString* fixed = title->node().component<GestoFixedString>()) fixed->SetText(isLoadMode ? kTextLoad : kTextSave);
    }
    if (ui::Sprite* icon = iconTitle.get()) {
        icon->setSprite(isLoadMode ? "Img_GestoUI_Icon_LoadPose01" : "Img_GestoUI_Icon_SavePose01");
        // Has to follow setSprite, so that the widget takes its size from the new icon.
        icon->sizeToSprite();
    }
}

// Init returns true only when it has put up a new picture, so empty slots and slots that already
// show a thumbnail cost no extra frame. With 20 new thumbnails the waits fall after the 1st, 8th
// and 16th, which splits the work into 1, 7, 8 and 4.
Routine GestoSaveLoadPopupManager::RefreshRoutine() {
    co_await endOfFrame();
    int decoded = 0;
    // Walks a copy of the list, because the routine is suspended between frames and myChildren
    // could change meanwhile. Each Ref is resolved again in its turn for the same reason.
    for (const Ref<gestoSaveSlotElementController>& e : std::vector(myChildren)) {
        gestoSaveSlotElementController* element = e.get();
        if (!element || !element->Init(nodeRef(), element->slotID)) continue;
        ++decoded;
        // Thumbnails are decoded a few per frame: the first, then eight at a time.
        if (decoded == 1 || decoded % 8 == 0) co_await endOfFrame();
    }
}

// Also called by RefreshAll to replay a selection, so it must give the same result when the slot
// is already selected. An ID without an element leaves the earlier selection as it was.
void GestoSaveLoadPopupManager::OnClickSlot(int slotID) {
    gestoSaveSlotElementController* chosen = element(slotID);
    if (!chosen) return;
    for (const Ref<gestoSaveSlotElementController>& e : myChildren)
        if (e) e->SelectThis(e.get() == chosen);
    curSelectedID = slotID;
    const bool holdsProject = chosen->isSaveData();
    // The text is replaced only for a slot with a project; for an empty one the label is hidden
    // and its old text does not matter.
    if (ui::Label* desc = labelDescription.get(); desc && holdsProject) desc->setText(chosen->myDesc);
    showText(labelDescription, holdsProject);
    // Both branches set all three buttons, so nothing offered for the previously clicked slot
    // stays visible.
    if (bModeLoad) {
        offer(labelDeleteCurrent, holdsProject);
        ShowLoadButton(holdsProject);
        offer(labelSaveCurrent, false);
    } else {
        ShowLoadButton(false);
        offer(labelDeleteCurrent, false);
        offer(labelSaveCurrent, true);
    }
}

void GestoSaveLoadPopupManager::ShowLoadButton(bool bShow) { offer(labelLoadCurrent, bShow); }

void GestoSaveLoadPopupManager::OnClickLoadSelectedSlot() {
    GestoSaveLoadOwner* o = ownerOf();
    // The slot is checked again at click time, so a selection that is missing or has become empty
    // since it was made asks for nothing.
    if (o && selectedHoldsProject()) o->ConfirmLoadFile(curSelectedID);
}

void GestoSaveLoadPopupManager::OnClickDeleteSelectSlot() {
    GestoSaveLoadOwner* o = ownerOf();
    if (o && selectedHoldsProject()) o->ConfirmDeleteFile(curSelectedID);
}

void GestoSaveLoadPopupManager::OnClickSaveSelectedSlot() {
    GestoSaveLoadOwner* o = ownerOf();
    // The element check matters with curSelectedID at -1: selectedHoldsProject is false then too,
    // and without this return the code would go on to save into slot -1.
    if (!o || !element(curSelectedID)) return;
    if (selectedHoldsProject()) {
        o->ConfirmSaveFile(curSelectedID);
    } else {
        o->SaveFile_ProjectData(curSelectedID);
    }
}

// Refresh makes each element read its slot again even if it shows a thumbnail. Replaying the click
// then brings the description and buttons in line: in load mode, a selected slot that was just
// deleted loses its load and delete buttons.
void GestoSaveLoadPopupManager::RefreshAll() {
    for (const Ref<gestoSaveSlotElementController>& e : myChildren)
        if (e) e->Refresh();
    if (curSelectedID >= 0) OnClickSlot(curSelectedID);
}

void GestoSaveLoadPopupManager::RefreshSlotInfo(int slot) {
    // Updates the one element only; the description and the buttons keep what the last OnClickSlot
    // gave them.
    if (gestoSaveSlotElementController* e = element(slot)) e->Refresh();
}

void GestoSaveLoadPopupManager::OnClickClose() {
    if (GestoSaveLoadOwner* o = ownerOf()) o->ShowUnderMainMenu(true);
    // The popup is hidden, not destroyed, so its elements keep their thumbnails and the next
    // opening need not decode them again.
    node().setActive(false);
}

void GestoSaveLoadPopupManager::onUpdate() {
    const GestoSaveLoadOwner* o = ownerOf();
    // Returns before the key is looked at, so an Escape meant for the confirmation neither closes
    // this popup nor is consumed here. Without an owner the popup can still be closed by Escape.
    if (o && o->isConfirmationShown()) return;
    if (input::keyReleased(input::Key::Escape)) {
        input::consume(input::Key::Escape);
        OnClickClose();
    }
}

// Searches by slotID and not by position, since elements that failed to load are missing from the
// list. The result is null for -1 or an unknown slot, and callers check for it.
gestoSaveSlotElementController* GestoSaveLoadPopupManager::element(int slot) const {
    for (const Ref<gestoSaveSlotElementController>& e : myChildren)
        if (e && e->slotID == slot) return e.get();
    return nullptr;
}

GestoSaveLoadOwner* GestoSaveLoadPopupManager::ownerOf() const {
    // The owner is held as a plain Component, so the interface is reached by dynamic_cast. An
    // empty Ref and a component that does not implement GestoSaveLoadOwner both end as null, which
    // callers must handle.
    auto* o = dynamic_cast<GestoSaveLoadOwner*>(owner.get());
    if (!o) log::warning("GestoSaveLoadPopupManager", "no owner to ask");
    return o;
}

bool GestoSaveLoadPopupManager::selectedHoldsProject() const {
    const gestoSaveSlotElementController* e = element(curSelectedID);
    return e && e->isSaveData();
}
