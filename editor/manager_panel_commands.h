// manager_panel_commands.h: the manager's answers to the joint panel's commands: the camera
// resets and moves of the orbit camera, the selected figure's eye directions, hand poses and
// mirror, and the dragon wing and foot editors.
//
//   static ManagerPanelCommands commands;
//   panel->commands = &commands;
#pragma once

#include "posing/joint_panel_services.h"

class ManagerPanelCommands final : public JointPanelCommands {
public:
    // The centre direction (4) without a selected figure.
    int GetCurrentModel_EyeDir(int side) override;
    void SetCurrentModel_EyeDir(int side, int direction, bool record) override;
    void SetHandPoseInstant(int handSide, int poseIndex) override;
    // The selected hand's pose goes to the other hand: true copies the right hand's to the left.
    void SetHandPoseMirror(bool rightToLeft) override;
    void SetMirrorModel(int uniqueID, bool record) override;
    void resetOrbitCamera(int viewType) override;
    void CameraMoveManual(float x, float y, float z) override;
    void SetMenualPanVelocity(float x, float y, float z) override;
    // Only an open foot editor is closed: every set-up of the panel asks, finger editing included.
    void CloseDragonFootEditor() override;
    void OnClickOpenWingEdit(int side) override;
};
