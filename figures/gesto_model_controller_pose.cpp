/*
 * Moves a figure's pose, props, colours and scales into save records and back, and from one figure
 * or preset to another. FillModelData and FillPresetData read the live figure into a record;
 * ApplyRecord writes a record back, directly or after slotRecord has converted a project slot.
 * Angles are matched to joints by index alone, so the figure's joint lists and the stored lists
 * must keep the same order. Joint locks are consulted in CopyModelPreset and RestoreLockedJoint;
 * the other copies write locked joints too. ApplyRecord leaves the closing RefreshHighlightMesh to
 * its callers.
 */
#include "figures/gesto_model_controller.h"

#include <algorithm>

namespace {

// What FingerAngles is given for the right hand, where the left hand passes 0. SetCustomFinger
// takes the side instead, 0 or 1, so the two arguments must not be swapped.
constexpr int kRightFingers = 15;

std::vector<plat::Vec3> localEulers(const std::vector<plat::Ref<plat::Node>>& joints) {
    std::vector<plat::Vec3> out;
    out.reserve(joints.size());
    for (const plat::Ref<plat::Node>& j : joints) {
        const plat::Node* n = j.get();
        // A missing joint still gets an entry, a zero angle, so that entry i keeps belonging to
        // joint i when applyEulers reads the list back.
        out.push_back(n ? n->localEuler() : plat::Vec3(0.0f));
    }
    return out;
}

// Joint i takes angle i, for the common prefix of joints and angles; `skip(i)` keeps joint i.
template <class Skip>
void applyEulers(const std::vector<plat::Ref<plat::Node>>& joints, const std::vector<plat::Vec3>& angles, Skip skip) {
    // Lists of unequal length are accepted: with 20 joints and 18 angles, joints 0 to 17 are set
    // and 18 and 19 keep their rotation. An empty list changes nothing.
    const std::size_t n = std::min(joints.size(), angles.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (skip(i)) continue;
        // A missing joint uses up its angle, so the joints after it are not shifted.
        if (plat::Node* j = joints[i].get()) j->setLocalEuler(angles[i]);
    }
}

void applyEulers(const std::vector<plat::Ref<plat::Node>>& joints, const std::vector<plat::Vec3>& angles) {
    applyEulers(joints, angles, [](std::size_t) { return false; });
}

// Copies between two live figures as quaternions, which avoids a trip through Euler angles. A pair
// with either node missing is passed over and the target joint keeps its rotation.
void copyRotations(const std::vector<plat::Ref<plat::Node>>& to, const std::vector<plat::Ref<plat::Node>>& from) {
    const std::size_t n = std::min(to.size(), from.size());
    for (std::size_t i = 0; i < n; ++i) {
        plat::Node* dst = to[i].get();
        const plat::Node* src = from[i].get();
        if (dst && src) dst->setLocalRotation(src->localRotation());
    }
}

// The target keeps its own length: three flags copied into a list of five replace entries 0 to 2
// and leave 3 and 4 as they were.
void copyFlags(std::vector<bool>& to, const std::vector<bool>& from) {
    const std::size_t n = std::min(to.size(), from.size());
    std::copy_n(from.begin(), n, to.begin());
}

void setScale(plat::Node* node, const plat::Vec3& scale) {
    if (node) node->setLocalScale(scale);
}

// A missing node reads as scale 1, so a record filled from such a figure does not shrink the part
// on a figure that has it.
plat::Vec3 scaleOf(const plat::Node* node) { return node ? node->localScale() : plat::Vec3(1.0f); }

// The project file's record in the shape the figure applies.
gestoModelSaveData slotRecord(const SaveSlotData_ModelInfo& slot) {
    // A slot's identity, group, own scale, costume colours and skirt switch are not carried over
    // here and keep the record's defaults. ApplyRecord reads none of them, so a caller that needs
    // one must take it from the slot itself, as CopyModelInfo_Version2 does for the scale and the
    // costume colour.
    gestoModelSaveData r;
    r.myJointList = slot.listJoint;
    r.mySubJoints = slot.listSubJoint;
    r.myPosition = slot.position;
    r.myRotation = slot.rotation;
    r.leftHandIndex = slot.LeftHandPose;
    r.rightHandIndex = slot.RightHandPose;
    r.hairType = slot.hairType;
    r.faceAcceType = slot.faceAcce;
    r.hairAcceType = slot.hairAcce;
    r.EquipLeftHandPropCategory = slot.propLeftHand_Category;
    r.EquipLeftHandPropIndex = slot.propLeftHand_Index;
    r.LeftHandProp_LocalPos = slot.propLeftHand_Position;
    r.LeftHandProp_LocalScale = slot.propLeftHand_Scale;
    r.LeftHandProp_LocalRot = slot.propLeftHand_Rot;
    r.EquipRightHandPropCategory = slot.propRightHand_Category;
    r.EquipRightHandPropIndex = slot.propRightHand_Index;
    r.RightHandProp_LocalPos = slot.propRightHand_Position;
    r.RightHandProp_LocalScale = slot.propRightHand_Scale;
    r.RightHandProp_LocalRot = slot.propRightHand_Rot;
    r.scaleLeftHand = slot.jointScale_LeftHand;
    r.scaleRightHand = slot.jointScale_RightHand;
    r.scaleHead = slot.jointScale_Head;
    r.LeftHandProp_Material = slot.colorIndex_LeftHand;
    r.RightHandProp_Material = slot.colorIndex_RightHand;
    r.materialIndex_Hair = slot.colorIndex_Hair;
    r.Glasses_Material = slot.colorIndex_FaceAcce;
    r.hairAcceMaterial = slot.colorIndex_HairAcce;
    r.materialIndex = slot.colorIndex_Body;
    r.LeftEye_Direction = slot.EyeDirectionLeft;
    r.LeftEye_Material = slot.colorIndex_LeftEye;
    r.RightEye_Direction = slot.EyeDirectionRight;
    r.RightEye_Material = slot.colorIndex_RightEye;
    // The slot holds a vector for each foot but the record a single number, so x stands for all
    // three axes: (1.2, 1.2, 1.2) becomes 1.2.
    r.scaleLeftFoot = slot.jointScale_LeftFoot.x;
    r.scaleRightFoot = slot.jointScale_RightFoot.x;
    r.shoeIndex = slot.propShoes_Index;
    r.shoeMaterial = slot.colorIndex_Shoes;
    r.isEditedLeftHand = slot.isEditedFingerLeft;
    r.isEditedRightHand = slot.isEditedFingerRight;
    r.EditedLeftFingerList = slot.leftFingerJoints;
    r.EditedRightFingerList = slot.rightFingerJoints;
    return r;
}

}  // namespace

