// cloud_backup.h: every occupied project slot as one backup record, and back.
//
//   AllSaveBackup backup = cloudbackup::makeBackup(plat::prefs(), 20);
//   plat::records::save("cloudBackup.save", backup);
//   ...
//   if (auto why = cloudbackup::validate(*loaded, 20, limits)) refuse(*why);
//   else cloudbackup::restore(plat::prefs(), *loaded, 20);
//
// A backup slot record keeps its slot number in `version` and a 90 x 90 JPEG thumbnail. A restore
// puts in only a backup that is sound as a whole: slot numbers within the slots and each at most
// once, every count equal to its list and within what a scene holds, thumbnails within their
// bound. It writes the backup's slots first and only then empties the slots the backup does not
// have, so a failure part-way loses no slot the backup holds.
#pragma once

#include "platform/fields.h"
#include "platform/prefs.h"
#include "storage/project_slot.h"
#include "storage/slot_records.h"

#include <optional>
#include <string>
#include <vector>

struct AllSaveBackup {
    std::string savedDate;
    std::vector<SaveSlotData> mySlots;
    PLAT_FIELDS(AllSaveBackup, savedDate, mySlots)
};

namespace cloudbackup {

inline constexpr int kThumbnailSide = 90;
inline constexpr int kThumbnailQuality = 85;
inline constexpr std::size_t kMaxDescriptionBytes = 256;

// The slot as a backup record (slot number in `version`).
SaveSlotData toRecord(const storage::ProjectSlot& slot, int slotNumber);
storage::ProjectSlot fromRecord(const SaveSlotData& record);

// Slots 0 .. slotCount - 1 that hold a project, in slot order.
AllSaveBackup makeBackup(plat::SecurePrefs& prefs, int slotCount, const storage::SlotLimits& limits = {});
// What is wrong with the backup, or none when all of it can be restored.
std::optional<std::string> validate(const AllSaveBackup& backup, int slotCount, const storage::SlotLimits& limits = {});
// Writes a validated backup's slots, then empties slots 0 .. slotCount - 1 it does not hold, and
// commits the store.
bool restore(plat::SecurePrefs& prefs, const AllSaveBackup& backup, int slotCount);

}  // namespace cloudbackup
