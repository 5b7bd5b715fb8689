/*
 * Stores a group of objects in the preference store, one key per value, and reads it back. Member
 * writers and readers run shared field functions over a SlotFieldWriter or a SlotFieldReader,
 * which keeps the two directions on the same keys. A caller loads the head first and then asks for
 * the members of each kind from 0 up to that kind's count, since the member readers check neither
 * the saved flag nor the index. Description and thumbnail have their own keys, so a summary can be
 * read without touching the members.
 */
#include "storage/group_slot.h"

#include "platform/log.h"
#include "storage/slot_fields.h"
#include "storage/slot_keys.h"

#include <algorithm>

using plat::SecurePrefs;
using plat::Vec3;

namespace storage {

namespace {

using fields::kOne;
using fields::kZero;

// Keys of one member, "GroupCustomSave_{slot}_{index}_" built once.
class MemberKeys : public SlotKeys {
public:
    // Slot 3, index 1 gives "GroupCustomSave_3_1_". The index counts within a kind, so figure 0
    // and horse 0 share a prefix and only their field names keep them apart; a new field needs a
    // name that no other kind uses.
    MemberKeys(int slot, int index) : SlotKeys("GroupCustomSave_" + std::to_string(slot) + "_" + std::to_string(index) + "_") {}
};

template <class T, class Fields>
void writeMember(SecurePrefs& p, int slot, int index, const T& object, Fields fieldsOf) {
    SlotFieldWriter w(p, MemberKeys(slot, index));
    fieldsOf(w, object);
}

template <class T, class Fields>
T readMember(SecurePrefs& p, int slot, int index, Fields fieldsOf) {
    // Starts from the type's own defaults, which remain in any field that fieldsOf does not set.
    T object;
    SlotFieldReader r(p, MemberKeys(slot, index));
    fieldsOf(r, object);
    return object;
}

}  // namespace

std::string groupKey(int slot, const char* name) { return "GroupCustomSave_" + std::to_string(slot) + "_" + name; }

std::string groupMemberKey(int slot, int index, const char* name) { return MemberKeys(slot, index)(name); }

std::string groupThumbnailKey(int slot) { return std::to_string(slot) + "_GroupSave_ThumbImage"; }

// This is the call that makes the slot count as saved. The counts must match the members written
// at 0 to count - 1, because a reader has nothing else to tell it where a kind ends.
void writeGroupHead(SecurePrefs& p, int slot, const GroupHead& h) {
    p.writeBool(groupKey(slot, "isSavedData"), true);
    p.writeVec3(groupKey(slot, "Rot"), h.euler);
    p.writeVec3(groupKey(slot, "Scale"), h.scale);
    p.writeInt(groupKey(slot, "cntObjects"), h.total);
    p.writeInt(groupKey(slot, "cntModel"), h.figures);
    p.writeInt(groupKey(slot, "cntProp"), h.props);
    p.writeInt(groupKey(slot, "cntDragon"), h.dragons);
    p.writeInt(groupKey(slot, "cntDino"), h.dinos);
    p.writeInt(groupKey(slot, "cntHorse"), h.horses);
    p.writeInt(groupKey(slot, "cntVehicle"), h.vehicles);
}

GroupHead readGroupHead(SecurePrefs& p, int slot, const SlotLimits& limits) {
    GroupHead h;
    h.saved = p.readBool(groupKey(slot, "isSavedData"), false);
    // An unsaved slot returns the defaults, scale 1 and all counts 0, so looping over its members
    // does nothing.
    if (!h.saved) return h;
    h.euler = p.readVec3(groupKey(slot, "Rot"), kZero);
    h.scale = p.readVec3(groupKey(slot, "Scale"), kOne);
    // Taken as stored, without a limit. Loops over members should use the per-kind counts below,
    // which are bounded.
    h.total = p.readInt(groupKey(slot, "cntObjects"), 0);
    h.figures = bounded(p.readInt(groupKey(slot, "cntModel"), 0), limits.humans);
    h.props = bounded(p.readInt(groupKey(slot, "cntProp"), 0), limits.props);
    h.dragons = bounded(p.readInt(groupKey(slot, "cntDragon"), 0), limits.dragons);
    h.dinos = bounded(p.readInt(groupKey(slot, "cntDino"), 0), limits.dinos);
    h.horses = bounded(p.readInt(groupKey(slot, "cntHorse"), 0), limits.horses);
    h.vehicles = bounded(p.readInt(groupKey(slot, "cntVehicle"), 0), limits.vehicles);
    return h;
}

void writeGroupFigure(SecurePrefs& p, int slot, int index, const GroupFigure& f) {
    // Figures take two field functions and the eye flag, which is why they do not go through
    // writeMember.
    SlotFieldWriter w(p, MemberKeys(slot, index));
    figureFields(w, f.record, f.eyeControl);
    figureExtras(w, f.record.EquipBody, f.record.material_Costume, f.record.myScale);
}

GroupFigure readGroupFigure(SecurePrefs& p, int slot, int index) {
    GroupFigure f;
    SlotFieldReader r(p, MemberKeys(slot, index));
    // The eye flag is not read back: the returned figure keeps the default eyeControl of true.
    figureFields(r, f.record);
    figureExtras(r, f.record.EquipBody, f.record.material_Costume, f.record.myScale);
    return f;
}

void writeGroupProp(SecurePrefs& p, int slot, int index, const SlotProp& prop) { writeMember(p, slot, index, prop, kProp); }

std::optional<SlotProp> readGroupProp(SecurePrefs& p, int slot, int index) {
    SlotProp prop;
    SlotFieldReader r(p, MemberKeys(slot, index));
    // An empty result concerns this index only. Later indices may still hold props, so a caller
    // should go on to the next one and not stop.
    if (!propFields(r, prop)) return std::nullopt;
    return prop;
}

void writeGroupHorse(SecurePrefs& p, int slot, int index, const HorsePoseData& h) { writeMember(p, slot, index, h, kHorse); }

HorsePoseData readGroupHorse(SecurePrefs& p, int slot, int index) {
    HorsePoseData h = readMember<HorsePoseData>(p, slot, index, kHorse);
    // Set after the read so that it replaces any stored value: each group horse comes back with
    // horseID 1, and the ID cannot be used to tell members apart.
    h.horseID = 1;
    return h;
}

void writeGroupDragon(SecurePrefs& p, int slot, int index, const DragonPoseData& d) { writeMember(p, slot, index, d, kDragon); }

DragonPoseData readGroupDragon(SecurePrefs& p, int slot, int index) {
    return readMember<DragonPoseData>(p, slot, index, kDragon);
}

void writeGroupDino(SecurePrefs& p, int slot, int index, const DinoPoseData& d) { writeMember(p, slot, index, d, kDino); }

DinoPoseData readGroupDino(SecurePrefs& p, int slot, int index) { return readMember<DinoPoseData>(p, slot, index, kDino); }

void writeGroupVehicle(SecurePrefs& p, int slot, int index, const VehiclePoseData& v) {
    writeMember(p, slot, index, v, kVehicle);
}

VehiclePoseData readGroupVehicle(SecurePrefs& p, int slot, int index) {
    return readMember<VehiclePoseData>(p, slot, index, kVehicle);
}

void writeGroupDescription(SecurePrefs& p, int slot, const std::string& description) {
    // Does not touch the saved flag, so the text appears in a summary only once the head has been
    // written as well.
    p.writeString(groupKey(slot, "SaveSlotDescription"), description);
}

void writeGroupThumbnail(SecurePrefs& p, int slot, const plat::Bytes& png) { p.writeBytes(groupThumbnailKey(slot), png); }

GroupSlotSummary readGroupSlotSummary(SecurePrefs& p, int slot) {
    GroupSlotSummary s;
    s.hasData = p.readBool(groupKey(slot, "isSavedData"), false);
    // The flag decides first, so a description or thumbnail lying under an unsaved slot is not
    // picked up.
    if (!s.hasData) return s;
    s.description = p.readString(groupKey(slot, "SaveSlotDescription"), "");
    const plat::Bytes png = p.readBytes(groupThumbnailKey(slot));
    // Having no thumbnail is a normal state and gives no warning, unlike one that cannot be used.
    if (png.empty()) return s;
    // The byte size is tested before decoding, so an oversized entry is never decoded. The sides
    // are known only afterwards and are tested next; both failures end in the same warning, with
    // the description kept.
    std::optional<plat::Image> image = png.size() <= kMaxThumbnailBytes ? plat::Image::decode(png) : std::nullopt;
    if (!image || image->width() > kMaxThumbnailSide || image->height() > kMaxThumbnailSide) {
        plat::log::warning("storage", "group slot " + std::to_string(slot) + ": thumbnail unreadable, not shown");
        return s;
    }
    s.thumbnail = std::move(image);
    return s;
}

}  // namespace storage
