// Recorders of whole-object steps (poses, mirrors, creation, deletion, copies), of appearance and
// of folder membership, and the reset of the selected object. None of them tests for a change:
// their callers only call them when something happened.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

// Builds a history record for each kind of whole-object, appearance or folder step and passes it
// to AddWork, which appends it and moves the cursor. Records share one struct, so the integer,
// vector and flag fields change meaning with the kind, and whoever applies a record must read them
// the way it was filled here. Poses are stored as snapshots, so the moment of the call matters:
// before states must be captured before the object changes or goes away. ResetAllWork shows the
// full sequence of snapshot, reset and record for the selected object.
constexpr int kTextNoFigureLoaded = 1;
constexpr int kTextNoFigureSelected = 2;

// The common shape of a record: a kind, an id and two integers. The other fields keep what
// gestoWorkHistoryData::of gave them, and callers that need more of them fill them in before
// AddWork.
gestoWorkHistoryData values(HistoryType type, int uniqueID, int prev, int changed) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(type, uniqueID);
    w.prevIntValue = prev;
    w.changedIntValue = changed;
    return w;
}

gestoWorkHistoryData sideValues(HistoryType type, int uniqueID, int side, int prev, int changed) {
    gestoWorkHistoryData w = values(type, uniqueID, prev, changed);
    // The side is not part of the change, so it has a single slot that holds for both directions.
    // Side 1 going from 4 to 6 is stored as prevIntValue 4, changedIntValue 6 and prevIntValue2 1.
    w.prevIntValue2 = side;
    return w;
}

template <class Data, class Rig>
std::shared_ptr<const Data> poseNow(const Rig& rig) {
    // Each call fills a newly allocated object, so two snapshots of one rig, taken before and
    // after a change, never share storage. Returning it as const keeps the record from being
    // edited later.
    auto pose = std::make_shared<Data>();
    rig.FillCurPose(*pose);
    return pose;
}

// The figure counterpart of poseNow, needed because a figure is saved through FillModelData and
// not FillCurPose.
std::shared_ptr<const gestoModelSaveData> stateNow(const gestoModelController& figure) {
    auto state = std::make_shared<gestoModelSaveData>();
    figure.FillModelData(*state);
    return state;
}

}  // namespace

// The two halves are captured at different times: the caller takes prev before applying the
// preset, and the figure is read here. Calling this before the preset is applied would store the
// old state twice, and redo would have nothing to bring back.
void gestoMainManager::AddWork_PresetChange(int _uniqueID, std::shared_ptr<const gestoModelSaveData> prev,
                                            const gestoModelController& figure) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::setPresetModel, _uniqueID);
    w.prevModelData = std::move(prev);
    w.changedModelData = stateNow(figure);
    AddWork(std::move(w));
}

// Also used for the horse reset in ResetAllWork, so the record holds plain before and after poses
// and does not tell a preset from a reset.
void gestoMainManager::AddWork_PresetChangeHorse(int _uniqueID, std::shared_ptr<const HorsePoseData> prev,
                                                 const gestoHorseController& horse) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::setPresetHorse, _uniqueID);
    w.prevHorseData = std::move(prev);
    w.changedHorseData = poseNow<HorsePoseData>(horse);
    AddWork(std::move(w));
}

// Must run after the preset is on the dragon, as the after pose is read at this point; only prev
// comes from earlier.
void gestoMainManager::AddWork_PresetChangeDragon(int _uniqueID, std::shared_ptr<const DragonPoseData> prev,
                                                  const GestoDragonController& dragon) {
    AddWork_DragonChangeFullPose(_uniqueID, std::move(prev), poseNow<DragonPoseData>(dragon));
}

// Same timing as for the dragon: the dino must already stand in its new pose.
void gestoMainManager::AddWork_PresetChangeDino(int _uniqueID, std::shared_ptr<const DinoPoseData> prev,
                                                const GestoDinoController& dino) {
    AddWork_DinoChangeFullPose(_uniqueID, std::move(prev), poseNow<DinoPoseData>(dino));
}

