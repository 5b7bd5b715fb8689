/*
 * Runs the inexpensive tests first and only then fills the collider and casts a ray from the main
 * camera through the first touch.
 */
#include "figures/cloth_touch.h"

#include "figures/figure_part_services.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace figures {
namespace {

constexpr float kReach = 100.0f;

}  // namespace

bool isTouchOnCloth(plat::cloth::Picker& picker, const plat::cloth::Cloth& cloth) {
    plat::HitShape* shape = picker.hitShape().get();
    if (!picker.enabled() || !shape) return false;
    if (plat::input::touchCount() < 1) return false;
    const plat::input::Touch touch = plat::input::touch(0);
    if (touch.phase != plat::input::TouchPhase::Pressed) return false;
    const auto& overUi = partServices().isTouchUI;
    // An empty hook counts as not being over the interface.
    if (overUi && overUi()) return false;
    const plat::Camera* camera = plat::render::mainCamera();
    if (!camera) return false;
    shape->setEnabled(true);
    // The mesh is set anew for each test, since the cloth's surface changes as it moves.
    shape->setMesh(cloth.currentMesh());
    const bool hit = shape->castRay(camera->rayThroughPixel(touch.position), kReach).has_value();
    shape->setEnabled(false);
    return hit;
}

}  // namespace figures
