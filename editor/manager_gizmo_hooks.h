// manager_gizmo_hooks.h: the manager's answers to the joint panel's gizmo binding.
//
//   static ManagerGizmoHooks hooks;
//   panel->gizmoHooks = &hooks;
#pragma once

#include "posing/gesto_joint_slider_controller.h"

class ManagerGizmoHooks final : public GestoJointSliderController::GizmoHooks {
public:
    bool isGizmoGlobalToggle() const override;
    void lockTouchForGizmo() override;
};