// Captures the figure as it stands now. Hand props are read through the hand controllers, so
// adjustments made to a held prop's placement are included.
void gestoModelController::FillModelData(gestoModelSaveData& out) const {
    // Starting from a fresh record keeps values of an earlier fill out of the fields that the
    // conditions below may skip.
    out = gestoModelSaveData{};
    out.myJointList = localEulers(myJointsList);
    out.mySubJoints = localEulers(mySubJointList);
    out.materialIndex = materialIndex;
    out.leftHandIndex = curLeftHandPose;
    out.rightHandIndex = curRightHandPose;
    out._uniqueID = uniqueID;
    out._modelType = modelID;
    // FillPresetData writes the same number into the same record type, so the two places have to
    // change together.
    out._version = 106;
    out.groupParentID = ParentFolderIndex;
    out.hairType = EquipHairType;
    out.faceAcceType = EquipAcceType;
    out.hairAcceType = EquipHairAcceType;
    out.hairAcceMaterial = EquipHairAcceMaterial;
    // Position and rotation are taken in world space, matching the world setters in ApplyRecord;
    // the scale is local, which is also how CopyModelInfo_Version2 sets it.
    out.myPosition = node().worldPosition();
    out.myRotation = node().worldEuler();
    out.myScale = node().localScale();
    // Without a hand controller the prop fields of that side stay at the record's defaults.
    if (const GestoModelHandController* left = myLeftHandController.get()) {
        out.EquipLeftHandPropIndex = left->curPropIndex;
        out.EquipLeftHandPropCategory = left->curCategory;
        out.LeftHandProp_Material = left->GetPropMaterialIndex();
        out.LeftHandProp_LocalPos = left->getPropPos();
        out.LeftHandProp_LocalRot = left->getPropRot();
        out.LeftHandProp_LocalScale = left->getPropScale();
    }
    if (const GestoModelHandController* right = myRightHandController.get()) {
        out.EquipRightHandPropIndex = right->curPropIndex;
        out.EquipRightHandPropCategory = right->curCategory;
        out.RightHandProp_Material = right->GetPropMaterialIndex();
        out.RightHandProp_LocalPos = right->getPropPos();
        out.RightHandProp_LocalRot = right->getPropRot();
        out.RightHandProp_LocalScale = right->getPropScale();
    }
    // Side 0 is the left and side 1 the right, here and in the foot, eye, prop and finger calls.
    out.scaleLeftHand = scaleOf(HandNode(0));
    out.scaleRightHand = scaleOf(HandNode(1));
    out.scaleHead = scaleOf(HeadNode());
    out.materialIndex_Hair = materialIndex_Hair;
    out.Glasses_Material = materialIndex_Glasses;
    out.EquipBody = EquipedDressID;
    // A figure without eye control leaves the record's eye defaults, and ApplyRecord makes the
    // same test on the figure it writes to.
    if (isAvaliable_EyeControl) {
        if (const gestoModelEyeController* eye = leftEye.get()) {
            out.LeftEye_Direction = eye->GetDirection();
            out.LeftEye_Material = eye->GetMaterialIndex();
        }
        if (const gestoModelEyeController* eye = rightEye.get()) {
            out.RightEye_Direction = eye->GetDirection();
            out.RightEye_Material = eye->GetMaterialIndex();
        }
    }
    out.shoeIndex = myShoeIndex;
    out.shoeMaterial = myShoeMaterialIndex;
    out.scaleLeftFoot = GetFootScale(0);
    out.scaleRightFoot = GetFootScale(1);
    out.isEditedLeftHand = bEdited_LeftHand;
    out.isEditedRightHand = bEdited_RightHand;
    // The angles are stored just for a hand whose fingers were edited; for the other hand the pose
    // index is enough, and ApplyRecord looks at a list only when its flag is set.
    if (bEdited_LeftHand) out.EditedLeftFingerList = FingerAngles(0);
    if (bEdited_RightHand) out.EditedRightFingerList = FingerAngles(kRightFingers);
    out.material_Costume = costumeMaterialIndex;
    out.material_SubCostume = costumeMaterialIndex_Sub;
    out.skirtPhysicsOn = skirtPhysicsOn;
}

