// The settings keys: read once at start into the option record and applied, written back on demand.
#include "editor/gesto_main_manager.h"

#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/render_settings.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {

// The ranges the option controls offer; a stored value outside them (an older build, a damaged
// store) is brought back in rather than handed to the engine.
constexpr float kFovMin = 25.0f, kFovMax = 60.0f;
constexpr float kShadowMin = 25.0f, kShadowMax = 350.0f;
constexpr float kFogStartMin = 100.0f, kFogStartMax = 600.0f;
// Distance from fog start to fog end when the stored end is unusable. It also sets the highest end
// allowed, 600 + 200 = 800.
constexpr float kFogSpan = 200.0f;

// The finite check comes first because std::clamp lets a NaN through: each of its comparisons with
// NaN is false. Infinities take the fallback too, rather than the nearest bound.
float clampFinite(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Anti-aliasing offers 0, 2 or 4 samples.
int clampAntiAlias(int step) { return step >= 4 ? 4 : step >= 2 ? 2 : 0; }

// A substring search, case-sensitive, so a model such as "iPad13,4" matches.
bool isIpad(const std::string& model) { return model.find("iPad") != std::string::npos; }

// What the keys read as before they were ever written.
struct StoredDefaults {
    float FOV = 30.0f;
    bool bHasShadow = false;
    float sliderPower = 5.0f;
    float sliderAcce = 1.7f;
    int cntRunApp = 1;
    bool bReverseDragMode = true;
    int AAStep = 0;
    float screen_rot = 1.0f;
    float FogStart = 200.0f;
    float FogEnd = 400.0f;
    float ShadowDistance = 80.0f;
    bool isGizmoToggle = true;
    float VexaScale = 100.0f;
    float MouseSensitivity = 1.32f;
    float WASDSensitivity = 1.32f;
    bool isSensitiveContents = true;
};

// The ranges of the setup page's sliders; a stored value outside them is brought back in.
constexpr float kSensitivityMin = 0.3f, kSensitivityMax = 5.4f;
constexpr float kVexaMin = 50.0f, kVexaMax = 250.0f;
constexpr float kPowerMin = 3.0f, kPowerMax = 7.0f;
constexpr float kAcceMin = 1.4f, kAcceMax = 2.4f;

}  // namespace

// These numbers are stored under curLanguage_new and read back by ReadStoredLanguage, so changing
// one would change the language of existing users. A system language without a case gives 1.
int gestoMainManager::LanguageForSystem(app::Language system) {
    using L = app::Language;
    switch (system) {
        case L::Arabic: return 13;
        case L::Finnish: return 14;
        case L::French: return 11;
        case L::German: return 7;
        case L::Hungarian: return 15;
        case L::Indonesian: return 5;
        case L::Italian: return 16;
        case L::Japanese: return 2;
        case L::Korean: return 0;
        case L::Polish: return 10;
        case L::Portuguese: return 9;
        case L::Russian: return 6;
        case L::Spanish: return 8;
        case L::Vietnamese: return 12;
        case L::ChineseSimplified: return 3;
        case L::ChineseTraditional: return 4;
        default: return 1;
    }
}

// Fills the option record and applies the render settings along the way. Values are clamped before
// they reach the engine, and the fog start is settled before the fog end, which depends on it.
void gestoMainManager::LoadFile_Setup() {
    SecurePrefs& store = prefs();
    gestoOptionData& o = myOptionData;
    const StoredDefaults defaults;
    o.FOV = clampFinite(store.readFloat("CameraFOV", defaults.FOV), kFovMin, kFovMax, defaults.FOV);
    o.bHasShadow = store.readBool("ShadowNew", defaults.bHasShadow);
    o.sliderPower = clampFinite(store.readFloat("SliderForce", defaults.sliderPower), kPowerMin, kPowerMax, defaults.sliderPower);
    o.sliderAcce = clampFinite(store.readFloat("SliderAcce", defaults.sliderAcce), kAcceMin, kAcceMax, defaults.sliderAcce);
    o.cntRunApp = store.readInt("CountRuntime", defaults.cntRunApp);
    o.bReverseDragMode = store.readBool("ReverseDrag", defaults.bReverseDragMode);
    o.AAStep = clampAntiAlias(store.readInt("curAntiAlias", defaults.AAStep));

    // -1 stands for a key that was not written yet. Anything but 0 or 1 is replaced by a choice
    // from the device model, 1 for an iPad and 0 otherwise, and written back so that the next
    // start reads it.
    o.DPI_Mode = store.readInt("curUIMode_DPI", -1);
    if (o.DPI_Mode != 0 && o.DPI_Mode != 1) {
        if (deviceName.empty()) deviceName = app::deviceModel();
        o.DPI_Mode = isIpad(deviceName) ? 1 : 0;
        store.writeInt("curUIMode_DPI", o.DPI_Mode);
    }

    o.screen_rot = store.readFloat("curScreen_Rot", defaults.screen_rot);
    o.FogStart = clampFinite(store.readFloat("FogStart", defaults.FogStart), kFogStartMin, kFogStartMax, defaults.FogStart);
    // The lower bound is the start just clamped, so the end can't fall before it. With a start of
    // 500, a stored end of 400 becomes 500, and a NaN becomes 500 + 200 = 700.
    o.FogEnd = clampFinite(store.readFloat("FogEnd", defaults.FogEnd), o.FogStart, kFogStartMax + kFogSpan,
                           o.FogStart + kFogSpan);

    render::settings().setAntiAliasing(o.AAStep);
    o.ShadowDistance = clampFinite(store.readFloat("ShadowDistance", defaults.ShadowDistance), kShadowMin,
                                   kShadowMax, defaults.ShadowDistance);
    render::settings().setShadowDistance(o.ShadowDistance);
    // Writes the same value back into the record and passes it on to the renderer.
    ToggleShadow(o.bHasShadow);
    // Without a main camera the angle stays in the record only.
    if (Camera* cam = render::mainCamera()) cam->setVerticalFov(o.FOV);
    render::settings().setFogRange(o.FogStart, o.FogEnd);

    o.isGizmoToggle = store.readBool("isGizmo", defaults.isGizmoToggle);
    o.VexaScale = clampFinite(store.readFloat("VexaScale", defaults.VexaScale), kVexaMin, kVexaMax, defaults.VexaScale);
    o.MouseSensitivity = clampFinite(store.readFloat("MouseSensitivity", defaults.MouseSensitivity), kSensitivityMin,
                                     kSensitivityMax, defaults.MouseSensitivity);
    o.WASDSensitivity = clampFinite(store.readFloat("KeyboardSensitivity", defaults.WASDSensitivity), kSensitivityMin,
                                    kSensitivityMax, defaults.WASDSensitivity);
    o.isSensitiveContents = store.readBool("isSensitiveContents", defaults.isSensitiveContents);

    o.curLanguage = ReadStoredLanguage();
}

