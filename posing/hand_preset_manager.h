// hand_preset_manager.h: one set of hand-pose presets (one per body family): its children carry
// the presets (gestoFingerPresetController), in order. On start an empty list is filled with the
// presets found on the direct children.
//
//   const gestoFingerPresetController* fist = manager->GetHandPose(1);   // none outside the set
#pragma once

#include "figures/gesto_finger_preset_controller.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <vector>

class HandPresetManager : public plat::Component {
public:
    std::vector<plat::Ref<gestoFingerPresetController>> myHandPoses;

    PLAT_FIELDS(HandPresetManager, myHandPoses)

    void onStart() override;
    const gestoFingerPresetController* GetHandPose(int index) const;
    int GetCount() const { return static_cast<int>(myHandPoses.size()); }
};
