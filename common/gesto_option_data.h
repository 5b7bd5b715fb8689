// gesto_option_data.h: the user's settings as the editor holds them between reads and writes of
// the preference store. The values here are those of a fresh record; the store's defaults for
// keys never written are the manager's (main_manager_settings.cpp).
#pragma once

#include "platform/math.h"

struct gestoOptionData {
    bool bHasShadow = true;
    int curMaterial = 0;
    int curUniqueSeed = 0;
    int resolutionType = 0;
    plat::Vec3 lightValue{0.0f};
    plat::Vec3 backlightValue{0.0f};
    float sliderPower = 0.0f;
    float sliderAcce = 0.0f;
    float FOV = 0.0f;
    int cntRunApp = 0;
    bool bReverseDragMode = false;
    int AAStep = 0;
    int DPI_Mode = 0;
    float screen_rot = 1.0f;
    int curLanguage = 0;
    bool viewModeShadow = false;
    int viewModeAAStep = 0;
    float ShadowDistance = 0.0f;
    float FogStart = 0.0f;
    float FogEnd = 0.0f;
    bool isGizmoToggle = true;
    float VexaScale = 100.0f;
    float MouseSensitivity = 1.32f;
    float WASDSensitivity = 1.32f;
    bool isSensitiveContents = true;
};
