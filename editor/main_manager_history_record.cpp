// Recorders of joint edits and of whole-object placement, and the end-of-drag recorders: each
// builds one record from the caller's previous values and the object's values now, and records
// nothing when the edit left every value equal.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

// Compares two sets of Euler angles as orientations, since different triples can describe the same
// one. Comparing the angles as plain vectors could then report a turn where nothing turned.
bool sameEuler(const Vec3& a, const Vec3& b) { return sameRotation(fromEuler(a), fromEuler(b)); }

// The rotate-joint record of any rig; none when neither joint moved.
std::optional<gestoWorkHistoryData> rotateJoint(HistoryType type, int uniqueID, const Quat& prevMain, const Quat& prevSub,
                                                const Node& mainJoint, const Node* subJoint) {
    // A missing sub joint counts as unmoved, so the main joint alone decides then. With both
    // present, one turned joint is enough: main unchanged and sub turned by 10 degrees still gives
    // a record holding both.
    if (sameRotation(mainJoint.localRotation(), prevMain) &&
        (!subJoint || sameRotation(subJoint->localRotation(), prevSub)))
        return std::nullopt;
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, uniqueID);
    w.targetMainString = mainJoint.name();
    w.prevRotationMain = prevMain;
    w.changedRotationMain = mainJoint.localRotation();
    // Stored even without a sub joint, so bHasSubJoint has to be checked before the sub fields
    // mean anything.
    w.prevRotationSub = prevSub;
    if (subJoint) {
        w.bHasSubJoint = true;
        w.targetSubString = subJoint->name();
        w.changedRotationSub = subJoint->localRotation();
    }
    return w;
}

// Builds a whole-transform record of one joint without comparing anything; a caller that wants to
// drop unchanged edits tests first, as AddWork_AdjustHorseStirrup does. The three previous values
// share one type and come in the order Euler, scale, position, so a swapped pair would still
// compile.
gestoWorkHistoryData jointTransform(HistoryType type, int uniqueID, const Vec3& prevEuler, const Vec3& prevScale,
                                    const Vec3& prevPos, const Node& joint) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, uniqueID);
    w.targetMainString = joint.name();
    // The rotation stays in Euler angles here and goes into the VectorRot fields, not into
    // RotationMain as in the other joint records. Code that reads these record types has to look
    // there.
    w.prevVectorRot = prevEuler;
    w.changedVectorRot = joint.localEuler();
    w.prevVectorScale = prevScale;
    w.changedVectorScale = joint.localScale();
    w.prevVectorPos = prevPos;
    w.changedVectorPos = joint.localPosition();
    return w;
}

// One template serves the four rig kinds; with nothing selected it does nothing.
template <class Rig>
void refreshSelected(const Ref<Rig>& selected) {
    if (Rig* rig = selected.get()) rig->RefreshHighlightMesh();
}

// Fills position and rotation for a whole object. Callers hold Euler angles while the record keeps
// quaternions, so the conversion happens here, once for movedObject and placementAndScale alike.
// It does not compare; both callers do that first.
gestoWorkHistoryData placement(HistoryType type, int uniqueID, const Vec3& prevPos, const Vec3& newPos,
                               const Vec3& prevEuler, const Vec3& newEuler) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, uniqueID);
    w.prevVectorPos = prevPos;
    w.changedVectorPos = newPos;
    w.prevRotationMain = fromEuler(prevEuler);
    w.changedRotationMain = fromEuler(newEuler);
    return w;
}

// Adds scale to the placement record. The arguments run in previous/new pairs of one type, so
// their order must be kept with care.
std::optional<gestoWorkHistoryData> placementAndScale(HistoryType type, int uniqueID, const Vec3& prevPos,
                                                      const Vec3& newPos, const Vec3& prevEuler, const Vec3& newEuler,
                                                      const Vec3& prevScale, const Vec3& newScale) {
    // One difference in position, orientation or scale is enough, and then all three pairs are
    // stored. A move from (0, 0, 0) to (1, 0, 0) at constant scale 1 records the move along with
    // equal rotations and a scale of 1 on both sides.
    if (sameVector(prevPos, newPos) && sameEuler(prevEuler, newEuler) && sameVector(prevScale, newScale)) return std::nullopt;
    gestoWorkHistoryData w = placement(type, uniqueID, prevPos, newPos, prevEuler, newEuler);
    w.prevVectorScale = prevScale;
    w.changedVectorScale = newScale;
    return w;
}

