// The panel's transform gizmos: made once, sized from the gizmo-size option, bound to what the
// set-ups chose, and the panel's reactions to their drags (the toolkit moves the target itself).
#include "platform/app.h"
#include "platform/gizmo.h"
#include "platform/render.h"
#include "posing/gesto_joint_slider_controller.h"

#include <algorithm>

using namespace plat;

namespace {

// Keeps six transform gizmos, a main and a sub one for each of rotate, move and scale, and decides
// which are live. InitVexa makes them; SetVexa and SetVexaSub store a choice of type and target,
// and RefreshVexa switches everything off and rebuilds the display from the stored fields. The
// toolkit reports drags back: in light mode, begin notes the light's angles, update copies the
// proxy's turn to the light, and end records the undo work. needRefreshVexa ties the drags to
// onAfterUpdate, which refreshes after camera movement.
constexpr float kScreenReference = 720.0f;
// Smallest scale a scale drag may leave on an axis.
constexpr float kMinScale = 0.05f;

void disable(const Ref<Gizmo>& g) {
    if (Gizmo* gizmo = g.get()) gizmo->setEnabled(false);
}

void bind(Gizmo& gizmo, const Ref<Node>& target) {
    gizmo.setTarget(target);
    gizmo.setEnabled(true);
}

// The plane handles need all three axes: with x and y shown but z hidden, two sliders and their
// caps remain and even the XY plane goes.
void showMoveAxes(Gizmo& gizmo, bool x, bool y, bool z) {
    const bool axes[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        gizmo.setSliderVisible(axis, 1, axes[axis]);
        gizmo.setCapVisible(axis, 1, axes[axis]);
    }
    const bool planes = x && y && z;
    for (Plane p : {Plane::XY, Plane::YZ, Plane::ZX}) gizmo.setPlaneVisible(p, planes);
}

void showScaleAxes(Gizmo& gizmo, bool shown) {
    for (int axis = 0; axis < 3; ++axis) gizmo.setSliderVisible(axis, 1, shown);
}

// Compares by address, so a drag handler can tell which of the six gizmos called it.
bool is(const Gizmo& gizmo, const Ref<Gizmo>& handle) { return handle.get() == &gizmo; }

}  // namespace

void GestoJointSliderController::InitVexa() {
    // The rotation gizmo stands for the whole set, which is made and destroyed together; without
    // this check a second call would replace live gizmos and lose hold of them.
    if (_objectRotationGizmo) return;
    // Holds the addresses of the member references, so that the loop can fill each one in and
    // later recognise it by its slot.
    const std::pair<Ref<Gizmo>*, GizmoKind> made[] = {
        {&_objectRotationGizmo, GizmoKind::Rotate}, {&_objectMoveGizmo, GizmoKind::Move},
        {&_objectScaleGizmo, GizmoKind::Scale},     {&_objectSubRotationGizmo, GizmoKind::Rotate},
        {&_objectSubScaleGizmo, GizmoKind::Scale},  {&_objectSubMoveGizmo, GizmoKind::Move},
    };
    for (const auto& [slot, kind] : made) {
        *slot = gizmo::toolkit().create(kind);
        Gizmo& g = *slot->get();
        g.onDragBegin.add([this](Gizmo& dragged, int id) { OnGizmoPostDragBegin(dragged, id); });
        // Update work exists only for turning a light and for a folder-centre drag, so the other
        // four gizmos report just begin and end.
        if (slot == &_objectRotationGizmo || slot == &_objectMoveGizmo) {
            g.onDragUpdate.add([this](Gizmo& dragged, int id) { OnGizmoPostDragUpdate(dragged, id); });
        }
        g.onDragEnd.add([this](Gizmo& dragged, int id) { OnGizmoPostDragEnd(dragged, id); });
        g.setEnabled(false);
        g.setSpace(Gizmo::Space::Local);
    }
}

void GestoJointSliderController::SetVexaScale(float v) {
    // Sizes follow the shorter screen side. On a 1920 by 1080 screen f is 1080 / 720 = 1.5, so v =
    // 1 gives 1.5 for rotation, 3 for move and 3.75 for scale.
    const float f = static_cast<float>(std::min(app::screenWidth(), app::screenHeight())) / kScreenReference;
    if (Gizmo* g = _objectRotationGizmo.get()) g->setSize(v * f);
    if (Gizmo* g = _objectMoveGizmo.get()) g->setSize(2.0f * v * f);
    if (Gizmo* g = _objectScaleGizmo.get()) g->setSize(2.5f * v * f);
}

