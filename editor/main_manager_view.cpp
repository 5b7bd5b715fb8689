// The view settings and the view layer: the field of view, the fish-eye effect, shadows, fog and
// anti-aliasing the view layer's sliders and toggles set, the switch between the editing layer and
// the view layer, and the visible mode of every figure and animal.
#include "editor/gesto_main_manager.h"

#include "platform/render.h"
#include "platform/render_settings.h"

using namespace plat;

namespace {

// These ids go to each slider's Init in OnClickCameraMode and are switched on in SetChangeSlider,
// so a new slider needs its id in both places.
constexpr int kSliderFov = 0;
constexpr int kSliderFishEye = 1;
constexpr int kSliderShadow = 2;
constexpr int kSliderFog = 3;
// The fog's end lies this far behind its start, so one slider value sets both: a start of 250 ends
// at 450.
constexpr float kFogSpan = 200.0f;
constexpr int kViewAntiAlias = 4;

// An empty reference is skipped, here and in the helpers below, so the callers need no checks of
// their own.
void show(const Ref<Node>& n, bool on) {
    if (Node* node = n.get()) node->setActive(on);
}

void enable(const Ref<ui::Sprite>& sprite, bool on) {
    if (ui::Sprite* s = sprite.get()) s->setEnabled(on);
}

void paint(const Ref<ui::Label>& label, const Color& colour) {
    if (ui::Label* l = label.get()) l->setColor(colour);
}

void setCameraFov(float value) {
    if (Camera* camera = render::mainCamera()) camera->setVerticalFov(value);
}

void setFog(float start) { render::settings().setFogRange(start, start + kFogSpan); }

// A template because the figures, vehicles, folders and animals are different types that share the
// call SelectAll(bool).
template <class T>
void unhighlight(const Ref<T>& object) {
    if (T* o = object.get()) o->SelectAll(false);
}

}  // namespace

// Enters the view layer: swaps the layer groups, takes the editing marks off the scene, loads the
// four sliders with the current values and applies shadows and anti-aliasing.
void gestoMainManager::OnClickCameraMode() {
    show(groupLayer1, false);
    show(groupLayer2, true);
    // The settings panel opens as the layer comes up, also when it was left folded.
    if (GestoUIClipController* clip = viewPanelClip.get(); clip && clip->curState == GestoUIClipController::ClipState::eClosed) {
        clip->OnClickOpen();
    }
    ScreenShotFlag_Layer = 1;
    // The highlights go off, but the curSelected references are not assigned here:
    // OnClickCancelCameraMode reads curSelectedModel to bring the joints and the cursor back.
    unhighlight(curSelectedModel);
    if (gestoPropController* prop = curSelectedProp.get()) prop->SetSelect(false);
    unhighlight(curSelectedHorse);
    unhighlight(curSelectedDragon);
    unhighlight(curSelectedVehicle);
    unhighlight(curSelectedFolder);
    unhighlight(curSelectedDino);
    if (GestoCursorController* cursor = cursorController.get()) cursor->SetCursor({});
    if (GestoJointSliderController* panel = mainJointController.get()) panel->SetHideAll();
    const Camera* camera = render::mainCamera();
    const Ref<Component> self = refOf(static_cast<Component&>(*this));
    // Sets one slider up with this manager as the receiver. The caption is a text id that
    // GetXmlString looks up, and sliderType is set before Init runs.
    const auto setUp = [&](const Ref<GestoOptionSliderController>& slider, int id, int caption, float min, float max,
                           float current) {
        GestoOptionSliderController* s = slider.get();
        if (!s) return;
        // Only the fish-eye strength is a fraction; the others move in whole degrees and metres.
        s->sliderType = id == kSliderFishEye ? 0 : GestoOptionSliderController::kIntegerSlider;
        s->Init(self, id, GetXmlString(caption), min, max, current, 1);
    };
    // The slider starts from the live camera's angle; the stored option serves when there is no
    // main camera.
    setUp(sliderLayer2_FOV, kSliderFov, 66, 25.0f, 60.0f, camera ? camera->verticalFov() : myOptionData.FOV);
    setUp(sliderLayer2_FishEYE, kSliderFishEye, 175, 0.3f, 1.0f, curFishEyeValue);
    setUp(sliderLayer2_ShadowDist, kSliderShadow, 65, 25.0f, 350.0f, myOptionData.ShadowDistance);
    setUp(sliderLayer2_FOG, kSliderFog, 443, 100.0f, 600.0f, myOptionData.FogStart);
    // On the first entry the saved options decide, and an option that is off leaves the render
    // setting as it was. Later entries go by isInstantOption_Shadow, the state the layer's own
    // toggle was left in.
    if (isFirstViewModeIntro) {
        if (myOptionData.bHasShadow) {
            isInstantOption_Shadow = true;
            _SetLayer2Shadow(true, myOptionData.ShadowDistance);
        }
        if (myOptionData.AAStep > 0) {
            isInstantOption_AA = true;
            render::settings().setAntiAliasing(kViewAntiAlias);
        }
        isFirstViewModeIntro = false;
    } else {
        // Needed on each later entry because leaving the layer handed the shadows back to the
        // saved option.
        _SetLayer2Shadow(isInstantOption_Shadow, myOptionData.ShadowDistance);
        render::settings().setAntiAliasing(kViewAntiAlias);
    }
}

