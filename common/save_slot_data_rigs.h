// save_slot_data_rigs.h: the horse, dragon, dinosaur and vehicle entries of a project or group slot.
//
// Written and read whole by the slot store; the rigs apply them with SetCopyPose_Version2. A scale
// missing from a stored record reads as one, so that a damaged record never shrinks an object away.
#pragma once

#include "platform/fields.h"
#include "platform/math.h"

#include <vector>

struct SaveSlotData_Horse {
    int uniqueID = 0;
    int colorIndex = 0;
    bool isEquip = false;
    plat::Vec3 pelvisPos{0.0f};
    plat::Vec3 position{0.0f};
    plat::Vec3 rotation{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 StirrupLeftPos{0.0f};
    plat::Vec3 StirrupRightPos{0.0f};
    plat::Vec3 StirrupLeftScale{1.0f};
    plat::Vec3 StirrupRightScale{1.0f};
    std::vector<plat::Vec3> jointInfo;

    PLAT_FIELDS(SaveSlotData_Horse, uniqueID, colorIndex, isEquip, pelvisPos, position, rotation, scale,
                StirrupLeftPos, StirrupRightPos, StirrupLeftScale, StirrupRightScale, jointInfo)
};

struct SaveSlotData_Dragon {
    int uniqueID = 0;
    int colorIndex = 0;
    plat::Vec3 pelvisPos{0.0f};
    plat::Vec3 position{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 rotate{0.0f};
    std::vector<plat::Vec3> jointInfo;

    PLAT_FIELDS(SaveSlotData_Dragon, uniqueID, colorIndex, pelvisPos, position, scale, rotate, jointInfo)
};

struct SaveSlotData_Dino {
    int uniqueID = 0;
    int colorIndex = 0;
    int modelType = 0;
    plat::Vec3 pelvisPos{0.0f};
    plat::Vec3 position{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 rotate{0.0f};
    std::vector<plat::Vec3> jointInfo;

    PLAT_FIELDS(SaveSlotData_Dino, uniqueID, colorIndex, modelType, pelvisPos, position, scale, rotate, jointInfo)
};

struct SaveSlotData_Vehicle {
    int uniqueID = 0;
    int colorIndex = 0;
    int modelType = 0;
    plat::Vec3 position{0.0f};
    plat::Vec3 scale{1.0f};
    plat::Vec3 rotate{0.0f};
    std::vector<plat::Vec3> jointInfo_rot;
    std::vector<plat::Vec3> jointInfo_pos;

    PLAT_FIELDS(SaveSlotData_Vehicle, uniqueID, colorIndex, modelType, position, scale, rotate, jointInfo_rot,
                jointInfo_pos)
};
