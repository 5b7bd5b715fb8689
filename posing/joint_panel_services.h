// joint_panel_services.h: what the joint panel asks of the rest of the editor beyond the
// selection and the rigs.
//
// JointPanelRecorders: the history recorders that turn a release into undo steps. The panel
// starts with ManagerPanelRecorders (the manager's history); tests put their own in.
// JointPanelCommands: the camera, eye, hand-pose, figure-mirror and dragon-editor commands its
// buttons and sliders drive. None until the manager offers them; the panel skips them then.
//
// Recorders compare the before and after values themselves and record nothing when nothing
// changed; AddWork_ChangeLight does not compare (the panel compares before calling it).
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

// The joint functions get the values from before the edit plus the node itself, and no new value,
// so the node must already hold its new pose when they are called. Calling one before the reset or
// mirror is applied would compare the old pose with itself and record nothing.
class JointPanelRecorders {
public:
    // Virtual so that a recorder can be destroyed through a pointer to this interface.
    virtual ~JointPanelRecorders() = default;

    // Joint recorders.
    virtual void AddWork_RotateJoint(int uniqueID, plat::Quat prev, plat::Quat prevSub, plat::Ref<plat::Node> joint,
                                     plat::Ref<plat::Node> subJoint) = 0;
    // The twist joint (or none) that turns along with the scaled part is part of the step.
    virtual void AddWork_RotateAndScaleJoint(int uniqueID, plat::Quat prev, plat::Vec3 prevScale,
                                             plat::Ref<plat::Node> joint, plat::Quat prevSub,
                                             plat::Ref<plat::Node> subJoint) = 0;
    // The uniqueID is that of the horse that owns the joint, not of the joint. The sub-joint may
    // be empty, and prevSub then has no node to belong to.
    virtual void AddWork_RotateJointHorse(int uniqueID, plat::Quat prev, plat::Quat prevSub,
                                          plat::Ref<plat::Node> joint, plat::Ref<plat::Node> subJoint) = 0;
    // Takes the same arguments as the horse version, with the dragon's uniqueID. The kind of rig
    // is told by the function chosen, so calling the wrong one would pair the id with the wrong
    // kind of figure.
    virtual void AddWork_RotateJointDragon(int uniqueID, plat::Quat prev, plat::Quat prevSub,
                                           plat::Ref<plat::Node> joint, plat::Ref<plat::Node> subJoint) = 0;
    virtual void AddWork_RotateJointDino(int uniqueID, plat::Quat prev, plat::Quat prevSub,
                                         plat::Ref<plat::Node> joint, plat::Ref<plat::Node> subJoint) = 0;
    // Joint and subJoint need not be a joint and its helper: the vehicle reset also passes a left
    // and right pair here, the left one as joint, so that both turn back in a single step.
    virtual void AddWork_RotateJointVehicle(int uniqueID, plat::Quat prev, plat::Quat prevSub,
                                            plat::Ref<plat::Node> joint, plat::Ref<plat::Node> subJoint) = 0;
    // The flag tells whose position is recorded. The vehicle reset passes false for the selected
    // joint in position mode and true when it puts the sub-joint back.
    virtual void AddWork_MoveJointPosVehicle(int uniqueID, plat::Vec3 prevPosition, plat::Ref<plat::Node> joint,
                                             bool isSubJoint) = 0;
    // Takes all three parts of the stirrup's earlier transform at once, with the rotation as Euler
    // angles where the joint turns use quaternions.
    virtual void AddWork_AdjustHorseStirrup(int uniqueID, plat::Vec3 prevEuler, plat::Vec3 prevScale,
                                            plat::Vec3 prevPosition, plat::Ref<plat::Node> stirrup) = 0;
    // Only the position is handed over. The rig reset uses it for a stirrup in mode 0, reading
    // prevPosition from the node just before the position is put back.
    virtual void AddWork_MoveJointPosHorse(int uniqueID, plat::Vec3 prevPosition, plat::Ref<plat::Node> joint) = 0;
    // Has no sub-joint, unlike the figure version. The rig reset uses it for a stirrup in mode 1,
    // where the scale is what it puts back.
    virtual void AddWork_RotateAndScaleJointHorse(int uniqueID, plat::Quat prev, plat::Vec3 prevScale,
                                                  plat::Ref<plat::Node> joint) = 0;
    // The node is the one that was written to, the opposite side, and the three before-values must
    // be read from it before the mirror overwrites them. With isStirrup set the mirror has changed
    // the position too; without it, only rotation and scale.
    virtual void AddWork_HorseJointMirror(int uniqueID, bool isStirrup, plat::Ref<plat::Node> mirrorJoint,
                                          plat::Vec3 prevEuler, plat::Vec3 prevScale, plat::Vec3 prevPosition) = 0;
    virtual void AddWork_DragonJointMirror(int uniqueID, bool isStirrup, plat::Ref<plat::Node> mirrorJoint,
                                           plat::Vec3 prevEuler, plat::Vec3 prevScale, plat::Vec3 prevPosition) = 0;
    virtual void AddWork_DinoJointMirror(int uniqueID, bool isStirrup, plat::Ref<plat::Node> mirrorJoint,
                                         plat::Vec3 prevEuler, plat::Vec3 prevScale, plat::Vec3 prevPosition) = 0;
    // Both angles are passed because no light node is: the index alone names the light, 0 for the
    // panel's dirLight and 1 for its backLight.
    virtual void AddWork_ChangeLight(int lightIndex, plat::Vec3 prevEuler, plat::Vec3 newEuler) = 0;

