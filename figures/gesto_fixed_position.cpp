#include "figures/gesto_fixed_position.h"

PLAT_COMPONENT(gestoFixedPosition, "gestoFixedPosition");

void gestoFixedPosition::onAfterUpdate() {
    const plat::Camera* camera = cam.get();
    plat::Node* target = targetObject.get();
    if (camera && target) target->setWorldPosition(camera->viewportToWorld(ViewPortPosition));
}
