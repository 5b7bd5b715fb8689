/*
 * Turns screen drags into world-space moves of the node that carries the script. Two recognisers
 * feed onPan, which starts, follows or ends a drag: begin stores the starting focus and position,
 * follow places the node from those two, and end closes the move with the manager. The flag
 * moving_ ties the steps together, since it is set only when startMoveModel succeeds and nothing
 * is followed or recorded without it.
 */
#include "editor/tactra_pan_rotate_scale_script.h"

#include "editor/gesto_main_manager.h"
#include "figures/gesto_model_controller.h"
#include "figures/gesto_prop_controller.h"
#include "figures/gesto_rig_controller.h"
#include "platform/render.h"

using namespace plat;

namespace {

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

void unhookDrag(Node& object) {
    if (TactraPanRotateScaleScript* drag = object.component<TactraPanRotateScaleScript>()) drag->DestroyThis();
}

float mouseSensitivity() {
    const gestoMainManager* m = manager();
    return m ? m->myOptionData.MouseSensitivity : 1.0f;
}

}  // namespace

Ref<Node> TactraPanRotateScaleScript::mainCameraNode() {
    const plat::Camera* camera = render::mainCamera();
    return camera ? refOf(camera->node()) : Ref<Node>();
}

void TactraPanRotateScaleScript::onCreate() { Camera = mainCameraNode(); }

void TactraPanRotateScaleScript::onStart() {
    // Looked up again because there may have been no main camera yet when onCreate ran.
    if (!Camera) Camera = mainCameraNode();
    const Ref<Component> self = refOf<Component>(*this);
    PanGesture = std::make_shared<gesture::Pan>(PanMinimumTouchCount, 2);
    PanGesture->onStateUpdated.add([this](gesture::Recogniser& g) { onPan(g, false); });
    PanGestureSingle = std::make_shared<gesture::Pan>(1, 1);
    PanGestureSingle->onStateUpdated.add([this](gesture::Recogniser& g) { onPan(g, true); });
    gesture::add(self, PanGesture);
    gesture::add(self, PanGestureSingle);
}

void TactraPanRotateScaleScript::DestroyThis() {
    if (PanGesture) gesture::remove(*PanGesture);
    if (PanGestureSingle) gesture::remove(*PanGestureSingle);
}

void TactraPanRotateScaleScript::onPan(gesture::Recogniser& g, bool single) {
    // Tested before the lock and the mode, so that a drag still ends if either changed while it
    // ran. Both recognisers can report an end; the second finds moving_ false and does nothing.
    if (g.state() == gesture::State::Finished || g.state() == gesture::State::Failed) {
        end();
        return;
    }
    const gestoMainManager* m = manager();
    if (isLockMover || !m || !m->isModelMoveMode()) return;
    if (single) {
        if (!input::keyHeld(leftCtrl)) return;
        // Pressed in mid-pan, the key starts the drag at the current focus; the pan's own start
        // would make the object jump by the distance already covered.
        if (input::keyPressed(leftCtrl)) {
            begin(g.focus());
            return;
        }
    }
    if (g.state() == gesture::State::Started) {
        begin(g.startFocus());
    } else if (g.state() == gesture::State::Running && moving_) {
        follow(g.focus());
    }
}

void TactraPanRotateScaleScript::begin(Vec2 focus) {
    startFocus = focus;
    gestoMainManager* m = manager();
    // Control pressed during a drag restarts the follow from here, not the undo step.
    if (!moving_) moving_ = m && m->startMoveModel();
    panStart = node().worldPosition();
}

void TactraPanRotateScaleScript::follow(Vec2 focus) {
    const Node* cameraNode = Camera.get();
    const plat::Camera* camera = cameraNode ? cameraNode->component<plat::Camera>() : nullptr;
    if (!camera) return;
    const Vec2 v = focus - startFocus;
    // Depth of the object along the camera's forward axis, which sets how far a pixel reaches in
    // the world. At depth 4 and sensitivity 1, z is 2.
    const float p = glm::dot(panStart - cameraNode->worldPosition(), cameraNode->forward());
    const float z = p * 0.5f * mouseSensitivity();
    // Both points use the same z, so their difference holds only the drag. It is added to
    // panStart, not to the current position, so errors do not build up from one update to the
    // next.
    const Vec3 offset = camera->pixelToWorld({v.x, v.y, z}) - camera->pixelToWorld({0.0f, 0.0f, z});
    node().setWorldPosition(panStart + offset);
}

void TactraPanRotateScaleScript::end() {
    if (!moving_) return;
    moving_ = false;
    // A drag whose object lost the selection meanwhile would record against the new selection.
    if (isLockMover) return;
    if (gestoMainManager* m = manager()) m->endMoveModel();
}

// Every kind of scene object unhooks its drag the same way before it is destroyed.
void gestoModelController::RemoveMe() { unhookDrag(node()); }
void gestoPropController::RemoveMe() { unhookDrag(node()); }
void GestoRigController::RemoveMe() { unhookDrag(node()); }
