// editor_sliders.h: the spring-back sliders of the finger, dragon-foot and wing editors: a set of
// sliders resting at 0.5, the release test that ends an edit, and the slider rate.
//
//   sliders.add(sliderToeX);                       // once, when the editor is built
//   if (sliders.released()) { record(); sliders.rest(); }
//   joint.rotateLocal(plat::kRight, EditorSliders::rate(valueOf(sliderToeX), 10.0f) * dt);
//
// An edit ends when the mouse button is let go, the first touch ends (a cancelled touch ends as
// well) or the finger that held one of the set's sliders is lifted, whichever touch that was.
#pragma once

#include "platform/scene.h"
#include "platform/ui_slider.h"

#include <memory>
#include <vector>

class EditorSliders {
public:
    static constexpr float kRest = 0.5f;

    void add(const plat::Ref<plat::ui::Slider>& slider);
    // True in the frame of a release; a lifted slider finger counts once.
    bool released();
    void rest();
    bool anyOff() const;

    // The slider's value, the rest value for a missing slider.
    static float valueOf(const plat::Ref<plat::ui::Slider>& slider);
    // Degrees per second for a slider at v: (|v - 0.5| * gain) ^ sliderAcce * sliderPower of the
    // user's options, positive below the rest value, negative above it, 0 at rest.
    static float rate(float v, float gain);

private:
    std::vector<plat::Ref<plat::ui::Slider>> sliders_;
    std::shared_ptr<bool> fingerLifted_ = std::make_shared<bool>(false);
};
