#include "shell/gesto_option_slider_controller.h"

#include "platform/format.h"
#include "platform/scene.h"

#include <algorithm>
#include <cmath>

PLAT_COMPONENT(GestoOptionSliderController, "GestoOptionSliderController");

void GestoOptionSliderController::onCreate() {
    if (plat::ui::Slider* s = slider.get()) {
        s->onChange.add([self = plat::refOf(*this)](float) {
            if (GestoOptionSliderController* c = self.get()) c->OnValueChange();
        });
    }
}

void GestoOptionSliderController::Init(plat::Ref<plat::Component> parent, int id, const std::string& caption, float min,
                                       float max, float current, int type) {
    myID = id;
    parentType = type;
    myParent = std::move(parent);
    if (plat::ui::Label* label = labelCaption.get()) label->setText(caption);
    minValue = min;
    maxValue = max;
    ShowValue(current);
    MoveTo(current);
}

void GestoOptionSliderController::SetCurrentData(float current) { MoveTo(current); }

void GestoOptionSliderController::MoveTo(float current) {
    curValue = current;
    const float span = maxValue - minValue;
    settingValue_ = true;
    if (plat::ui::Slider* s = slider.get()) s->setValue(span != 0.0f ? std::clamp((current - minValue) / span, 0.0f, 1.0f) : 0.0f);
    settingValue_ = false;
}

float GestoOptionSliderController::ValueAt(float position) const {
    const float value = minValue + (maxValue - minValue) * std::clamp(position, 0.0f, 1.0f);
    return sliderType == kIntegerSlider ? std::nearbyint(value) : value;
}

void GestoOptionSliderController::OnValueChange() {
    if (settingValue_) return;
    const plat::ui::Slider* s = slider.get();
    const float value = ValueAt(s ? s->value() : 0.0f);
    ShowValue(value);
    curValue = value;
    auto* receiver = dynamic_cast<GestoOptionSliderReceiver*>(myParent.get());
    if (!receiver) return;
    if (parentType != 0) {
        receiver->SetChangeSlider(myID, value);
    } else {
        receiver->SetChangeOption_Slider(myID, value);
    }
}

void GestoOptionSliderController::ShowValue(float value) {
    plat::ui::Label* label = labelValue.get();
    if (!label) return;
    // Integer sliders show the same whole number at the start and after a move.
    label->setText(sliderType == kIntegerSlider ? std::to_string(static_cast<long>(std::nearbyint(value)))
                                                : plat::format("{0:F2}", value));
}
