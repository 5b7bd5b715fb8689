// start_pose_element_controller.h: one pose portrait of the starting-pose picker.
//
// The portrait of child k of a model type is GetPortraitName (type) followed by k + 1 in two
// digits; a click reports the child's position to the picker ("OnClickChild" by method name).
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_sprite.h"

#include <string>

class StartPoseElementController : public plat::Component {
public:
    plat::Ref<plat::Node> parent;
    plat::Ref<plat::ui::Sprite> myPortrait;
    int myID = 0;

    void Init(plat::Ref<plat::Node> parent, int modelID, int childID);
    // The portrait prefix of a human model type; empty for the types without portraits.
    static std::string GetPortraitName(int modelID, int childID);
    void OnClickThis();

    void onCreate() override;

    PLAT_FIELDS(StartPoseElementController, parent, myPortrait, myID)
};