// The variant for kinds whose scale is recorded as a separate step by scaledObject; it leaves the
// scale fields as gestoWorkHistoryData::of made them.
std::optional<gestoWorkHistoryData> movedObject(HistoryType type, int uniqueID, const Vec3& prevPos, const Vec3& newPos,
                                                const Vec3& prevEuler, const Vec3& newEuler) {
    if (sameVector(prevPos, newPos) && sameEuler(prevEuler, newEuler)) return std::nullopt;
    return placement(type, uniqueID, prevPos, newPos, prevEuler, newEuler);
}

// Fills only the scale pair, so a record of this kind says nothing about position or rotation.
std::optional<gestoWorkHistoryData> scaledObject(HistoryType type, int uniqueID, const Vec3& prev, const Vec3& changed) {
    if (sameVector(prev, changed)) return std::nullopt;
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, uniqueID);
    w.prevVectorScale = prev;
    w.changedVectorScale = changed;
    return w;
}

// Props keep position, scale and Euler angles alike in the position fields.
std::optional<gestoWorkHistoryData> propVector(HistoryType type, int uniqueID, const Vec3& prev, const Vec3& changed) {
    // Angles are compared here as plain numbers, unlike in sameEuler: a prop taken from 0 to 360
    // degrees about one axis counts as changed and is recorded.
    if (sameVector(prev, changed)) return std::nullopt;
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, uniqueID);
    w.prevVectorPos = prev;
    w.changedVectorPos = changed;
    return w;
}

// Builds on propVector and adds the hand, because the object's id alone does not say which hand's
// prop was edited.
std::optional<gestoWorkHistoryData> handPropVector(HistoryType type, int uniqueID, int handSide, const Vec3& prev,
                                                   const Vec3& changed) {
    std::optional<gestoWorkHistoryData> w = propVector(type, uniqueID, prev, changed);
    // An unchanged value yields no record, so the optional must be tested before the hand is
    // written into it.
    if (w) w->changedIntValue = handSide;
    return w;
}

// True when neither part of a rotate-and-scale edit changed. Both callers use it as their test
// before building the record, since rotateAndScale itself never refuses.
bool keptRotationAndScale(const Node& joint, const Quat& prevRot, const Vec3& prevScale) {
    return sameRotation(joint.localRotation(), prevRot) && sameVector(joint.localScale(), prevScale);
}

// Takes the new values from the joint as it stands, so the edit must already be applied when this
// runs. Sub joint fields are left alone; AddWork_RotateAndScaleJoint fills them itself.
gestoWorkHistoryData rotateAndScale(HistoryType type, int uniqueID, const Quat& prevRot, const Vec3& prevScale,
                                    const Node& joint) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, uniqueID);
    w.targetMainString = joint.name();
    w.prevRotationMain = prevRot;
    w.changedRotationMain = joint.localRotation();
    w.prevVectorScale = prevScale;
    w.changedVectorScale = joint.localScale();
    return w;
}

// Works in the joint's local space: prevPos has to be a local position too, otherwise the
// comparison and the stored pair would mix two spaces.
std::optional<gestoWorkHistoryData> jointMove(HistoryType type, int uniqueID, const Vec3& prevPos, const Node& joint) {
    if (sameVector(joint.localPosition(), prevPos)) return std::nullopt;
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, uniqueID);
    w.targetMainString = joint.name();
    w.prevVectorPos = prevPos;
    w.changedVectorPos = joint.localPosition();
    return w;
}

}  // namespace

// The other rotate-joint recorders differ from this one by refreshing the selected rig's highlight
// after recording; here nothing is refreshed. The previous rotations must be local ones, as they
// are compared with localRotation().
void gestoMainManager::AddWork_RotateJoint(int _uniqueID, const Quat& prevMain, const Quat& prevSub, const Node& mainJoint,
                                           const Node* subJoint) {
    if (auto w = rotateJoint(HistoryType::rotateJoint, _uniqueID, prevMain, prevSub, mainJoint, subJoint))
        AddWork(std::move(*w));
}

