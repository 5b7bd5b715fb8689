/*
 * Moves the target to the camera's world point for ViewPortPosition, and leaves it alone while
 * either reference is empty.
 */
#include "figures/gesto_fixed_position.h"

#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoFixedPosition, "gestoFixedPosition");

void gestoFixedPosition::onAfterUpdate() {
    const plat::Camera* camera = cam.get();
    plat::Node* target = targetObject.get();
    if (camera && target) target->setWorldPosition(camera->viewportToWorld(ViewPortPosition));
}
