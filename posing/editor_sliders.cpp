/*
 * Keeps a set of sliders that spring back to the middle, merges mouse, touch and drag-end signals
 * into one release test, and converts slider offsets to turning speeds.
 */
#include "posing/editor_sliders.h"

#include "posing/joint_slider_helpers.h"
#include "platform/input.h"

#include <cmath>

void EditorSliders::add(const plat::Ref<plat::ui::Slider>& slider) {
    plat::ui::Slider* s = slider.get();
    if (!s) return;
    s->setValue(kRest);
    // The callback shares ownership of the flag, so it stays valid even if the slider outlives
    // this set.
    s->onDragEnd.add([lifted = fingerLifted_] { *lifted = true; });
    sliders_.push_back(slider);
}

bool EditorSliders::released() {
    // Cleared before the early returns, so one lift is not reported again next frame.
    const bool lifted = *fingerLifted_;
    *fingerLifted_ = false;
    if (plat::input::buttonReleased(0)) return true;
    if (plat::input::touchCount() > 0 && plat::input::touch(0).phase == plat::input::TouchPhase::Released) return true;
    return lifted;
}

void EditorSliders::rest() {
    for (const plat::Ref<plat::ui::Slider>& s : sliders_) {
        if (plat::ui::Slider* slider = s.get()) slider->setValue(kRest);
    }
}

bool EditorSliders::anyOff() const {
    for (const plat::Ref<plat::ui::Slider>& s : sliders_) {
        if (valueOf(s) != kRest) return true;
    }
    return false;
}

float EditorSliders::valueOf(const plat::Ref<plat::ui::Slider>& slider) {
    const plat::ui::Slider* s = slider.get();
    return s ? s->value() : kRest;
}

float EditorSliders::rate(float v, float gain) {
    if (v == kRest) return 0.0f;
    const gestoOptionData o = joint_slider::options();
    // With gain 10, exponent 2 and power 3, v = 0.7 gives 2 squared times 3, returned as -12.
    const float r = std::pow(std::abs(v - kRest) * gain, o.sliderAcce) * o.sliderPower;
    return v < kRest ? r : -r;
}
