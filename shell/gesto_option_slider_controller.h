// gesto_option_slider_controller.h: a captioned slider over a range of values, with the value
// shown beside it. When its value changes it reports (id, value) to its receiver's
// SetChangeSlider, unless its parent type is 0; SetCurrentData moves it without reporting.
//
//   slider->Init(managerRef, 0, GetXmlString(66), 25, 60, 30, 1);
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_slider.h"

#include <string>

// Who hears the option sliders (the main manager).
class GestoOptionSliderReceiver {
public:
    virtual ~GestoOptionSliderReceiver() = default;
    virtual void SetChangeSlider(int id, float value) = 0;
};

class GestoOptionSliderController : public plat::Component {
public:
    plat::Ref<plat::ui::Slider> slider;
    plat::Ref<plat::ui::Label> labelCaption;
    plat::Ref<plat::ui::Label> labelValue;
    // A component that is also a GestoOptionSliderReceiver.
    plat::Ref<plat::Component> myParent;
    int myID = 0;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    int parentType = 0;

    void Init(plat::Ref<plat::Component> parent, int id, const std::string& caption, float min, float max, float current,
              int type);
    void SetCurrentData(float value);
    float GetCurrentData() const;

    void onCreate() override;

    PLAT_FIELDS(GestoOptionSliderController, slider, labelCaption, labelValue, myParent, myID, minValue, maxValue, parentType)

private:
    // Listens to the slider once, whichever of onCreate and Init comes first.
    void Bind();
    void OnSliderChange(float fraction);
    void ShowValue(float value);

    bool settingValue_ = false;
    bool bound_ = false;
};
