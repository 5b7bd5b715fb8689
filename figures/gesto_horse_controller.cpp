/*
 * Poses, mirrors and recolours one horse, and handles its armour and stirrups. Both saved formats
 * are packed into PoseParts and applied by applyPose; presets, mirroring and copying from another
 * horse set the joints directly and end with poseChanged. Stirrups are reached in two ways:
 * StirrupAt uses the indices found by afterMatching, GetStirrupJoint searches by name. So
 * afterMatching must run before the defaults are exported or a pose is read. Side 0 is left and
 * side 1 is right throughout.
 */
#include "figures/gesto_horse_controller.h"

#include "common/rig_joint_angles.h"
#include "figures/name_rules.h"
#include "platform/log.h"
#include "platform/template_codec.h"

#include <array>
#include <string_view>

PLAT_PACKED_COMPONENT(gestoHorseController, "gestoHorseController");

namespace {

constexpr std::array<std::string_view, 7> kIgnored = {
    "HORSEMAN_BONE", "horse_BIP_zzz_ChestArmor", "horse_BIP_z_eye_left", "horse_BIP_z_eye_lRight",
    "Horse_Bridle",  "Horse_Mask",               "highlight_",
};

const plat::Color kArmorSelected{0.08235294f, 1.0f, 0.9254902f, 1.0f};
const plat::Color kArmorUnselected{0.54509807f, 0.54509807f, 0.54509807f, 1.0f};

const char* stirrupName(int side) {
    if (side == 0) return "horse_stirrup_left";
    if (side == 1) return "horse_stirrup_right";
    return nullptr;
}

// The rotation reflected through the horse's centre plane.
plat::Quat reflected(const plat::Quat& q) { return plat::quatXYZW(q.x, q.y, -q.z, -q.w); }

// Both angles are read before either is written, since each joint takes the other's. X and Y
// change sign and Z stays: a at (10, 20, 30) and b at (5, -15, 40) become a (-5, 15, 40) and b
// (-10, -20, 30). A second call restores the first state.
void exchangeReflected(plat::Node& a, plat::Node& b) {
    const plat::Vec3 ea = a.localEuler();
    const plat::Vec3 eb = b.localEuler();
    a.setLocalEuler({-eb.x, -eb.y, eb.z});
    b.setLocalEuler({-ea.x, -ea.y, ea.z});
}

}  // namespace

// The keys match anywhere in the name, so "highlight_" covers each pick part whatever joint name
// follows it.
bool gestoHorseController::isIgnoreObject(const std::string& _name) const {
    for (std::string_view key : kIgnored)
        if (figures::contains(_name, key)) return true;
    return false;
}

plat::Ref<plat::Node> gestoHorseController::GetPelvis() const { return plat::refOf(firstJointContaining("Pelvis")); }

plat::Ref<plat::Node> gestoHorseController::GetMouseJoint() const {
    return plat::refOf(firstJointContaining("horse_Jaw"));
}

plat::Ref<plat::Node> gestoHorseController::GetSubJointAtName(const std::string& _name) const {
    return _name == "horse_Jaw" ? GetMouseJoint() : plat::Ref<plat::Node>();
}

// Keeps two numbers per stirrup: the part's place in HighlightArrys, used to switch the part on
// and off, and its joint's index, used by StirrupAt. The parts' myPartsIndex must therefore be
// filled in before this runs. Without a matching part the indices keep their earlier values.
void gestoHorseController::afterMatching() {
    for (std::size_t i = 0; i < HighlightArrys.size(); ++i) {
        const GestoHighlightController* part = HighlightArrys[i].get();
        if (!part) continue;
        const std::string& name = part->node().name();
        if (figures::contains(name, "StirrUp_left")) {
            indexStirrupLeftHighlight = static_cast<int>(i);
            indexStirrupLeft = part->myPartsIndex;
        } else if (figures::contains(name, "StirrUp_right")) {
            indexStirrupRightHighlight = static_cast<int>(i);
            indexStirrupRight = part->myPartsIndex;
        }
    }
}