void GestoJointSliderController::RefreshVexa() {
    if (!_objectRotationGizmo) return;
    // Everything goes off before anything is bound, so a gizmo left from an earlier type or target
    // can't stay on screen, and the early returns below mean "nothing shown".
    for (const Ref<Gizmo>* g : {&_objectRotationGizmo, &_objectMoveGizmo, &_objectScaleGizmo, &_objectSubRotationGizmo,
                                &_objectSubScaleGizmo, &_objectSubMoveGizmo}) {
        disable(*g);
    }
    if (!gizmoHooks || !gizmoHooks->isGizmoGlobalToggle()) return;

    // The sub gizmo is settled before the main one and independently of it, so both can be live at
    // once. Any sub type other than scale or rotate falls to move.
    if (gizmoSubTarget && bShowSubGizmo) {
        if (gizmoSubType == GizmoType::GizmoScale) {
            bind(*_objectSubScaleGizmo.get(), gizmoSubTarget);
            showScaleAxes(*_objectSubScaleGizmo.get(), !bGizmoScale_OnlyTotal);
        } else if (gizmoSubType == GizmoType::GizmoRotate) {
            bind(*_objectSubRotationGizmo.get(), gizmoSubTarget);
        } else {
            bind(*_objectSubMoveGizmo.get(), gizmoSubTarget);
            showMoveAxes(*_objectSubMoveGizmo.get(), bShowX_MoveGizmo, bShowY_MoveGizmo, bShowZ_MoveGizmo);
        }
    }
    if (!gizmoTarget || !bShowGizmo) return;
    switch (gizmoType) {
    case GizmoType::GizmoMove:
        bind(*_objectMoveGizmo.get(), gizmoTarget);
        // The chosen space is applied to the main move gizmo here; the rotation and scale branches
        // leave the space as it is, Local since InitVexa.
        _objectMoveGizmo->setSpace(gizmoAxisSpace);
        showMoveAxes(*_objectMoveGizmo.get(), bShowX_MoveGizmo, bShowY_MoveGizmo, bShowZ_MoveGizmo);
        break;
    case GizmoType::GizmoScale:
        bind(*_objectScaleGizmo.get(), gizmoTarget);
        showScaleAxes(*_objectScaleGizmo.get(), !bGizmoScale_OnlyTotal);
        break;
    case GizmoType::GizmoRotate: {
        bind(*_objectRotationGizmo.get(), gizmoTarget);
        const bool rings[3] = {bShowX_Gizmo, bShowY_Gizmo, bShowZ_Gizmo};
        for (int axis = 0; axis < 3; ++axis) _objectRotationGizmo->setRingVisible(axis, rings[axis]);
        break;
    }
    }
}

// `wanted` is only a wish: the gizmo appears when there is also a target and the global toggle is
// on. All fields are stored before the single refresh, so it never sees half a choice.
void GestoJointSliderController::SetVexa(GizmoType type, Ref<Node> target, Gizmo::Space space, bool wanted, bool ringX,
                                         bool ringY, bool ringZ) {
    gizmoType = type;
    gizmoTarget = std::move(target);
    gizmoAxisSpace = space;
    bShowGizmo = wanted;
    bShowX_Gizmo = ringX;
    bShowY_Gizmo = ringY;
    bShowZ_Gizmo = ringZ;
    RefreshVexa();
}

void GestoJointSliderController::SetVexaSub(GizmoType type, Ref<Node> target, Gizmo::Space space, bool wanted) {
    gizmoSubType = type;
    gizmoSubTarget = std::move(target);
    gizmoSubAxisSpace = space;
    bShowSubGizmo = wanted;
    RefreshVexa();
}

void GestoJointSliderController::SetToggleGizmo() {
    bShowGizmo = !bShowGizmo;
    // The sub flag copies the main one instead of flipping itself, so the two leave here equal
    // even if they differed before.
    bShowSubGizmo = bShowGizmo;
    RefreshVexa();
}

