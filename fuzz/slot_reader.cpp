// The project slot reader over whatever a damaged store holds: the input is a list of writes
// (key, type, value) over a saved slot, then the slot and its summary are read back.
#include "platform/testing/harness.h"
#include "storage/project_slot.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

const char* const kSlotNames[] = {
    "SaveVersion", "ModelNum", "GlobalPropNum", "HorseModelNum", "DragonModelNum", "DinoModelNum", "VehicleModelNum",
    "GroupFolderNum", "CameraPos", "MaterialNum", "SaveSlotThumbImage", "SaveSlotThumbImageSize",
    "SaveSlotThumbImageFormat", "SaveSlotDescription"};
const char* const kObjectNames[] = {
    "model_mainJoint_count", "model_subJoint_count", "model_ModelID", "model_leftHandNum", "model_rightHandNum",
    "model_mainjoint_0_rot", "model_subjoint_0_rot", "model_leftfinger_0_rot", "globalProp_propCategory",
    "globalProp_propID", "Horse_mainjoint_0_rot", "Dragon_mainjoint_0_rot", "Dino_cntJoint", "Dino_mainjoint_0_rot",
    "Vehicle_CountPos", "Vehicle_CountRot", "Vehicle_mainjoint_0_pos", "Group_elementCnt", "Group_0_elementCategory",
    "Group_0_elementUniqueID"};

// Turns two input bytes into a key of slot 0. There are 14 slot names and 20 object names, so
// choice is taken modulo 34: choice 35 gives "0_ModelNum", and choice 16 with index 5 gives
// "0_1_model_ModelID". Adding a name changes the modulus, and existing inputs then pick other
// keys.
std::string keyOf(std::uint8_t choice, std::uint8_t index) {
    constexpr std::size_t kSlot = sizeof kSlotNames / sizeof *kSlotNames;
    constexpr std::size_t kObject = sizeof kObjectNames / sizeof *kObjectNames;
    if (choice % (kSlot + kObject) < kSlot) return std::string("0_") + kSlotNames[choice % (kSlot + kObject)];
    return "0_" + std::to_string(index % 4) + "_" + kObjectNames[choice % (kSlot + kObject) - kSlot];
}

}  // namespace

// Each run first writes a well-formed slot, so the input's writes damage single entries of a store
// that is otherwise complete.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::testing::Harness harness;
    static const std::string folder = harness.dataFolder() + "/slots";
    plat::SecurePrefs prefs(folder);
    storage::ProjectSlot saved;
    saved.version = storage::kProjectVersion;
    // Two figures are saved, while keyOf can pick object indexes 0 to 3, so writes can also land
    // past the saved figures.
    saved.figures.resize(2);
    storage::writeProjectSlot(prefs, 0, saved);
    // Each write: key choice, object index, type, then 12 bytes of value.
    for (std::size_t at = 0; at + 15 <= size; at += 15) {
        // Only whole records count: a 40-byte input gives two writes, and its last 10 bytes are
        // ignored.
        const std::string key = keyOf(data[at], data[at + 1]);
        const std::uint8_t* value = data + at + 3;
        std::int32_t i = 0;
        float v[3] = {};
        // The value can start at any byte offset, so it is copied out instead of read through a
        // cast pointer. The same bytes serve as integer, floats or raw data, and the floats can
        // therefore be NaN or infinite.
        std::memcpy(&i, value, sizeof i);
        std::memcpy(v, value, sizeof v);
        // The type is picked independently of the key, so a count can be stored as a string or a
        // vector as an integer.
        switch (data[at + 2] % 5) {
            case 0: prefs.writeInt(key, i); break;
            case 1: prefs.writeFloat(key, v[0]); break;
            case 2: prefs.writeVec3(key, plat::Vec3(v[0], v[1], v[2])); break;
            case 3: prefs.writeBytes(key, plat::Bytes(value, value + 12)); break;
            // The explicit length keeps zero bytes inside the string instead of ending it at the
            // first one.
            default: prefs.writeString(key, std::string(reinterpret_cast<const char*>(value), 12)); break;
        }
    }
    const storage::ProjectSlot back = storage::readProjectSlot(prefs, 0);
    (void)back;
    (void)storage::readSlotSummary(prefs, 0);
    return 0;
}
