/*
 * Spins its object by multiplying a small turn onto its local rotation each update, scaled by the
 * frame's time so that the speed does not depend on the frame rate.
 */
#include "figures/promotion_prefab_rotate_controller.h"

#include "platform/frame.h"
#include "platform/scene.h"

PLAT_COMPONENT(Promotion_Prefab_Rotate_Controller, "Promotion_Prefab_Rotate_Controller");

void Promotion_Prefab_Rotate_Controller::onUpdate() {
    plat::Node& n = node();
    n.setLocalRotation(n.localRotation() * plat::angleAxis(static_cast<float>(plat::clock::delta()) * _rotateSpeed, curAngle));
}
