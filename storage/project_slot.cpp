/*
 * Writes a whole project into the preference store under keys that start with the slot number, and
 * reads it back. Each kind of object is stored as a count plus numbered entries, and the counts
 * alone decide how many entries are read. Reading begins with the head, whose version tells
 * whether the slot holds a project and which parts it can contain. Description and thumbnail are
 * written by separate calls and read through readSlotSummary, so a list of slots can be shown
 * without loading the projects.
 */
#include "storage/project_slot.h"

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

// Keys of one object, "{slot}_{index}_" built once.
class ObjectKeys : public SlotKeys {
public:
    // Figure 0 and prop 0 of slot 3 both use "3_0_", so the field names alone keep the kinds
    // apart.
    ObjectKeys(int slot, int index) : SlotKeys(std::to_string(slot) + "_" + std::to_string(index) + "_") {}
};

// Gives the same keys as slotKey, such as "3_ModelNum" for slot 3. The writer uses this form and
// the readers the other, so the two must stay in step.
SlotKeys headKeys(int slot) { return SlotKeys(std::to_string(slot) + "_"); }

void figureSlotFields(SlotFieldWriter& w, const SlotFigure& f) {
    // Written here and not left to figureFields, which group slots use too.
    w.i("model_uniqueID", f.record._uniqueID);
    // Eyes always written, so a figure without eye control reads the same as one with centred eyes.
    figureFields(w, f.record);
    // Dress, costume material and scale come from the SlotFigure itself, whereas a group figure
    // takes them from its record.
    figureExtras(w, f.dressID, f.costumeMaterial, f.scale);
}

SlotFigure readFigure(SecurePrefs& p, int slot, int index, int version) {
    SlotFigure f;
    gestoModelSaveData& r = f.record;
    // The layout's defaults where they differ from the record's, for gated keys too.
    r.LeftHandProp_LocalScale = kOne;
    r.RightHandProp_LocalScale = kOne;
    // The defaults above must be in place before this reader runs, since a key held back by the
    // version leaves its field untouched.
    SlotFieldReader io(p, ObjectKeys(slot, index), version);
    io.i("model_uniqueID", r._uniqueID, 0);
    figureFields(io, r);
    figureExtras(io, f.dressID, f.costumeMaterial, f.scale);
    // Copied back so that the record and the SlotFigure agree on the costume material.
    r.material_Costume = f.costumeMaterial;
    return f;
}

// Stores the count, then the objects at 0, 1, 2 and so on. Old entries are not removed: going from
// 5 objects to 2 leaves the keys of indices 2 to 4 in the store, where the new count keeps them
// from being read.
template <class T, class Fields>
int writeKind(SlotFieldWriter& head, int slot, const char* countKey, const std::vector<T>& objects, Fields fieldsOf) {
    head.i(countKey, static_cast<int>(objects.size()));
    int written = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SlotFieldWriter w(head.prefs(), ObjectKeys(slot, static_cast<int>(i)));
        fieldsOf(w, objects[i]);
        written += w.written();
    }
    // Covers the objects' keys only. The count key went through head, whose own total the caller
    // adds once at the end.
    return written;
}

template <class T, class Fields>
std::vector<T> readKind(SecurePrefs& p, int slot, const char* countKey, int limit, Fields fieldsOf) {
    // The limit keeps a damaged count from sizing the vector and driving the loop.
    const int count = bounded(p.readInt(slotKey(slot, countKey), 0), limit);
    std::vector<T> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SlotFieldReader r(p, ObjectKeys(slot, i));
        fieldsOf(r, out[static_cast<std::size_t>(i)]);
    }
    return out;
}

}  // namespace

std::string slotKey(int slot, const char* name) { return std::to_string(slot) + "_" + name; }

std::string objectKey(int slot, int index, const char* name) { return ObjectKeys(slot, index)(name); }