// Destroys the armour nodes themselves, not just their renderers.
void gestoHorseController::DestroyRenderer() {
    for (const auto* group : {&groupEquipBody, &groupEquipHead, &groupEquipETC})
        for (const plat::Ref<plat::Node>& piece : *group) plat::destroy(piece);
}

// Any side other than 0 counts as right here, whereas GetStirrupJoint gives an empty reference for
// a side other than 0 or 1.
plat::Node* gestoHorseController::StirrupAt(int side) const {
    return JointAt(side == 0 ? indexStirrupLeft : indexStirrupRight);
}

void gestoHorseController::ExportDefaultInfomation() {
    GestoRigController::ExportDefaultInfomation();
    // A stirrup that is not found keeps its earlier default.
    if (const plat::Node* left = StirrupAt(0)) defaultStirrupPositionLeft = left->localPosition();
    if (const plat::Node* right = StirrupAt(1)) defaultStirrupPositionRight = right->localPosition();
}

// Puts back the positions recorded by ExportDefaultInfomation; the stirrup scales are not set
// here.
void gestoHorseController::ResetPose() {
    if (plat::Node* left = StirrupAt(0)) left->setLocalPosition(defaultStirrupPositionLeft);
    if (plat::Node* right = StirrupAt(1)) right->setLocalPosition(defaultStirrupPositionRight);
    GestoRigController::ResetPose();
}

void gestoHorseController::SelectAll(bool _bToggle) {
    GestoRigController::SelectAll(_bToggle);
    // Selecting all leaves the armour tint as it is; only deselecting clears it.
    if (!_bToggle) SelectBodyArmor(false);
}

void gestoHorseController::SetSelectJoint(int _jointIndex) {
    GestoRigController::SetSelectJoint(_jointIndex);
    const plat::Node* joint = JointAt(_jointIndex);
    // Runs for every selection, so choosing another joint, or an index without a joint, also
    // removes the tint.
    SelectBodyArmor(joint && figures::contains(joint->name(), "horse_Spine1"));
}

// "horse_stirrup_left" gives "horse_stirrup_right" and the reverse. A name with neither word, such
// as that of a joint on the centre line, gives an empty string.
std::string gestoHorseController::GetMirrorJointName() const {
    const std::string name = GetSelectedJointName();
    if (figures::contains(name, "left")) return figures::replaceAll(name, "left", "right");
    if (figures::contains(name, "right")) return figures::replaceAll(name, "right", "left");
    return {};
}

plat::Ref<plat::Node> gestoHorseController::GetStirrupJoint(int side) const {
    const char* name = stirrupName(side);
    return name ? GetJointAtName(name) : plat::Ref<plat::Node>();
}

void gestoHorseController::SetStirrupPos(int side, const plat::Vec3& localPosition) {
    // A side other than 0 or 1, or a missing joint, makes this do nothing.
    if (plat::Node* stirrup = GetStirrupJoint(side).get()) stirrup->setLocalPosition(localPosition);
}

void gestoHorseController::SetStirrupScale(int side, const plat::Vec3& localScale) {
    if (plat::Node* stirrup = GetStirrupJoint(side).get()) stirrup->setLocalScale(localScale);
}

plat::Vec3 gestoHorseController::GetStirrupPosition(int side) const {
    const plat::Node* stirrup = StirrupAt(side);
    // Zero stands for a missing joint; the scale getters return zero in that case too, not one.
    return stirrup ? stirrup->localPosition() : plat::Vec3(0.0f);
}

plat::Vec3 gestoHorseController::GetStirrupScale(int side) const {
    const plat::Node* stirrup = StirrupAt(side);
    return stirrup ? stirrup->localScale() : plat::Vec3(0.0f);
}

// Finds the stirrup by name, so unlike GetStirrupPosition it does not depend on the indices from
// afterMatching.
plat::Vec3 gestoHorseController::GetStirrupPositionForPreset(int side) const {
    const plat::Node* stirrup = GetStirrupJoint(side).get();
    return stirrup ? stirrup->localPosition() : plat::Vec3(0.0f);
}