void gestoMainManager::AddWork_RotateJointHorse(int _uniqueID, const Quat& prevMain, const Quat& prevSub,
                                                const Node& mainJoint, const Node* subJoint) {
    auto w = rotateJoint(HistoryType::rotateJointHorse, _uniqueID, prevMain, prevSub, mainJoint, subJoint);
    // An unmoved joint ends the call here, so neither a record nor a highlight refresh follows.
    if (!w) return;
    AddWork(std::move(*w));
    // The refresh goes to the currently selected horse, not to the one found by _uniqueID, so the
    // caller is expected to pass the selected horse's id. By now w has been moved from and must
    // not be read.
    refreshSelected(curSelectedHorse);
}

// Same path as for the horse: rotateJoint decides whether there is a step, and only a recorded
// step refreshes the selected dragon.
void gestoMainManager::AddWork_RotateJointDragon(int _uniqueID, const Quat& prevMain, const Quat& prevSub,
                                                 const Node& mainJoint, const Node* subJoint) {
    auto w = rotateJoint(HistoryType::rotateJointDragon, _uniqueID, prevMain, prevSub, mainJoint, subJoint);
    if (!w) return;
    AddWork(std::move(*w));
    refreshSelected(curSelectedDragon);
}

// The dino goes through the same test and refresh; only the history type and the selection differ.
void gestoMainManager::AddWork_RotateJointDino(int _uniqueID, const Quat& prevMain, const Quat& prevSub,
                                               const Node& mainJoint, const Node* subJoint) {
    auto w = rotateJoint(HistoryType::rotateJointDino, _uniqueID, prevMain, prevSub, mainJoint, subJoint);
    if (!w) return;
    AddWork(std::move(*w));
    refreshSelected(curSelectedDino);
}

// The vehicle follows the same pattern with its own history type, which is what tells its joint
// records from those of the other rigs.
void gestoMainManager::AddWork_RotateJointVehicle(int _uniqueID, const Quat& prevMain, const Quat& prevSub,
                                                  const Node& mainJoint, const Node* subJoint) {
    auto w = rotateJoint(HistoryType::rotateJointVehicle, _uniqueID, prevMain, prevSub, mainJoint, subJoint);
    if (!w) return;
    AddWork(std::move(*w));
    refreshSelected(curSelectedVehicle);
}

// Records one step for a joint that can turn and scale, together with an optional sub joint that
// only turns. Previous values come from the caller, new ones from the nodes.
void gestoMainManager::AddWork_RotateAndScaleJoint(int _uniqueID, const Quat& prevRot, const Vec3& prevScale,
                                                   const Node& joint, const Quat& prevSub, const Node* subJoint) {
    // Without a sub joint this is false and prevSub is ignored; the null test comes first so that
    // the pointer is not followed.
    const bool subTurned = subJoint && !sameRotation(subJoint->localRotation(), prevSub);
    // Both parts must be unchanged to skip the step. If the main joint kept its rotation and scale
    // but the sub joint turned, the first test fails and the step is recorded.
    if (!subTurned && keptRotationAndScale(joint, prevRot, prevScale)) return;
    gestoWorkHistoryData w = rotateAndScale(HistoryType::rotateAndScaleJoint, _uniqueID, prevRot, prevScale, joint);
    // Here prevSub is stored only together with a sub joint, whereas rotateJoint stores it in
    // either case.
    if (subJoint) {
        w.bHasSubJoint = true;
        w.targetSubString = subJoint->name();
        w.prevRotationSub = prevSub;
        w.changedRotationSub = subJoint->localRotation();
    }
    AddWork(std::move(w));
}

// The horse variant takes no sub joint, so the joint's own rotation and scale alone decide whether
// a step is recorded.
void gestoMainManager::AddWork_RotateAndScaleJointHorse(int _uniqueID, const Quat& prevRot, const Vec3& prevScale,
                                                        const Node& joint) {
    if (keptRotationAndScale(joint, prevRot, prevScale)) return;
    AddWork(rotateAndScale(HistoryType::rotateAndScaleJointHorse, _uniqueID, prevRot, prevScale, joint));
}

// jointMove compares local positions, so a joint dragged away and back to its start leaves no
// step.
void gestoMainManager::AddWork_MoveJointPosHorse(int _uniqueID, const Vec3& prevPos, const Node& joint) {
    if (auto w = jointMove(HistoryType::moveJointHorse, _uniqueID, prevPos, joint)) AddWork(std::move(*w));
}

