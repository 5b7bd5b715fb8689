// Reserved loads and their download queues: a slot's missing packs are fetched one after another
// through the download popup, and the load runs once every pack it needs is usable.
#include "editor/gesto_main_manager.h"
#include "editor/manager_slot_limits.h"

#include "online/slot_pack_needs.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"

using namespace plat;

namespace {

// The states that ContinueReservedQueue acts on. A new queue state must be added here and also to
// the choice of load at the end of that method, whose final else takes whatever is left as a group
// preset.
bool isQueue(ReserveAfterDownloadState s) {
    return s == ReserveAfterDownloadState::eContinueDownload || s == ReserveAfterDownloadState::eContinueDownloadGroup ||
           s == ReserveAfterDownloadState::eContinueDownloadGroupPreset;
}

}  // namespace

// True means that every needed pack is usable and the caller can load at once; the reservation
// fields are then left as they were. False means that the queue is stored and the load waits for
// ContinueReservedQueue. No download starts here.
bool gestoMainManager::ReserveQueue(const std::vector<int>& needed, ReserveAfterDownloadState follow, int slot) {
    reservedDownloadQueue.clear();
    for (int pack : needed)
        if (!CheckDLCState(pack, false)) reservedDownloadQueue.push_back(pack);
    // Ends the indicator that the two callers below start before working out the needs, whichever
    // way the result goes.
    StopLoadingIndicator();
    if (reservedDownloadQueue.empty()) return true;
    reservedAction = -1;
    reservedAction_Sub = follow;
    reservedDownloadCursor = 0;
    reservedAction_SlotNum = slot;
    return false;
}

bool gestoMainManager::CheckDLC_FromSavedFile(int slotNumber) {
    StartLoadingIndicator();
    return ReserveQueue(packQueueOrder(projectSlotNeeds(prefs(), slotNumber, managerLimits())),
                        ReserveAfterDownloadState::eContinueDownload, slotNumber);
}

bool gestoMainManager::CheckDLCForGroupLoad(int slot) {
    StartLoadingIndicator();
    return ReserveQueue(packQueueOrder(groupSlotNeeds(prefs(), slot, managerLimits())),
                        ReserveAfterDownloadState::eContinueDownloadGroup, slot);
}

void gestoMainManager::StartDownload_MultipleDLCs() {
    // Does nothing when the queue is empty or already run through.
    if (reservedDownloadCursor < 0 || reservedDownloadCursor >= static_cast<int>(reservedDownloadQueue.size())) return;
    gestoPopupController* popup = popupManager.get();
    if (!popup) return;
    popup->downloads = myAssetBundleManager;
    popup->InitDLCDownloadPopup(reservedDownloadQueue[reservedDownloadCursor]);
}

// Checks the whole queue again, not just the last pack, since an earlier one may have failed to
// open too.
std::vector<int> gestoMainManager::MissingReservedPacks() {
    std::vector<int> missing;
    for (int pack : reservedDownloadQueue)
        if (!CheckDLCState(pack, false)) missing.push_back(pack);
    return missing;
}

// False means only that no queue is reserved, so the caller may handle the event otherwise. True
// means it was dealt with here, even when packs are missing and nothing was loaded.
bool gestoMainManager::ContinueReservedQueue() {
    if (!isQueue(reservedAction_Sub)) return false;
    if (reservedDownloadCursor >= 0 && reservedDownloadCursor < static_cast<int>(reservedDownloadQueue.size()))
        CheckDLCState(reservedDownloadQueue[reservedDownloadCursor], true);
    // With two packs queued, the first call moves the cursor from 0 to 1 and starts the second
    // download; the next call moves it to 2, past the end, and goes on to the load.
    ++reservedDownloadCursor;
    if (reservedDownloadCursor < static_cast<int>(reservedDownloadQueue.size())) {
        StartDownload_MultipleDLCs();
        return true;
    }
    // Copied before the reset, because the choice of load below needs it. The reset comes before
    // the load so that a further call finds no queue and can't run the load twice.
    const ReserveAfterDownloadState follow = reservedAction_Sub;
    reservedAction = -1;
    reservedAction_Sub = ReserveAfterDownloadState::eNone;
    // A pack that arrived but does not open leaves the slot unloaded, so that nothing of it is lost
    // by a later save; the user learns what is missing.
    const std::vector<int> missing = MissingReservedPacks();
    if (!missing.empty()) {
        std::string names;
        for (int pack : missing) names += (names.empty() ? "" : ", ") + GetBundleName(pack);
        if (toastMessageController) toastMessageController->SetText("", format(GetXmlString(kTextContentMissing), names), 3.0f);
        log::warning("gestoMainManager", "the reserved load waits for packs that do not open: " + names);
        return true;
    }
    if (follow == ReserveAfterDownloadState::eContinueDownload) {
        StartProjectLoad(reservedAction_SlotNum);
    } else if (follow == ReserveAfterDownloadState::eContinueDownloadGroup) {
        if (popupsBG) popupsBG->setActive(false);
        LoadGroupData_Version1(reservedAction_SlotNum);
    } else {
        if (popupsBG) popupsBG->setActive(false);
        // ReserveQueue sets only the first slot number, so the code that reserves a preset has to
        // set reservedAction_SlotNum2 itself.
        LoadGroupPresetData(reservedAction_SlotNum, reservedAction_SlotNum2);
    }
    return true;
}
