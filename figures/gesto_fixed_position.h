// gesto_fixed_position.h: keeps an object at a fixed point of the main camera's view: viewport
// x and y (0..1, 1 1 the top right) at a distance from the camera, after every frame's updates.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/render.h"
#include "platform/scene.h"

class gestoFixedPosition : public plat::Component {
public:
    plat::Vec3 ViewPortPosition{1.0f, 1.0f, 4.0f};
    plat::Ref<plat::Node> targetObject;
    plat::Ref<plat::Camera> cam;

    PLAT_FIELDS(gestoFixedPosition, ViewPortPosition, targetObject, cam)

    void onStart() override { cam = plat::refOf(plat::render::mainCamera()); }
    void onAfterUpdate() override;
};