void gestoMainManager::AddWork_MoveJointPosVehicle(int _uniqueID, const Vec3& prevPos, const Node* joint,
                                                   bool isSubJoint) {
    // The joint arrives as a pointer here, and a missing one records nothing; the test has to
    // precede the dereference below.
    if (!joint) return;
    // Main and sub joints get separate history types, so the type alone tells which of the two the
    // name in the record refers to.
    const HistoryType type = isSubJoint ? HistoryType::moveJointVehicleSub : HistoryType::moveJointVehicle;
    if (auto w = jointMove(type, _uniqueID, prevPos, *joint)) AddWork(std::move(*w));
}

// Position, scale and orientation must all be equal for the step to be dropped. jointTransform
// makes no such test, so it is done here before the record is built.
void gestoMainManager::AddWork_AdjustHorseStirrup(int _uniqueID, const Vec3& prevEuler, const Vec3& prevScale,
                                                  const Vec3& prevPos, const Node& stirrup) {
    if (sameVector(stirrup.localPosition(), prevPos) && sameVector(stirrup.localScale(), prevScale) &&
        sameEuler(stirrup.localEuler(), prevEuler))
        return;
    gestoWorkHistoryData w = jointTransform(HistoryType::AdjustHorstStirrup, _uniqueID, prevEuler, prevScale, prevPos, stirrup);
    // The side is read from the node's name: 0 if it contains "Left", 1 for any other name. The
    // match is case-sensitive, so a name with only "left" gives 1.
    w.changedIntValue = stirrup.name().find("Left") != std::string::npos ? 0 : 1;
    AddWork(std::move(w));
}

// Goes to the history without a comparison, so each call adds a step, even when the joint's values
// equal the previous ones. The joint must already hold its mirrored values, because jointTransform
// reads the new ones from it.
void gestoMainManager::AddWork_HorseJointMirror(int _uniqueID, const Vec3& prevEuler, const Vec3& prevScale,
                                                const Vec3& prevPos, const Node& joint, bool) {
    AddWork(jointTransform(HistoryType::horseJointMirror, _uniqueID, prevEuler, prevScale, prevPos, joint));
}

// Unconditional like the horse's mirror step, with Euler angles in the VectorRot fields.
void gestoMainManager::AddWork_DragonJointMirror(int _uniqueID, const Vec3& prevEuler, const Vec3& prevScale,
                                                 const Vec3& prevPos, const Node& joint) {
    AddWork(jointTransform(HistoryType::dragonJointMirror, _uniqueID, prevEuler, prevScale, prevPos, joint));
}

// Also recorded without a comparison; a caller that wants no step for an unchanged joint must not
// call it.
void gestoMainManager::AddWork_DinoJointMirror(int _uniqueID, const Vec3& prevEuler, const Vec3& prevScale,
                                               const Vec3& prevPos, const Node& joint) {
    AddWork(jointTransform(HistoryType::DinoJointMirror, _uniqueID, prevEuler, prevScale, prevPos, joint));
}

// Models record position, rotation and scale as one step, so a drag that changed several of them
// is one entry in the history.
void gestoMainManager::AddWork_MoveModel(int _uniqueID, const Vec3& prevPos, const Vec3& newPos, const Vec3& prevEuler,
                                         const Vec3& newEuler, const Vec3& prevScale, const Vec3& newScale) {
    if (auto w = placementAndScale(HistoryType::moveModel, _uniqueID, prevPos, newPos, prevEuler, newEuler, prevScale, newScale))
        AddWork(std::move(*w));
}

// Folders use the same three-part record as models, under their own type moveGroup.
void gestoMainManager::AddWork_MoveFolder(int _uniqueID, const Vec3& prevPos, const Vec3& newPos, const Vec3& prevEuler,
                                          const Vec3& newEuler, const Vec3& prevScale, const Vec3& newScale) {
    if (auto w = placementAndScale(HistoryType::moveGroup, _uniqueID, prevPos, newPos, prevEuler, newEuler, prevScale, newScale))
        AddWork(std::move(*w));
}

// Only position and rotation take part; a change of the horse's scale goes through
// AddWork_ScaleHorse as a step of its own.
void gestoMainManager::AddWork_MoveHorse(int _uniqueID, const Vec3& prevPos, const Vec3& newPos, const Vec3& prevEuler,
                                         const Vec3& newEuler) {
    if (auto w = movedObject(HistoryType::moveHorse, _uniqueID, prevPos, newPos, prevEuler, newEuler)) AddWork(std::move(*w));
}

