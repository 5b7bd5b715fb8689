/*
 * Adds sliding joints to the shared rig, which itself handles turning joints only. Defaults,
 * resets and records therefore treat two lists side by side, each matched to its stored values by
 * position in the list. Both record formats are unpacked into the one private applyPose, which
 * sets joints, placement and colour and then rebakes the pick colliders.
 */
#include "figures/gesto_vehicle_controller.h"

#include "common/rig_joint_angles.h"
#include "figures/material_copy.h"
#include "platform/log.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(GestoVehicleController, "GestoVehicleController");

void GestoVehicleController::ExportDefaultInfomation() {
    GestoRigController::ExportDefaultInfomation();
    // Entry i belongs to myJointPosList[i], so the joint list must keep its order after this for
    // the resets to hit the right joints.
    listDefaultJointPos = rigs::jointPositions(myJointPosList);
}

void GestoVehicleController::ResetPose() {
    // Slides go back first because the base reset ends with the collider rebake, which must see
    // them in place.
    rigs::applyPositions(myJointPosList, listDefaultJointPos);
    GestoRigController::ResetPose();
}

plat::Ref<plat::Node> GestoVehicleController::GetPositionJointAtName(const std::string& name) const {
    for (const plat::Ref<plat::Node>& joint : myJointPosList)
        if (const plat::Node* j = joint.get(); j && j->name() == name) return joint;
    return {};
}

void GestoVehicleController::ResetPosition(const plat::Node* target) {
    const std::size_t n = std::min(myJointPosList.size(), listDefaultJointPos.size());
    for (std::size_t i = 0; i < n; ++i) {
        plat::Node* joint = myJointPosList[i].get();
        // Empty entries are passed over before the comparison, so a null target matches nothing
        // and no rebake happens.
        if (!joint || joint != target) continue;
        joint->setLocalPosition(listDefaultJointPos[i]);
        poseChanged();
        return;
    }
}

plat::Ref<GestoJointInfomation> GestoVehicleController::GetJointLockInfo(const plat::Node* target) const {
    return target ? plat::refOf(target->component<GestoJointInfomation>()) : plat::Ref<GestoJointInfomation>();
}

void GestoVehicleController::ChangeMaterial(int _index) {
    if (_index < 0 || _index >= static_cast<int>(baseMaterials.size()) || !baseMaterials[_index]) {
        plat::log::warning("Vehicle", "colour " + std::to_string(_index) + " is not in the colour table");
        return;
    }
    // The choice is kept even when the body or its slot is absent, so FillCurPose still records
    // it.
    curMaterialIndex = _index;
    plat::SkinnedRenderer* body = bodyRenderer.get();
    if (!body || MainMaterialArry < 0 || static_cast<std::size_t>(MainMaterialArry) >= body->materialCount()) return;
    // Copies the listed properties into the slot instead of swapping the material, so other
    // properties of the slot stay as they are.
    figures::copyBodyLook(*baseMaterials[_index], body->slot(MainMaterialArry));
}

void GestoVehicleController::FillCurPose(VehiclePoseData& out) const {
    // Clears a reused record first, so no old joints or values remain in it.
    out = VehiclePoseData{};
    out.SetJointsInfo(myJointRotList, myJointPosList);
    out.uniqueID = uniqueID;
    out.ParentGroupIndex = ParentFolderIndex;
    out.materialIndex_Main = curMaterialIndex;
    out.vehicleType = bikeID;
    // Position and rotation are in world space but scale is local; applyPose writes them back in
    // the same spaces, and the two must stay matched.
    out.Position = node().worldPosition();
    out.scale = node().localScale();
    out.rootRotation = node().worldEuler();
}

void GestoVehicleController::applyPose(const std::vector<plat::Vec3>& rotations,
                                       const std::vector<plat::Vec3>& positions, int type, bool usePosition,
                                       const plat::Vec3& position, const plat::Vec3& scale,
                                       const plat::Vec3& rotation, int colour) {
    rigs::applyAngles(myJointRotList, rotations);
    rigs::applyPositions(myJointPosList, positions);
    bikeID = type;
    // Without usePosition the vehicle takes the pose and colour but stays where it stands, at its
    // own size and turn.
    if (usePosition) {
        node().setWorldPosition(position);
        node().setLocalScale(scale);
        node().setWorldEuler(rotation);
    }
    // A colour outside the table is refused there, and the rest of the pose still holds.
    ChangeMaterial(colour);
    RefreshHighlightMesh();
}

void GestoVehicleController::SetCopyPose(const VehiclePoseData& src, bool usePosition) {
    applyPose(src.listJointRot, src.listJointPos, src.vehicleType, usePosition, src.Position, src.scale,
              src.rootRotation, src.materialIndex_Main);
}

void GestoVehicleController::SetCopyPose_Version2(const SaveSlotData_Vehicle& src, bool usePosition) {
    applyPose(src.jointInfo_rot, src.jointInfo_pos, src.modelType, usePosition, src.position, src.scale, src.rotate,
              src.colorIndex);
}

void GestoVehicleController::StripPresetCopy() {
    if (plat::SkinnedRenderer* body = bodyRenderer.get()) plat::destroy(body->nodeRef());
    // With the reference cleared, a later ChangeMaterial stops at its body test and only notes the
    // index.
    bodyRenderer = {};
    if (plat::Node* hip = RootHip.get()) FindAllChildHighlight(*hip);
}
