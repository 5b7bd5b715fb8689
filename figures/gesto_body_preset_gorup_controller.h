// gesto_body_preset_gorup_controller.h: a category of pose presets; its children are the preset
// figures. On start an empty list of presets is filled with the direct children in order.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <string>
#include <vector>

class gestoBodyPresetGorupController : public plat::Component {
public:
    std::string categoryName;
    int categoryStringIndex = 0;
    std::vector<plat::Ref<plat::Node>> myChildrenPose;
    std::string iconName;
    int category = 0;
    bool isAttachedProps = false;
    int atlasVersion = 0;

    PLAT_FIELDS(gestoBodyPresetGorupController, categoryName, categoryStringIndex, myChildrenPose, iconName, category,
                isAttachedProps, atlasVersion)

    void onStart() override;
};
