/*
 * Drives one animation player from the layer's buttons and sliders, and mirrors its position back
 * onto the progress slider and percent label. Init supplies the player and state name and starts
 * the routine that follows playback. The controls and that routine share isStop: while it is set,
 * the routine leaves the slider alone. Scrubbing and stepping both pause first and then place the
 * clip at the slider's value, so the chosen frame stays until play is pressed. Leaving goes
 * through the main manager, which is told whether to accept the pose.
 */
#include "pickers/gesto_animation_manager.h"

#include "editor/gesto_main_manager.h"
#include "pickers/gesto_animation_preset_popup.h"
#include "platform/format.h"

#include <cmath>

PLAT_COMPONENT(GestoAnimationManager, "GestoAnimationManager");

namespace {

constexpr const char* kPauseSprite = "Img_GestoUI_Icon_AnimationPause01";
constexpr const char* kPlaySprite = "Img_GestoUI_Icon_AnimationPlay01";
constexpr float kMinSpeed = 0.1f;
// One step of PrevPlay and NextPlay, in seconds.
constexpr float kStep = 0.1f;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

}  // namespace

void GestoAnimationManager::onCreate() {
    const plat::Ref<GestoAnimationManager> self = plat::refOf(*this);
    // Wraps a method without parameters so that it fits slider events with any arguments, which
    // are dropped. The component is looked up through a Ref at each call, and the event does
    // nothing if that gives null.
    const auto on = [self](void (GestoAnimationManager::*call)()) {
        return [self, call](auto&&...) {
            if (GestoAnimationManager* m = self.get()) (m->*call)();
        };
    };
    if (plat::ui::Slider* progress = slider.get()) {
        progress->onChange.add(on(&GestoAnimationManager::ChangeSliderBar));
        progress->onDragBegin.add(on(&GestoAnimationManager::OnDragChangeOn));
        progress->onDragEnd.add(on(&GestoAnimationManager::OnDragChangeOff));
    }
    if (plat::ui::Slider* speed = speedSlider.get()) speed->onChange.add(on(&GestoAnimationManager::ChangeSpeed));
}

// The set and the state name must be in place before PlayAnim, which plays currentStateName on the
// stored player. Without a player the name is still stored and the routine still started, but
// nothing plays.
void GestoAnimationManager::Init(plat::Ref<plat::AnimPlayer> targetAnimator, plat::Asset<plat::AnimSet> runtimeAnimatorController,
                                 const std::string& name) {
    if (plat::AnimPlayer* player = targetAnimator.get()) player->setAnimSet(std::move(runtimeAnimatorController));
    targetModelAnimator = std::move(targetAnimator);
    currentStateName = name;
    PlayAnim();
    PlayLoopAnim();
    if (plat::ui::Sprite* play = sprButtonPlay.get()) play->setSprite(kPauseSprite);
}

void GestoAnimationManager::PlayAnim() {
    plat::AnimPlayer* player = targetModelAnimator.get();
    if (!player) return;
    // The last argument is the starting point as a fraction of the clip: 0 here for the beginning,
    // the slider's value in ShowSliderFrame.
    player->playState(currentStateName, 0, 0.0f);
    // StopAnim leaves the player at speed 0, so the speed has to be set again for the clip to
    // move.
    if (const plat::ui::Slider* speed = speedSlider.get()) player->setSpeed(speed->value());
    isStop = false;
    if (plat::ui::Sprite* play = sprButtonPlay.get()) play->setSprite(kPauseSprite);
}

void GestoAnimationManager::PlayLoopAnim() {
    // Stopping the previous routine first keeps a single follower running however often Init is
    // called.
    stopRoutine(loopRoutin);
    loopRoutin = startRoutine(Progress());
}

// Runs until it is stopped from outside. While paused or without a player it only waits for the
// next frame, so resuming needs no new routine.
plat::Routine GestoAnimationManager::Progress() {
    for (;;) {
        const plat::AnimPlayer* player = targetModelAnimator.get();
        if (!isStop && player) {
            const plat::AnimStatus status = player->status(0);
            maxAnimLength = status.length;
            // The player's time goes on counting through loops, and fmod keeps the part within the
            // current one. At 2.25 in a 4-second clip this gives 0.25, a curTime of 1 second and a
            // slider value of 0.25.
            normalizedTime = std::fmod(status.normalizedTime, 1.0f);
            curTime = normalizedTime * maxAnimLength;
            if (plat::ui::Slider* progress = slider.get(); progress && maxAnimLength > 0.0f) progress->setValue(curTime / maxAnimLength);
            SetFrameLabel();
        }
        co_await plat::nextFrame();
    }
}

void GestoAnimationManager::StopAnim() {
    plat::AnimPlayer* player = targetModelAnimator.get();
    if (!player) return;
    // Pausing means speed 0, so the player keeps its state and position and can go on from there.
    player->setSpeed(0.0f);
    isStop = true;
    if (plat::ui::Sprite* play = sprButtonPlay.get()) play->setSprite(kPlaySprite);
}

void GestoAnimationManager::OnClickPlayAndStopButton() {
    plat::AnimPlayer* player = targetModelAnimator.get();
    if (!player) return;
    if (isStop) {
        // Resuming only restores the speed, so the clip continues where it stood; PlayAnim would
        // start it from the beginning.
        if (const plat::ui::Slider* speed = speedSlider.get()) player->setSpeed(speed->value());
        isStop = false;
        if (plat::ui::Sprite* play = sprButtonPlay.get()) play->setSprite(kPauseSprite);
    } else {
        StopAnim();
    }
}