// Returns to the editing layer. Joint highlight and cursor come back for a selected human figure,
// the one kind of selection looked at here.
void gestoMainManager::OnClickCancelCameraMode() {
    show(groupLayer1, true);
    show(groupLayer2, false);
    ScreenShotFlag_Layer = 0;
    if (gestoModelController* figure = curSelectedModel.get()) {
        figure->ShowJointHighlight();
        if (GestoCursorController* cursor = cursorController.get()) cursor->SetCursor(figure->nodeRef());
    }
    // The fish-eye effect goes off with the layer, while curFishEyeValue keeps its strength for
    // the next time it is switched on.
    SetForcedToggleFishEYEMode(false);
    ToggleShadow(myOptionData.bHasShadow);
    render::settings().setAntiAliasing(kViewAntiAlias);
}

// Takes a slider's new value, stores it and applies it at once; an unknown id changes nothing.
void gestoMainManager::SetChangeSlider(int id, float value) {
    switch (id) {
        case kSliderFov:
            myOptionData.FOV = value;
            setCameraFov(value);
            break;
        case kSliderFishEye:
            // The strength is kept even without an effect to receive it, since ShowFishEye applies
            // it again when the effect is switched on.
            curFishEyeValue = value;
            if (FishEyeEffect* effect = FishEyeController.get()) effect->setStrength(value);
            break;
        case kSliderShadow:
            myOptionData.ShadowDistance = value;
            render::settings().setShadowDistance(value);
            break;
        case kSliderFog:
            myOptionData.FogStart = value;
            myOptionData.FogEnd = value + kFogSpan;
            setFog(value);
            break;
        default: break;
    }
}

// Sets the angle from outside the slider, so unlike SetChangeSlider it also moves the slider to
// the new value.
void gestoMainManager::SetFov(float value) {
    myOptionData.FOV = value;
    setCameraFov(value);
    if (GestoOptionSliderController* s = sliderLayer2_FOV.get()) s->SetCurrentData(value);
}

void gestoMainManager::OnClickResetFOV_Layer2() { SetFov(30.0f); }

void gestoMainManager::OnClickResetFOG_Layer2() {
    myOptionData.FogStart = 200.0f;
    myOptionData.FogEnd = 400.0f;
    if (GestoOptionSliderController* s = sliderLayer2_FOG.get()) s->SetCurrentData(200.0f);
    setFog(200.0f);
}

