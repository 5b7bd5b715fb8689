// The view settings the camera presets read and apply: field of view, fish-eye lens and shadows.
#include "editor/gesto_main_manager.h"

#include "platform/render.h"
#include "platform/render_settings.h"

using namespace plat;

bool gestoMainManager::isEnableFishEYEMode() const { return isEnableFishEYE; }

float gestoMainManager::GetFishEyeLensValue() const { return curFishEyeValue; }

void gestoMainManager::SetFov(float value) {
    myOptionData.FOV = value;
    if (Camera* cam = render::mainCamera()) cam->setVerticalFov(value);
}

void gestoMainManager::SetFishEyeLens(bool isOn, float value) {
    isEnableFishEYE = isOn;
    curFishEyeValue = value;
    FishEyeEffect* lens = FishEyeController.get();
    if (!lens) return;
    lens->setStrength(curFishEyeValue);
    lens->setEnabled(isOn);
}

void gestoMainManager::SetShadow(bool isOn, float dist) {
    render::settings().setShadows(isOn);
    render::settings().setShadowDistance(dist);
}
