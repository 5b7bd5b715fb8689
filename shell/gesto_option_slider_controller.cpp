/*
 * Maps a slider's position, a fraction from 0 to 1, onto a numeric range and back, and keeps a
 * text label in step with it. Init stores the range and then moves the slider to the starting
 * value. Movement of the slider comes in through OnSliderChange, which turns the fraction into a
 * value, shows it and passes it to the parent. settingValue_ is up while SetCurrentData moves the
 * slider, so a change raised by that move stops at the label.
 */
#include "shell/gesto_option_slider_controller.h"

#include "platform/format.h"
#include "platform/scene.h"

#include <algorithm>
#include <cmath>

PLAT_COMPONENT(GestoOptionSliderController, "GestoOptionSliderController");

void GestoOptionSliderController::onCreate() { Bind(); }

void GestoOptionSliderController::Bind() {
    plat::ui::Slider* s = slider.get();
    if (!s || bound_) return;
    bound_ = true;
    s->onChange.add([self = plat::refOf(*this)](float fraction) {
        if (GestoOptionSliderController* c = self.get()) c->OnSliderChange(fraction);
    });
}

void GestoOptionSliderController::Init(plat::Ref<plat::Component> parent, int id, const std::string& caption, float min,
                                       float max, float current, int type) {
    Bind();
    myParent = std::move(parent);
    myID = id;
    minValue = min;
    maxValue = max;
    parentType = type;
    if (plat::ui::Label* label = labelCaption.get()) label->setText(caption);
    // Has to come after minValue and maxValue are stored, because the fraction is worked out from
    // them.
    SetCurrentData(current);
}

float GestoOptionSliderController::GetCurrentData() const {
    const plat::ui::Slider* s = slider.get();
    return minValue + (s ? s->value() : 0.0f) * (maxValue - minValue);
}

void GestoOptionSliderController::SetCurrentData(float value) {
    const float span = maxValue - minValue;
    // In a range of 25 to 60, the value 30 gives 5 / 35, about 0.143. Values outside the range go
    // to the nearer end, and a range of zero width gives 0 instead of a division by zero.
    const float fraction = span != 0.0f ? std::clamp((value - minValue) / span, 0.0f, 1.0f) : 0.0f;
    settingValue_ = true;
    if (plat::ui::Slider* s = slider.get()) s->setValue(fraction);
    settingValue_ = false;
    // Called directly so that the label is written even when there is no slider to raise a change.
    ShowValue(value);
}

void GestoOptionSliderController::OnSliderChange(float fraction) {
    const float value = minValue + fraction * (maxValue - minValue);
    ShowValue(value);
    if (settingValue_ || parentType == 0) return;
    if (auto* receiver = dynamic_cast<GestoOptionSliderReceiver*>(myParent.get())) receiver->SetChangeSlider(myID, value);
}

// The width of the range picks the format, not the value: 25 to 60 spans 35, so 30.4 shows as 30.
void GestoOptionSliderController::ShowValue(float value) {
    plat::ui::Label* label = labelValue.get();
    if (!label) return;
    // Whole numbers for wide ranges, two decimals for the fish-eye strength.
    label->setText(maxValue - minValue > 10.0f ? std::to_string(static_cast<int>(std::lround(value))) : plat::format("{0:F2}", value));
}
