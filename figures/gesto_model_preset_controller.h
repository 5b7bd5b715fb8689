// gesto_model_preset_controller.h: the older preset component, kept so that stored presets still
// load. Nothing reads its fields; in debug mode it sorts the joints under Rot_Hip on start.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <vector>

class GestoModelPresetController : public plat::Component {
public:
    enum presetModelCategory { Basic = 0, Normal = 1, Sports = 2, Couple = 3 };

    int leftHandIndex = 0;
    int rightHandIndex = 0;
    int presetVersion = 101;
    int presetIndex = 1;
    bool isComp_Male_Standard = true;
    bool isComp_Male_Shoty = true;
    bool isComp_Male_Mini = true;
    bool isComp_Female_Standard = true;
    bool isComp_Female_Shoty = true;
    bool isComp_Female_Mini = true;
    bool bCompatibilityModel_Male_Mini = true;
    bool bCompatibilityModel_Female_Mini = true;
    // Off by default, and onStart then returns before touching the joint lists.
    bool debugMode = false;
    int oldHandLeft = -1;
    int oldHandRight = -1;
    // Root of the debug walk; when it is empty, the lists stay as they were.
    plat::Ref<plat::Node> Rot_Hip;
    // After a debug start the hip comes first, followed by the joints that are neither finger nor
    // twist, in walk order.
    std::vector<plat::Ref<plat::Node>> myJoints;
    std::vector<plat::Ref<plat::Node>> myTwistJoints;
    std::vector<plat::Ref<plat::Node>> myFingerJoints;

    // Names every data member above, the joint lists included. Stored presets must still load, so
    // keep the members and this list in step when changing either.
    PLAT_FIELDS(GestoModelPresetController, leftHandIndex, rightHandIndex, presetVersion, presetIndex,
                isComp_Male_Standard, isComp_Male_Shoty, isComp_Male_Mini, isComp_Female_Standard,
                isComp_Female_Shoty, isComp_Female_Mini, bCompatibilityModel_Male_Mini,
                bCompatibilityModel_Female_Mini, debugMode, oldHandLeft, oldHandRight, Rot_Hip, myJoints,
                myTwistJoints, myFingerJoints)

    void onStart() override;
};
