// gesto_kinds.h: the kinds shared by the editor, folders, the object list, storage and packs.
#pragma once

// Kind of a scene object in folders, the object list and saved data.
enum class ModelCategory {
    eNone = -1,
    eHuman = 0,
    eProps = 1,
    eHorse = 2,
    eDragon = 3,
    eVehicle = 4,
    eDino = 5,
    eFolders = 100,
};

// What runs once a pack download has finished.
enum class ReserveAfterDownloadState {
    eNone = -1,
    eAnimation = 1,
    eLoadModel = 2,
    eLoadProp = 3,
    eLoadGrobalProp = 4,
    eContinueDownload = 5,
    eContinueDownloadGroup = 6,
    eContinueDownloadGroupPreset = 7,
};

// The UI language, which is also the text-table column.
enum class gestoLanguage {
    Korean = 0,
    English = 1,
    Japanese = 2,
    ChineseSimplified = 3,
    ChineseTraditional = 4,
    Indonesian = 5,
    Russian = 6,
    German = 7,
    Spanish = 8,
    Portuguese = 9,
    Polish = 10,
    French = 11,
    Vietnamese = 12,
    Arabic = 13,
    Finland = 14,
    Hungary = 15,
    Italian = 16,
};
inline constexpr int kLanguageCount = 17;

// One child of a folder.
struct GestoGroupItem {
    ModelCategory category = ModelCategory::eNone;
    int modelType = 0;
    int uniqueID = -1;
};
