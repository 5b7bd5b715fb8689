// tactra_orbit_script.h: the editing scene's orbit camera.
//
// The camera (`Orbiter`) turns about a pivot (`OrbitTarget`): a one-finger pan orbits (and leaves a
// fling that coasts with `OrbitInertia` per frame), a pinch zooms along the camera's forward axis,
// and a two-finger pan moves camera and pivot together so that the scene follows the touches. The
// manager locks gestures during a touch (all of them over the UI or during a gizmo drag, the
// two-finger move and zoom in model-move mode) and moves the camera from the keys and the joint
// panel's camera sliders.
//
//   Ref<TactraOrbitScript> orbit = TactraOrbitScript::Create(mainCamera);   // pivot made beside it
//   orbit->RefreshCameraPosition(selected->worldPosition(), 0, gestoMainManager::kFocusDistance);
#pragma once

#include "platform/gesture.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/scene.h"

#include <memory>

class TactraOrbitScript : public plat::Component {
public:
    // Attaches the script to `camera` with a new pivot node "OrbitTarget" at the scene root.
    static plat::Ref<TactraOrbitScript> Create(plat::Ref<plat::Node> camera);

    plat::Ref<plat::Node> OrbitTarget;
    plat::Ref<plat::Node> Orbiter;
    float OrbitXSpeed = -30.0f;  // degrees per pixel per second; 0 disables vertical orbit
    float OrbitXMaxDegrees = 0.0f;  // 0: no limit
    float OrbitYSpeed = -30.0f;
    float OrbitYMaxDegrees = 0.0f;
    float OrbitInertia = 0.925f;
    bool RequireOrbitGesturesToStartOnTarget = false;
    float zoomScaleFactor = 2.0f;
    plat::input::Key leftCtrl = plat::input::Key::LeftControl;

    bool isLockAllGesture = false;
    bool isLockScale = false;
    bool isLockMove = false;
    float xDegrees = 0.0f, yDegrees = 0.0f;
    plat::Vec2 panVelocity{0.0f};
    plat::Vec2 manualVelocity{0.0f};
    float scaleValue = 0.0f;
    plat::Vec3 _moveOrbiterValue{0.0f}, _moveOrbiterTargetValue{0.0f};
    plat::Vec3 panCameraMoveStart{0.0f}, panOrbiterTargetMoveStart{0.0f};
    plat::Vec2 focusStart{0.0f};
    float dtX = 0.0f, dtY = 0.0f;
    float lastFocusX = 0.0f, lastFocusY = 0.0f;

    std::shared_ptr<plat::gesture::Pan> panGesture;
    std::shared_ptr<plat::gesture::Pinch> scaleGesture;
    std::shared_ptr<plat::gesture::Pan> CameraMoveGesture;

    void onStart() override;
    void onUpdate() override;
    void onAfterUpdate() override;

    // Pivot at point + (0, 0.9, 0), a figure's middle; camera dist in front (dir 0), to the right (1)
    // or to the left (any other) of it and 0.9 higher, looking at it.
    void RefreshCameraPosition(const plat::Vec3& point, int dir, float dist);
    void SetMenualState(const plat::Vec3& pos, const plat::Vec3& targetPos);
    // Locking also stops a coasting fling.
    void SetAllGestureLock(bool lock);
    void SetGetureLockTwoTouch(bool lock);
    // Queues a move along the camera's right and up axes (replacing what was queued) and a zoom.
    void CameraMoveManual(float x, float y, float z);
    // Adds to the orbit velocity; z rolls the camera about its forward axis by z degrees.
    void SetMenualPanVelocity(float x, float y, float z);
    // Back to where the camera and the pivot stood when the script started; a fling stops.
    void ResetCameraFirst();
    // Orbits by (x, y) pixels' worth at this frame's delta time.
    void UpdateOrbit(float x, float y, bool fromManual);

private:
    void onPan(plat::gesture::Recogniser& g);
    void onPinch(plat::gesture::Recogniser& g);
    void onCameraMove(plat::gesture::Recogniser& g);
    // The two-finger move's steps, for that gesture and for a one-finger pan with left Control.
    void beginCameraMove(plat::Vec2 focus);
    void runCameraMove(plat::gesture::Recogniser& g);
    static float mouseSensitivity();
    plat::Vec3 firstCameraPosition_{0.0f};
    plat::Quat firstCameraRotation_ = plat::quatXYZW(0.0f, 0.0f, 0.0f, 1.0f);
    plat::Vec3 firstPivotPosition_{0.0f};
    static bool reverseDrag();
};
