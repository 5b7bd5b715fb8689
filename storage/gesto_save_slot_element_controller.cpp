/*
 * Shows one project slot in the popup's grid and passes clicks on it back to the popup. Init ties
 * the element to a slot and loads its summary; a load ends in showEmpty, in showPicture, or early
 * when a thumbnail is already up. The popup reads bHasSaveFile and myDesc from here when the slot
 * is clicked, so a load has to have run for them to be right.
 */
#include "storage/gesto_save_slot_element_controller.h"

#include "platform/prefs.h"
#include "platform/records.h"
#include "storage/gesto_save_load_popup_manager.h"
#include "storage/project_slot.h"
#include "storage/slot_records.h"

using namespace plat;

PLAT_COMPONENT(gestoSaveSlotElementController, "gestoSaveSlotElementController");

namespace {

void setShown(const Ref<Node>& n, bool shown) {
    if (Node* node = n.get()) node->setActive(shown);
}

template <class W>
Ref<Node> nodeOf(const Ref<W>& widget) {
    // A missing widget gives an empty Ref, which setShown ignores.
    W* w = widget.get();
    return w ? w->nodeRef() : Ref<Node>();
}

}  // namespace

bool gestoSaveSlotElementController::Init(Ref<Node> parent, int slot) {
    slotID = slot;
    myParent = std::move(parent);
    SelectThis(false);
    return LoadFile_ProjectData_Thumnail_Version1(false);
}

bool gestoSaveSlotElementController::LoadFile_ProjectData_Thumnail_Version1(bool forcedRefresh) {
    SecurePrefs& store = prefs();
    // Checked before the shown thumbnail is considered, so a slot deleted since the last opening
    // is emptied even without forcedRefresh.
    if (store.readInt(storage::slotKey(slotID, "SaveVersion"), 0) < storage::kFirstVersion) {
        showEmpty();
        return false;
    }
    ui::TextureWidget* thumbnail = myThumbnail.get();
    if (thumbnail) thumbnail->setEnabled(true);
    // False here means that nothing new was decoded, not that the slot is empty; bHasSaveFile
    // still tells the two apart.
    if (thumbnail && thumbnail->texture() && !forcedRefresh) return false;
    const storage::SlotSummary summary = storage::readSlotSummary(store, slotID);
    myDesc = summary.description;
    bHasSaveFile = true;
    setShown(nodeOf(labelNodata), false);
    // The pointer refers into the local summary, so showPicture may use it only during the call.
    return showPicture(summary.thumbnail ? &*summary.thumbnail : nullptr);
}

bool gestoSaveSlotElementController::LoadFile_ProjectData_Thumbnail(bool forcedRefresh) {
    return LoadFile_ProjectData_Thumnail_Version1(forcedRefresh);
}

bool gestoSaveSlotElementController::LoadFile_ProjectData_Thumnail_Version2(bool forcedRefresh) {
    const std::string file = storage::projectFileName(slotID);
    if (!records::exists(file)) {
        showEmpty();
        myDesc = "No Data";
        return false;
    }
    ui::TextureWidget* thumbnail = myThumbnail.get();
    if (thumbnail && thumbnail->texture() && !forcedRefresh) return false;
    const std::optional<SaveSlotData> record = records::load<SaveSlotData>(file);
    // A record file that exists but cannot be loaded is shown just like a missing one.
    if (!record) {
        showEmpty();
        myDesc = "No Data";
        return false;
    }
    myDesc = record->desc;
    bHasSaveFile = true;
    setShown(nodeOf(labelNodata), false);
    if (thumbnail) thumbnail->setEnabled(true);
    const std::optional<Image> picture = storage::decodeThumbnail(record->screenshotTexture);
    return showPicture(picture ? &*picture : nullptr);
}

void gestoSaveSlotElementController::SelectThis(bool bOnOff) { setShown(nodeOf(spriteSelector), bOnOff); }

// Forced, because after a save the old thumbnail is still up and would otherwise end the load
// early.
void gestoSaveSlotElementController::Refresh() { LoadFile_ProjectData_Thumnail_Version1(true); }

void gestoSaveSlotElementController::OnClickSelected() {
    Node* parent = myParent.get();
    // The popup is looked up at each click; without a parent or a popup component on it the click
    // is dropped.
    GestoSaveLoadPopupManager* popup = parent ? parent->component<GestoSaveLoadPopupManager>() : nullptr;
    if (popup) popup->OnClickSlot(slotID);
}

void gestoSaveSlotElementController::showEmpty() {
    bHasSaveFile = false;
    if (ui::TextureWidget* thumbnail = myThumbnail.get()) {
        // Clearing the texture matters beyond the display: an unforced load stops at a slot that
        // has one, so a project saved here later would not be read.
        thumbnail->setTexture(nullptr);
        thumbnail->setEnabled(false);
    }
    setShown(nodeOf(labelNodata), true);
    setShown(nodeOf(spriteTempScreenShot), false);
}

bool gestoSaveSlotElementController::showPicture(const Image* picture) {
    ui::TextureWidget* thumbnail = myThumbnail.get();
    if (thumbnail) {
        thumbnail->setTexture(picture ? Texture::fromImage(*picture) : nullptr);
        thumbnail->sizeToTexture();
        // Comes after sizeToTexture so that the fixed side wins, whatever the picture's own size.
        thumbnail->setSize(kShownSide, kShownSide);
    }
    // Tests the widget's texture and not the picture, so the placeholder also appears when no
    // texture came of a decoded picture.
    const bool shown = thumbnail && thumbnail->texture();
    setShown(nodeOf(spriteTempScreenShot), !shown);
    return shown;
}