plat::Vec3 gestoHorseController::GetStirrupScaleForPreset(int side) const {
    const plat::Node* stirrup = GetStirrupJoint(side).get();
    return stirrup ? stirrup->localScale() : plat::Vec3(0.0f);
}

void gestoHorseController::ResetStirrupPosition(const plat::Node* target) {
    if (!target) return;
    // Only the position goes back to its default. Any other target returns before poseChanged, so
    // no refresh is spent on it.
    if (figures::contains(target->name(), "horse_stirrup_left")) SetStirrupPos(0, defaultStirrupPositionLeft);
    else if (figures::contains(target->name(), "horse_stirrup_right")) SetStirrupPos(1, defaultStirrupPositionRight);
    else return;
    poseChanged();
}

void gestoHorseController::SetHighlightObjectActive(int highlightIndex, bool on) {
    if (highlightIndex < 0 || highlightIndex >= static_cast<int>(HighlightArrys.size())) return;
    if (GestoHighlightController* part = HighlightArrys[highlightIndex].get()) part->node().setActive(on);
}

void gestoHorseController::SetEquipArmor(bool on) {
    for (const auto* group : {&groupEquipBody, &groupEquipHead, &groupEquipETC})
        for (const plat::Ref<plat::Node>& piece : *group)
            if (plat::Node* p = piece.get()) p->setActive(on);
    // The stirrups' pick parts go on and off with the armour.
    SetHighlightObjectActive(indexStirrupLeftHighlight, on);
    SetHighlightObjectActive(indexStirrupRightHighlight, on);
    // Remembered for FillCurPose and for a horse that copies this one.
    isEquipedArmor = on;
}

void gestoHorseController::SelectBodyArmor(bool selected) {
    for (const plat::Ref<plat::Node>& piece : groupEquipBody) {
        plat::Node* p = piece.get();
        plat::RendererBase* renderer = p ? p->component<plat::RendererBase>() : nullptr;
        if (renderer && renderer->materialCount() > 0)
            renderer->slot(0).set("_Color", selected ? kArmorSelected : kArmorUnselected);
    }
}

void gestoHorseController::ChangeMaterial(int _index) {
    // Both tables must hold the index, whichever is shown now: with 6 plain and 5 wire textures,
    // index 5 is refused.
    if (_index < 0 || _index >= static_cast<int>(std::min(myBodyTexture.size(), myBodyTextureWire.size()))) {
        plat::log::warning("Horse", "colour " + std::to_string(_index) + " is not in the colour table");
        return;
    }
    curMaterialIndex_Main = _index;
    // Modes 0 and 2 show the plain texture, any other mode the wire one. The mode is read only
    // here, so after a mode change the texture stays until this method runs again.
    const bool wire = curVisibleMode != 0 && curVisibleMode != 2;
    plat::SkinnedRenderer* body = bodyRenderer.get();
    if (body && body->materialCount() > 0)
        body->slot(0).set("_MainTex", wire ? myBodyTextureWire[_index] : myBodyTexture[_index]);
    activateBox();
}

void gestoHorseController::FillCurPose(HorsePoseData& out) const {
    out = HorsePoseData{};
    fillPose(out);
    out.horseID = horseID;
    out.isEquipArmor = isEquipedArmor;
    out.materialIndex_Main = curMaterialIndex_Main;
    out.materialIndex_Hair = curMaterialIndex_Hair;
    // Read through the matched indices, so a stirrup without a joint is stored as zero.
    out.StirrupPositionLeft = GetStirrupPosition(0);
    out.StirrupPositionRight = GetStirrupPosition(1);
    out.StirrupScaleLeft = GetStirrupScale(0);
    out.StirrupScaleRight = GetStirrupScale(1);
}

