// gesto_finger_preset_controller.h: one hand-pose preset, on a small template figure: the 15
// left-hand finger joints with their local positions and Euler angles. Templates come with the
// lists filled and SuccessfulExport set; otherwise the joints are found and recorded on start.
// The preset always describes a left hand; the figure mirrors it for the right hand.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <vector>

class gestoFingerPresetController : public plat::Component {
public:
    std::vector<plat::Ref<plat::Node>> myLeftFingerJoints;
    std::vector<plat::Vec3> myLeftFingerJoints_Pos;
    std::vector<plat::Vec3> myLeftFingerJoints_Rot;
    plat::Ref<plat::Node> Rot_Hip;
    bool SuccessfulExport = false;

    PLAT_FIELDS(gestoFingerPresetController, myLeftFingerJoints, myLeftFingerJoints_Pos, myLeftFingerJoints_Rot,
                Rot_Hip, SuccessfulExport)

    void onStart() override;
    // Finds the 15 left finger joints under Rot_Hip (depth-first) and records their placement.
    void CollectFingers();
};