// Fills the same record for a preset figure. The held props come from the posePreset_ fields
// rather than from the hand controllers, which is also where TakeHandProps looks when its source
// is a preset model. Hair, eyes, part scales and edited fingers are not captured and stay at the
// record's defaults.
void gestoModelController::FillPresetData(gestoModelSaveData& out) const {
    out = gestoModelSaveData{};
    out.myJointList = localEulers(myJointsList);
    out.mySubJoints = localEulers(mySubJointList);
    out.materialIndex = materialIndex;
    out.leftHandIndex = curLeftHandPose;
    out.rightHandIndex = curRightHandPose;
    out._uniqueID = uniqueID;
    out._modelType = modelID;
    out._version = 106;
    out.groupParentID = ParentFolderIndex;
    out.myPosition = node().worldPosition();
    out.myRotation = node().worldEuler();
    out.EquipLeftHandPropIndex = posePreset_LeftHandPropIndex;
    out.EquipLeftHandPropCategory = posePreset_LeftHandPropCategory;
    out.LeftHandProp_LocalPos = posePreset_LeftHandPosition;
    out.LeftHandProp_LocalRot = posePreset_LeftHandRot;
    out.LeftHandProp_LocalScale = posePreset_LeftHandScale;
    out.EquipRightHandPropIndex = posePreset_RightHandPropIndex;
    out.EquipRightHandPropCategory = posePreset_RightHandPropCategory;
    out.RightHandProp_LocalPos = posePreset_RightHandPosition;
    out.RightHandProp_LocalRot = posePreset_RightHandRot;
    out.RightHandProp_LocalScale = posePreset_RightHandScale;
    out.shoeIndex = myShoeIndex;
    out.shoeMaterial = myShoeMaterialIndex;
    out.EquipBody = EquipedDressID;
}