void GestoAnimationManager::OnDragChangeOn() {
    // The flag must be set before the call, which otherwise returns at once. Calling it here
    // pauses and shows the frame as soon as the drag begins, before the slider has moved.
    isSliderChange = true;
    ChangeSliderBar();
}

void GestoAnimationManager::OnDragChangeOff() { isSliderChange = false; }

void GestoAnimationManager::ChangeSliderBar() {
    // Changes outside a drag are ignored, so the slider moves made by Progress cannot pause the
    // very playback they follow.
    if (!targetModelAnimator || !isSliderChange) return;
    ShowSliderFrame();
}

void GestoAnimationManager::ShowSliderFrame() {
    // Pausing comes first: with the clip still running, Progress would move the slider away from
    // the chosen value on a later frame.
    StopAnim();
    plat::AnimPlayer* player = targetModelAnimator.get();
    const plat::ui::Slider* progress = slider.get();
    if (player && progress) player->playState(currentStateName, 0, progress->value());
    SetFrameLabel();
}

// The percentage is cut, not rounded, so 0.996 shows as 99% and only a full slider shows 100%.
void GestoAnimationManager::SetFrameLabel() {
    const plat::ui::Slider* progress = slider.get();
    if (plat::ui::Label* label = frameLabel.get(); label && progress)
        label->setText(plat::format("{0}%", static_cast<int>(progress->value() * 100.0f)));
}

void GestoAnimationManager::ChangeSpeed() {
    plat::ui::Slider* speed = speedSlider.get();
    if (!speed) return;
    // A speed of 0 would hold the clip still while isStop says it is playing, so the slider is
    // pushed back up to the minimum.
    if (speed->value() < kMinSpeed) speed->setValue(kMinSpeed);
    ShowSpeed();
}

void GestoAnimationManager::ResetSpeed() {
    if (plat::ui::Slider* speed = speedSlider.get()) speed->setValue(1.0f);
    ShowSpeed();
}

void GestoAnimationManager::ShowSpeed() {
    const plat::ui::Slider* speed = speedSlider.get();
    if (!speed) return;
    if (plat::ui::Label* label = speedLabel.get()) label->setText(plat::format("{0:N2}X", speed->value()));
    // While paused, a new speed reaches only the label. The player gets it on resume, when
    // OnClickPlayAndStopButton reads the slider.
    if (plat::AnimPlayer* player = targetModelAnimator.get(); player && !isStop) player->setSpeed(speed->value());
}

void GestoAnimationManager::PrevPlay() {
    plat::ui::Slider* progress = slider.get();
    // The length is 0 until Progress has read the player for the first time; stepping before that
    // would divide by zero.
    if (!targetModelAnimator || !progress || maxAnimLength <= 0.0f) return;
    // Converts the step from seconds to a fraction of the clip: in a 2-second clip 0.1 / 2 = 0.05,
    // so 0.50 becomes 0.45. The result stops at the start and does not wrap to the end.
    const float value = progress->value() - kStep / maxAnimLength;
    progress->setValue(value <= 0.0f ? 0.0f : value);
    ShowSliderFrame();
}

void GestoAnimationManager::NextPlay() {
    plat::ui::Slider* progress = slider.get();
    if (!targetModelAnimator || !progress || maxAnimLength <= 0.0f) return;
    const float value = progress->value() + kStep / maxAnimLength;
    // Stops at the end in the same way: in a 2-second clip 0.98 would become 1.03 and is cut to 1.
    progress->setValue(value >= 1.0f ? 1.0f : value);
    ShowSliderFrame();
}

// Accepts the pose only when there is a player, and leaves loopRoutin running, whereas
// ExitWithSave stops it first.
void GestoAnimationManager::PoseCapture() {
    if (targetModelAnimator) ExitAnimation(true);
}

void GestoAnimationManager::ExitWithSave() {
    stopRoutine(loopRoutin);
    ExitAnimation(true);
}

void GestoAnimationManager::ExitWithoutSave() {
    stopRoutine(loopRoutin);
    ExitAnimation(false);
}

void GestoAnimationManager::Close() { ExitAnimation(false); }

void GestoAnimationManager::ExitAnimation(bool accept) {
    if (gestoMainManager* m = manager()) m->CloseAnimationLayer(accept);
}

// Uses the type remembered by the last ShowClipPanel or SetModelType call, so the list opens for
// the same kind of model.
void GestoAnimationManager::LoadClip() {
    ShowControlPanel(false);
    ShowClipPanel(true, modelType);
}

void GestoAnimationManager::ShowControlPanel(bool bVisible) {
    if (plat::Node* panel = GroupControlPanel.get()) panel->setActive(bVisible);
}

void GestoAnimationManager::ShowClipPanel(bool bVisible, int type) {
    // The type is stored before the panel is looked up, so a call that hides the panel, or finds
    // none, still changes what LoadClip shows later.
    modelType = type;
    plat::Node* panel = GroupAnimationPopup.get();
    if (!panel) return;
    panel->setActive(bVisible);
    if (!bVisible) return;
    if (GestoAnimationPresetPopup* popup = panel->component<GestoAnimationPresetPopup>()) popup->OpenPopup(type);
}
