/*
 * Names the files of project and group slots, trims records read from them, and decodes their
 * thumbnails. Both boundRecord overloads pass their object lists through boundMembers, which
 * shortens each list with cut and adds up what was dropped; the project overload then handles
 * folders too. Records are changed in place, so the bounding has to come before anything is built
 * from them.
 */
#include "storage/slot_records.h"

#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace storage {

namespace {

// Shortens a list from its end and returns how many entries went: 20 fingers against a limit of 15
// keep the first 15 and return 5. A negative limit empties the list.
template <class T>
int cut(std::vector<T>& list, int limit) {
    const std::size_t bound = static_cast<std::size_t>(std::max(limit, 0));
    // Without this return the resize below would pad a short list with default entries.
    if (list.size() <= bound) return 0;
    const int dropped = static_cast<int>(list.size() - bound);
    list.resize(bound);
    return dropped;
}

int boundFigure(SaveSlotData_ModelInfo& f) {
    return cut(f.listJoint, kMaxSlotJoints) + cut(f.listSubJoint, kMaxSlotJoints) +
           cut(f.leftFingerJoints, kFingersPerHand) + cut(f.rightFingerJoints, kFingersPerHand);
}

int objectsInAScene(const SlotLimits& l) { return l.humans + l.props + l.horses + l.dragons + l.dinos + l.vehicles; }

// Object lists are cut first, so the loops visit only the objects that stay. A dropped figure
// counts as one entry, whatever joints it held.
int boundMembers(const SlotLimits& l, std::vector<SaveSlotData_ModelInfo>& figures,
                 std::vector<SaveSlotData_PropInfo>& props, std::vector<SaveSlotData_Horse>& horses,
                 std::vector<SaveSlotData_Dragon>& dragons, std::vector<SaveSlotData_Dino>& dinos,
                 std::vector<SaveSlotData_Vehicle>& vehicles) {
    int dropped = cut(figures, l.humans) + cut(props, l.props) + cut(horses, l.horses) + cut(dragons, l.dragons) +
                  cut(dinos, l.dinos) + cut(vehicles, l.vehicles);
    for (SaveSlotData_ModelInfo& f : figures) dropped += boundFigure(f);
    for (SaveSlotData_Horse& h : horses) dropped += cut(h.jointInfo, kMaxSlotJoints);
    for (SaveSlotData_Dragon& d : dragons) dropped += cut(d.jointInfo, kMaxSlotJoints);
    for (SaveSlotData_Dino& d : dinos) dropped += cut(d.jointInfo, kMaxSlotJoints);
    for (SaveSlotData_Vehicle& v : vehicles) dropped += cut(v.jointInfo_rot, kMaxSlotJoints) + cut(v.jointInfo_pos, kMaxSlotJoints);
    return dropped;
}

}  // namespace

std::string projectFileName(int slot) {
    // The autosave slot is -1, which the numbered pattern would turn into "ovProject_-1.ovp".
    if (slot == kAutosaveSlot) return "ovProject_auto.ovp";
    char name[40];
    std::snprintf(name, sizeof name, "ovProject_%02d.ovp", slot);
    return name;
}

std::string groupFileName(int slot) {
    char name[40];
    std::snprintf(name, sizeof name, "ovGroup_%02d.ovg", slot);
    return name;
}

int boundRecord(SaveSlotData& r, const SlotLimits& l) {
    int dropped = boundMembers(l, r.myModels, r.myProps, r.myHorses, r.myDragons, r.myDinos, r.myVehicles);
    dropped += cut(r.myFolders, l.folders);
    for (SaveSlotData_Folder& f : r.myFolders) {
        // A child is a category and an id at the same position, so only the length both lists
        // share is usable.
        const int lists = static_cast<int>(std::min(f.childrenCategory.size(), f.childrenUniqueID.size()));
        const int children = std::clamp(f.cntChildren, 0, std::min(lists, objectsInAScene(l)));
        // A corrected count adds one to the total besides the entries cut. A count of 5 with 4
        // categories and 3 ids becomes 3: one for the count, one for the extra category, 2 in all.
        if (children != f.cntChildren) ++dropped;
        f.cntChildren = children;
        dropped += cut(f.childrenCategory, children) + cut(f.childrenUniqueID, children);
    }
    if (dropped > 0) plat::log::warning("storage", "a project record held more than a scene can: " +
                                                       std::to_string(dropped) + " entries dropped");
    return dropped;
}

int boundRecord(saveGroupSlot& r, const SlotLimits& l) {
    const int dropped = boundMembers(l, r.listModels, r.listProps, r.listHorses, r.listDragons, r.listDino, r.listVehicles);
    if (dropped > 0) plat::log::warning("storage", "a group record held more than a scene can: " +
                                                       std::to_string(dropped) + " entries dropped");
    return dropped;
}

std::optional<plat::Image> decodeThumbnail(const plat::Bytes& png) {
    // The byte limit is checked before decoding, while the side limits need the decoded image.
    if (png.empty() || png.size() > kMaxThumbnailBytes) return std::nullopt;
    std::optional<plat::Image> image = plat::Image::decode(png);
    if (!image || image->width() > kMaxThumbnailSide || image->height() > kMaxThumbnailSide) return std::nullopt;
    return image;
}

}  // namespace storage
