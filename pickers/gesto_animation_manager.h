// gesto_animation_manager.h: the animation layer's playback control.
//
// It sits on the animation layer with two panels: the clip panel (GestoAnimationPresetPopup) and
// the control panel (play/pause, progress scrub, one-tenth-second steps, speed 0.1..1, capture,
// exit with or without keeping the pose, back to the clip list). Init hands a rig's player the
// category's set and plays one state; a routine follows the player's progress each frame while it
// plays. Before the first clip of the run there is no player and the controls do nothing.
//
//   animation->Init(player, set, "Walk01");   // plays from the start at the speed slider's speed
//   animation->StopAnim();                     // speed 0, play sprite shown
#pragma once

#include "platform/anim.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui_label.h"
#include "platform/ui_slider.h"
#include "platform/ui_sprite.h"

#include <string>

class GestoAnimationManager : public plat::Component {
public:
    plat::Ref<plat::AnimPlayer> targetModelAnimator;
    std::string currentStateName;
    bool isStop = false;
    plat::Ref<plat::ui::Slider> slider;
    plat::Ref<plat::ui::Slider> speedSlider;
    plat::Ref<plat::ui::Label> frameLabel;
    plat::Ref<plat::ui::Label> speedLabel;
    plat::Ref<plat::ui::Sprite> sprButtonPlay;
    float maxAnimLength = 0.0f;
    float normalizedTime = 0.0f;
    float curTime = 0.0f;
    bool isSliderChange = false;
    plat::Ref<plat::Node> GroupControlPanel;
    plat::Ref<plat::Node> GroupAnimationPopup;
    plat::RoutineHandle loopRoutin;
    int modelType = 1;

    void Init(plat::Ref<plat::AnimPlayer> targetAnimator, plat::Asset<plat::AnimSet> runtimeAnimatorController,
              const std::string& name);
    void PlayAnim();
    void PlayLoopAnim();
    void StopAnim();
    void OnClickPlayAndStopButton();
    void OnDragChangeOn();
    void OnDragChangeOff();
    void ChangeSliderBar();
    void ChangeSpeed();
    void ResetSpeed();
    void PrevPlay();
    void NextPlay();
    void PoseCapture();
    void ExitWithSave();
    void ExitWithoutSave();
    void Close();
    void LoadClip();
    void ShowControlPanel(bool bVisible);
    void ShowClipPanel(bool bVisible, int modelType);
    void SetModelType(int type) { modelType = type; }
    bool AnimatorIsPlaying() const { return curTime >= maxAnimLength; }
    float GetSliderValue() const { return curTime / maxAnimLength; }

    // The sliders report their changes and drags here.
    void onCreate() override;

    PLAT_FIELDS(GestoAnimationManager, targetModelAnimator, currentStateName, isStop, slider, speedSlider, frameLabel,
                speedLabel, sprButtonPlay, maxAnimLength, normalizedTime, curTime, isSliderChange, GroupControlPanel,
                GroupAnimationPopup, modelType)

private:
    plat::Routine Progress();
    // Pauses and shows the frame at the progress slider's value.
    void ShowSliderFrame();
    void SetFrameLabel();
    void ShowSpeed();
    void ExitAnimation(bool accept);
};
