// gesto_option_data.h: the user's settings as the editor holds them between reads and writes of
// the preference store (the keys and their reading are the main manager's).
#pragma once

struct gestoOptionData {
    float FOV = 30.0f;
    bool bHasShadow = false;
    float sliderPower = 5.0f;
    float sliderAcce = 1.7f;
    int cntRunApp = 1;
    bool bReverseDragMode = true;
    int AAStep = 0;
    int DPI_Mode = -1;
    float screen_rot = 1.0f;
    int curLanguage = -1;
    float ShadowDistance = 80.0f;
    float FogStart = 200.0f;
    float FogEnd = 400.0f;
    bool isGizmoToggle = true;
    float VexaScale = 100.0f;
    float MouseSensitivity = 1.32f;
    float WASDSensitivity = 1.32f;
    bool isSensitiveContents = true;
};
