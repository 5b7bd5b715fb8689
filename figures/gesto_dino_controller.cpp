/*
 * Fits the shared rig code to one dinosaur by finding its pelvis and jaw from parts of joint
 * names, colouring its body and converting its pose to and from records. Both record forms pass
 * through the same applyPose and differ only in their field names.
 */
#include "figures/gesto_dino_controller.h"

#include "common/rig_joint_angles.h"
#include "figures/material_copy.h"
#include "figures/side_mirror.h"
#include "platform/log.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(GestoDinoController, "GestoDinoController");

namespace {

using figures::PropertyKind;

constexpr int kBodySlot = 0;

}  // namespace

plat::Ref<plat::Node> GestoDinoController::GetPelvis() const { return plat::refOf(firstJointContaining(PelvisName)); }

plat::Ref<plat::Node> GestoDinoController::GetMouseJoint() const { return plat::refOf(firstJointContaining("Jaw")); }

// Only "Head" has a sub-joint, the jaw; any other name gives an empty reference.
plat::Ref<plat::Node> GestoDinoController::GetSubJointAtName(const std::string& _name) const {
    return _name == "Head" ? GetMouseJoint() : plat::Ref<plat::Node>();
}

std::string GestoDinoController::GetMirrorJointName() const { return figures::sidePartnerName(GetSelectedJointName()); }

void GestoDinoController::ChangeMaterial(int _index) {
    // With five colours, 0 to 4 pass and 5 is refused; an empty entry within the range is refused
    // too.
    if (_index < 0 || _index >= static_cast<int>(baseMaterials.size()) || !baseMaterials[_index]) {
        plat::log::warning("Dinosaur", "colour " + std::to_string(_index) + " is not in the colour table");
        return;
    }
    // Stored before the renderer is checked, so FillCurPose records the chosen colour even when
    // there is no body to tint.
    curMaterialIndex = _index;
    if (plat::SkinnedRenderer* body = bodyRenderer.get(); body && body->materialCount() > kBodySlot) {
        // Dinosaurs carry three more tints for their markings.
        figures::copyBodyLook(*baseMaterials[_index], body->slot(kBodySlot));
        figures::copyProperties(*baseMaterials[_index], body->slot(kBodySlot),
                                {{"_Color2", PropertyKind::Color}, {"_Color3", PropertyKind::Color}, {"_Color4", PropertyKind::Color}});
    }
    activateBox();
}

void GestoDinoController::FillCurPose(DinoPoseData& out) const {
    // Clears the record first, so that a reused one keeps no values from an earlier pose.
    out = DinoPoseData{};
    fillPose(out);
    out.modelType = dinoTypeID;
    out.materialIndex_Main = curMaterialIndex;
}

void GestoDinoController::SetCopyPose(const DinoPoseData& src, bool _bUsePosition) {
    // The record's modelType is not passed on, so dinoTypeID stays as it is.
    applyPose(src.listJoints, _bUsePosition, src.Position, src.Scale, src.Rotation, src.PelvisPos,
              src.materialIndex_Main);
}

void GestoDinoController::SetCopyPose_Version2(const SaveSlotData_Dino& src, bool _bUsePosition) {
    applyPose(src.jointInfo, _bUsePosition, src.position, src.scale, src.rotate, src.pelvisPos, src.colorIndex);
}

void GestoDinoController::SetMirrorPose() {
    figures::mirrorSides(myJointList, GetPelvis().get());
    // Reported only after every joint has been mirrored, so the finished pose is what gets
    // handled.
    poseChanged();
}