// Takes over the recorded identity along with the looks, so this figure answers to the record's ID
// afterwards. The project slot variant leaves uniqueID alone.
void gestoModelController::CopyModelInfo(const gestoModelSaveData& record, bool acceptPosition) {
    uniqueID = record._uniqueID;
    ApplyRecord(record, acceptPosition);
    RefreshHighlightMesh();
}

// Applies a project slot in two stages: the fields shared with the save record go through
// ApplyRecord, then the slot values that the converted record does not carry are set straight from
// the slot.
void gestoModelController::CopyModelInfo_Version2(const SaveSlotData_ModelInfo& record, bool acceptPosition) {
    ApplyRecord(slotRecord(record), acceptPosition);
    ChangeMaterialHair(record.colorIndex_Hair);
    // ReloadSkirt replaces the skirt node and its cloth parts, so the costume colour is set after
    // it and meets the new skirt, not the one being replaced.
    ReloadSkirt();
    SetMaterialCostume(record.colorIndex_Costume);
    // The figure's own scale is applied even when acceptPosition is false; that switch covers
    // position and rotation alone.
    node().setLocalScale(record.scale);
    RefreshHighlightMesh();
}

// The common path for both record formats. It does not look at joint locks, and the order matters
// in several places: props before their colours, shoe before its material, and hand pose before
// edited fingers.
void gestoModelController::ApplyRecord(const gestoModelSaveData& record, bool acceptPosition) {
    applyEulers(myJointsList, record.myJointList);
    applyEulers(mySubJointList, record.mySubJoints);
    // When false, the figure takes the pose and looks but stays where it stands and keeps its
    // facing.
    if (acceptPosition) {
        node().setWorldPosition(record.myPosition);
        node().setWorldEuler(record.myRotation);
    }
    SetHandPresetLeft(record.leftHandIndex);
    SetHandPresetRight(record.rightHandIndex);
    SetHairProp(record.hairType);
    SetGlassesProp(record.faceAcceType);
    SetHairAcceProp(record.hairAcceType);
    SetEquipProp(0, record.EquipLeftHandPropCategory, record.EquipLeftHandPropIndex, record.LeftHandProp_LocalPos,
                 record.LeftHandProp_LocalScale, record.LeftHandProp_LocalRot);
    SetEquipProp(1, record.EquipRightHandPropCategory, record.EquipRightHandPropIndex, record.RightHandProp_LocalPos,
                 record.RightHandProp_LocalScale, record.RightHandProp_LocalRot);
    setScale(HandNode(0), record.scaleLeftHand);
    setScale(HandNode(1), record.scaleRightHand);
    setScale(HeadNode(), record.scaleHead);
    // setMaterial recolours the prop held at the moment of the call, so it has to follow
    // SetEquipProp.
    if (GestoModelHandController* left = myLeftHandController.get()) left->setMaterial(record.LeftHandProp_Material);
    if (GestoModelHandController* right = myRightHandController.get()) right->setMaterial(record.RightHandProp_Material);
    // The figure keeps the colours it shows, so that the next record or save carries them.
    ChangeMaterialHair(record.materialIndex_Hair);
    ChangeMaterialGlasses(record.Glasses_Material);
    ChangeMaterialHairAcce(record.hairAcceMaterial);
    SetMaterial(record.materialIndex);
    if (isAvaliable_EyeControl) {
        SetEyeDirection(0, record.LeftEye_Direction);
        SetEyeDirection(1, record.RightEye_Direction);
        ChangeMaterialEye(0, record.LeftEye_Material);
        ChangeMaterialEye(1, record.RightEye_Material);
    }
    SetFootScale(0, record.scaleLeftFoot);
    SetFootScale(1, record.scaleRightFoot);
    // The shoe comes first because SetChangeShoeMaterial does nothing, and stores nothing, while
    // no shoe object exists.
    SetChangeShoe(record.shoeIndex);
    SetChangeShoeMaterial(record.shoeMaterial);
    // Edited fingers are applied after the hand pose was chosen above, so the individual angles
    // have the last word.
    if (record.isEditedLeftHand) SetCustomFinger(0, record.EditedLeftFingerList);
    if (record.isEditedRightHand) SetCustomFinger(1, record.EditedRightFingerList);
}