// Asks the system when the stored number is missing or outside 0..kLanguageCount - 1. The result
// is not written here; it reaches the store with the next SaveFile_Setup.
int gestoMainManager::ReadStoredLanguage() {
    const int language = prefs().readInt("curLanguage_new", -1);
    return language >= 0 && language < kLanguageCount ? language : LanguageForSystem(app::systemLanguage());
}

// The keys must match those in LoadFile_Setup letter for letter, and some differ from the field
// names: sliderPower is stored as SliderForce and WASDSensitivity as KeyboardSensitivity. The
// result is that of the commit.
bool gestoMainManager::SaveFile_Setup() {
    SecurePrefs& store = prefs();
    const gestoOptionData& o = myOptionData;
    store.writeFloat("CameraFOV", o.FOV);
    store.writeBool("ShadowNew", o.bHasShadow);
    store.writeFloat("SliderForce", o.sliderPower);
    store.writeFloat("SliderAcce", o.sliderAcce);
    store.writeInt("CountRuntime", o.cntRunApp);
    store.writeBool("ReverseDrag", o.bReverseDragMode);
    store.writeInt("curLanguage_new", o.curLanguage);
    store.writeInt("curAntiAlias", o.AAStep);
    store.writeInt("curUIMode_DPI", o.DPI_Mode);
    store.writeFloat("ShadowDistance", o.ShadowDistance);
    store.writeFloat("FogStart", o.FogStart);
    store.writeFloat("FogEnd", o.FogEnd);
    store.writeBool("isGizmo", o.isGizmoToggle);
    store.writeFloat("VexaScale", o.VexaScale);
    store.writeFloat("MouseSensitivity", o.MouseSensitivity);
    store.writeFloat("KeyboardSensitivity", o.WASDSensitivity);
    store.writeBool("isSensitiveContents", o.isSensitiveContents);
    return store.commit();
}

void gestoMainManager::ToggleReverseDrag(bool value) { myOptionData.bReverseDragMode = value; }

// Changes the record and the renderer but saves nothing; like the other toggles, it lasts beyond
// this run only after SaveFile_Setup.
void gestoMainManager::ToggleShadow(bool value) {
    myOptionData.bHasShadow = value;
    render::settings().setShadows(value);
}

void gestoMainManager::ToggleAntiAlias(int value) {
    // The value is the position of the choice, not a sample count: 0, 1 and 2 become 0, 2 and 4
    // samples. clampAntiAlias takes sample counts instead, so there 2 stays 2.
    myOptionData.AAStep = value == 2 ? 4 : value == 1 ? 2 : 0;
    render::settings().setAntiAliasing(myOptionData.AAStep);
}

void gestoMainManager::ToggleUIMode(int value) {
    myOptionData.DPI_Mode = value;
    // Comes after the assignment so that the refresh can see the new mode.
    RefreshDPI();
}

void gestoMainManager::ToggleGizmoGlobal(bool toggle) {
    myOptionData.isGizmoToggle = toggle;
    if (GestoJointSliderController* panel = mainJointController.get()) panel->RefreshVexa();
}

bool gestoMainManager::isIpadUser() {
    // The model is asked for once and kept in deviceName, which LoadFile_Setup shares.
    if (deviceName.empty()) deviceName = app::deviceModel();
    return isIpad(deviceName);
}

// Resets part of the record and saves all of it: anti-aliasing, fog, shadow distance and language
// keep their current values. These defaults are not those of StoredDefaults: here shadows are on
// and reverse drag is off, while an empty store reads as shadows off and reverse drag on.
void gestoMainManager::SetDefaultOption() {
    if (Camera* cam = render::mainCamera()) cam->setVerticalFov(30.0f);
    ToggleShadow(true);
    gestoOptionData& o = myOptionData;
    o.sliderPower = 5.0f;
    o.sliderAcce = 1.7f;
    o.resolutionType = 0;
    o.FOV = 30.0f;
    o.bReverseDragMode = false;
    o.VexaScale = 100.0f;
    o.isSensitiveContents = true;
    o.isGizmoToggle = true;
    if (GestoJointSliderController* panel = mainJointController.get()) {
        panel->RefreshVexa();
        // The record holds a percentage and the panel takes a factor, so 100 becomes 1.0.
        panel->SetVexaScale(o.VexaScale / 100.0f);
    }
    o.MouseSensitivity = 1.32f;
    o.WASDSensitivity = 1.32f;
    o.DPI_Mode = isIpadUser() ? 1 : 0;
    SaveFile_Setup();
}
