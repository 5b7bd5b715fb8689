/*
 * Reads, applies and mirrors the pose of one dragon through the joints in myJointList, and
 * recolours its body and wings. Both saved formats go through applyPose, while a preset or a
 * mirroring changes the joints first and then calls poseChanged. curMaterialIndex links the two
 * sides: ChangeMaterial sets it and FillCurPose stores it with the pose.
 */
#include "figures/gesto_dragon_controller.h"

#include "common/rig_joint_angles.h"
#include "figures/material_copy.h"
#include "figures/side_mirror.h"
#include "platform/log.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(GestoDragonController, "GestoDragonController");

namespace {

using figures::PropertyKind;

constexpr int kWingSlot = 0;
constexpr int kBodySlot = 1;

}  // namespace

plat::Ref<plat::Node> GestoDragonController::GetPelvis() const { return plat::refOf(firstJointContaining("Pelvis")); }

plat::Ref<plat::Node> GestoDragonController::GetMouseJoint() const { return plat::refOf(firstJointContaining("Jaw")); }

// The match is exact: "Head" leads to the jaw joint, and another name gives an empty reference.
plat::Ref<plat::Node> GestoDragonController::GetSubJointAtName(const std::string& _name) const {
    return _name == "Head" ? GetMouseJoint() : plat::Ref<plat::Node>();
}

std::string GestoDragonController::GetMirrorJointName() const { return figures::sidePartnerName(GetSelectedJointName()); }

void GestoDragonController::ChangeMaterial(int _index) {
    // One index picks from both tables, so the shorter one sets the limit: with 5 body and 4 wing
    // colours, 0 to 3 pass.
    const int count = static_cast<int>(std::min(baseMaterials.size(), baseMaterials_Wing.size()));
    if (_index < 0 || _index >= count || !baseMaterials[_index] || !baseMaterials_Wing[_index]) {
        plat::log::warning("Dragon", "colour " + std::to_string(_index) + " is not in the colour tables");
        return;
    }
    curMaterialIndex = _index;
    // More than kBodySlot (1) materials means at least two slots, so wing slot 0 exists as well.
    if (plat::SkinnedRenderer* body = bodyRenderer.get(); body && body->materialCount() > kBodySlot) {
        figures::copyBodyLook(*baseMaterials[_index], body->slot(kBodySlot));
        figures::copyProperties(*baseMaterials_Wing[_index], body->slot(kWingSlot), {{"_Color", PropertyKind::Color}});
    }
    activateBox();
}

void GestoDragonController::FillCurPose(DragonPoseData& out) const {
    // Clears what the caller's object held before, so no old values survive beside the new pose.
    out = DragonPoseData{};
    fillPose(out);
    out.materialIndex_Main = curMaterialIndex;
}

void GestoDragonController::SetCopyPose(const DragonPoseData& src, bool _bUsePosition) {
    applyPose(src.listJoints, _bUsePosition, src.Position, src.Scale, src.Rotation, src.PelvisPos,
              src.materialIndex_Main);
}

void GestoDragonController::SetCopyPose_Version2(const SaveSlotData_Dragon& src, bool _bUsePosition) {
    applyPose(src.jointInfo, _bUsePosition, src.position, src.scale, src.rotate, src.pelvisPos, src.colorIndex);
}

void GestoDragonController::SetPresetPose(const PresetDragonController& src) {
    rigs::applyAngles(myJointList, src.listJoints);
    poseChanged();
}

void GestoDragonController::SetMirrorPose() {
    figures::mirrorSides(myJointList, GetPelvis().get());
    poseChanged();
}