// For callers that hold both poses already. The kind used here is one of the two that
// UndoWorkOnlyDragon and RedoWorkOnlyDragon accept, so full pose changes can be undone from within
// the dragon editors.
void gestoMainManager::AddWork_DragonChangeFullPose(int _uniqueID, std::shared_ptr<const DragonPoseData> prev,
                                                    std::shared_ptr<const DragonPoseData> changed) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::setPresetDragon, _uniqueID);
    w.prevDragonData = std::move(prev);
    w.changedDragonData = std::move(changed);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_DinoChangeFullPose(int _uniqueID, std::shared_ptr<const DinoPoseData> prev,
                                                  std::shared_ptr<const DinoPoseData> changed) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::setPresetDino, _uniqueID);
    w.prevDinoData = std::move(prev);
    w.changedDinoData = std::move(changed);
    AddWork(std::move(w));
}

// Either pose may be null: applyVehiclePose then resets the vehicle instead of copying a pose.
void gestoMainManager::AddWork_VehicleChangeFullPose(int _uniqueID, std::shared_ptr<const VehiclePoseData> prev,
                                                     std::shared_ptr<const VehiclePoseData> changed) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::setPresetVehicle, _uniqueID);
    w.prevVehicleData = std::move(prev);
    w.changedVehicleData = std::move(changed);
    AddWork(std::move(w));
}

// Has to be called while the figure still holds its old pose, because the snapshot is taken here.
// No after state is stored; the kind itself says that the result is the default pose.
void gestoMainManager::AddWork_ResetDefaultPose(int _uniqueID, const gestoModelController& figure) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::resetTPose, _uniqueID);
    w.prevModelData = stateNow(figure);
    AddWork(std::move(w));
}

// No pose is needed, because SetWorkBuffer replays a mirror by calling SetMirrorPose again in
// either direction.
void gestoMainManager::AddWork_ModelMirror(int _uniqueID) { AddWork(gestoWorkHistoryData::of(HistoryType::mirrorPose, _uniqueID)); }

// The dragon, horse and dino versions take the object and read its id themselves, so the caller
// cannot pass an id that belongs to another object.
void gestoMainManager::AddWork_MirrorDragon(const GestoDragonController& dragon) {
    AddWork(gestoWorkHistoryData::of(HistoryType::mirrorPoseDragon, dragon.uniqueID));
}

void gestoMainManager::AddWork_MirrorHorse(const gestoHorseController& horse) {
    AddWork(gestoWorkHistoryData::of(HistoryType::mirrorPoseHorse, horse.uniqueID));
}

void gestoMainManager::AddWork_MirrorDino(const GestoDinoController& dino) {
    AddWork(gestoWorkHistoryData::of(HistoryType::mirrorPoseDino, dino.uniqueID));
}

// For the load steps the loaded type sits in prevIntValue, although it describes the new object,
// and the changed slot is filled with -1. Code that loads the object again has to read the prev
// slot.
void gestoMainManager::AddWork_NewModel(int _uniqueID, int modelType) {
    AddWork(values(HistoryType::loadNewModel, _uniqueID, modelType, -1));
}

void gestoMainManager::AddWork_NewProp(int _uniqueID, int category, int index) {
    gestoWorkHistoryData w = values(HistoryType::loadNewGlobalProp, _uniqueID, index, -1);
    // A prop needs two numbers to be found again. Category 2 with index 7 is stored as
    // prevIntValue2 2 and prevIntValue 7.
    w.prevIntValue2 = category;
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_LoadNewHorse(int _uniqueID, int horseType, bool armour) {
    gestoWorkHistoryData w = values(HistoryType::loadNewHorse, _uniqueID, horseType, -1);
    // The sub joint flag carries the armour choice here. A horse load has no joints to describe,
    // so the field is free, but it must not be read as a joint flag for this kind.
    w.bHasSubJoint = armour;
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_LoadNewDragon(int _uniqueID, int type) {
    AddWork(values(HistoryType::loadNewDragon, _uniqueID, type, -1));
}

void gestoMainManager::AddWork_LoadNewDino(int _uniqueID, int type) {
    AddWork(values(HistoryType::loadNewDino, _uniqueID, type, -1));
}

void gestoMainManager::AddWork_LoadVehicle(int _uniqueID, int type) {
    AddWork(values(HistoryType::loadNewVehicle, _uniqueID, type, -1));
}

// The figure has to be intact when this is called: its whole state is read here, and it is all
// that the record keeps for bringing the figure back.
void gestoMainManager::AddWork_DeleteModel(int _uniqueID, const gestoModelController& figure) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::deleteModel, _uniqueID);
    w.prevModelData = stateNow(figure);
    AddWork(std::move(w));
}

