// preset_group_pose_props.h: a prop inside a group preset: on start, unless isWorkDone, it reads
// the prop on its object once (size, turn, place, colour and catalogue entry).
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"

class PresetGroupPose_Props : public plat::Component {
public:
    bool isWorkDone = false;
    plat::Vec3 myScale{1.0f};
    plat::Vec3 myRotate{0.0f};
    plat::Vec3 myPosition{0.0f};
    int MaterialIndex = 0;
    int propID = 0;
    int propCategory = 0;

    PLAT_FIELDS(PresetGroupPose_Props, isWorkDone, myScale, myRotate, myPosition, MaterialIndex, propID, propCategory)

    void onStart() override;
};
