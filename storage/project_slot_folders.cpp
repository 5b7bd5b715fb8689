// The folder keys of a project slot.
#include "storage/project_slot.h"

#include <algorithm>

using plat::SecurePrefs;
using plat::Vec3;

namespace storage {

namespace {

// Extends the folder's own prefix with the child's position: slot 3, folder 0, child 2 and
// "elementCategory" give "3_0_Group_2_elementCategory".
std::string childKey(int slot, int index, int child, const char* name) {
    return objectKey(slot, index, "Group_") + std::to_string(child) + "_" + name;
}

// A stored child count above every object a scene can hold is damage.
int childBound(const SlotLimits& l) { return l.humans + l.props + l.horses + l.dragons + l.dinos + l.vehicles; }

}  // namespace

// Both lambdas add one per key, so the result is 2 for the header, 5 per folder and 2 per child:
// one folder with two children returns 11.
int writeSlotFolders(SecurePrefs& p, int slot, int seed, const std::vector<SlotFolder>& folders) {
    int count = 0;
    auto i = [&](const std::string& key, int value) {
        p.writeInt(key, value);
        ++count;
    };
    auto v = [&](const std::string& key, const Vec3& value) {
        p.writeVec3(key, value);
        ++count;
    };
    i(slotKey(slot, "UniqueGroupSeed"), seed);
    // This count is what ends the reader's loop. Keys of folders from an earlier, larger save are
    // not erased here; they merely lie past it.
    i(slotKey(slot, "GroupFolderNum"), static_cast<int>(folders.size()));
    for (std::size_t n = 0; n < folders.size(); ++n) {
        const SlotFolder& f = folders[n];
        const int index = static_cast<int>(n);
        i(objectKey(slot, index, "Group_uniqueID"), f.uniqueID);
        i(objectKey(slot, index, "Group_elementCnt"), static_cast<int>(f.children.size()));
        v(objectKey(slot, index, "Group_Position"), f.position);
        v(objectKey(slot, index, "Group_Scale"), f.scale);
        v(objectKey(slot, index, "Group_Rotate"), f.euler);
        for (std::size_t c = 0; c < f.children.size(); ++c) {
            i(childKey(slot, index, static_cast<int>(c), "elementCategory"), static_cast<int>(f.children[c].category));
            i(childKey(slot, index, static_cast<int>(c), "elementUniqueID"), f.children[c].uniqueID);
        }
    }
    return count;
}

// Replaces only the folder seed and list of the slot passed in; its other fields stay as they
// were.
void readSlotFolders(SecurePrefs& p, int slot, const SlotLimits& limits, ProjectSlot& into) {
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // A negative limit therefore reads no folders.
    const int count = std::clamp(p.readInt(slotKey(slot, "GroupFolderNum"), 0), 0, std::max(limits.folders, 0));
    into.folderSeed = p.readInt(slotKey(slot, "UniqueGroupSeed"), 0);
    into.folders.clear();
    into.folders.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        SlotFolder& f = into.folders.emplace_back();
        f.uniqueID = p.readInt(objectKey(slot, n, "Group_uniqueID"), -1);
        // With the default limits the bound is 100 + 1500 + 4 * 32 = 1728, so a stored 5000 reads
        // as 1728 and the reserve below stays small.
        const int children = std::clamp(p.readInt(objectKey(slot, n, "Group_elementCnt"), 0), 0, childBound(limits));
        f.position = p.readVec3(objectKey(slot, n, "Group_Position"), Vec3(0.0f));
        f.scale = p.readVec3(objectKey(slot, n, "Group_Scale"), Vec3(1.0f));
        f.euler = p.readVec3(objectKey(slot, n, "Group_Rotate"), Vec3(0.0f));
        f.children.reserve(static_cast<std::size_t>(children));
        for (int c = 0; c < children; ++c) {
            GestoGroupItem& item = f.children.emplace_back();
            // A child whose keys are missing is still appended, with -1 as category and id, so
            // positions in the list match the stored child numbers.
            item.category = static_cast<ModelCategory>(p.readInt(childKey(slot, n, c, "elementCategory"), -1));
            item.uniqueID = p.readInt(childKey(slot, n, c, "elementUniqueID"), -1);
        }
    }
}

}  // namespace storage