// Like the figure version, this reads the prop itself, so it belongs before the deletion.
void gestoMainManager::AddWork_DeleteGlobalProp(int _uniqueID, const gestoPropController& prop) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::deleteGlobalProp, _uniqueID);
    w.prevPropData = poseNow<GestoPropData>(prop);
    AddWork(std::move(w));
}

// The rig deletions receive a finished pose instead of the object, so the caller must capture it
// before deleting. The pointer is moved into the record, which then shares ownership of the pose
// and keeps it alive for as long as the step stays in the list.
void gestoMainManager::AddWork_DeleteHorse(int _uniqueID, std::shared_ptr<const HorsePoseData> pose) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::deleteHorse, _uniqueID);
    w.prevHorseData = std::move(pose);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_DeleteDragon(int _uniqueID, std::shared_ptr<const DragonPoseData> pose) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::deleteDragon, _uniqueID);
    w.prevDragonData = std::move(pose);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_DeleteDino(int _uniqueID, std::shared_ptr<const DinoPoseData> pose) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::deleteDino, _uniqueID);
    w.prevDinoData = std::move(pose);
    AddWork(std::move(w));
}

// As with the other deletions, only the prev half is filled, since nothing is left of the object
// afterwards.
void gestoMainManager::AddWork_DeleteVehicle(int _uniqueID, std::shared_ptr<const VehiclePoseData> pose) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::deleteVehicle, _uniqueID);
    w.prevVehicleData = std::move(pose);
    AddWork(std::move(w));
}

// The record's id is the child and the folder goes in prevIntValue. The add and release steps
// further down do the opposite, with the folder as the id and the child in changedIntValue2, so
// the two layouts must not be mixed up.
void gestoMainManager::AddWork_DeleteChildFolder_Human(int childID, int folderID,
                                                       std::shared_ptr<const gestoModelSaveData> pose) {
    gestoWorkHistoryData w = values(HistoryType::deleteGroupChild_Human, childID, folderID, -1);
    w.prevModelData = std::move(pose);
    AddWork(std::move(w));
}

// The separate kinds for each category tell which pose pointer is filled; for this one it is
// prevPropData.
void gestoMainManager::AddWork_DeleteChildFolder_Prop(int childID, int folderID, std::shared_ptr<const GestoPropData> pose) {
    gestoWorkHistoryData w = values(HistoryType::deleteGroupChild_Props, childID, folderID, -1);
    w.prevPropData = std::move(pose);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_DeleteChildFolder_Horse(int childID, int folderID, std::shared_ptr<const HorsePoseData> pose) {
    gestoWorkHistoryData w = values(HistoryType::deleteGroupChild_Horse, childID, folderID, -1);
    w.prevHorseData = std::move(pose);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_DeleteChildFolder_Dragon(int childID, int folderID,
                                                        std::shared_ptr<const DragonPoseData> pose) {
    gestoWorkHistoryData w = values(HistoryType::deleteGroupChild_Dragon, childID, folderID, -1);
    w.prevDragonData = std::move(pose);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_DeleteChildFolder_Dino(int childID, int folderID, std::shared_ptr<const DinoPoseData> pose) {
    gestoWorkHistoryData w = values(HistoryType::deleteGroupChild_Dino, childID, folderID, -1);
    w.prevDinoData = std::move(pose);
    AddWork(std::move(w));
}

// Child 12 deleted from folder 5 gives uniqueID 12, prevIntValue 5 and changedIntValue -1, with
// the vehicle pose beside them.
void gestoMainManager::AddWork_DeleteChildFolder_Vehicle(int childID, int folderID,
                                                         std::shared_ptr<const VehiclePoseData> pose) {
    gestoWorkHistoryData w = values(HistoryType::deleteGroupChild_Vehicle, childID, folderID, -1);
    w.prevVehicleData = std::move(pose);
    AddWork(std::move(w));
}

// The copy must already exist and be posed, as its state is captured here. It is kept in the prev
// pointer although it describes the result of the step; the changed pointer is not set.
void gestoMainManager::AddWork_CopyModel(int _uniqueID, const gestoModelController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyModel, _uniqueID);
    w.prevModelData = stateNow(copy);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_CopyProps(int _uniqueID, const gestoPropController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyProp, _uniqueID);
    w.prevPropData = poseNow<GestoPropData>(copy);
    AddWork(std::move(w));
}

// The snapshot is of the copy, not of its source, so later edits to the source horse do not affect
// the record.
void gestoMainManager::AddWork_CopyHorse(int _uniqueID, const gestoHorseController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyHorse, _uniqueID);
    w.prevHorseData = poseNow<HorsePoseData>(copy);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_CopyDragon(int _uniqueID, const GestoDragonController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyDragon, _uniqueID);
    w.prevDragonData = poseNow<DragonPoseData>(copy);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_CopyDino(int _uniqueID, const GestoDinoController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyDino, _uniqueID);
    w.prevDinoData = poseNow<DinoPoseData>(copy);
    AddWork(std::move(w));
}

// The id given should be that of the new vehicle, since records are applied to the object with the
// stored id.
void gestoMainManager::AddWork_CopyVehicle(int _uniqueID, const GestoVehicleController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyVehicle, _uniqueID);
    w.prevVehicleData = poseNow<VehiclePoseData>(copy);
    AddWork(std::move(w));
}