    // Whole objects (the recorders read the object's transform now from the manager's selection).
    virtual void endMoveModel(plat::Vec3 prevPosition, plat::Vec3 prevEuler, plat::Vec3 prevScale) = 0;
    // The four rigs split what endMoveModel takes in one call: position and rotation go through
    // these functions, scale through the endScale ones. A caller must pick by what was edited,
    // since a scale change cannot be expressed here.
    virtual void endMoveHorse(plat::Vec3 prevPosition, plat::Vec3 prevEuler) = 0;
    virtual void endMoveDragon(plat::Vec3 prevPosition, plat::Vec3 prevEuler) = 0;
    virtual void endMoveDino(plat::Vec3 prevPosition, plat::Vec3 prevEuler) = 0;
    virtual void endMoveVehicle(plat::Vec3 prevPosition, plat::Vec3 prevEuler) = 0;
    virtual void endScaleHorse(plat::Vec3 prevScale) = 0;
    virtual void endScaleDragon(plat::Vec3 prevScale) = 0;
    virtual void endScaleDino(plat::Vec3 prevScale) = 0;
    virtual void endScaleVehicle(plat::Vec3 prevScale) = 0;
    // Folders: a whole move (local values) and a pivot move (its world position before).
    virtual void endMoveFolder(plat::Vec3, plat::Vec3, plat::Vec3) {}
    // Empty by default, as is endMoveFolder, so a recorder that does not deal with folders need
    // not define them. The other recorder functions are pure and must be defined.
    virtual void endAdjustCenter(plat::Vec3) {}

    // Props: free props by their id, held props by the holding figure's id and hand side.
    virtual void endMoveProp(int uniqueID, plat::Vec3 prev, plat::Vec3 now) = 0;
    // No node is passed for props, so the caller supplies both ends of the change. Both are Vec3,
    // and swapping them compiles but reverses the step.
    virtual void endScaleProp(int uniqueID, plat::Vec3 prev, plat::Vec3 now) = 0;
    virtual void endRotProp(int uniqueID, plat::Vec3 prev, plat::Vec3 now) = 0;
    // A held prop is found by figure and hand, so the id here is the figure's, whereas the
    // free-prop functions above take the prop's own.
    virtual void endMoveHandProp(int modelID, int handSide, plat::Vec3 prev, plat::Vec3 now) = 0;
    virtual void endScaleHandProp(int modelID, int handSide, plat::Vec3 prev, plat::Vec3 now) = 0;
    virtual void endRotHandProp(int modelID, int handSide, plat::Vec3 prev, plat::Vec3 now) = 0;
};

// The panel tests its pointer before use, so a missing implementation turns these actions into
// no-ops. An implementation has to define every function, as none has a default.
class JointPanelCommands {
public:
    virtual ~JointPanelCommands() = default;
    virtual int GetCurrentModel_EyeDir(int side) = 0;
    // With record set, one undo step per eye whose direction changed.
    virtual void SetCurrentModel_EyeDir(int side, int direction, bool record) = 0;
    // The panel asks for pose 0 after resetting a figure joint while a hand is selected. It never
    // passes the hand side -1, which stands for no selected hand.
    virtual void SetHandPoseInstant(int handSide, int poseIndex) = 0;
    // The direction follows the selected hand, which is the source: the panel passes false for
    // side 0 and true for side 1.
    virtual void SetHandPoseMirror(bool rightToLeft) = 0;
    virtual void SetMirrorModel(int uniqueID, bool record) = 0;
    // The panel uses three view types: 0 for its forward button, 1 for left and 2 for right. Its
    // general reset button cycles through the same three.
    virtual void resetOrbitCamera(int viewType) = 0;
    virtual void CameraMoveManual(float x, float y, float z) = 0;
    virtual void SetMenualPanVelocity(float x, float y, float z) = 0;
    virtual void CloseDragonFootEditor() = 0;
    virtual void OnClickOpenWingEdit(int side) = 0;
};

