// slot_records.h: a whole project slot, or one saved folder, as a single record.
//
// The file variant of the slots writes and reads these records whole through the record store:
//
//   records::save(storage::projectFileName(3), slot);            // "ovProject_03.ovp"
//   std::optional<SaveSlotData> back = records::load<SaveSlotData>(storage::projectFileName(3));
//   storage::boundRecord(*back, limits);                         // before anything is built from it
//
// The per-kind records (figures, rigs) are in common/. Records hold values only; objects are named
// by kind and unique id. A writer keeps the counts equal to the lengths of the lists; a reader walks
// the lists.
#pragma once

#include "common/save_slot_data_model_info.h"
#include "common/save_slot_data_rigs.h"
#include "platform/bytes.h"
#include "platform/fields.h"
#include "platform/image.h"
#include "platform/math.h"
#include "storage/project_slot.h"

#include <optional>
#include <string>
#include <vector>

// One free prop. A missing scale reads as one.
struct SaveSlotData_PropInfo {
    int uniqueID = 0;
    int category = -1;
    int Index = -1;
    plat::Vec3 position{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 rotate{0.0f};
    int colorIndex = 0;

    PLAT_FIELDS(SaveSlotData_PropInfo, uniqueID, category, Index, position, scale, rotate, colorIndex)
};

// One folder: world position and Euler angles, local scale, its children by kind and id.
struct SaveSlotData_Folder {
    int uniqueID = 0;
    int cntChildren = 0;
    plat::Vec3 position{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 rotate{0.0f};
    std::vector<int> childrenCategory;
    std::vector<int> childrenUniqueID;

    PLAT_FIELDS(SaveSlotData_Folder, uniqueID, cntChildren, position, scale, rotate, childrenCategory,
                childrenUniqueID)
};

// One project slot.
struct SaveSlotData {
    std::string desc;
    int version = 100;
    int numHumanModel = 0;
    int numProp = 0;
    int numVehicle = 0;
    int numDragon = 0;
    int numHorse = 0;
    int numFolder = 0;
    int numDino = 0;
    int SeedModel = 0;
    int SeedProp = 0;
    int SeedVehicle = 0;
    int SeedDragon = 0;
    int SeedHorse = 0;
    int SeedFolder = 0;
    int SeedDino = 0;
    plat::Vec3 cameraPos{0.0f};
    plat::Vec3 cameraRot{0.0f};
    plat::Vec3 cameraTargetPos{0.0f};
    int VisibleMode = 0;
    plat::Vec3 MainLightRot{0.0f};
    plat::Vec3 BackLightRot{0.0f};
    float MainLightIntensity = 0.0f;
    float BackLightIntensity = 0.0f;
    std::vector<SaveSlotData_ModelInfo> myModels;
    std::vector<SaveSlotData_PropInfo> myProps;
    std::vector<SaveSlotData_Horse> myHorses;
    std::vector<SaveSlotData_Dragon> myDragons;
    std::vector<SaveSlotData_Dino> myDinos;
    std::vector<SaveSlotData_Vehicle> myVehicles;
    std::vector<SaveSlotData_Folder> myFolders;
    int screenshotSizeW = 0;
    int screenshotSizeH = 0;
    plat::Bytes screenshotTexture;
    bool test = false;

    PLAT_FIELDS(SaveSlotData, desc, version, numHumanModel, numProp, numVehicle, numDragon, numHorse, numFolder,
                numDino, SeedModel, SeedProp, SeedVehicle, SeedDragon, SeedHorse, SeedFolder, SeedDino, cameraPos,
                cameraRot, cameraTargetPos, VisibleMode, MainLightRot, BackLightRot, MainLightIntensity,
                BackLightIntensity, myModels, myProps, myHorses, myDragons, myDinos, myVehicles, myFolders,
                screenshotSizeW, screenshotSizeH, screenshotTexture, test)
};

// One saved folder; member positions and rotations are relative to the folder.
struct saveGroupSlot {
    int GroupUniqueID = 0;
    plat::Vec3 rotation{0.0f};
    plat::Vec3 scale{1.0f};
    std::string Desc;
    int cntObjects = 0;
    int cntModel = 0;
    int cntProp = 0;
    int cntDragon = 0;
    int cntDino = 0;
    int cntHorse = 0;
    int cntVehicle = 0;
    int screenshotW = 0;
    int screenshotH = 0;
    plat::Bytes ScreenShotDatas;
    std::vector<SaveSlotData_ModelInfo> listModels;
    std::vector<SaveSlotData_PropInfo> listProps;
    std::vector<SaveSlotData_Horse> listHorses;
    std::vector<SaveSlotData_Vehicle> listVehicles;
    std::vector<SaveSlotData_Dragon> listDragons;
    std::vector<SaveSlotData_Dino> listDino;

    PLAT_FIELDS(saveGroupSlot, GroupUniqueID, rotation, scale, Desc, cntObjects, cntModel, cntProp, cntDragon,
                cntDino, cntHorse, cntVehicle, screenshotW, screenshotH, ScreenShotDatas, listModels, listProps,
                listHorses, listVehicles, listDragons, listDino)
};

namespace storage {

// "ovProject_03.ovp" for slot 3 (at least two digits), "ovProject_auto.ovp" for the autosave slot.
std::string projectFileName(int slot);
// "ovGroup_03.ovg".
std::string groupFileName(int slot);

// Cuts every list of a record read from a file to what a scene can hold: the kind limits for the
// objects and folders, kMaxSlotJoints for joint lists, 15 per hand for fingers, and each folder's
// children to its lists' common length and to the objects a scene can hold. Returns the number
// of entries dropped.
int boundRecord(SaveSlotData& record, const SlotLimits& limits);
int boundRecord(saveGroupSlot& record, const SlotLimits& limits);

// A stored thumbnail, or none when the bytes are missing, too large or do not decode to an image
// of at most kMaxThumbnailSide on each side.
std::optional<plat::Image> decodeThumbnail(const plat::Bytes& png);

}  // namespace storage
