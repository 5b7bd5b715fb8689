/*
 * Orbits a camera node around a pivot node, and moves and zooms it, from touch gestures and from
 * direct calls. One-finger drags turn the camera at once and can leave a fling velocity on
 * release; two-finger drags move camera and pivot together; pinches push the camera along its
 * view. Manual moves and spins are stored and applied by onUpdate, while the placing calls set the
 * nodes immediately. The full gesture lock stops the gesture paths but not the manual ones, so
 * callers can still steer a locked camera.
 */
#include "editor/tactra_orbit_script.h"

#include "editor/gesto_main_manager.h"
#include "platform/app.h"
#include "platform/frame.h"

#include <algorithm>

using namespace plat;

namespace {

// Half a standing figure's height (metres): the pivot sits at a figure's middle.
constexpr float kPivotHeight = 0.9f;
// A camera move across the whole screen moves camera and pivot by this many units.
constexpr float kScreenMoveUnits = 6.0f;
constexpr float kFlingScale = 0.01f;

bool nonZero(const Vec2& v) { return v.x != 0.0f || v.y != 0.0f; }
bool nonZero(const Vec3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

// Cuts a step so that the accumulated angle stays within ±limit (no limit at 0).
float limitStep(float step, float accumulated, float limit) {
    if (limit <= 0.0f) return step;
    // With 70 accumulated, a step of 20 and a limit of 80, the sum is cut to 80 and 10 is
    // returned; at the limit, further steps that way return 0.
    return std::clamp(accumulated + step, -limit, limit) - accumulated;
}

}  // namespace

Ref<TactraOrbitScript> TactraOrbitScript::Create(Ref<Node> camera) {
    if (!camera) return {};
    TactraOrbitScript& script = camera->attach<TactraOrbitScript>();
    script.Orbiter = camera;
    script.OrbitTarget = Node::create("OrbitTarget");
    return refOf(script);
}

float TactraOrbitScript::mouseSensitivity() {
    const gestoMainManager* m = gestoMainManager::instance.get();
    return m ? m->myOptionData.MouseSensitivity : 1.0f;
}

bool TactraOrbitScript::reverseDrag() {
    const gestoMainManager* m = gestoMainManager::instance.get();
    return m && m->myOptionData.bReverseDragMode;
}

void TactraOrbitScript::onStart() {
    const Ref<Component> self = refOf<Component>(*this);
    // The starting pose is kept for ResetCameraFirst, so the nodes must be in place before this
    // runs.
    if (const Node* camera = Orbiter.get()) {
        firstCameraPosition_ = camera->worldPosition();
        firstCameraRotation_ = camera->worldRotation();
    }
    if (const Node* pivot = OrbitTarget.get()) firstPivotPosition_ = pivot->worldPosition();
    panGesture = std::make_shared<gesture::Pan>(1, 1);
    panGesture->onStateUpdated.add([this](gesture::Recogniser& g) { onPan(g); });
    scaleGesture = std::make_shared<gesture::Pinch>();
    scaleGesture->onStateUpdated.add([this](gesture::Recogniser& g) { onPinch(g); });
    CameraMoveGesture = std::make_shared<gesture::Pan>(2, 2);
    CameraMoveGesture->onStateUpdated.add([this](gesture::Recogniser& g) { onCameraMove(g); });
    if (RequireOrbitGesturesToStartOnTarget) {
        panGesture->restrictTo(OrbitTarget);
        scaleGesture->restrictTo(OrbitTarget);
    }
    gesture::add(self, panGesture);
    gesture::add(self, scaleGesture);
    gesture::add(self, CameraMoveGesture);
}

void TactraOrbitScript::onUpdate() {
    // A manual spin takes the whole frame: the fling neither turns the camera nor decays until it
    // ends. Each frame multiplies the velocity by OrbitInertia, so at 0.9 a 10 becomes 9, then
    // 8.1, and at 0 it lasts one frame.
    if (nonZero(manualVelocity)) {
        UpdateOrbit(manualVelocity.x, manualVelocity.y, true);
        manualVelocity *= OrbitInertia;
    } else {
        if (!isLockAllGesture) UpdateOrbit(panVelocity.x, panVelocity.y, false);
        panVelocity *= OrbitInertia;
    }

    Node* camera = Orbiter.get();
    Node* pivot = OrbitTarget.get();
    // Returning here keeps pending zoom and move amounts until both nodes exist; below, each is
    // zeroed once applied, or it would repeat every frame.
    if (!camera || !pivot) return;
    if (scaleValue != 0.0f) {
        camera->translate(camera->forward() * scaleValue);
        scaleValue = 0.0f;
    }
    if (nonZero(_moveOrbiterValue) || nonZero(_moveOrbiterTargetValue)) {
        camera->setWorldPosition(camera->worldPosition() - _moveOrbiterValue);
        pivot->setWorldPosition(pivot->worldPosition() - _moveOrbiterTargetValue);
        _moveOrbiterValue = _moveOrbiterTargetValue = Vec3(0.0f);
    }
}

void TactraOrbitScript::onAfterUpdate() { dtX = dtY = 0.0f; }

void TactraOrbitScript::UpdateOrbit(float x, float y, bool fromManual) {
    if (isLockAllGesture && !fromManual) return;
    Node* camera = Orbiter.get();
    Node* pivot = OrbitTarget.get();
    if (!camera || !pivot) return;
    const float dt = static_cast<float>(clock::delta());
    const Vec3 centre = pivot->worldPosition();
    // The axes cross over: vertical input y turns about the camera's right axis and counts in
    // xDegrees, horizontal input x turns about world up and counts in yDegrees. Both steps are
    // scaled by the frame time.
    if (OrbitXSpeed != 0.0f) {
        const float a = limitStep(OrbitXSpeed * y * dt, xDegrees, OrbitXMaxDegrees);
        if (a != 0.0f) {
            xDegrees += a;
            camera->orbitAbout(centre, camera->right(), a);
        }
    }
    if (OrbitYSpeed != 0.0f) {
        float b = OrbitYSpeed * x * dt;
        if (reverseDrag()) b = -b;
        b = limitStep(b, yDegrees, OrbitYMaxDegrees);
        if (b != 0.0f) {
            yDegrees += b;
            camera->orbitAbout(centre, kUp, b);
        }
    }
}

void TactraOrbitScript::onPan(gesture::Recogniser& g) {
    if (isLockAllGesture) {
        panVelocity = Vec2(0.0f);
        return;
    }
    // Pressing the key in mid-drag takes the present focus and node positions as the new start, so
    // the camera does not jump by the distance already dragged. While it is held, the one-finger
    // drag moves the camera instead of orbiting.
    if (input::keyPressed(leftCtrl)) {
        beginCameraMove(g.focus());
        return;
    }
    if (input::keyHeld(leftCtrl)) {
        runCameraMove(g);
        return;
    }
    switch (g.state()) {
    case gesture::State::Started:
        lastFocusX = g.focus().x;
        lastFocusY = g.focus().y;
        panVelocity = Vec2(0.0f);
        break;
    case gesture::State::Running:
        // A second update in one frame is skipped without losing movement, as the last focus stays
        // put: from 100, updates at 104 and 107 turn by 4, and a next-frame update at 110 turns by
        // 6. onAfterUpdate clears the pair to let the next frame through.
        if (dtX != 0.0f || dtY != 0.0f) break;
        dtX = g.focus().x - lastFocusX;
        dtY = g.focus().y - lastFocusY;
        lastFocusX = g.focus().x;
        lastFocusY = g.focus().y;
        UpdateOrbit(dtX * mouseSensitivity(), dtY * mouseSensitivity(), false);
        break;
    case gesture::State::Finished:
        if (OrbitInertia > 0.0f) {
            panVelocity = g.velocity() * kFlingScale;
            if (OrbitXSpeed == 0.0f) panVelocity.x = 0.0f;
            if (OrbitYSpeed == 0.0f) panVelocity.y = 0.0f;
        }
        break;
    default:
        break;
    }
}

void TactraOrbitScript::onPinch(gesture::Recogniser& g) {
    if (isLockAllGesture || isLockScale || g.state() != gesture::State::Running) return;
    const float m = static_cast<gesture::Pinch&>(g).scaleMultiplier();
    Node* camera = Orbiter.get();
    if (!camera || m <= -1.0f || m >= 3.0f) return;
    // A multiplier of 1 means no change: 1.1 with a factor of 5 moves 0.5 forward, 0.9 moves 0.5
    // back.
    camera->translate(camera->forward() * ((m - 1.0f) * zoomScaleFactor));
}

void TactraOrbitScript::onCameraMove(gesture::Recogniser& g) {
    if (isLockAllGesture || isLockMove) return;
    runCameraMove(g);
}

void TactraOrbitScript::beginCameraMove(Vec2 focus) {
    focusStart = focus;
    if (const Node* camera = Orbiter.get()) panCameraMoveStart = camera->worldPosition();
    if (const Node* pivot = OrbitTarget.get()) panOrbiterTargetMoveStart = pivot->worldPosition();
}

void TactraOrbitScript::runCameraMove(gesture::Recogniser& g) {
    if (g.state() == gesture::State::Started) {
        beginCameraMove(g.startFocus());
        return;
    }
    if (g.state() != gesture::State::Running || !nonZero(g.delta())) return;
    Node* camera = Orbiter.get();
    Node* pivot = OrbitTarget.get();
    if (!camera || !pivot) return;
    const Vec2 screen(std::max(app::screenWidth(), 1), std::max(app::screenHeight(), 1));
    const Vec2 d = (g.focus() - focusStart) / screen;
    const float k = kScreenMoveUnits * mouseSensitivity();
    const Vec3 offset = camera->right() * (d.x * k) + camera->up() * (d.y * k);
    // Positions come from the drag's start, not the last update, so rounding does not pile up.
    // Half a screen to the right at sensitivity 1 gives an offset of 3, moving both nodes 3 to the
    // left.
    camera->setWorldPosition(panCameraMoveStart - offset);
    pivot->setWorldPosition(panOrbiterTargetMoveStart - offset);
}

void TactraOrbitScript::RefreshCameraPosition(const Vec3& point, int dir, float dist) {
    Node* camera = Orbiter.get();
    Node* pivot = OrbitTarget.get();
    if (!camera || !pivot) return;
    const Vec3 centre = point + Vec3(0.0f, kPivotHeight, 0.0f);
    pivot->setWorldPosition(centre);
    // With the point at the origin, dir 0 and dist 3, the pivot is at (0, 0.9, 0) and the camera
    // at (0, 1.8, 3). Dir 1 looks from +x and any other value from -x.
    const Vec3 away = dir == 0 ? Vec3(0.0f, kPivotHeight, dist)
                      : dir == 1 ? Vec3(dist, kPivotHeight, 0.0f)
                                 : Vec3(-dist, kPivotHeight, 0.0f);
    camera->setWorldPosition(centre + away);
    camera->lookAt(centre);
}

void TactraOrbitScript::SetMenualState(const Vec3& pos, const Vec3& targetPos) {
    manualVelocity = Vec2(0.0f);
    Node* camera = Orbiter.get();
    Node* pivot = OrbitTarget.get();
    if (!camera || !pivot) return;
    camera->setWorldPosition(pos);
    pivot->setWorldPosition(targetPos);
    camera->lookAt(targetPos);
}

void TactraOrbitScript::ResetCameraFirst() {
    // Both velocities go first, or the next onUpdate would turn the camera away from the restored
    // pose.
    panVelocity = manualVelocity = Vec2(0.0f);
    Node* camera = Orbiter.get();
    Node* pivot = OrbitTarget.get();
    if (!camera || !pivot) return;
    camera->setWorldPosition(firstCameraPosition_);
    camera->setWorldRotation(firstCameraRotation_);
    pivot->setWorldPosition(firstPivotPosition_);
}

void TactraOrbitScript::SetAllGestureLock(bool lock) {
    // Only locking stops a fling: the manager unlocks after every touch-up, in the very frame
    // the fling was thrown.
    if (lock) panVelocity = Vec2(0.0f);
    isLockAllGesture = lock;
}

// One-finger orbiting stays available, since only the pinch and two-finger handlers read these
// flags.
void TactraOrbitScript::SetGetureLockTwoTouch(bool lock) { isLockMove = isLockScale = lock; }

void TactraOrbitScript::CameraMoveManual(float x, float y, float z) {
    if (const Node* camera = Orbiter.get()) {
        _moveOrbiterValue = _moveOrbiterTargetValue = camera->right() * x + camera->up() * y;
    }
    scaleValue += z;
}

void TactraOrbitScript::SetMenualPanVelocity(float x, float y, float z) {
    // Spins add up across calls and fade in onUpdate, but z rolls the camera straight away about
    // its own forward axis and leaves no velocity.
    manualVelocity += Vec2(x, y);
    Node* camera = Orbiter.get();
    if (z != 0.0f && camera) camera->rotateLocal(kForward, z);
}