// Switches the effect and colours its toggle and labels. It leaves isEnableFishEYE alone, so
// callers set that flag first.
void gestoMainManager::ShowFishEye(bool on, const Color& caption, const Color& value) {
    if (FishEyeEffect* effect = FishEyeController.get()) {
        effect->setEnabled(on);
        if (on) effect->setStrength(curFishEyeValue);
    }
    enable(SpriteFishEyeToggle, on);
    paint(fishEyeLabel, caption);
    paint(fishEyeValue, value);
}

// The value has to be stored first, because switching the effect on sends curFishEyeValue to it.
void gestoMainManager::SetFishEyeLens(bool isOn, float value) {
    curFishEyeValue = value;
    SetForcedToggleFishEYEMode(isOn);
}

void gestoMainManager::SetForcedToggleFishEYEMode(bool isOn) {
    isEnableFishEYE = isOn;
    const Color tone = isOn ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.5f, 0.5f, 0.5f, 1.0f);
    ShowFishEye(isOn, tone, tone);
}

void gestoMainManager::SetToggleFishEYEMode() {
    isEnableFishEYE = !isEnableFishEYE;
    if (isEnableFishEYE) {
        ShowFishEye(true, GetColor(233, 233, 233, 255), Color(1.0f, 1.0f, 1.0f, 1.0f));
    } else {
        ShowFishEye(false, GetColor(84, 84, 84, 255), GetColor(84, 84, 84, 255));
    }
}


// The distance is set even with the shadows off, so that it is already right when they are
// switched on.
void gestoMainManager::_SetLayer2Shadow(bool isOn, float dist) {
    render::settings().setShadows(isOn);
    render::settings().setShadowDistance(dist);
    enable(SpriteLayer2ShadowToggle, isOn);
}

void gestoMainManager::SetShadow(bool isOn, float dist) { _SetLayer2Shadow(isOn, dist); }

// Flips the layer's own flag and not myOptionData.bHasShadow, which is what the editing layer goes
// back to.
void gestoMainManager::SetLayer2ToggleShadow() {
    isInstantOption_Shadow = !isInstantOption_Shadow;
    _SetLayer2Shadow(isInstantOption_Shadow, myOptionData.ShadowDistance);
}

void gestoMainManager::_SetLayer2AA(bool) { render::settings().setAntiAliasing(kViewAntiAlias); }

void gestoMainManager::SetLayer2ToggleAntiAlias() {
    isInstantOption_AA = !isInstantOption_AA;
    _SetLayer2AA(isInstantOption_AA);
}

// Stores the mode, passes it to the loaded humans, horses, dragons and dinos, and shows its icon.
// Empty list entries are skipped.
void gestoMainManager::SetMainVisibleMode(int mode) {
    curModelVisibleMode = mode;
    for (const auto& o : myLoadedModelList) {
        if (o) o->ChangeVisibleMode(mode);
    }
    for (const auto& o : myLoadedHorseList) {
        if (o) o->ChangeVisibleMode(mode);
    }
    for (const auto& o : myLoadedDragonList) {
        if (o) o->ChangeVisibleMode(mode);
    }
    for (const auto& o : myLoadedDinoList) {
        if (o) o->ChangeVisibleMode(mode);
    }
    static constexpr const char* kIcons[] = {"Img_GestoUI_Icon_ChangeMaterial01", "Img_GestoUI_Icon_ChangeMaterial02",
                                             "Img_GestoUI_Icon_ChangeMaterial03", "Img_GestoUI_Icon_ChangeMaterial04"};
    // Modes 0 to 2 have their own icon and any other value, negative ones too, takes the fourth,
    // so the index stays inside the table.
    if (ui::Sprite* icon = materialIcon.get()) icon->setSprite(kIcons[mode >= 0 && mode <= 2 ? mode : 3]);
}

// Steps through the modes 0, 1, 2, 3 and back to 0.
void gestoMainManager::OnClickChangeMaterial() { SetMainVisibleMode(curModelVisibleMode >= 3 ? 0 : curModelVisibleMode + 1); }
