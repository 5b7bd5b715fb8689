// group_slot.h: a group slot in the preference store: one saved folder and its members.
//
// Keys begin "GroupCustomSave_{slot}_"; a member's keys add its index within its kind
// ("GroupCustomSave_3_0_model_ModelID", "GroupCustomSave_3_1_globalProp_propID"), and the
// thumbnail is "{slot}_GroupSave_ThumbImage". The format has no version: the saved flag says
// whether the slot holds a group, and the per-kind counts bound every read, so keys left by an
// earlier, larger group are never read. Positions, turns and scales of members are local to the
// folder they were saved from.
//
//   storage::writeGroupFigure(plat::prefs(), 3, 0, figure);   // one member, then its siblings
//   storage::writeGroupHead(plat::prefs(), 3, head);          // flag, turn, scale and counts
//   storage::GroupHead back = storage::readGroupHead(plat::prefs(), 3, limits);
//
// Readers pass each key's default; counts are bounded by the kind limits and joint lists by
// kMaxSlotJoints, so a damaged slot reads what it holds and never runs away.
#pragma once

#include "common/dino_pose_data.h"
#include "common/dragon_pose_data.h"
#include "common/gesto_model_save_data.h"
#include "common/horse_pose_data.h"
#include "common/vehicle_pose_data.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "storage/project_slot.h"

#include <optional>
#include <string>

namespace storage {

// "GroupCustomSave_{slot}_{name}" and "GroupCustomSave_{slot}_{index}_{name}".
std::string groupKey(int slot, const char* name);
std::string groupMemberKey(int slot, int index, const char* name);
// "{slot}_GroupSave_ThumbImage".
std::string groupThumbnailKey(int slot);

// The folder's world turn and local scale, and how many members of each kind were written.
struct GroupHead {
    bool saved = false;
    plat::Vec3 euler{0.0f};
    plat::Vec3 scale{1.0f};
    int total = 0;
    int figures = 0;
    int props = 0;
    int dragons = 0;
    int dinos = 0;
    int horses = 0;
    int vehicles = 0;
};

// A figure member: its record (local position, Euler angles and scale in myPosition, myRotation
// and myScale; _modelType its model type; EquipBody its dress) and whether it has eyes to keep.
struct GroupFigure {
    gestoModelSaveData record;
    bool eyeControl = true;
};

// The saved flag true, the turn and scale, then the counts.
void writeGroupHead(plat::SecurePrefs& prefs, int slot, const GroupHead& head);
// A slot that was never written reads with `saved` false.
GroupHead readGroupHead(plat::SecurePrefs& prefs, int slot, const SlotLimits& limits = {});

void writeGroupFigure(plat::SecurePrefs& prefs, int slot, int index, const GroupFigure& figure);
GroupFigure readGroupFigure(plat::SecurePrefs& prefs, int slot, int index);
// Position, euler and scale of a prop member are local values.
void writeGroupProp(plat::SecurePrefs& prefs, int slot, int index, const SlotProp& prop);
// None for an entry without a prop id: nothing is made of it.
std::optional<SlotProp> readGroupProp(plat::SecurePrefs& prefs, int slot, int index);
void writeGroupHorse(plat::SecurePrefs& prefs, int slot, int index, const HorsePoseData& horse);
HorsePoseData readGroupHorse(plat::SecurePrefs& prefs, int slot, int index);
void writeGroupDragon(plat::SecurePrefs& prefs, int slot, int index, const DragonPoseData& dragon);
DragonPoseData readGroupDragon(plat::SecurePrefs& prefs, int slot, int index);
void writeGroupDino(plat::SecurePrefs& prefs, int slot, int index, const DinoPoseData& dino);
DinoPoseData readGroupDino(plat::SecurePrefs& prefs, int slot, int index);
void writeGroupVehicle(plat::SecurePrefs& prefs, int slot, int index, const VehiclePoseData& vehicle);
VehiclePoseData readGroupVehicle(plat::SecurePrefs& prefs, int slot, int index);

void writeGroupDescription(plat::SecurePrefs& prefs, int slot, const std::string& description);
void writeGroupThumbnail(plat::SecurePrefs& prefs, int slot, const plat::Bytes& png);

// What the group popup's slot shows: the saved flag, the description ("" without one) and the
// thumbnail (none when missing, too large or undecodable).
struct GroupSlotSummary {
    bool hasData = false;
    std::string description;
    std::optional<plat::Image> thumbnail;
};
GroupSlotSummary readGroupSlotSummary(plat::SecurePrefs& prefs, int slot);

}  // namespace storage
