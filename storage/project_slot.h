// project_slot.h: a project slot in the preference store, as plain data.
//
// A slot is the set of keys that begin with its number ("3_SaveVersion", "-1_0_model_ModelID", ...);
// there is no index of them, so the counts bound every read and keys left over from an earlier,
// larger save are never read. The manager captures the scene into a ProjectSlot and writes it, and
// rebuilds the scene from what the readers give back.
//
//   storage::ProjectSlot slot = manager.CaptureProjectSlot();
//   storage::writeProjectSlot(plat::prefs(), 0, slot);
//   storage::ProjectSlot back = storage::readProjectSlot(plat::prefs(), 0);
//
// Readers pass each key's default and apply the version gates; counts read from the store are
// bounded by the kind limits and joint lists by kMaxSlotJoints, so a damaged slot loads what it
// holds and never runs away. Appliers bound lists again by the rig they pose.
#pragma once

#include "common/dino_pose_data.h"
#include "common/gesto_kinds.h"
#include "common/dragon_pose_data.h"
#include "common/gesto_model_save_data.h"
#include "common/horse_pose_data.h"
#include "common/vehicle_pose_data.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/prefs.h"

#include <optional>
#include <string>
#include <vector>

namespace storage {

inline constexpr int kProjectVersion = 110;
inline constexpr int kAutosaveSlot = -1;
// Read gates: a slot below kFirstVersion is empty.
inline constexpr int kFirstVersion = 100;
inline constexpr int kVersionRotation = 101;
inline constexpr int kVersionHeadProps = 102;
inline constexpr int kVersionHandProps = 103;
inline constexpr int kVersionScale = 105;
inline constexpr int kVersionColours = 106;
inline constexpr int kVersionLights = 110;

inline constexpr int kHorseSlotJoints = 36;
inline constexpr int kDragonSlotJoints = 106;
inline constexpr int kFingersPerHand = 15;
// No rig has more joints in one list; a stored count above it is damage.
inline constexpr int kMaxSlotJoints = 512;

// Object limits of the kinds (the manager's).
struct SlotLimits {
    int humans = 100;
    int props = 1500;
    int horses = 32;
    int dragons = 32;
    int dinos = 32;
    int vehicles = 32;
    int folders = 100;
};

struct SlotLights {
    plat::Vec3 mainEuler{45.0f, 177.0f, 0.0f};
    plat::Vec3 backEuler{30.0f, 1.0f, 1.0f};
    float mainIntensity = 0.7f;
    float backIntensity = 0.7f;
};

struct SlotFigure {
    int dressID = 1;
    int costumeMaterial = -1;
    plat::Vec3 scale{1.0f};
    gestoModelSaveData record;  // _uniqueID and _modelType are the creation id and type
};

struct SlotProp {
    int uniqueID = -1;
    int category = -1;
    int propID = -1;
    plat::Vec3 position{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 euler{0.0f};
    int material = 0;
};

// A folder: world position and Euler angles, local scale, and its children by kind and id.
struct SlotFolder {
    int uniqueID = -1;
    plat::Vec3 position{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 euler{0.0f};
    std::vector<GestoGroupItem> children;  // modelType unused
};

struct ProjectSlot {
    int version = 0;
    int uniqueSeed = 0;
    plat::Vec3 cameraPosition{0.0f};
    plat::Vec3 cameraEuler{0.0f};
    plat::Vec3 cameraTarget{0.0f};
    int visibleMode = 0;
    SlotLights lights;
    bool hasLights = false;  // read from the slot (version 110 and above)
    std::vector<SlotFigure> figures;
    int propSeed = 0;
    std::vector<SlotProp> props;
    int horseSeed = 0;
    std::vector<HorsePoseData> horses;
    int dragonSeed = 0;
    std::vector<DragonPoseData> dragons;
    int dinoSeed = 0;
    std::vector<DinoPoseData> dinos;  // modelType: the dinosaur type
    int vehicleSeed = 0;
    std::vector<VehiclePoseData> vehicles;  // vehicleType: the vehicle type
    int folderSeed = 0;
    std::vector<SlotFolder> folders;
    // Some entry of the slot failed to authenticate: what could be read is here, the rest is lost.
    bool damaged = false;
};

// "{slot}_{name}" and "{slot}_{index}_{name}".
std::string slotKey(int slot, const char* name);
std::string objectKey(int slot, int index, const char* name);

// Writes every key of the slot in the layout's order, version 110; returns the number of entries
// written. The summary keys are separate (writeSlotDescription, writeSlotThumbnail).
int writeProjectSlot(plat::SecurePrefs& prefs, int slot, const ProjectSlot& data);

// The version and the human count, read before the scene is emptied. Below 100 the slot is empty.
struct SlotHead {
    int version = 0;
    int figureCount = 0;
};
SlotHead readSlotHead(plat::SecurePrefs& prefs, int slot, const SlotLimits& limits = {});
// The whole slot; an empty slot (version below 100) reads with no objects.
ProjectSlot readProjectSlot(plat::SecurePrefs& prefs, int slot, const SlotLimits& limits = {});

// The folder keys, written last ("{slot}_UniqueGroupSeed", "{slot}_GroupFolderNum", then each
// folder's keys); returns the number of entries written. The reader bounds the folder count by
// the folder limit and each child count by the objects a scene can hold.
int writeSlotFolders(plat::SecurePrefs& prefs, int slot, int seed, const std::vector<SlotFolder>& folders);
void readSlotFolders(plat::SecurePrefs& prefs, int slot, const SlotLimits& limits, ProjectSlot& into);

// Empties a slot: the version and every count become 0; every other key keeps its value.
void deleteProjectSlot(plat::SecurePrefs& prefs, int slot);

// User slots only: the save time and the thumbnail (PNG bytes and its side).
void writeSlotDescription(plat::SecurePrefs& prefs, int slot, const std::string& description);
void writeSlotThumbnail(plat::SecurePrefs& prefs, int slot, const plat::Bytes& png, int side);

// What the slot list shows: "No Data" without a description; no thumbnail when the bytes are
// missing, too large, undecodable or decode to an image larger than kMaxThumbnailSide.
inline constexpr int kMaxThumbnailSide = 1024;
inline constexpr std::size_t kMaxThumbnailBytes = 8u << 20;
struct SlotSummary {
    bool hasData = false;
    std::string description;
    std::optional<plat::Image> thumbnail;
};
SlotSummary readSlotSummary(plat::SecurePrefs& prefs, int slot);

}  // namespace storage
