/*
 * Forwards each joint-panel command to the live manager, or to the orbit camera that manager
 * holds. The manager is looked up afresh on every call, so the object itself keeps no state and
 * can be built before the manager exists. Without a target a command does nothing, and the one
 * query falls back to a fixed direction.
 */
#include "editor/manager_panel_commands.h"

#include "editor/gesto_main_manager.h"

namespace {

constexpr int kCentreDirection = 4;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

// Empty when either the manager or its camera is missing, so callers need one check for both.
TactraOrbitScript* orbit() {
    gestoMainManager* m = manager();
    return m ? m->gestureCameraConroller.get() : nullptr;
}

}  // namespace

int ManagerPanelCommands::GetCurrentModel_EyeDir(int side) {
    const gestoMainManager* m = manager();
    return m ? m->GetCurrentModel_EyeDir(side) : kCentreDirection;
}

void ManagerPanelCommands::SetCurrentModel_EyeDir(int side, int direction, bool record) {
    if (gestoMainManager* m = manager()) m->SetCurrentModel_EyeDir(side, direction, record);
}

void ManagerPanelCommands::SetHandPoseInstant(int handSide, int poseIndex) {
    if (gestoMainManager* m = manager()) m->SetHandPoseInstant(handSide, poseIndex);
}

void ManagerPanelCommands::SetHandPoseMirror(bool rightToLeft) {
    // The manager takes the direction as a number: 1 for right to left, 0 for left to right.
    if (gestoMainManager* m = manager()) m->SetHandPoseMirror(rightToLeft ? 1 : 0);
}

void ManagerPanelCommands::SetMirrorModel(int uniqueID, bool record) {
    if (gestoMainManager* m = manager()) m->SetMirrorModel(uniqueID, record);
}

void ManagerPanelCommands::resetOrbitCamera(int viewType) {
    if (gestoMainManager* m = manager()) m->resetOrbitCamera(viewType);
}

void ManagerPanelCommands::CameraMoveManual(float x, float y, float z) {
    if (TactraOrbitScript* o = orbit()) o->CameraMoveManual(x, y, z);
}

void ManagerPanelCommands::SetMenualPanVelocity(float x, float y, float z) {
    if (TactraOrbitScript* o = orbit()) o->SetMenualPanVelocity(x, y, z);
}

void ManagerPanelCommands::CloseDragonFootEditor() {
    gestoMainManager* m = manager();
    const DragonFootEditManager* editor = m ? m->dragonFootEditManager.get() : nullptr;
    // A non-null editor implies a non-null m, since the editor was reached through it.
    if (editor && editor->node().ownActive()) m->CloseDragonFootEditor();
}

void ManagerPanelCommands::OnClickOpenWingEdit(int side) {
    if (gestoMainManager* m = manager()) m->OnClickOpenWingEdit(side);
}
