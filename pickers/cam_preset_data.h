// cam_preset_data.h: one camera preset slot's view, as GestoCameraPresetManager stores and applies it.
#pragma once

#include "platform/math.h"

#include <string>

struct CamPresetData {
    bool _isSavedFile = false;
    plat::Vec3 camPosition{0.0f};     // the orbit camera's local position
    plat::Vec3 targetPosition{0.0f};  // the orbit pivot's local position
    float Fov = 0.0f;
    bool bOnFishLens = false;
    float FishValue = 0.0f;
    std::string lastSaveDay;  // "MM/dd\nHH:mm", shown on the slot
    bool bHasShadow = false;
    float ShadowDistance = 0.0f;
};