// Copies from a live figure instead of a record. The pose is always taken; the three switches add
// the height, the head props and the hand props. Neither uniqueID nor the x and z position
// changes.
void gestoModelController::CopyModelInfo(const gestoModelController& source, bool acceptPositionY, bool bAcceptHeadProp,
                                         bool isAttacedProps) {
    curLeftHandPose = source.curLeftHandPose;
    curRightHandPose = source.curRightHandPose;
    // The locks themselves are copied, but they do not hold back the rotations below: the target
    // ends with the source's pose and the source's locks.
    copyFlags(myJointLockInfo, source.myJointLockInfo);
    copyFlags(mySubJointLockInfo, source.mySubJointLockInfo);
    copyRotations(myJointsList, source.myJointsList);
    copyRotations(mySubJointList, source.mySubJointList);
    // A preset source supplies a pose, so its colours, eye state, body scale and foot scale are
    // not taken over.
    if (!source.bPresetModel) {
        materialIndex_Hair = source.materialIndex_Hair;
        GestoModelHandController* left = myLeftHandController.get();
        GestoModelHandController* right = myRightHandController.get();
        const GestoModelHandController* srcLeft = source.myLeftHandController.get();
        const GestoModelHandController* srcRight = source.myRightHandController.get();
        // Just the number is stored here. setChangeHandProp paints a newly made prop with the
        // stored number, so this has to happen before TakeHandProps puts props into the hands.
        if (left && srcLeft) left->curPropMaterialIndex = srcLeft->curPropMaterialIndex;
        if (right && srcRight) right->curPropMaterialIndex = srcRight->curPropMaterialIndex;
        gestoModelEyeController* eyes[] = {leftEye.get(), rightEye.get()};
        const gestoModelEyeController* srcEyes[] = {source.leftEye.get(), source.rightEye.get()};
        // The eyes are handled as a pair: if one of the four is missing, neither eye of this
        // figure changes.
        if (eyes[0] && eyes[1] && srcEyes[0] && srcEyes[1]) {
            for (int i = 0; i < 2; ++i) {
                eyes[i]->myMaterial = srcEyes[i]->myMaterial;
                eyes[i]->myEyePosition = srcEyes[i]->myEyePosition;
            }
        }
        node().setLocalScale(source.node().localScale());
        SetFootScale(0, source.GetFootScale(0));
        SetFootScale(1, source.GetFootScale(1));
    }
    if (acceptPositionY) {
        // Takes the height alone. A figure at (1, 0, 2) copying from one at (5, 3, 7) ends at (1,
        // 3, 2).
        plat::Vec3 p = node().worldPosition();
        p.y = source.node().worldPosition().y;
        node().setWorldPosition(p);
    }
    SetHandPresetLeft(source.curLeftHandPose);
    SetHandPresetRight(source.curRightHandPose);
    if (source.bEdited_LeftHand) SetCustomFinger(0, source.FingerAngles(0));
    if (source.bEdited_RightHand) SetCustomFinger(1, source.FingerAngles(kRightFingers));
    if (bAcceptHeadProp) {
        SetHairProp(source.EquipHairType);
        SetGlassesProp(source.EquipAcceType);
        SetHairAcceProp(source.EquipHairAcceType);
    }
    if (isAttacedProps) TakeHandProps(source);
    // One hand controller on the source is enough for both hand scales and the head scale to be
    // copied; a source with neither leaves this figure's part scales alone.
    if (source.myLeftHandController || source.myRightHandController) {
        setScale(HandNode(0), scaleOf(source.HandNode(0)));
        setScale(HandNode(1), scaleOf(source.HandNode(1)));
        setScale(HeadNode(), scaleOf(source.HeadNode()));
    }
    RefreshHighlightMesh();
}