// Joint angles, stirrups and colour are applied in every case. World position, scale, rotation and
// the pelvis offset need usePosition, and the armour stays as it is when presetPose is set.
void gestoHorseController::applyPose(const PoseParts& pose, bool usePosition, bool presetPose) {
    rigs::applyAngles(myJointList, pose.joints);
    for (int side = 0; side < 2; ++side) {
        SetStirrupPos(side, pose.stirrupPosition[side]);
        SetStirrupScale(side, pose.stirrupScale[side]);
    }
    if (usePosition) {
        node().setWorldPosition(pose.position);
        node().setLocalScale(pose.scale);
        node().setWorldEuler(pose.rotation);
        if (plat::Node* pelvis = GetPelvis().get()) pelvis->setLocalPosition(pose.pelvis);
    }
    if (!presetPose) SetEquipArmor(pose.armour);
    // A saved colour outside the tables is logged and refused; the rest of the pose still applies.
    ChangeMaterial(pose.colour);
    // Comes last because the pick colliders are baked from the pose as it stands: joints moved
    // afterwards would leave them out of date.
    RefreshHighlightMesh();
}

void gestoHorseController::SetCopyPose(const HorsePoseData& src, bool usePosition, bool presetPose) {
    // PoseParts is filled by position, so this order must match its fields: joints, stirrup
    // positions, stirrup scales, position, scale, rotation, pelvis, armour, colour. In each
    // stirrup pair the left comes first, to agree with side 0.
    applyPose({src.listJoints,
               {src.StirrupPositionLeft, src.StirrupPositionRight},
               {src.StirrupScaleLeft, src.StirrupScaleRight},
               src.Position, src.Scale, src.Rotation, src.PelvisPos, src.isEquipArmor, src.materialIndex_Main},
              usePosition, presetPose);
}

void gestoHorseController::SetCopyPose_Version2(const SaveSlotData_Horse& src, bool usePosition, bool presetPose) {
    applyPose({src.jointInfo,
               {src.StirrupLeftPos, src.StirrupRightPos},
               {src.StirrupLeftScale, src.StirrupRightScale},
               src.position, src.scale, src.rotation, src.pelvisPos, src.isEquip, src.colorIndex},
              usePosition, presetPose);
}

// Copies from a live horse and always takes over its placement. The stirrups' scales and the
// colour index are not carried over.
void gestoHorseController::SetCopyPose(const gestoHorseController& source) {
    rigs::applyAngles(myJointList, rigs::jointAngles(source.myJointList));
    node().setWorldPosition(source.node().worldPosition());
    node().setLocalScale(source.node().localScale());
    node().setWorldRotation(source.node().worldRotation());
    SetStirrupPos(0, source.GetStirrupPosition(0));
    SetStirrupPos(1, source.GetStirrupPosition(1));
    SetEquipArmor(source.isEquipedArmor);
    poseChanged();
}

// Sets joints and stirrups only; the horse keeps its place, armour and colour.
void gestoHorseController::SetPresetPose(const PresetHorseController& preset) {
    rigs::applyAngles(myJointList, preset.listJoints);
    SetStirrupPos(0, preset.StirrupPositionLeft);
    SetStirrupPos(1, preset.StirrupPositionRight);
    SetStirrupScale(0, preset.StirrupScaleLeft);
    SetStirrupScale(1, preset.StirrupScaleRight);
    poseChanged();
}

void gestoHorseController::SetMirrorPose() {
    for (const plat::Ref<plat::Node>& ref : myJointList) {
        plat::Node* joint = ref.get();
        if (!joint) continue;
        const std::string& name = joint->name();
        // Only the right joint of a pair starts the exchange. Doing it again from the left joint
        // would swap the two back.
        if (figures::contains(name, "right")) {
            if (plat::Node* partner = GetJointAtName(figures::replaceAll(name, "right", "left")).get())
                exchangeReflected(*joint, *partner);
        } else if (!figures::contains(name, "left") && !figures::contains(name, "horse_Pelvis")) {
            // Centre joints turn in place. The result equals (-x, -y, z, w), because a quaternion
            // and its negative are the same rotation, so X and Y flip and Z stays as in
            // exchangeReflected. The pelvis is left out and keeps its rotation.
            joint->setLocalRotation(reflected(joint->localRotation()));
        }
    }
    poseChanged();
}