void gestoMainManager::AddWork_MoveDragon(int _uniqueID, const Vec3& prevPos, const Vec3& newPos, const Vec3& prevEuler,
                                          const Vec3& newEuler) {
    if (auto w = movedObject(HistoryType::moveDragon, _uniqueID, prevPos, newPos, prevEuler, newEuler)) AddWork(std::move(*w));
}

void gestoMainManager::AddWork_MoveDino(int _uniqueID, const Vec3& prevPos, const Vec3& newPos, const Vec3& prevEuler,
                                        const Vec3& newEuler) {
    if (auto w = movedObject(HistoryType::moveDino, _uniqueID, prevPos, newPos, prevEuler, newEuler)) AddWork(std::move(*w));
}

// Spelled with a small w, unlike its siblings; endMoveVehicle calls it under this name.
void gestoMainManager::Addwork_MoveVehicle(int _uniqueID, const Vec3& prevPos, const Vec3& newPos, const Vec3& prevEuler,
                                           const Vec3& newEuler) {
    if (auto w = movedObject(HistoryType::moveVehicle, _uniqueID, prevPos, newPos, prevEuler, newEuler)) AddWork(std::move(*w));
}

// Compares only the two scales it is given and does not look at the horse, so the caller must
// supply both in the same space. endScaleHorse passes local scale.
void gestoMainManager::AddWork_ScaleHorse(int _uniqueID, const Vec3& prevScale, const Vec3& newScale) {
    if (auto w = scaledObject(HistoryType::scaleHorse, _uniqueID, prevScale, newScale)) AddWork(std::move(*w));
}

void gestoMainManager::AddWork_ScaleDragon(int _uniqueID, const Vec3& prevScale, const Vec3& newScale) {
    if (auto w = scaledObject(HistoryType::scaleDragon, _uniqueID, prevScale, newScale)) AddWork(std::move(*w));
}

void gestoMainManager::AddWork_ScaleDino(int _uniqueID, const Vec3& prevScale, const Vec3& newScale) {
    if (auto w = scaledObject(HistoryType::scaleDino, _uniqueID, prevScale, newScale)) AddWork(std::move(*w));
}

void gestoMainManager::AddWork_ScaleVehicle(int _uniqueID, const Vec3& prevScale, const Vec3& newScale) {
    if (auto w = scaledObject(HistoryType::scaleVehicle, _uniqueID, prevScale, newScale)) AddWork(std::move(*w));
}

void gestoMainManager::AddWork_MoveGlobalProp(int _uniqueID, const Vec3& prevPos, const Vec3& changedPos) {
    if (auto w = propVector(HistoryType::moveGlobalProp, _uniqueID, prevPos, changedPos)) AddWork(std::move(*w));
}

// The scale lands in prevVectorPos and changedVectorPos, not in the VectorScale fields; only the
// history type tells a reader that the vector is a scale.
void gestoMainManager::AddWork_ScaleGlobalProp(int _uniqueID, const Vec3& prevScale, const Vec3& changedScale) {
    if (auto w = propVector(HistoryType::scaleGlobalProp, _uniqueID, prevScale, changedScale)) AddWork(std::move(*w));
}

// The Euler angles are stored as given, without the quaternion conversion that horses, models and
// folders get. This keeps the exact numbers, including angles beyond a full turn.
void gestoMainManager::AddWork_RotGlobalProp(int _uniqueID, const Vec3& prevEuler, const Vec3& changedEuler) {
    if (auto w = propVector(HistoryType::rotateGlobalProp, _uniqueID, prevEuler, changedEuler)) AddWork(std::move(*w));
}

// The record needs both the object's id and the hand: handSide goes into changedIntValue, and the
// position pair is stored as for a global prop.
void gestoMainManager::AddWork_MoveHandProp(int _uniqueID, int handSide, const Vec3& prevPos, const Vec3& changedPos) {
    if (auto w = handPropVector(HistoryType::moveHandProp, _uniqueID, handSide, prevPos, changedPos)) AddWork(std::move(*w));
}

void gestoMainManager::AddWork_ScaleHandProp(int _uniqueID, int handSide, const Vec3& prevScale, const Vec3& changedScale) {
    if (auto w = handPropVector(HistoryType::scaleHandProp, _uniqueID, handSide, prevScale, changedScale))
        AddWork(std::move(*w));
}

// The angles travel in the position fields, just as for a global prop, with the hand beside them.
void gestoMainManager::AddWork_RotHandProp(int _uniqueID, int handSide, const Vec3& prevEuler, const Vec3& changedEuler) {
    if (auto w = handPropVector(HistoryType::rotHandProp, _uniqueID, handSide, prevEuler, changedEuler))
        AddWork(std::move(*w));
}

