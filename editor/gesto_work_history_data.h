// gesto_work_history_data.h: one step of the edit history and the kinds of step.
//
// A record names the kind of edit, the object by its unique id within its kind, and the values on
// both sides of the edit: the prev* fields put the scene back for undo, the changed* fields for
// redo. Each kind uses a fixed subset of the fields; the others keep their constructor values (note
// the zero quaternions: no applier reads a rotation its recorder did not fill). Positions,
// rotations, Euler angles (degrees) and scales are local values, except the folder placements,
// which are world values.
//
//   gestoWorkHistoryData work;
//   work.workType = HistoryType::moveGlobalProp;
//   work.uniqueID = prop.uniqueID;
//   work.prevVectorPos = before;
//   work.changedVectorPos = prop.node().localPosition();
//   gestoMainManager::instance->AddWork(std::move(work));
//
// Pose records and folder snapshots are shared, never copied: once filled nobody changes them.
#pragma once

#include "common/dino_pose_data.h"
#include "common/dragon_pose_data.h"
#include "common/gesto_model_save_data.h"
#include "common/gesto_prop_data.h"
#include "common/horse_pose_data.h"
#include "common/vehicle_pose_data.h"
#include "platform/math.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class GestoFolderData;

enum class HistoryType : std::int32_t {
    selectJoint = 0,
    rotateJoint = 1,
    moveModel = 2,
    setLeftHand = 3,
    setRightHand = 4,
    loadNewModel = 5,
    deleteModel = 6,
    changeModel = 7,
    setPresetModel = 8,
    resetTPose = 9,
    changeLight = 10,
    setHeadProp = 11,
    setShoeProp = 12,
    setGlassesProp = 13,
    hideModel = 14,
    hairPhysics = 15,
    rotateJointHorse = 16,
    rotateAndScaleJointHorse = 17,
    moveJointHorse = 18,
    moveJointVehicle = 19,
    moveJointVehicleSub = 20,
    scaleHorse = 21,
    scaleDragon = 22,
    scaleDino = 23,
    scaleVehicle = 24,
    moveHorse = 25,
    moveDragon = 26,
    moveDino = 27,
    moveVehicle = 28,
    AdjustHorstStirrup = 29,
    setPresetHorse = 30,
    setPresetDragon = 31,
    setPresetVehicle = 32,
    setPresetDino = 33,
    loadNewGlobalProp = 34,
    deleteGlobalProp = 35,
    moveGlobalProp = 36,
    scaleGlobalProp = 37,
    rotateGlobalProp = 38,
    resetGlobalPropAll = 39,
    mirrorPose = 40,
    copyModel = 41,
    copyProp = 42,
    copyDragon = 43,
    copyDino = 44,
    copyHorse = 45,
    copyVehicle = 46,
    rotateAndScaleJoint = 47,
    moveHandProp = 48,
    scaleHandProp = 49,
    rotHandProp = 50,
    changeHandProp = 51,
    changeDress = 52,
    changeColor_Body = 53,
    changeColor_Hair = 54,
    changeColor_HandProp = 55,
    changeColor_GlobalProp = 56,
    changeColor_Glasses = 57,
    changeColor_Eye = 58,
    changeColor_Vehicle = 59,
    changeColor_Dragon = 60,
    changeColor_Horse = 61,
    changeColor_Dino = 62,
    changePos_Eye = 63,
    changeColor_Costume = 64,
    setHairAcceProp = 65,
    changeColor_HairAcce = 66,
    changeColor_Shoe = 67,
    loadNewHorse = 68,
    deleteHorse = 69,
    horseJointMirror = 70,
    loadNewDragon = 71,
    deleteDragon = 72,
    dragonJointMirror = 73,
    loadNewDino = 74,
    deleteDino = 75,
    DinoJointMirror = 76,
    rotateJointDragon = 77,
    rotateJointVehicle = 78,
    rotateJointDino = 79,
    loadNewVehicle = 80,
    deleteVehicle = 81,
    createGroup = 82,
    createGroupAndAddChild = 83,
    addChild_Group = 84,
    releaseChild_Group = 85,
    releaseGroup = 86,
    deleteGroup = 87,
    deleteGroupFull = 88,
    deleteGroupChild_Human = 89,
    deleteGroupChild_Horse = 90,
    deleteGroupChild_Dragon = 91,
    deleteGroupChild_Vehicle = 92,
    deleteGroupChild_Props = 93,
    deleteGroupChild_Dino = 94,
    copyGroupFull = 95,
    moveGroup = 96,
    moveGroupCentral = 97,
    mirrorPoseDragon = 98,
    mirrorPoseHorse = 99,
    mirrorPoseDino = 100,
};
inline constexpr int kHistoryTypeCount = 101;

struct gestoWorkHistoryData {
    HistoryType workType = HistoryType::rotateJoint;
    int uniqueID = 0;  // for changeLight: the light number
    std::string targetMainString;
    std::string targetSubString;
    bool bHasSubJoint = false;  // loadNewHorse: the armour flag
    plat::Quat prevRotationMain = plat::quatXYZW(0.0f, 0.0f, 0.0f, 0.0f);
    plat::Quat prevRotationSub = plat::quatXYZW(0.0f, 0.0f, 0.0f, 0.0f);
    plat::Quat changedRotationMain = plat::quatXYZW(0.0f, 0.0f, 0.0f, 0.0f);
    plat::Quat changedRotationSub = plat::quatXYZW(0.0f, 0.0f, 0.0f, 0.0f);
    plat::Vec3 prevVectorPos{0.0f};
    plat::Vec3 changedVectorPos{0.0f};
    plat::Vec3 prevVectorScale{0.0f};
    plat::Vec3 changedVectorScale{0.0f};
    plat::Vec3 prevVectorRot{0.0f};
    plat::Vec3 changedVectorRot{0.0f};
    int prevIntValue = -1;
    int changedIntValue = -1;
    int prevIntValue2 = -1;
    int changedIntValue2 = -1;
    int prevIntValue3 = -1;
    int changedIntValue3 = -1;
    std::shared_ptr<const gestoModelSaveData> prevModelData;
    std::shared_ptr<const gestoModelSaveData> changedModelData;
    std::shared_ptr<const HorsePoseData> prevHorseData;
    std::shared_ptr<const HorsePoseData> changedHorseData;
    std::shared_ptr<const DragonPoseData> prevDragonData;
    std::shared_ptr<const DragonPoseData> changedDragonData;
    std::shared_ptr<const DinoPoseData> prevDinoData;
    std::shared_ptr<const DinoPoseData> changedDinoData;
    std::shared_ptr<const VehiclePoseData> prevVehicleData;
    std::shared_ptr<const VehiclePoseData> changedVehicleData;
    std::shared_ptr<const GestoPropData> prevPropData;
    std::shared_ptr<const GestoPropData> changedPropData;
    std::shared_ptr<const GestoFolderData> GroupData;

    // An empty record of a kind for one object, to be filled by its recorder.
    static gestoWorkHistoryData of(HistoryType type, int uniqueID) {
        gestoWorkHistoryData w;
        w.workType = type;
        w.uniqueID = uniqueID;
        return w;
    }
};

// Oldest first; the oldest goes when the list is full.
using gestoWorkHistoryList = std::deque<gestoWorkHistoryData>;
