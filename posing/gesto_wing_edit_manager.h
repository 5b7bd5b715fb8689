// gesto_wing_edit_manager.h: the dragon wing editor: the finger joints of one wing, four groups of
// three, picked with group and joint tabs over a picture of the wing that marks the joint, and
// turned about their own X, Y and Z axes with three spring-back sliders. Each release that turned
// the joint records one dragon joint step; Reset puts the joint back to the dragon's default, Mirror
// copies the whole wing onto the other one (one whole-pose step), Undo and Redo step through dragon
// edits only. Closing after any change rebuilds the dragon's pick colliders, so that touches find
// the wing where it now is.
//
//   editor->InitWings(dragon, 0);   // the left wing: group 0, joint 0 (Wing_L_Finger_1)
#pragma once

#include "figures/gesto_dragon_controller.h"
#include "pickers/gesto_tap_element_controller.h"
#include "posing/editor_sliders.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"
#include "platform/ui_label.h"
#include "platform/ui_slider.h"
#include "platform/ui_sprite.h"

#include <array>
#include <string>

class GestoWingEditManager : public plat::Component {
public:
    static constexpr int kGroupTabType = 8;
    static constexpr int kJointTabType = 9;
    static constexpr int kGroups = 4;
    static constexpr int kJoints = 3;

    plat::Quat oldValue = plat::identityQuat();
    bool isChangedValue = false;
    // Markers on the picture, index group * 3 + joint.
    std::array<plat::Ref<plat::Node>, kGroups * kJoints> spriteJoint;
    plat::Ref<plat::ui::Sprite> spriteMainImage;
    plat::Ref<GestoDragonController> curDragon;
    int WingSide = 0;
    int groupID = -1;
    int jointIndex = -1;
    plat::Ref<plat::Node> curSelectedJoint;
    plat::Ref<plat::ui::Slider> sliderX, sliderY, sliderZ;
    std::array<plat::Ref<GestoTapElementController>, kJoints> JointSelector;
    std::array<plat::Ref<GestoTapElementController>, kGroups> GroupSelector;
    plat::Ref<plat::ui::Label> labelTitle;
    bool isChangeAnything = false;

    PLAT_FIELDS(GestoWingEditManager, isChangedValue, spriteMainImage, curDragon, WingSide, groupID, jointIndex,
                curSelectedJoint, sliderX, sliderY, sliderZ, labelTitle, isChangeAnything)

    // "Wing_{L|R}_Finger_{group + 1}" and "", "02" or "03" for joints 0, 1 and 2.
    static std::string JointName(int side, int group, int joint);

    void InitWings(GestoDragonController& dragon, int side);
    void OnClickTapGroup(int group) { UI_SelectGroup(group); }
    void OnClickTapJoint(int joint) { UI_SelectJoint(joint); }
    void UI_SelectGroup(int group);
    void UI_SelectJoint(int joint);
    void MirrorWings();
    void Reset();
    void Undo();
    void Redo();
    void OnClickClose();
    void ClosePopup();

    // The release, then the sliders; a dragon that went away closes the editor.
    void onUpdate() override;
    // Once the widgets are bound: the sliders' set and the tabs.
    void BindWidgets();

private:
    plat::Ref<plat::Node> jointOf(int side, int group, int joint) const;
    void readOld();

    EditorSliders sliders_;
};