// Returns how many values were written, folders included. Description and thumbnail are not part
// of it and need their own calls.
int writeProjectSlot(SecurePrefs& prefs, int slot, const ProjectSlot& d) {
    SlotFieldWriter w(prefs, headKeys(slot));
    // The current version is written whatever d.version says, so a project read from an older slot
    // is stored in the present layout when saved again.
    w.i("SaveVersion", kProjectVersion);
    w.i("UniqueSeed", d.uniqueSeed);
    w.v("CameraPos", d.cameraPosition);
    w.v("CameraRot", d.cameraEuler);
    w.v("CameraTargetPos", d.cameraTarget);
    w.i("MaterialNum", d.visibleMode);
    w.v("MainLightRot", d.lights.mainEuler);
    w.v("BackLightRot", d.lights.backEuler);
    w.f("MainLightIntensity", d.lights.mainIntensity);
    w.f("BackLightIntensity", d.lights.backIntensity);
    int written = writeKind(w, slot, "ModelNum", d.figures, figureSlotFields);
    w.i("UniquePropSeed", d.propSeed);
    written += writeKind(w, slot, "GlobalPropNum", d.props, kProp);
    w.i("UniqueHorseSeed", d.horseSeed);
    written += writeKind(w, slot, "HorseModelNum", d.horses, kHorse);
    w.i("UniqueDragonSeed", d.dragonSeed);
    written += writeKind(w, slot, "DragonModelNum", d.dragons, kDragon);
    w.i("UniqueDinoSeed", d.dinoSeed);
    written += writeKind(w, slot, "DinoModelNum", d.dinos, kDino);
    w.i("UniqueVehicleSeed", d.vehicleSeed);
    written += writeKind(w, slot, "VehicleModelNum", d.vehicles, kVehicle);
    // w.written() is taken only now, when the last seed and count have gone through w.
    return written + w.written() + writeSlotFolders(prefs, slot, d.folderSeed, d.folders);
}

SlotHead readSlotHead(SecurePrefs& prefs, int slot, const SlotLimits& limits) {
    SlotHead head;
    // The store keeps a running count of damaged entries, so comparing it before and after one
    // read tells a damaged version from a missing one. A missing version leaves the count alone
    // and stays 0, which means an empty slot.
    const int damagedBefore = prefs.damagedEntries();
    head.version = prefs.readInt(slotKey(slot, "SaveVersion"), 0);
    // A version lost to damage: the rest is read as this program writes it.
    if (prefs.damagedEntries() != damagedBefore) head.version = kProjectVersion;
    head.figureCount = bounded(prefs.readInt(slotKey(slot, "ModelNum"), 0), limits.humans);
    return head;
}

ProjectSlot readProjectSlot(SecurePrefs& p, int slot, const SlotLimits& limits) {
    ProjectSlot d;
    // Taken before the head is read, so that a damaged version also marks the project as damaged
    // at the end.
    const int damagedBefore = p.damagedEntries();
    const SlotHead head = readSlotHead(p, slot, limits);
    d.version = head.version;
    // Nothing but the version is filled in for an empty slot; callers have to check it before
    // using the rest.
    if (d.version < kFirstVersion) return d;
    d.uniqueSeed = p.readInt(slotKey(slot, "UniqueSeed"), 0);
    d.cameraPosition = p.readVec3(slotKey(slot, "CameraPos"), kZero);
    d.cameraEuler = p.readVec3(slotKey(slot, "CameraRot"), kZero);
    // Zero is also the default for a missing position, so in either case the camera target keeps
    // its initial value.
    if (d.cameraPosition != kZero) d.cameraTarget = p.readVec3(slotKey(slot, "CameraTargetPos"), kZero);
    if (d.version >= kVersionLights) {
        d.hasLights = true;
        // Each light value passes its own initial value as the default, so a missing key changes
        // nothing. For versions before kVersionLights, hasLights is not set here and the stored
        // lights are not looked at.
        d.lights.mainEuler = p.readVec3(slotKey(slot, "MainLightRot"), d.lights.mainEuler);
        d.lights.mainIntensity = p.readFloat(slotKey(slot, "MainLightIntensity"), d.lights.mainIntensity);
        d.lights.backEuler = p.readVec3(slotKey(slot, "BackLightRot"), d.lights.backEuler);
        d.lights.backIntensity = p.readFloat(slotKey(slot, "BackLightIntensity"), d.lights.backIntensity);
    }
    d.visibleMode = p.readInt(slotKey(slot, "MaterialNum"), 0);
    d.figures.reserve(static_cast<std::size_t>(head.figureCount));
    for (int i = 0; i < head.figureCount; ++i) d.figures.push_back(readFigure(p, slot, i, d.version));
    d.propSeed = p.readInt(slotKey(slot, "UniquePropSeed"), 0);
    // Props have their own loop because propFields can turn an entry down. With a stored count of
    // 3 and entry 1 rejected, d.props holds 2 items, so positions in it need not match the stored
    // indices.
    if (d.version >= kVersionHandProps) {
        const int count = bounded(p.readInt(slotKey(slot, "GlobalPropNum"), 0), limits.props);
        for (int i = 0; i < count; ++i) {
            SlotProp prop;
            SlotFieldReader r(p, ObjectKeys(slot, i));
            if (propFields(r, prop)) d.props.push_back(prop);
        }
    }
    // The kinds from here on need no version check: a slot without the count key reads 0 and gives
    // an empty list.
    d.horses = readKind<HorsePoseData>(p, slot, "HorseModelNum", limits.horses, kHorse);
    d.horseSeed = p.readInt(slotKey(slot, "UniqueHorseSeed"), 0);
    d.dragons = readKind<DragonPoseData>(p, slot, "DragonModelNum", limits.dragons, kDragon);
    d.dragonSeed = p.readInt(slotKey(slot, "UniqueDragonSeed"), 0);
    d.dinos = readKind<DinoPoseData>(p, slot, "DinoModelNum", limits.dinos, kDino);
    d.dinoSeed = p.readInt(slotKey(slot, "UniqueDinoSeed"), 0);
    d.vehicles = readKind<VehiclePoseData>(p, slot, "VehicleModelNum", limits.vehicles, kVehicle);
    d.vehicleSeed = p.readInt(slotKey(slot, "UniqueVehicleSeed"), 0);
    // Comes after all the objects, since it is handed d with the figures, props and other kinds
    // already in it.
    readSlotFolders(p, slot, limits, d);
    d.damaged = p.damagedEntries() != damagedBefore;
    return d;
}