// Applies a pose preset while respecting locks: a locked joint keeps its rotation, and a locked
// hand keeps its pose and its prop.
void gestoModelController::CopyModelPreset(const RenewalGestoPresetController& preset, bool bAcceptHeadProp,
                                           bool isAttachedProps) {
    applyEulers(myJointsList, preset.myJointList, [&](std::size_t i) { return isJointLock(static_cast<int>(i)); });
    // A sub-joint beyond the end of the lock list counts as unlocked: with four flags, sub-joint 5
    // takes the preset's angle.
    applyEulers(mySubJointList, preset.mySubJoints,
                [&](std::size_t i) { return i < mySubJointLockInfo.size() && mySubJointLockInfo[i]; });
    // The preset decides the height and the whole rotation, while x and z stay, so the figure is
    // posed on the spot where it stands.
    plat::Vec3 p = node().worldPosition();
    p.y = preset.myPosition.y;
    node().setWorldPosition(p);
    node().setWorldEuler(preset.myRotation);
    // The hand locks are read once and then decide the pose, the prop and the fingers of that side
    // alike.
    const bool leftLocked = isLockLeftHand();
    const bool rightLocked = isLockRightHand();
    if (!leftLocked) SetHandPresetLeft(preset.leftHandIndex);
    if (!rightLocked) SetHandPresetRight(preset.rightHandIndex);
    if (isAttachedProps && !leftLocked)
        SetEquipProp(0, preset.EquipLeftHandPropCategory, preset.EquipLeftHandPropIndex, preset.LeftHandProp_LocalPos,
                     preset.LeftHandProp_LocalScale, preset.LeftHandProp_LocalRot);
    if (isAttachedProps && !rightLocked)
        SetEquipProp(1, preset.EquipRightHandPropCategory, preset.EquipRightHandPropIndex, preset.RightHandProp_LocalPos,
                     preset.RightHandProp_LocalScale, preset.RightHandProp_LocalRot);
    // Cleared before the finger lists are applied, so that an earlier edit does not linger and
    // whatever SetCustomFinger records is not wiped afterwards.
    bEdited_LeftHand = false;
    bEdited_RightHand = false;
    // An empty list means the preset has no finger angles for this hand, and the pose chosen by
    // index stands.
    if (!leftLocked && !preset.myLeftFingerList.empty()) SetCustomFinger(0, preset.myLeftFingerList);
    if (!rightLocked && !preset.myRightFingerList.empty()) SetCustomFinger(1, preset.myRightFingerList);
    ReloadSkirt();
    RefreshHighlightMesh();
}

// Applies one shoulder's share of a preset: the shoulder, the arm and the arm twist of the given
// side. Side 1 is the right and any other value the left. Locks are not consulted.
void gestoModelController::CopyModelShoulderPreset(const RenewalGestoPresetController& preset, int side) {
    // With the joint names below, side 1 looks for Rot_RightShoulder, Rot_RightArm and the
    // sub-joint Rot_RightArmTwist.
    const std::string prefix = side == 1 ? "Rot_Right" : "Rot_Left";
    for (const char* joint : {"Shoulder", "Arm"}) {
        // The name is turned into this figure's joint index, which then picks the angle from the
        // preset. A negative index, or one past the end of the preset's list, skips the joint.
        const int index = GetJointArry(GetJointAtName(prefix + joint).get());
        if (index >= 0 && index < static_cast<int>(preset.myJointList.size()))
            JointAt(index)->setLocalEuler(preset.myJointList[index]);
    }
    // Sub-joints are searched by node name, and the position found also selects the angle. The
    // search stops at the first match.
    for (std::size_t i = 0; i < mySubJointList.size() && i < preset.mySubJoints.size(); ++i) {
        plat::Node* twist = mySubJointList[i].get();
        if (twist && twist->name() == prefix + "ArmTwist") {
            twist->setLocalEuler(preset.mySubJoints[i]);
            break;
        }
    }
    ReloadSkirt();
    RefreshHighlightMesh();
}

