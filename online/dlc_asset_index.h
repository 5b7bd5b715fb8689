// dlc_asset_index.h: content-pack numbers; the value is also the index into every per-pack array.
#pragma once

enum DLCAssetIndex : int {
    eNone = -1,
    eHumanAnimation = 0,
    eDragonPack = 1,
    eHorsePack = 2,
    eVehiclePack1 = 3,
    eFantasyPack = 4,
    eCostumeModels1 = 5,
    eCollaboration1 = 6,
    eArmorPack1 = 7,
    eDinoPack = 8,
    eCarPack1 = 9,
    eSkeleton = 10,
    eAsianWeapon = 11,
};

// Packs whose content is part of the program: never downloaded, their bundle slot stays empty.
constexpr bool isBuiltInPack(int index) {
    return index == eHumanAnimation || index == eFantasyPack || index == eCostumeModels1 ||
           index == eCollaboration1 || index == eSkeleton;
}
