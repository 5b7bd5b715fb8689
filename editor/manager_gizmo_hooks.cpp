/*
 * Answers the joint panel's gizmo calls from the live manager: without one the toggle reads false,
 * and locking also stops the orbit camera's gestures.
 */
#include "editor/manager_gizmo_hooks.h"

#include "editor/gesto_main_manager.h"

bool ManagerGizmoHooks::isGizmoGlobalToggle() const {
    const gestoMainManager* m = gestoMainManager::instance.get();
    return m && m->myOptionData.isGizmoToggle;
}

void ManagerGizmoHooks::lockTouchForGizmo() {
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m) return;
    m->isTouchGizmo = true;
    if (TactraOrbitScript* orbit = m->gestureCameraConroller.get()) orbit->SetAllGestureLock(true);
    m->isTouchLock = true;
}
