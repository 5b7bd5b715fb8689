// renewal_gesto_preset_controller.h: a pose preset held by a preset figure: the captured pose that
// CopyModelPreset and CopyModelShoulderPreset apply to another figure. On start, unless isWorkDone,
// it captures the figure on its object once and then drops the figure's skeleton; a template
// stored with isWorkDone only serves its stored fields.
#pragma once

#include "common/gesto_model_save_data.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <vector>

class RenewalGestoPresetController : public plat::Component {
public:
    bool isWorkDone = false;
    gestoModelSaveData myData;  // memory only
    int leftHandIndex = 0;
    int rightHandIndex = 0;
    plat::Vec3 myPosition{0.0f};
    plat::Vec3 myRotation{0.0f};
    plat::Vec3 myScale{0.0f};
    std::vector<plat::Vec3> myJointList;
    std::vector<plat::Vec3> mySubJoints;
    int EquipLeftHandPropIndex = 0;
    int EquipRightHandPropIndex = 0;
    plat::Vec3 LeftHandProp_LocalPos{0.0f};
    plat::Vec3 LeftHandProp_LocalScale{0.0f};
    plat::Vec3 LeftHandProp_LocalRot{0.0f};
    plat::Vec3 RightHandProp_LocalPos{0.0f};
    plat::Vec3 RightHandProp_LocalScale{0.0f};
    plat::Vec3 RightHandProp_LocalRot{0.0f};
    int EquipLeftHandPropCategory = 0;
    int EquipRightHandPropCategory = 0;
    std::vector<plat::Vec3> myLeftFingerList;
    std::vector<plat::Vec3> myRightFingerList;

    PLAT_FIELDS(RenewalGestoPresetController, isWorkDone, leftHandIndex, rightHandIndex, myPosition, myRotation,
                myScale, myJointList, mySubJoints, EquipLeftHandPropIndex, EquipRightHandPropIndex,
                LeftHandProp_LocalPos, LeftHandProp_LocalScale, LeftHandProp_LocalRot, RightHandProp_LocalPos,
                RightHandProp_LocalScale, RightHandProp_LocalRot, EquipLeftHandPropCategory,
                EquipRightHandPropCategory, myLeftFingerList, myRightFingerList)

    void onStart() override;
    void Capture();
};
