// gizmo_controller.h: the folder centre marker's guide: a plain marker, or the rotation ring or
// translation arrow of the axis a slider drives.
//
// The focus names the slider, not a direction: forward picks the X guide, up the Y guide and right
// the Z guide; zero picks none.
//
//   marker->SetGizmo(GizmoController::GizmoType::eRotate, plat::kUp);   // ring parent and the Y ring
//   marker->RefreshFocus(plat::Vec3(0.0f));                             // same kind, no ring
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

class GizmoController : public plat::Component {
public:
    enum class GizmoType { eNone = 0, eNormal = 1, eRotate = 2, eTranslate = 3 };

    plat::Ref<plat::Node> gizmoNormal;
    plat::Ref<plat::Node> gizmoTranslate;
    plat::Ref<plat::Node> gizmoRotation;
    plat::Ref<plat::Node> GuideRotateX;
    plat::Ref<plat::Node> GuideRotateY;
    plat::Ref<plat::Node> GuideRotateZ;
    plat::Ref<plat::Node> GuideTranslateX;
    plat::Ref<plat::Node> GuideTranslateY;
    plat::Ref<plat::Node> GuideTranslateZ;
    GizmoType _curGizmoType = GizmoType::eNone;
    plat::Vec3 _curFocusGuide{0.0f};

    PLAT_FIELDS(GizmoController, gizmoNormal, gizmoTranslate, gizmoRotation, GuideRotateX, GuideRotateY, GuideRotateZ,
                GuideTranslateX, GuideTranslateY, GuideTranslateZ, _curGizmoType, _curFocusGuide)

    // A type outside the four only stores the type and focus.
    void SetGizmo(GizmoType type, const plat::Vec3& focusArrow);
    void RefreshFocus(const plat::Vec3& focusGuide);
};
