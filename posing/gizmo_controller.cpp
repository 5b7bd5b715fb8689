/*
 * Turns a guide kind and a focus vector into node visibility. SetGizmo stores both, then switches
 * the three kind nodes and six axis guides together, so no earlier guide stays lit. RefreshFocus
 * goes back through it with the stored kind, so a slider can change the axis alone.
 */
#include "posing/gizmo_controller.h"

using namespace plat;

namespace {

void show(const Ref<Node>& n, bool on) {
    if (Node* node = n.get()) node->setActive(on);
}

// Which of the three guides a focus picks: 0 X (forward), 1 Y (up), 2 Z (right), -1 none.
int focusAxis(const Vec3& focus) {
    // A vector that equals none of the three axes, such as a reversed one, gives -1, which matches
    // no index in SetGizmo's loop and hides every ring and arrow.
    if (focus == kForward) return 0;
    if (focus == kUp) return 1;
    if (focus == kRight) return 2;
    return -1;
}

}  // namespace

void GizmoController::SetGizmo(GizmoType type, const Vec3& focusArrow) {
    _curGizmoType = type;
    _curFocusGuide = focusArrow;
    const Ref<Node> rings[3] = {GuideRotateX, GuideRotateY, GuideRotateZ};
    const Ref<Node> arrows[3] = {GuideTranslateX, GuideTranslateY, GuideTranslateZ};
    const int axis = focusAxis(focusArrow);
    switch (type) {
        case GizmoType::eNone:
        case GizmoType::eNormal:
        case GizmoType::eRotate:
        case GizmoType::eTranslate:
            break;
        default:
            return;
    }
    show(gizmoNormal, type == GizmoType::eNormal);
    show(gizmoRotation, type == GizmoType::eRotate);
    show(gizmoTranslate, type == GizmoType::eTranslate);
    for (int i = 0; i < 3; ++i) {
        show(rings[i], type == GizmoType::eRotate && axis == i);
        show(arrows[i], type == GizmoType::eTranslate && axis == i);
    }
}

void GizmoController::RefreshFocus(const Vec3& focusGuide) {
    _curFocusGuide = focusGuide;
    SetGizmo(_curGizmoType, _curFocusGuide);
}

PLAT_COMPONENT(GizmoController, "GizmoController");
