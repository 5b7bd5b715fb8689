// The panel's recorders on the manager's edit history. Joints that are gone by the time of the
// release record nothing.
#include "editor/gesto_main_manager.h"
#include "posing/joint_panel_services.h"

using namespace plat;

namespace {

// Looks the manager up afresh on each call and hands back a plain pointer, without ownership. It
// is null while instance is empty, so every recorder below tests it before use and then quietly
// records nothing.
gestoMainManager* history() { return gestoMainManager::instance.get(); }

}  // namespace

// The rotating joint is required, as the manager takes it by reference; the sub joint is optional
// and goes in as a plain pointer that may be null. The Horse, Dragon, Dino and Vehicle versions
// keep the same rule and differ only in the manager method they call.
void ManagerPanelRecorders::AddWork_RotateJoint(int uniqueID, Quat prev, Quat prevSub, Ref<Node> joint, Ref<Node> subJoint) {
    gestoMainManager* m = history();
    // The tests must stay ahead of the call: && stops at the first failure, so *joint.get() is
    // evaluated only when both the manager and the joint are there.
    if (m && joint) m->AddWork_RotateJoint(uniqueID, prev, prevSub, *joint.get(), subJoint.get());
}

void ManagerPanelRecorders::AddWork_RotateJointHorse(int uniqueID, Quat prev, Quat prevSub, Ref<Node> joint, Ref<Node> subJoint) {
    gestoMainManager* m = history();
    if (m && joint) m->AddWork_RotateJointHorse(uniqueID, prev, prevSub, *joint.get(), subJoint.get());
}

void ManagerPanelRecorders::AddWork_RotateJointDragon(int uniqueID, Quat prev, Quat prevSub, Ref<Node> joint, Ref<Node> subJoint) {
    gestoMainManager* m = history();
    if (m && joint) m->AddWork_RotateJointDragon(uniqueID, prev, prevSub, *joint.get(), subJoint.get());
}

void ManagerPanelRecorders::AddWork_RotateJointDino(int uniqueID, Quat prev, Quat prevSub, Ref<Node> joint, Ref<Node> subJoint) {
    gestoMainManager* m = history();
    if (m && joint) m->AddWork_RotateJointDino(uniqueID, prev, prevSub, *joint.get(), subJoint.get());
}

void ManagerPanelRecorders::AddWork_RotateJointVehicle(int uniqueID, Quat prev, Quat prevSub, Ref<Node> joint, Ref<Node> subJoint) {
    gestoMainManager* m = history();
    if (m && joint) m->AddWork_RotateJointVehicle(uniqueID, prev, prevSub, *joint.get(), subJoint.get());
}

// The joint stands between its own old values and prevSub, the sub joint's. Both rotations are
// Quat, so swapping them would compile and record the wrong ones.
void ManagerPanelRecorders::AddWork_RotateAndScaleJoint(int uniqueID, Quat prev, Vec3 prevScale, Ref<Node> joint,
                                                        Quat prevSub, Ref<Node> subJoint) {
    gestoMainManager* m = history();
    if (m && joint) m->AddWork_RotateAndScaleJoint(uniqueID, prev, prevScale, *joint.get(), prevSub, subJoint.get());
}

void ManagerPanelRecorders::AddWork_RotateAndScaleJointHorse(int uniqueID, Quat prev, Vec3 prevScale, Ref<Node> joint) {
    gestoMainManager* m = history();
    if (m && joint) m->AddWork_RotateAndScaleJointHorse(uniqueID, prev, prevScale, *joint.get());
}

void ManagerPanelRecorders::AddWork_MoveJointPosVehicle(int uniqueID, Vec3 prevPosition, Ref<Node> joint, bool isSubJoint) {
    gestoMainManager* m = history();
    // This manager method takes the joint as a pointer, yet the joint is still tested, so a null
    // never gets through.
    if (m && joint) m->AddWork_MoveJointPosVehicle(uniqueID, prevPosition, joint.get(), isSubJoint);
}

// Euler angles, scale and position are all Vec3, so the compiler can't catch a mixed-up order.
// Position comes last here, whereas endMoveModel and endMoveFolder take it first.
void ManagerPanelRecorders::AddWork_AdjustHorseStirrup(int uniqueID, Vec3 prevEuler, Vec3 prevScale, Vec3 prevPosition,
                                                       Ref<Node> stirrup) {
    gestoMainManager* m = history();
    if (m && stirrup) m->AddWork_AdjustHorseStirrup(uniqueID, prevEuler, prevScale, prevPosition, *stirrup.get());
}

void ManagerPanelRecorders::AddWork_MoveJointPosHorse(int uniqueID, Vec3 prevPosition, Ref<Node> joint) {
    gestoMainManager* m = history();
    if (m && joint) m->AddWork_MoveJointPosHorse(uniqueID, prevPosition, *joint.get());
}

void ManagerPanelRecorders::AddWork_HorseJointMirror(int uniqueID, bool isStirrup, Ref<Node> mirrorJoint, Vec3 prevEuler,
                                                     Vec3 prevScale, Vec3 prevPosition) {
    gestoMainManager* m = history();
    // The order changes on the way: isStirrup arrives second but is passed last, and the node
    // follows the three old vectors.
    if (m && mirrorJoint) m->AddWork_HorseJointMirror(uniqueID, prevEuler, prevScale, prevPosition, *mirrorJoint.get(), isStirrup);
}

