// gesto_folder_data.h: a snapshot of a folder's children for the edit history: the child entries
// and the full record of every child that exists, one list per kind, in the folder's order.
//
//   auto snapshot = std::make_shared<GestoFolderData>();
//   snapshot->SaveFullInfo(folder);                 // children that are gone add no record
//   work.GroupData = std::move(snapshot);
//
// A figure's record also carries its dress (EquipBody), so that a re-created figure wears it.
#pragma once

#include "common/dino_pose_data.h"
#include "common/dragon_pose_data.h"
#include "common/gesto_kinds.h"
#include "common/gesto_model_save_data.h"
#include "common/gesto_prop_data.h"
#include "common/horse_pose_data.h"
#include "common/vehicle_pose_data.h"

#include <vector>

class GestoFolderController;

class GestoFolderData {
public:
    std::vector<GestoGroupItem> myChildrenList;
    std::vector<gestoModelSaveData> myChildrenDetailInfo_Human;
    std::vector<VehiclePoseData> myChildrenDetailInfo_Vehicle;
    std::vector<DragonPoseData> myChildrenDetailInfo_Dragon;
    std::vector<HorsePoseData> myChildrenDetailInfo_Horse;
    std::vector<GestoPropData> myChildrenDetailInfo_Props;
    std::vector<DinoPoseData> myChildrenDetailInfo_Dino;

    void SaveFullInfo(const GestoFolderController& folder);
};
