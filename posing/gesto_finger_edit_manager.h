// gesto_finger_edit_manager.h: the finger editor: one finger of one hand of a figure, posed with
// five spring-back sliders (spread, twist and the bend of each of its three joints), starting from
// a hand-pose preset. Opened from the hand popup, which shows again when it closes. Finger turns
// are not edit steps; closing marks the hand as edited, so that its finger angles are saved with
// the figure, and Reset puts the starting preset back.
//
//   editor->SetTargetFingerInfo(preset, 1, figure.uniqueID);   // the right hand, thumb first
//
// Fingers are found in the figure's finger list: 15 joints per hand (left 0..14, right 15..29),
// three per finger from its base, in the order index, middle, little, ring, thumb.
#pragma once

#include "figures/gesto_model_controller.h"
#include "pickers/gesto_tap_element_controller.h"
#include "posing/editor_sliders.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"
#include "platform/ui_label.h"
#include "platform/ui_slider.h"
#include "platform/ui_sprite.h"

#include <array>
#include <vector>

class GestoFingerEditManager : public plat::Component {
public:
    static constexpr int kTabType = 6;
    static constexpr int kFingers = 5;

    plat::Ref<plat::ui::Slider> sliderZ, sliderY, sliderX_1, sliderX_2, sliderX_3;
    int currentHandPreset = 0;
    int currentFingerID = -1;
    int currentUniqueID = -1;
    int currentHandSide = 0;
    plat::Ref<plat::ui::Label> labelRot_Z, labelRot_Y, labelRot_X1, labelRot_X2, labelRot_X3;
    plat::Ref<plat::ui::Sprite> spriteOrgHandIcon;
    plat::Ref<gestoModelController> curSelectedModel;
    // Tab i selects the finger of caption text 271 + i.
    std::array<plat::Ref<GestoTapElementController>, kFingers> fingerTabs;
    bool isThumb = false;
    plat::Ref<plat::Node> axisGuide;
    float _axisScale = 0.25f;
    std::vector<plat::Ref<plat::Node>> targetFingerJoints;

    PLAT_FIELDS(GestoFingerEditManager, sliderZ, sliderY, sliderX_1, sliderX_2, sliderX_3, currentHandPreset,
                currentFingerID, currentUniqueID, currentHandSide, labelRot_Z, labelRot_Y, labelRot_X1, labelRot_X2,
                labelRot_X3, spriteOrgHandIcon, curSelectedModel, isThumb, axisGuide, _axisScale, targetFingerJoints)

    // The position of the first joint of the finger of tab `_id` in the finger list; 0 for others.
    static int GetFingerIndex(int _id, int _handSide);

    void SetTargetFingerInfo(int _HandPresetIndex, int _handSide, int _uniqueModel_ID);
    void OnClickTap(int _selectedID);
    void SetChangeFinger(int _fingerID);
    void ResetFinger();
    void ClosePopup();

    // Release, then the sliders turn their joints; a figure that went away closes the editor.
    void onUpdate() override;
    // Once the widgets are bound: the sliders' set and the tabs.
    void BindWidgets();

private:
    void turn(const plat::Ref<plat::ui::Slider>& slider, int joint, const plat::Vec3& axis, const plat::Vec3& guideEuler);
    // Leaves without a figure to return to: the editor and the hand popup close.
    void abandon();

    EditorSliders sliders_;
};
