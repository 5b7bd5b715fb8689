/*
 * Gathers a category's clip entries as references on creation; a list that already has entries is
 * kept whole and not added to.
 */
#include "pickers/gesto_animation_group_controller.h"

#include "platform/scene.h"

PLAT_COMPONENT(GestoAnimationGroupController, "GestoAnimationGroupController");

void GestoAnimationGroupController::onCreate() {
    if (!myChildrenPose.empty()) return;
    for (GestoAnimController* clip : node().componentsInDescendants<GestoAnimController>(plat::Include::All))
        myChildrenPose.push_back(plat::refOf(*clip));
}
