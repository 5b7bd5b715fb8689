// dragon_foot_edit_manager.h: the dragon foot editor: the toes and claws of one foot of a dragon,
// one tab per toe group (four on a fore foot, three on a hind foot), three sliders turning the toe
// about its own X, Y and Z axes and one turning the claw about its Z axis. Each release records one
// dragon joint step per joint it changed; Reset puts the group back to the dragon's defaults (one
// step for the toe, one for the claw), Mirror copies every toe and claw of this foot onto the other
// foot (one whole-pose step), Undo and Redo step through dragon edits only.
//
//   editor->OpenPopup(dragon, 1, 0);   // the left hind foot, toe group 0
//
// Joints are the dragon's bones by exact name, "{side}{_Finger|_Toe}{group}" for the toe and the
// same with "1" after it for the claw; a name the dragon lacks gives no joint and edits nothing.
#pragma once

#include "figures/gesto_dragon_controller.h"
#include "pickers/gesto_tap_element_controller.h"
#include "posing/editor_sliders.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"
#include "platform/ui_label.h"
#include "platform/ui_slider.h"

#include <array>
#include <string>

class DragonFootEditManager : public plat::Component {
public:
    static constexpr int kTabType = 10;
    static constexpr int kGroups = 4;

    std::array<plat::Ref<GestoTapElementController>, kGroups> ToeGroup;
    plat::Ref<plat::ui::Slider> sliderToeX, sliderToeY, sliderToeZ, sliderClaw;
    plat::Ref<GestoDragonController> curDragon;
    int footType = 0;  // 0 fore foot ("Hand"), 1 hind foot
    int footSide = 0;  // 0 left, 1 right
    int curGroup = 0;
    plat::Ref<plat::Node> curToe, curClaw;
    bool isChangedValueToe = false, isChangedValueClaw = false;
    plat::Ref<plat::ui::Label> labelTitle;
    plat::Quat prevToeValue = plat::identityQuat();
    plat::Quat prevClawValue = plat::identityQuat();

    PLAT_FIELDS(DragonFootEditManager, sliderToeX, sliderToeY, sliderToeZ, sliderClaw, curDragon, footType, footSide,
                curGroup, curToe, curClaw, isChangedValueToe, isChangedValueClaw, labelTitle)

    // The bone name of group `group`'s toe (claw false) or claw of a foot.
    static std::string JointName(int footType, int side, int group, bool claw);

    void OpenPopup(GestoDragonController& dragon, int type, int side);
    void OnClickToeGroup(int group);
    void Reset();
    void Mirror();
    void Undo();
    void Redo();
    void OnClickClose();
    void ClosePopup();

    // The release, then the sliders; a dragon that went away closes the editor.
    void onUpdate() override;
    // Once the widgets are bound: the sliders' set and the tabs.
    void BindWidgets();

private:
    plat::Ref<plat::Node> jointOf(int side, int group, bool claw) const;
    void readPrevious();
    void turn(const plat::Ref<plat::ui::Slider>& slider, plat::Node* joint, const plat::Vec3& axis, bool& changed);

    EditorSliders sliders_;
};