void gestoModelController::RestoreLockedJoint(const gestoModelSaveData& record) {
    // The mirror image of the test in CopyModelPreset: here the unlocked joints are skipped. With
    // joints 0 and 2 locked and 1 free, joints 0 and 2 return to the recorded angles and 1 keeps
    // its current one.
    applyEulers(myJointsList, record.myJointList, [&](std::size_t i) { return !isJointLock(static_cast<int>(i)); });
    // A sub-joint without a flag counts as unlocked, as in CopyModelPreset, and so is left alone
    // here.
    applyEulers(mySubJointList, record.mySubJoints,
                [&](std::size_t i) { return !(i < mySubJointLockInfo.size() && mySubJointLockInfo[i]); });
    const bool leftLocked = isLockLeftHand();
    const bool rightLocked = isLockRightHand();
    if (leftLocked) SetHandPresetLeft(record.leftHandIndex);
    if (rightLocked) SetHandPresetRight(record.rightHandIndex);
    if (!leftLocked && !record.EditedLeftFingerList.empty()) SetCustomFinger(0, record.EditedLeftFingerList);
    if (!rightLocked && !record.EditedRightFingerList.empty()) SetCustomFinger(1, record.EditedRightFingerList);
    RefreshHighlightMesh();
}

// Returns joints, hands, props and placement to a neutral state, whether or not a joint is locked.
// Shoes and material indices have no call here.
void gestoModelController::SetDefaultPose() {
    // The loop runs over pointers to the two lists, so neither vector is copied.
    for (const auto* list : {&myJointsList, &mySubJointList}) {
        for (const plat::Ref<plat::Node>& j : *list) {
            if (plat::Node* n = j.get()) n->setLocalRotation(plat::identityQuat());
        }
    }
    curLeftHandPose = 0;
    curRightHandPose = 0;
    SetHandPresetLeft(0);
    SetHandPresetRight(0);
    // Prop index 0 stands for an empty hand.
    SetEquipProp(0, 0, 0);
    SetEquipProp(1, 0, 0);
    SetHairProp(0);
    SetGlassesProp(0);
    node().setWorldPosition(plat::Vec3(0.0f));
    node().setLocalEuler(plat::Vec3(0.0f));
    setScale(HandNode(0), plat::Vec3(1.0f));
    setScale(HandNode(1), plat::Vec3(1.0f));
    setScale(HeadNode(), plat::Vec3(1.0f));
    SetFootScale(0, 1.0f);
    SetFootScale(1, 1.0f);
    RefreshHighlightMesh();
}

// Gives both hands what the source holds, including how each prop is placed. An empty hand on the
// source empties the matching hand here.
void gestoModelController::TakeHandProps(const gestoModelController& source) {
    struct Held {
        int category, index;
        // The order follows SetEquipProp, with scale before rotation. All three have the same
        // type, so a swapped pair would compile and misplace the prop without a warning.
        plat::Vec3 position, scale, euler;
    };
    const auto heldBy = [&](int side) {
        // A preset model describes its props in its posePreset_ fields, so its hand controllers
        // are not asked.
        if (source.bPresetModel) {
            return side == 0 ? Held{source.posePreset_LeftHandPropCategory, source.posePreset_LeftHandPropIndex,
                                    source.posePreset_LeftHandPosition, source.posePreset_LeftHandScale,
                                    source.posePreset_LeftHandRot}
                             : Held{source.posePreset_RightHandPropCategory, source.posePreset_RightHandPropIndex,
                                    source.posePreset_RightHandPosition, source.posePreset_RightHandScale,
                                    source.posePreset_RightHandRot};
        }
        const GestoModelHandController* hand = (side == 0 ? source.myLeftHandController : source.myRightHandController).get();
        // With no controller on the source the result is category -1 and index 0, an empty hand
        // with neutral placement.
        return hand ? Held{hand->curCategory, hand->curPropIndex, hand->getPropPos(), hand->getPropScale(), hand->getPropRot()}
                    : Held{-1, 0, plat::Vec3(0.0f), plat::Vec3(1.0f), plat::Vec3(0.0f)};
    };
    for (int side = 0; side < 2; ++side) {
        const Held held = heldBy(side);
        SetEquipProp(side, held.category, held.index, held.position, held.scale, held.euler);
    }
}