// Only the version and the counts are zeroed; the objects' keys stay in the store unread. Zeroing
// the counts matters even with the version at 0: should the version entry be damaged later,
// readSlotHead assumes the current one, and the zero counts still keep the old objects from coming
// back. A new counted kind needs its key in this list.
void deleteProjectSlot(SecurePrefs& prefs, int slot) {
    for (const char* name : {"SaveVersion", "ModelNum", "HorseModelNum", "GlobalPropNum", "DragonModelNum",
                             "VehicleModelNum", "GroupFolderNum", "DinoModelNum"}) {
        prefs.writeInt(slotKey(slot, name), 0);
    }
}

void writeSlotDescription(SecurePrefs& prefs, int slot, const std::string& description) {
    prefs.writeString(slotKey(slot, "SaveSlotDescription"), description);
}

// Nothing is checked here: an image over the limits is stored, but readSlotSummary will not show
// it. That reader takes the dimensions from the decoded image and not from the stored side.
void writeSlotThumbnail(SecurePrefs& prefs, int slot, const plat::Bytes& png, int side) {
    prefs.writeInt(slotKey(slot, "SaveSlotThumbImageFormat"), 1);
    prefs.writeBytes(slotKey(slot, "SaveSlotThumbImage"), png);
    prefs.writeInt(slotKey(slot, "SaveSlotThumbImageSize"), side);
}

SlotSummary readSlotSummary(SecurePrefs& prefs, int slot) {
    SlotSummary s;
    s.hasData = prefs.readInt(slotKey(slot, "SaveVersion"), 0) >= kFirstVersion;
    // An emptied slot keeps its old description and thumbnail; they are not shown.
    if (!s.hasData) {
        s.description = "No Data";
        return s;
    }
    s.description = prefs.readString(slotKey(slot, "SaveSlotDescription"), "No Data");
    const plat::Bytes png = prefs.readBytes(slotKey(slot, "SaveSlotThumbImage"));
    if (png.empty()) return s;
    // Tested before decoding, so that an oversized entry costs no decoding work. The description
    // read above is still returned.
    if (png.size() > kMaxThumbnailBytes) {
        plat::log::warning("storage", "slot " + std::to_string(slot) + ": thumbnail too large, not shown");
        return s;
    }
    std::optional<plat::Image> image = plat::Image::decode(png);
    // Width and height are known only after decoding, so this second limit cannot be tested
    // earlier.
    if (!image || image->width() > kMaxThumbnailSide || image->height() > kMaxThumbnailSide) {
        plat::log::warning("storage", "slot " + std::to_string(slot) + ": thumbnail unreadable, not shown");
        return s;
    }
    s.thumbnail = std::move(image);
    return s;
}

}  // namespace storage