// Shares the copyModel kind with AddWork_CopyModel. What sets it apart is prevIntValue, which
// holds the category here and is not written by the plain copy. The category cast must match the
// object type in each of these six recorders.
void gestoMainManager::AddWork_CopyPasteAndAddGroup_Human(const gestoModelController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyModel, copy.uniqueID);
    w.prevModelData = stateNow(copy);
    w.prevIntValue = static_cast<int>(ModelCategory::eHuman);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_CopyPasteAndAddGroup_Props(const gestoPropController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyProp, copy.uniqueID);
    w.prevPropData = poseNow<GestoPropData>(copy);
    w.prevIntValue = static_cast<int>(ModelCategory::eProps);
    AddWork(std::move(w));
}

// Unlike AddWork_CopyHorse, the id is taken from the copy itself, so id and pose are sure to come
// from the same horse.
void gestoMainManager::AddWork_CopyPasteAndAddGroup_Horse(const gestoHorseController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyHorse, copy.uniqueID);
    w.prevHorseData = poseNow<HorsePoseData>(copy);
    w.prevIntValue = static_cast<int>(ModelCategory::eHorse);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_CopyPasteAndAddGroup_Dragon(const GestoDragonController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyDragon, copy.uniqueID);
    w.prevDragonData = poseNow<DragonPoseData>(copy);
    w.prevIntValue = static_cast<int>(ModelCategory::eDragon);
    AddWork(std::move(w));
}

void gestoMainManager::AddWork_CopyPasteAndAddGroup_Dino(const GestoDinoController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyDino, copy.uniqueID);
    w.prevDinoData = poseNow<DinoPoseData>(copy);
    w.prevIntValue = static_cast<int>(ModelCategory::eDino);
    AddWork(std::move(w));
}

// No folder id is stored, only the category and the pose of the copied vehicle.
void gestoMainManager::AddWork_CopyPasteAndAddGroup_Vehicle(const GestoVehicleController& copy) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::copyVehicle, copy.uniqueID);
    w.prevVehicleData = poseNow<VehiclePoseData>(copy);
    w.prevIntValue = static_cast<int>(ModelCategory::eVehicle);
    AddWork(std::move(w));
}

// Any nonzero side counts as the right hand, which matches the side test in SetHandPoseInstant.
// The side is expressed by the kind, so no slot is needed for it.
void gestoMainManager::AddWork_ChangeHand(int _uniqueID, int handSide, int prevPose, int newPose) {
    AddWork(values(handSide != 0 ? HistoryType::setRightHand : HistoryType::setLeftHand, _uniqueID, prevPose, newPose));
}

