// Applying one history record in one direction: the joint, object and prop moves, the hand props,
// the lights and the mirrors here, the other kinds through the object appliers. Objects are found
// by the record's unique id; a missing object or joint applies nothing. Nothing records a step.
#include "editor/gesto_main_manager.h"

#include "platform/log.h"

using namespace plat;

namespace {

// Replays one record on the live scene: SetWorkBuffer switches on the kind of step, finds the
// object by id and hands it to a helper, which writes either the prev or the changed half of the
// record through pick. The helpers take null objects and joints and do nothing with them, so a
// record outliving its object is harmless to replay. Values are written as absolute states, not as
// differences, except for the mirrors, which run the same operation in both directions. Kinds not
// listed in the switch go to the folder applier first and then to the object applier.
template <class T>
const T& pick(bool isUndo, const T& prev, const T& changed) {
    return isUndo ? prev : changed;
}

// The sub joint of a rig step: by its own name, else the rig's answer for the main joint (the
// jaw of a head). Only a step that moved a sub joint carries its rotations.
Node* rigSubJoint(const GestoRigController& rig, const gestoWorkHistoryData& w) {
    // Without the flag the result is null, and rotateJoints then leaves the sub joint as it stands
    // instead of writing the record's unused sub rotation to it.
    if (!w.bHasSubJoint) return nullptr;
    if (Node* n = rig.GetJointAtName(w.targetSubString).get()) return n;
    if (Node* n = rig.GetSubJointAtName(w.targetSubString).get()) return n;
    return rig.GetSubJointAtName(w.targetMainString).get();
}

// Each joint is tested on its own, so a missing main joint does not stop the sub joint from being
// restored, nor the other way round.
void rotateJoints(Node* mainJoint, Node* subJoint, const gestoWorkHistoryData& w, bool isUndo) {
    if (mainJoint) mainJoint->setLocalRotation(pick(isUndo, w.prevRotationMain, w.changedRotationMain));
    if (subJoint) subJoint->setLocalRotation(pick(isUndo, w.prevRotationSub, w.changedRotationSub));
}

// Serves horses, dragons, vehicles and dinos through their common rig base. The highlight mesh is
// refreshed after the rotations, so that it is brought up to date with the new pose.
void applyRigJointRotation(GestoRigController* rig, const gestoWorkHistoryData& w, bool isUndo) {
    if (!rig) return;
    rotateJoints(rig->GetJointAtName(w.targetMainString).get(), rigSubJoint(*rig, w), w, isUndo);
    rig->RefreshHighlightMesh();
}

void applyFigureJointRotation(gestoModelController* figure, const gestoWorkHistoryData& w, bool isUndo) {
    if (!figure) return;
    // A figure looks for the sub joint by its own name alone, without the further lookups that
    // rigSubJoint makes for a rig.
    Node* sub = w.bHasSubJoint ? figure->GetSubJointAtName(w.targetSubString).get() : nullptr;
    rotateJoints(figure->GetJointAtName(w.targetMainString).get(), sub, w, isUndo);
}

// Takes its joint from the caller and leaves the highlight refresh to it, because figures and
// horses are looked up through different classes.
void rotateAndScale(Node* joint, const gestoWorkHistoryData& w, bool isUndo) {
    if (!joint) return;
    joint->setLocalRotation(pick(isUndo, w.prevRotationMain, w.changedRotationMain));
    joint->setLocalScale(pick(isUndo, w.prevVectorScale, w.changedVectorScale));
}

// Joint mirrors and stirrups: position, scale, then Euler angles.
void applyJointTransform(GestoRigController* rig, const gestoWorkHistoryData& w, bool isUndo) {
    if (!rig) return;
    Node* joint = rig->GetJointAtName(w.targetMainString).get();
    // Without the joint the rig is left untouched, so the highlight refresh is skipped too.
    if (!joint) return;
    joint->setLocalPosition(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
    joint->setLocalScale(pick(isUndo, w.prevVectorScale, w.changedVectorScale));
    // The angles come from the Euler pair of vectors, not from prevRotationMain and
    // changedRotationMain, so a recorder of these kinds has to fill the vectors.
    joint->setLocalEuler(pick(isUndo, w.prevVectorRot, w.changedVectorRot));
    rig->RefreshHighlightMesh();
}

// The caller passes the joint because vehicles have two lookups, one for ordinary joints and one
// for position joints.
void moveJoint(GestoRigController& rig, Node* joint, const gestoWorkHistoryData& w, bool isUndo) {
    if (!joint) return;
    joint->setLocalPosition(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
    rig.RefreshHighlightMesh();
}

// Takes the plain component base, as only the node is needed. This lets one helper scale horses,
// dragons, dinos and vehicles.
void scaleObject(Component* object, const gestoWorkHistoryData& w, bool isUndo) {
    if (object) object->node().setLocalScale(pick(isUndo, w.prevVectorScale, w.changedVectorScale));
}

// Restores place and rotation but not scale. The moveModel case writes the scale itself, so the
// other kinds of object keep their current scale here.
void moveObject(Component* object, const gestoWorkHistoryData& w, bool isUndo) {
    if (!object) return;
    object->node().setLocalPosition(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
    object->node().setLocalRotation(pick(isUndo, w.prevRotationMain, w.changedRotationMain));
}

void applyHandProp(gestoModelController* figure, const gestoWorkHistoryData& w, bool isUndo) {
    // The side travels in changedIntValue, nonzero for the right hand, and is read from there for
    // undo and redo alike.
    GestoModelHandController* hand =
        figure ? (w.changedIntValue != 0 ? figure->myRightHandController : figure->myLeftHandController).get() : nullptr;
    if (!hand) return;
    // All three hand prop kinds keep their value in the position vectors, so the kind alone tells
    // what the numbers mean.
    const Vec3& value = pick(isUndo, w.prevVectorPos, w.changedVectorPos);
    // setTransform takes all three parts at once, so the current ones are read first and one is
    // replaced. Undoing a scale from (1,1,1) to (2,2,2) passes (1,1,1) with the position and
    // rotation the prop has now.
    Vec3 position = hand->getPropPos();
    Vec3 scale = hand->getPropScale();
    Quat rotation = hand->getPropRot_Quaternion();
    if (w.workType == HistoryType::moveHandProp) position = value;
    if (w.workType == HistoryType::scaleHandProp) scale = value;
    // The rotation is recorded as Euler angles and has to become a quaternion before it is handed
    // over.
    if (w.workType == HistoryType::rotHandProp) rotation = fromEuler(value);
    hand->setTransform(position, scale, rotation);
}

void applyPropReset(gestoPropController* prop, const gestoWorkHistoryData& w, bool isUndo) {
    if (!prop) return;
    Node& n = prop->node();
    n.setLocalPosition(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
    // Redo needs no recorded rotation or scale, since a reset ends at identity and at scale one.
    // The position does need its changed value, because it depends on the ground found at the time
    // of the reset.
    n.setLocalRotation(isUndo ? w.prevRotationMain : identityQuat());
    n.setLocalScale(isUndo ? w.prevVectorScale : Vec3(1.0f));
}

void applyVehiclePose(GestoVehicleController* vehicle, const gestoWorkHistoryData& w, bool isUndo) {
    if (!vehicle) return;
    // An empty pose pointer stands for the default pose: a step recorded with no before pose is
    // undone by ResetPose.
    const VehiclePoseData* pose = pick(isUndo, w.prevVehicleData, w.changedVehicleData).get();
    if (pose) {
        vehicle->SetCopyPose(*pose, true);
    } else {
        vehicle->ResetPose();
    }
}

// A template, because the figure and the rigs are passed as their own types and need only share a
// SetMirrorPose method.
template <class Rig>
void mirrorRig(Rig* rig) {
    if (rig) rig->SetMirrorPose();
}

}  // namespace

// The id is an object id in most cases, but the light case uses it as a choice between two lights.
// A new kind needs a case here or in one of the two appliers behind the default branch, or its
// record must be one they handle.
void gestoMainManager::SetWorkBuffer(const gestoWorkHistoryData& w, bool isUndo) {
    const int id = w.uniqueID;
    switch (w.workType) {
    case HistoryType::rotateJoint:
        applyFigureJointRotation(GetModelController(id).get(), w, isUndo);
        break;
    case HistoryType::rotateJointHorse:
        applyRigJointRotation(GetHorseController(id).get(), w, isUndo);
        break;
    case HistoryType::rotateJointDragon:
        applyRigJointRotation(GetDragonController(id).get(), w, isUndo);
        break;
    case HistoryType::rotateJointVehicle:
        applyRigJointRotation(GetVehicleController(id).get(), w, isUndo);
        break;
    case HistoryType::rotateJointDino:
        applyRigJointRotation(GetDinoController(id).get(), w, isUndo);
        break;
    case HistoryType::rotateAndScaleJoint:
        if (gestoModelController* figure = GetModelController(id).get()) {
            rotateAndScale(figure->GetJointAtName(w.targetMainString).get(), w, isUndo);
            // The sub joint gets a rotation only; the recorded scale belongs to the main joint. It
            // is restored even if the main joint is not found.
            if (Node* twist = w.bHasSubJoint ? figure->GetSubJointAtName(w.targetSubString).get() : nullptr)
                twist->setLocalRotation(pick(isUndo, w.prevRotationSub, w.changedRotationSub));
            figure->RefreshHighlightMesh();
        }
        break;
    case HistoryType::rotateAndScaleJointHorse:
        if (gestoHorseController* horse = GetHorseController(id).get()) {
            rotateAndScale(horse->GetJointAtName(w.targetMainString).get(), w, isUndo);
            horse->RefreshHighlightMesh();
        }
        break;
    case HistoryType::moveJointHorse:
        if (gestoHorseController* horse = GetHorseController(id).get())
            moveJoint(*horse, horse->GetJointAtName(w.targetMainString).get(), w, isUndo);
        break;
    case HistoryType::moveJointVehicle:
        if (GestoVehicleController* vehicle = GetVehicleController(id).get())
            moveJoint(*vehicle, vehicle->GetJointAtName(w.targetMainString).get(), w, isUndo);
        break;
    // Differs from moveJointVehicle in its lookup: these names belong to the position joints. A
    // missing one is logged on undo only, and moveJoint then skips the null.
    case HistoryType::moveJointVehicleSub:
        if (GestoVehicleController* vehicle = GetVehicleController(id).get()) {
            Node* joint = vehicle->GetPositionJointAtName(w.targetMainString).get();
            if (!joint && isUndo) log::error("Error UndoBuffer");
            moveJoint(*vehicle, joint, w, isUndo);
        }
        break;
    case HistoryType::AdjustHorstStirrup:
    // The stirrup adjustment and the horse mirror carry the same three vectors, so one helper
    // serves both.
    case HistoryType::horseJointMirror:
        applyJointTransform(GetHorseController(id).get(), w, isUndo);
        break;
    case HistoryType::dragonJointMirror:
        applyJointTransform(GetDragonController(id).get(), w, isUndo);
        break;
    case HistoryType::DinoJointMirror:
        applyJointTransform(GetDinoController(id).get(), w, isUndo);
        break;
    case HistoryType::scaleHorse:
        scaleObject(GetHorseController(id).get(), w, isUndo);
        break;
    case HistoryType::scaleDragon:
        scaleObject(GetDragonController(id).get(), w, isUndo);
        break;
    case HistoryType::scaleDino:
        scaleObject(GetDinoController(id).get(), w, isUndo);
        break;
    case HistoryType::scaleVehicle:
        scaleObject(GetVehicleController(id).get(), w, isUndo);
        break;
    case HistoryType::moveModel:
        if (gestoModelController* figure = GetModelController(id).get()) {
            moveObject(figure, w, isUndo);
            // A figure's move record must also carry both scales, since they are written here
            // whether or not the scale changed.
            figure->node().setLocalScale(pick(isUndo, w.prevVectorScale, w.changedVectorScale));
        }
        break;
    case HistoryType::moveHorse:
        moveObject(GetHorseController(id).get(), w, isUndo);
        break;
    case HistoryType::moveDragon:
        moveObject(GetDragonController(id).get(), w, isUndo);
        break;
    case HistoryType::moveDino:
        moveObject(GetDinoController(id).get(), w, isUndo);
        break;
    case HistoryType::moveVehicle:
        moveObject(GetVehicleController(id).get(), w, isUndo);
        break;
    case HistoryType::setPresetVehicle:
        applyVehiclePose(GetVehicleController(id).get(), w, isUndo);
        break;
    case HistoryType::moveGlobalProp:
        if (gestoPropController* prop = GetPropController(id).get())
            prop->node().setLocalPosition(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
        break;
    // Scale is taken from the position vectors, not from prevVectorScale. The recorder of this
    // kind has to fill the same pair, and the rotation case below reads its Euler angles from it
    // too.
    case HistoryType::scaleGlobalProp:
        if (gestoPropController* prop = GetPropController(id).get())
            prop->node().setLocalScale(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
        break;
    case HistoryType::rotateGlobalProp:
        if (gestoPropController* prop = GetPropController(id).get())
            prop->node().setLocalEuler(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
        break;
    case HistoryType::resetGlobalPropAll:
        applyPropReset(GetPropController(id).get(), w, isUndo);
        break;
    case HistoryType::moveHandProp:
    case HistoryType::scaleHandProp:
    case HistoryType::rotHandProp:
        applyHandProp(GetModelController(id).get(), w, isUndo);
        break;
    case HistoryType::changeLight:
        // Id 0 picks the directional light and any other id the back light; no object is looked
        // up.
        if (Node* light = (id != 0 ? lightBack : lightDirection).get())
            light->setLocalEuler(pick(isUndo, w.prevVectorPos, w.changedVectorPos));
        break;
    // The direction is ignored: undo mirrors again, which restores the pose only as long as a
    // second mirror cancels the first. The record therefore carries no pose.
    case HistoryType::mirrorPose:
        mirrorRig(GetModelController(id).get());
        break;
    case HistoryType::mirrorPoseDragon:
        mirrorRig(GetDragonController(id).get());
        break;
    case HistoryType::mirrorPoseHorse:
        mirrorRig(GetHorseController(id).get());
        break;
    case HistoryType::mirrorPoseDino:
        mirrorRig(GetDinoController(id).get());
        break;
    default:
        // SetWorkBuffer_Folder returns true when it has dealt with the record; only then is the
        // object applier skipped.
        if (!SetWorkBuffer_Folder(w, isUndo)) SetWorkBuffer_Objects(w, isUndo);
        break;
    }
}