void GestoJointSliderController::DestoryGizmo(int category, int uniqueID) {
    // Targets are dropped only for category 0 with the selected model's id. No refresh happens
    // here; the next RefreshVexa finds both targets empty and binds nothing.
    if (category != 0 || uniqueID != curSelectedModelID) return;
    gizmoTarget = {};
    gizmoSubTarget = {};
}

void GestoJointSliderController::OnGizmoPostDragBegin(Gizmo& gizmo, int) {
    needRefreshVexa = false;
    if (is(gizmo, _objectRotationGizmo) && isLightMode) {
        // The angles before the drag are the "from" side of the undo step that the drag's end
        // records, so they must be read before the first update turns the light.
        if (const Node* light = (lightType == 1 ? backLight : dirLight).get()) {
            (lightType == 1 ? prevBackLight : prevDirectLight) = light->localEuler();
        }
    }
    if (isFolderCentreDrag(gizmo)) beginFolderCentreDrag();
    if (gizmoHooks) gizmoHooks->lockTouchForGizmo();
}

void GestoJointSliderController::OnGizmoPostDragUpdate(Gizmo& gizmo, int) {
    needRefreshVexa = false;
    if (isFolderCentreDrag(gizmo)) updateFolderCentreDrag();
    if (!is(gizmo, _objectRotationGizmo) || !isLightMode) return;
    Node* light = (lightType == 1 ? backLight : dirLight).get();
    // The gizmo turns the proxy node, not the light, so the light has to be given the proxy's
    // rotation at each update.
    if (const Node* proxy = lightGizmo.get(); light && proxy) light->setWorldRotation(proxy->worldRotation());
}

void GestoJointSliderController::OnGizmoPostDragEnd(Gizmo& gizmo, int) {
    needRefreshVexa = false;
    if (is(gizmo, _objectRotationGizmo) && isLightMode) {
        Node* light = (lightType == 1 ? backLight : dirLight).get();
        if (const Node* proxy = lightGizmo.get(); light && proxy) {
            light->setWorldRotation(proxy->worldRotation());
            Vec3& prev = lightType == 1 ? prevBackLight : prevDirectLight;
            const Vec3 now = light->localEuler();
            // Compared as rotations because different Euler triples can describe the same turn; a
            // drag that ends where it began adds no undo work.
            if (!sameRotation(fromEuler(prev), fromEuler(now)) && recorders) {
                recorders->AddWork_ChangeLight(lightType, prev, now);
            }
            prev = now;
        }
    } else if (isFolderCentreDrag(gizmo)) {
        endFolderCentreDrag();
    } else if (is(gizmo, _objectScaleGizmo)) {
        // The only place the zero fix happens, before the release step compares: one undo step.
        if (Node* target = gizmoTarget.get()) {
            Vec3 s = target->localScale();
            for (int i = 0; i < 3; ++i) {
                // Only an exact zero is replaced: (0, 1, 2) becomes (0.05, 1, 2).
                if (s[i] == 0.0f) s[i] = kMinScale;
            }
            target->setLocalScale(s);
        }
    }
    UpdateTouchUP();
}

void GestoJointSliderController::onAfterUpdate() {
    if (!isLightMode) return;
    const plat::Camera* camera = render::mainCamera();
    if (!camera) return;
    const Node& n = camera->node();
    const Vec3 position = n.worldPosition();
    const Vec3 euler = n.worldEuler();
    if (sameVector(position, oldCamPosition) && sameVector(euler, oldRotation)) return;
    // A drag callback clears the flag, so the first camera movement after it only sets the flag
    // again, and the next one refreshes. This keeps a refresh from rebinding the gizmo in the
    // middle of a drag step.
    if (needRefreshVexa) RefreshVexa();
    needRefreshVexa = true;
    oldCamPosition = position;
    oldRotation = euler;
}

void GestoJointSliderController::onDestroyed() {
    // The callbacks capture this controller, so the gizmos must go with it. Emptying the
    // references also lets InitVexa build a new set.
    for (Ref<Gizmo>* g : {&_objectRotationGizmo, &_objectMoveGizmo, &_objectScaleGizmo, &_objectSubRotationGizmo,
                          &_objectSubScaleGizmo, &_objectSubMoveGizmo}) {
        if (*g) gizmo::toolkit().destroy(*g);
        *g = {};
    }
}
