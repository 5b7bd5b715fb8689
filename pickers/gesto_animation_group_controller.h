// gesto_animation_group_controller.h: one animation category of the scene: its title and icon
// pattern, where its animation set comes from, and its clip entries (the GestoAnimController
// objects below it, collected once when it is created with none given).
//
// The set is loaded on first use and kept for the run: the human categories from the content
// library ("AssetBundleResources/" + animatorName_Local), the animals' from their pack's bundle
// (asset animatorName, a template whose root carries the player with the set).
#pragma once

#include "pickers/gesto_anim_controller.h"

#include "platform/anim.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"

#include <string>
#include <vector>

class GestoAnimationGroupController : public plat::Component {
public:
    std::string categoryName;
    int categoryStringIndex = 0;
    std::string iconName;  // a format string: a clip's icon is iconName with the clip's animName
    plat::Asset<plat::AnimSet> anim;
    std::string animatorName;
    std::string animatorName_Local;
    std::vector<plat::Ref<GestoAnimController>> myChildrenPose;

    void onCreate() override;

    PLAT_FIELDS(GestoAnimationGroupController, categoryName, categoryStringIndex, iconName, anim, animatorName,
                animatorName_Local, myChildrenPose)
};