// Keeps the full previous state, but of the new state only the position. The changed scale and
// rotation stay as gestoWorkHistoryData::of made them, so code that replays the step cannot take
// them from values set here. There is no comparison, so each reset adds a step.
void gestoMainManager::AddWork_PropReset(int _uniqueID, const Vec3& prevPos, const Vec3& prevScale, const Quat& prevRot,
                                         const Vec3& newPos) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::resetGlobalPropAll, _uniqueID);
    w.prevVectorPos = prevPos;
    w.prevVectorScale = prevScale;
    w.prevRotationMain = prevRot;
    w.changedVectorPos = newPos;
    AddWork(std::move(w));
}

// A light has no object id, so its number takes that place in the record. The Euler angles go into
// the position fields, and the step is recorded even if they are equal.
void gestoMainManager::AddWork_ChangeLight(int lightNumber, const Vec3& prevEuler, const Vec3& changedEuler) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::changeLight, lightNumber);
    w.prevVectorPos = prevEuler;
    w.changedVectorPos = changedEuler;
    AddWork(std::move(w));
}

// The end-of-drag prop recorders only forward. A press released without any movement adds nothing
// to the history, because propVector drops equal values further down.
void gestoMainManager::endMoveHandProp(int _uniqueID, int handSide, const Vec3& prev, const Vec3& changed) {
    AddWork_MoveHandProp(_uniqueID, handSide, prev, changed);
}

void gestoMainManager::endRotHandProp(int _uniqueID, int handSide, const Vec3& prev, const Vec3& changed) {
    AddWork_RotHandProp(_uniqueID, handSide, prev, changed);
}

void gestoMainManager::endScaleHandProp(int _uniqueID, int handSide, const Vec3& prev, const Vec3& changed) {
    AddWork_ScaleHandProp(_uniqueID, handSide, prev, changed);
}

// The caller supplies both ends of the drag; this function does not read the prop's node or the
// selection.
void gestoMainManager::endMoveProp(int _uniqueID, const Vec3& prev, const Vec3& changed) {
    AddWork_MoveGlobalProp(_uniqueID, prev, changed);
}

void gestoMainManager::endRotProp(int _uniqueID, const Vec3& prev, const Vec3& changed) {
    AddWork_RotGlobalProp(_uniqueID, prev, changed);
}

void gestoMainManager::endScaleProp(int _uniqueID, const Vec3& prev, const Vec3& changed) {
    AddWork_ScaleGlobalProp(_uniqueID, prev, changed);
}

// Only the old scale comes from the caller; the new one is read from the selected horse. Call it
// after the last drag update has been applied and before the selection changes. prevScale must be
// a local scale, and with no horse selected nothing is recorded.
void gestoMainManager::endScaleHorse(const Vec3& prevScale) {
    if (const gestoHorseController* h = curSelectedHorse.get()) AddWork_ScaleHorse(h->uniqueID, prevScale, h->node().localScale());
}

void gestoMainManager::endScaleDragon(const Vec3& prevScale) {
    if (const GestoDragonController* d = curSelectedDragon.get()) AddWork_ScaleDragon(d->uniqueID, prevScale, d->node().localScale());
}

void gestoMainManager::endScaleDino(const Vec3& prevScale) {
    if (const GestoDinoController* d = curSelectedDino.get()) AddWork_ScaleDino(d->uniqueID, prevScale, d->node().localScale());
}

void gestoMainManager::endScaleVehicle(const Vec3& prevScale) {
    if (const GestoVehicleController* v = curSelectedVehicle.get())
        AddWork_ScaleVehicle(v->uniqueID, prevScale, v->node().localScale());
}

// Reads the new position and Euler angles from the selected horse's local transform, so both
// previous values must be local as well. The no-argument endMoveModel also comes through here for
// horses.
void gestoMainManager::endMoveHorse(const Vec3& prevPos, const Vec3& prevEuler) {
    if (const gestoHorseController* h = curSelectedHorse.get())
        AddWork_MoveHorse(h->uniqueID, prevPos, h->node().localPosition(), prevEuler, h->node().localEuler());
}

void gestoMainManager::endMoveDragon(const Vec3& prevPos, const Vec3& prevEuler) {
    if (const GestoDragonController* d = curSelectedDragon.get())
        AddWork_MoveDragon(d->uniqueID, prevPos, d->node().localPosition(), prevEuler, d->node().localEuler());
}