void gestoMainManager::AddWork_ChangeModel(int _uniqueID, int prevType, int newType, int prevHair, int prevGlasses,
                                           int prevHairAcce) {
    gestoWorkHistoryData w = values(HistoryType::changeModel, _uniqueID, prevType, newType);
    // Changing the model can also affect what the figure wears, so three earlier choices ride
    // along in a vector. Hair 3, glasses 1 and accessory 0 become (3, 1, 0). Whole numbers up to
    // 16777216 survive the trip through float exactly; the reader has to cast them back.
    w.prevVectorPos = Vec3(static_cast<float>(prevHair), static_cast<float>(prevGlasses), static_cast<float>(prevHairAcce));
    AddWork(std::move(w));
}

// The appearance recorders from here on store bare indices, so both must be valid for the figure's
// current model when the step is replayed. Equal values would still be recorded, as a step that
// changes nothing.
void gestoMainManager::AddWork_ChangeHair(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::setHeadProp, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeShoe(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::setShoeProp, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeGlasses(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::setGlassesProp, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeHairAcce(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::setHairAcceProp, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeModelDress(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeDress, _uniqueID, prev, changed));
}

// Each coloured part has a kind of its own, so one record changes one part and is undone by
// itself.
void gestoMainManager::AddWork_ChangeColor_ModelBody(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Body, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Hair(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Hair, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Glasses(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Glasses, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_HairAcce(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_HairAcce, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Shoe(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Shoe, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Costume(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Costume, _uniqueID, prev, changed));
}

// The hands share one kind, so the side must be stored, unlike in AddWork_ChangeHand, where it
// picks the kind.
void gestoMainManager::AddWork_ChangeColor_HandProp(int _uniqueID, int side, int prev, int changed) {
    AddWork(sideValues(HistoryType::changeColor_HandProp, _uniqueID, side, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Eye(int _uniqueID, int side, int prev, int changed) {
    AddWork(sideValues(HistoryType::changeColor_Eye, _uniqueID, side, prev, changed));
}

// Position here is an integer choice like the colours, not a vector, so it uses the same side
// layout.
void gestoMainManager::AddWork_ChangeEyePos(int _uniqueID, int side, int prev, int changed) {
    AddWork(sideValues(HistoryType::changePos_Eye, _uniqueID, side, prev, changed));
}

// From here on the id belongs to a prop, vehicle or animal instead of a figure, and the kind
// decides which lookup applies to it.
void gestoMainManager::AddWork_ChangeColor_GlobalProp(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_GlobalProp, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Vehicle(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Vehicle, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Dragon(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Dragon, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Horse(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Horse, _uniqueID, prev, changed));
}

void gestoMainManager::AddWork_ChangeColor_Dino(int _uniqueID, int prev, int changed) {
    AddWork(values(HistoryType::changeColor_Dino, _uniqueID, prev, changed));
}

// The transform goes into the changed vectors only, because the folder did not exist before the
// step. The rotation is kept as Euler angles in changedVectorRot and not as a quaternion.
void gestoMainManager::AddWork_CreateGroup(int folderID, const Vec3& position, const Vec3& euler, const Vec3& scale) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::createGroup, folderID);
    w.changedVectorPos = position;
    w.changedVectorRot = euler;
    w.changedVectorScale = scale;
    AddWork(std::move(w));
}

// One record covers both the new folder and its first child, so a single undo step stands for the
// pair. Recording them separately would take two steps to go back.
void gestoMainManager::AddWork_CreateGroupAndAddChild(int folderID, const Vec3& position, const Vec3& euler,
                                                      const Vec3& scale, int childCategory, int childID) {
    gestoWorkHistoryData w = gestoWorkHistoryData::of(HistoryType::createGroupAndAddChild, folderID);
    w.changedVectorPos = position;
    w.changedVectorRot = euler;
    w.changedVectorScale = scale;
    w.changedIntValue = childCategory;
    w.changedIntValue2 = childID;
    AddWork(std::move(w));
}

// The -1 fills the unused prev slot, and the child is given by category and id together. Adding
// child 12 to folder 5 stores uniqueID 5, changedIntValue the category and changedIntValue2 12.
void gestoMainManager::AddWork_AddChild_Group(int folderID, int category, int childID) {
    gestoWorkHistoryData w = values(HistoryType::addChild_Group, folderID, -1, category);
    w.changedIntValue2 = childID;
    AddWork(std::move(w));
}

// Filled exactly like the add step, including the use of the changed slots for a child that
// leaves. Only the kind tells the two apart.
void gestoMainManager::AddWork_RemoveChild_Group(int folderID, int category, int childID) {
    gestoWorkHistoryData w = values(HistoryType::releaseChild_Group, folderID, -1, category);
    w.changedIntValue2 = childID;
    AddWork(std::move(w));
}

// The cases dereference their pointers without a test, because SelectedHistoryCategory returns a
// category only after finding that pointer set. Props and rigs are reset and recorded at once,
// each as a single step.
void gestoMainManager::ResetAllWork() {
    switch (SelectedHistoryCategory()) {
    case ModelCategory::eHuman:
        // The reset itself waits for the confirmation; its Yes records the step.
        curSelectedModel->SelectAll(true);
        if (gestoPopupController* popup = popupManager.get()) popup->InitPopup(kPopupResetFigure, GetXmlString(4), GetXmlString(3), 0);
        break;
    case ModelCategory::eProps: {
        gestoPropController& prop = *curSelectedProp.get();
        Node& node = prop.node();
        // The three old values are read before any write, since they are what undo will restore.
        const Vec3 scale = node.localScale();
        const Quat rotation = node.localRotation();
        const Vec3 position = node.localPosition();
        node.setLocalScale(Vec3(1.0f));
        node.setLocalRotation(identityQuat());
        // The ground is measured after scale and rotation are reset, so the distance fits the
        // upright prop at its final size. Measured earlier, it would belong to the old shape.
        const float ground = prop.FindGround();
        // Only the height changes. A prop at height 2 with a result of 0.5 ends at 1.5, and a
        // result of -0.3 lifts it to 2.3.
        node.setLocalPosition(position + Vec3(0.0f, -ground, 0.0f));
        // The last argument is read back from the node after the drop. It is the only after value
        // handed over, because redo in applyPropReset supplies identity and scale one itself.
        AddWork_PropReset(prop.uniqueID, position, scale, rotation, node.localPosition());
        break;
    }
    case ModelCategory::eHorse: {
        gestoHorseController& horse = *curSelectedHorse.get();
        std::shared_ptr<const HorsePoseData> before = poseNow<HorsePoseData>(horse);
        horse.ResetPose();
        // The horse is passed along because the recorder takes the after pose from it, so this
        // call must follow ResetPose.
        AddWork_PresetChangeHorse(horse.uniqueID, std::move(before), horse);
        break;
    }
    case ModelCategory::eDragon: {
        GestoDragonController& dragon = *curSelectedDragon.get();
        // Taken before ResetPose; a snapshot made afterwards would equal the after pose and leave
        // undo without effect.
        std::shared_ptr<const DragonPoseData> before = poseNow<DragonPoseData>(dragon);
        dragon.ResetPose();
        AddWork_DragonChangeFullPose(dragon.uniqueID, std::move(before), poseNow<DragonPoseData>(dragon));
        break;
    }
    case ModelCategory::eVehicle: {
        GestoVehicleController& vehicle = *curSelectedVehicle.get();
        std::shared_ptr<const VehiclePoseData> before = poseNow<VehiclePoseData>(vehicle);
        vehicle.ResetPose();
        // Both poses are complete snapshots, so undo does not depend on which joints the reset
        // happened to move.
        AddWork_VehicleChangeFullPose(vehicle.uniqueID, std::move(before), poseNow<VehiclePoseData>(vehicle));
        break;
    }
    case ModelCategory::eDino: {
        GestoDinoController& dino = *curSelectedDino.get();
        std::shared_ptr<const DinoPoseData> before = poseNow<DinoPoseData>(dino);
        dino.ResetPose();
        AddWork_DinoChangeFullPose(dino.uniqueID, std::move(before), poseNow<DinoPoseData>(dino));
        break;
    }
    // Nothing is recorded on this path, so a refused reset leaves the redo steps in place. The
    // message depends on whether any figure is loaded at all.
    case ModelCategory::eNone:
        // With nothing selected the object list shows the figures: the refusal names what is missing.
        ShowToast(myLoadedModelList.empty() ? kTextNoFigureLoaded : kTextNoFigureSelected, 2.0f);
        break;
    // A selected folder ends up here: it has no reset, and no message is shown.
    default:
        break;
    }
}