// The recorders of the manager's edit history (gestoMainManager::instance; nothing without it).
class ManagerPanelRecorders : public JointPanelRecorders {
public:
    // Neighbouring parameters often share a type, such as the two quaternions here or the three
    // vectors of a mirror step, so arguments in the wrong order still compile. Keep the order of
    // the interface when adding or editing one.
    void AddWork_RotateJoint(int uniqueID, plat::Quat prev, plat::Quat prevSub, plat::Ref<plat::Node> joint,
                             plat::Ref<plat::Node> subJoint) override;
    void AddWork_RotateAndScaleJoint(int uniqueID, plat::Quat prev, plat::Vec3 prevScale, plat::Ref<plat::Node> joint,
                                     plat::Quat prevSub, plat::Ref<plat::Node> subJoint) override;
    void AddWork_RotateJointHorse(int uniqueID, plat::Quat prev, plat::Quat prevSub, plat::Ref<plat::Node> joint,
                                  plat::Ref<plat::Node> subJoint) override;
    void AddWork_RotateJointDragon(int uniqueID, plat::Quat prev, plat::Quat prevSub, plat::Ref<plat::Node> joint,
                                   plat::Ref<plat::Node> subJoint) override;
    void AddWork_RotateJointDino(int uniqueID, plat::Quat prev, plat::Quat prevSub, plat::Ref<plat::Node> joint,
                                 plat::Ref<plat::Node> subJoint) override;
    void AddWork_RotateJointVehicle(int uniqueID, plat::Quat prev, plat::Quat prevSub, plat::Ref<plat::Node> joint,
                                    plat::Ref<plat::Node> subJoint) override;
    void AddWork_MoveJointPosVehicle(int uniqueID, plat::Vec3 prevPosition, plat::Ref<plat::Node> joint,
                                     bool isSubJoint) override;
    void AddWork_AdjustHorseStirrup(int uniqueID, plat::Vec3 prevEuler, plat::Vec3 prevScale, plat::Vec3 prevPosition,
                                    plat::Ref<plat::Node> stirrup) override;
    void AddWork_MoveJointPosHorse(int uniqueID, plat::Vec3 prevPosition, plat::Ref<plat::Node> joint) override;
    void AddWork_RotateAndScaleJointHorse(int uniqueID, plat::Quat prev, plat::Vec3 prevScale,
                                          plat::Ref<plat::Node> joint) override;
    void AddWork_HorseJointMirror(int uniqueID, bool isStirrup, plat::Ref<plat::Node> mirrorJoint, plat::Vec3 prevEuler,
                                  plat::Vec3 prevScale, plat::Vec3 prevPosition) override;
    void AddWork_DragonJointMirror(int uniqueID, bool isStirrup, plat::Ref<plat::Node> mirrorJoint, plat::Vec3 prevEuler,
                                   plat::Vec3 prevScale, plat::Vec3 prevPosition) override;
    void AddWork_DinoJointMirror(int uniqueID, bool isStirrup, plat::Ref<plat::Node> mirrorJoint, plat::Vec3 prevEuler,
                                 plat::Vec3 prevScale, plat::Vec3 prevPosition) override;
    void AddWork_ChangeLight(int lightIndex, plat::Vec3 prevEuler, plat::Vec3 newEuler) override;
    void endMoveModel(plat::Vec3 prevPosition, plat::Vec3 prevEuler, plat::Vec3 prevScale) override;
    void endMoveHorse(plat::Vec3 prevPosition, plat::Vec3 prevEuler) override;
    void endMoveDragon(plat::Vec3 prevPosition, plat::Vec3 prevEuler) override;
    void endMoveDino(plat::Vec3 prevPosition, plat::Vec3 prevEuler) override;
    void endMoveVehicle(plat::Vec3 prevPosition, plat::Vec3 prevEuler) override;
    void endScaleHorse(plat::Vec3 prevScale) override;
    void endScaleDragon(plat::Vec3 prevScale) override;
    void endScaleDino(plat::Vec3 prevScale) override;
    void endScaleVehicle(plat::Vec3 prevScale) override;
    // Replaces an empty default, so removing this override would still build while folder moves
    // stopped reaching the history. The same holds for endAdjustCenter.
    void endMoveFolder(plat::Vec3 prevPosition, plat::Vec3 prevEuler, plat::Vec3 prevScale) override;
    void endAdjustCenter(plat::Vec3 prevPivot) override;
    void endMoveProp(int uniqueID, plat::Vec3 prev, plat::Vec3 now) override;
    void endScaleProp(int uniqueID, plat::Vec3 prev, plat::Vec3 now) override;
    void endRotProp(int uniqueID, plat::Vec3 prev, plat::Vec3 now) override;
    void endMoveHandProp(int modelID, int handSide, plat::Vec3 prev, plat::Vec3 now) override;
    void endScaleHandProp(int modelID, int handSide, plat::Vec3 prev, plat::Vec3 now) override;
    void endRotHandProp(int modelID, int handSide, plat::Vec3 prev, plat::Vec3 now) override;
};