void gestoMainManager::endMoveDino(const Vec3& prevPos, const Vec3& prevEuler) {
    if (const GestoDinoController* d = curSelectedDino.get())
        AddWork_MoveDino(d->uniqueID, prevPos, d->node().localPosition(), prevEuler, d->node().localEuler());
}

void gestoMainManager::endMoveVehicle(const Vec3& prevPos, const Vec3& prevEuler) {
    if (const GestoVehicleController* v = curSelectedVehicle.get())
        Addwork_MoveVehicle(v->uniqueID, prevPos, v->node().localPosition(), prevEuler, v->node().localEuler());
}

// For drags that may have moved, turned and scaled the model: the caller kept all three old
// values, and the new ones are read from the node. The overload without arguments knows only the
// old position.
void gestoMainManager::endMoveModel(const Vec3& prevPos, const Vec3& prevEuler, const Vec3& prevScale) {
    const gestoModelController* figure = curSelectedModel.get();
    if (!figure) return;
    const Node& n = figure->node();
    AddWork_MoveModel(figure->uniqueID, prevPos, n.localPosition(), prevEuler, n.localEuler(), prevScale, n.localScale());
}

// Ends a position drag for whichever kind is selected. prevMoveModelPos must have been set to the
// object's local position before the drag began, since it is the only old value used here.
void gestoMainManager::endMoveModel() {
    switch (SelectedHistoryCategory()) {
    case ModelCategory::eHuman: {
        const Node& n = curSelectedModel->node();
        // The current angles and scale are passed as both old and new, so only the position can
        // differ. Going from (0, 0, 0) to (0, 0, 3) gives one step; ending at (0, 0, 0) again
        // gives none.
        AddWork_MoveModel(curSelectedModel->uniqueID, prevMoveModelPos, n.localPosition(), n.localEuler(), n.localEuler(),
                          n.localScale(), n.localScale());
        break;
    }
    case ModelCategory::eProps:
        // The prop record holds a single vector, so no unchanged rotation or scale has to be
        // passed along.
        AddWork_MoveGlobalProp(curSelectedProp->uniqueID, prevMoveModelPos, curSelectedProp->node().localPosition());
        break;
    case ModelCategory::eHorse:
        // The horse's present angles stand in as the previous ones; endMoveHorse reads the same
        // angles again as the new ones, which leaves a pure move.
        endMoveHorse(prevMoveModelPos, curSelectedHorse->node().localEuler());
        break;
    case ModelCategory::eDragon:
        endMoveDragon(prevMoveModelPos, curSelectedDragon->node().localEuler());
        break;
    case ModelCategory::eDino:
        endMoveDino(prevMoveModelPos, curSelectedDino->node().localEuler());
        break;
    case ModelCategory::eVehicle:
        endMoveVehicle(prevMoveModelPos, curSelectedVehicle->node().localEuler());
        break;
    case ModelCategory::eFolders: {
        const Node& n = curSelectedFolder->node();
        // Like the model case, with equal rotation and scale pairs. The id member of a folder is
        // spelled UniqueID, with a capital U.
        AddWork_MoveFolder(curSelectedFolder->UniqueID, prevMoveModelPos, n.localPosition(), n.localEuler(), n.localEuler(),
                           n.localScale(), n.localScale());
        break;
    }
    default:
        break;
    }
    // Runs after each case, the default included, whether or not a step was recorded.
    if (GestoJointSliderController* panel = mainJointController.get()) panel->RefreshVexa();
}

void gestoMainManager::OnClickAnimalMenu_Symm() {
    switch (SelectedHistoryCategory()) {
    case ModelCategory::eHorse:
        // The pose is mirrored first, so that the recorder is handed the horse in its mirrored
        // state; the other two kinds keep the same order. Any other selected category falls
        // through to the default and does nothing.
        curSelectedHorse->SetMirrorPose();
        AddWork_MirrorHorse(*curSelectedHorse.get());
        break;
    case ModelCategory::eDino:
        curSelectedDino->SetMirrorPose();
        AddWork_MirrorDino(*curSelectedDino.get());
        break;
    case ModelCategory::eDragon:
        curSelectedDragon->SetMirrorPose();
        AddWork_MirrorDragon(*curSelectedDragon.get());
        break;
    default:
        break;
    }
}