// The unnamed bool is accepted and dropped, since the manager's dragon call is given no such
// argument. It leaves this method with the same parameter types as AddWork_HorseJointMirror; the
// dino version does likewise.
void ManagerPanelRecorders::AddWork_DragonJointMirror(int uniqueID, bool, Ref<Node> mirrorJoint, Vec3 prevEuler,
                                                      Vec3 prevScale, Vec3 prevPosition) {
    gestoMainManager* m = history();
    if (m && mirrorJoint) m->AddWork_DragonJointMirror(uniqueID, prevEuler, prevScale, prevPosition, *mirrorJoint.get());
}

void ManagerPanelRecorders::AddWork_DinoJointMirror(int uniqueID, bool, Ref<Node> mirrorJoint, Vec3 prevEuler,
                                                    Vec3 prevScale, Vec3 prevPosition) {
    gestoMainManager* m = history();
    if (m && mirrorJoint) m->AddWork_DinoJointMirror(uniqueID, prevEuler, prevScale, prevPosition, *mirrorJoint.get());
}

// Names the light by index and carries both old and new angles. With no node involved, the manager
// is the only thing to test, as in the end methods below.
void ManagerPanelRecorders::AddWork_ChangeLight(int lightIndex, Vec3 prevEuler, Vec3 newEuler) {
    if (gestoMainManager* m = history()) m->AddWork_ChangeLight(lightIndex, prevEuler, newEuler);
}

// Only the earlier values go in: neither a target nor the new values are passed, so the call alone
// doesn't tell what was moved or where it ended up.
void ManagerPanelRecorders::endMoveModel(Vec3 prevPosition, Vec3 prevEuler, Vec3 prevScale) {
    if (gestoMainManager* m = history()) m->endMoveModel(prevPosition, prevEuler, prevScale);
}

void ManagerPanelRecorders::endMoveHorse(Vec3 prevPosition, Vec3 prevEuler) {
    if (gestoMainManager* m = history()) m->endMoveHorse(prevPosition, prevEuler);
}

void ManagerPanelRecorders::endScaleHorse(Vec3 prevScale) {
    if (gestoMainManager* m = history()) m->endScaleHorse(prevScale);
}

void ManagerPanelRecorders::endMoveDragon(Vec3 prevPosition, Vec3 prevEuler) {
    if (gestoMainManager* m = history()) m->endMoveDragon(prevPosition, prevEuler);
}

void ManagerPanelRecorders::endScaleDragon(Vec3 prevScale) {
    if (gestoMainManager* m = history()) m->endScaleDragon(prevScale);
}

void ManagerPanelRecorders::endMoveDino(Vec3 prevPosition, Vec3 prevEuler) {
    if (gestoMainManager* m = history()) m->endMoveDino(prevPosition, prevEuler);
}

void ManagerPanelRecorders::endScaleDino(Vec3 prevScale) {
    if (gestoMainManager* m = history()) m->endScaleDino(prevScale);
}

void ManagerPanelRecorders::endMoveVehicle(Vec3 prevPosition, Vec3 prevEuler) {
    if (gestoMainManager* m = history()) m->endMoveVehicle(prevPosition, prevEuler);
}

void ManagerPanelRecorders::endScaleVehicle(Vec3 prevScale) {
    if (gestoMainManager* m = history()) m->endScaleVehicle(prevScale);
}

// Unlike the model and animal calls, the prop calls name their target and give the values from
// before and after.
void ManagerPanelRecorders::endMoveProp(int uniqueID, Vec3 prev, Vec3 now) {
    if (gestoMainManager* m = history()) m->endMoveProp(uniqueID, prev, now);
}

// A hand prop is addressed by modelID and handSide together, where the other prop calls use a
// uniqueID.
void ManagerPanelRecorders::endMoveHandProp(int modelID, int handSide, Vec3 prev, Vec3 now) {
    if (gestoMainManager* m = history()) m->endMoveHandProp(modelID, handSide, prev, now);
}

void ManagerPanelRecorders::endScaleProp(int uniqueID, Vec3 prev, Vec3 now) {
    if (gestoMainManager* m = history()) m->endScaleProp(uniqueID, prev, now);
}

void ManagerPanelRecorders::endScaleHandProp(int modelID, int handSide, Vec3 prev, Vec3 now) {
    if (gestoMainManager* m = history()) m->endScaleHandProp(modelID, handSide, prev, now);
}

// Prop rotations travel as Vec3, not as the Quat used for joints.
void ManagerPanelRecorders::endRotProp(int uniqueID, Vec3 prev, Vec3 now) {
    if (gestoMainManager* m = history()) m->endRotProp(uniqueID, prev, now);
}

void ManagerPanelRecorders::endRotHandProp(int modelID, int handSide, Vec3 prev, Vec3 now) {
    if (gestoMainManager* m = history()) m->endRotHandProp(modelID, handSide, prev, now);
}

void ManagerPanelRecorders::endMoveFolder(Vec3 prevPosition, Vec3 prevEuler, Vec3 prevScale) {
    if (gestoMainManager* m = history()) m->endMoveFolder(prevPosition, prevEuler, prevScale);
}

void ManagerPanelRecorders::endAdjustCenter(Vec3 prevPivot) {
    if (gestoMainManager* m = history()) m->endAdjustCenter(prevPivot);
}
