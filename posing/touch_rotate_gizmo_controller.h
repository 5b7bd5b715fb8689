// touch_rotate_gizmo_controller.h: a probe of touches on a guide's rotation rings. It notes which
// ring (a layer-31 collider named with "RotateX", "RotateY" or "RotateZ") the first touch began
// on and logs the touch while the ring is held; it moves nothing and reads no mouse. Nothing in
// the program creates it: it works where a template carries it.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"
#include "platform/scene.h"

class TouchRotateGizmoController : public plat::Component {
public:
    static constexpr int kRingLayer = 31;

    plat::Ref<plat::Node> GizmoX, GizmoY, GizmoZ;
    int curSelectedDir = -1;
    plat::Vec3 FirstTouchDown{0.0f};
    plat::Vec3 lastTouchPosition{0.0f};
    bool isTouchedGizmo = false;
    plat::Vec3 touchDir{0.0f};

    void onUpdate() override;

    PLAT_FIELDS(TouchRotateGizmoController, GizmoX, GizmoY, GizmoZ, curSelectedDir, FirstTouchDown, lastTouchPosition,
                isTouchedGizmo, touchDir)
};
