// gesto_option_slider_controller.h: a captioned slider over a range of values, with the value
// shown beside it. A move reports (id, value): to the main menu's SetChangeOption_Slider when the
// parent type is 0, to the manager's SetChangeSlider (the view settings) otherwise; without a
// parent it only shows the value. An integer slider (sliderType 2) rounds halves to the even
// neighbour. SetCurrentData moves it without reporting.
//
//   slider->Init(menuRef, 0, GetXmlString(66), 25, 60, 30, 0);
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_slider.h"

#include <string>

// Who hears the option sliders: the main menu (parent type 0) or the manager (any other).
class GestoOptionSliderReceiver {
public:
    virtual ~GestoOptionSliderReceiver() = default;
    virtual void SetChangeOption_Slider(int id, float value) { (void)id, (void)value; }
    virtual void SetChangeSlider(int id, float value) { (void)id, (void)value; }
};

class GestoOptionSliderController : public plat::Component {
public:
    static constexpr int kIntegerSlider = 2;

    plat::Ref<plat::ui::Label> labelCaption;
    plat::Ref<plat::ui::Label> labelValue;
    plat::Ref<plat::ui::Slider> slider;
    float minValue = 3.0f;
    float maxValue = 10.0f;
    float curValue = 4.0f;
    // A component that is also a GestoOptionSliderReceiver, or none.
    plat::Ref<plat::Component> myParent;
    int myID = 0;
    int parentType = 0;
    int sliderType = 0;

    void Init(plat::Ref<plat::Component> parent, int id, const std::string& caption, float min, float max, float current,
              int type);
    void SetCurrentData(float current);
    float GetCurrentData() const { return curValue; }
    // The slider's change event: the value at the slider's position, shown and reported.
    void OnValueChange();
    // The value a slider position stands for (clamped to 0..1 first).
    float ValueAt(float position) const;

    void onCreate() override;

    PLAT_FIELDS(GestoOptionSliderController, labelCaption, labelValue, slider, minValue, maxValue, curValue, myParent, myID,
                parentType, sliderType)

private:
    void ShowValue(float value);
    void MoveTo(float current);

    bool settingValue_ = false;
};
