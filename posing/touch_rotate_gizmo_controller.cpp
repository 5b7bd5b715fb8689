/*
 * Follows the first touch from frame to frame. A press casts a ray from the main camera, a hit
 * latches isTouchedGizmo and sets touchDir from the ring's name, and the release clears the latch.
 */
#include "posing/touch_rotate_gizmo_controller.h"

#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <string>

using namespace plat;

PLAT_COMPONENT(TouchRotateGizmoController, "TouchRotateGizmoController");

void TouchRotateGizmoController::onUpdate() {
    if (input::touchCount() == 0) return;
    const input::Touch first = input::touch(0);
    const Vec3 at(first.position.x, first.position.y, 0.0f);
    if (!isTouchedGizmo && first.phase == input::TouchPhase::Pressed) {
        lastTouchPosition = at;
        const Camera* camera = render::mainCamera();
        // The mask holds only the ring layer, so objects on other layers can't take the hit from a
        // ring behind them.
        const std::optional<RayHit> hit =
            camera ? physics::castRay(camera->rayThroughPixel(first.position), kInfinity, layerBit(kRingLayer))
                   : std::nullopt;
        if (hit && hit->node) {
            isTouchedGizmo = true;
            FirstTouchDown = lastTouchPosition = at;
            const std::string& name = hit->node->name();
            if (name.find("RotateX") != std::string::npos) {
                touchDir = kRight;
                log::debug("TouchDown RoateX");
            } else if (name.find("RotateY") != std::string::npos) {
                touchDir = kUp;
                log::debug("TouchDown RoateY");
            } else if (name.find("RotateZ") != std::string::npos) {
                touchDir = kForward;
                log::debug("TouchDown RoateZ");
            }
        }
    }
    if (isTouchedGizmo) {
        // A share of the screen, not pixels: a touch at 960 on a screen 1920 wide logs 0.5.
        const float x = first.position.x / static_cast<float>(app::screenWidth());
        const float y = first.position.y / static_cast<float>(app::screenHeight());
        log::debug("Touch Pos = " + std::to_string(x) + ", " + std::to_string(y));
    }
    // Comes after the logging, so the position of the release is still logged before the ring is
    // let go.
    if (first.phase == input::TouchPhase::Released) {
        lastTouchPosition = at;
        isTouchedGizmo = false;
    }
}
