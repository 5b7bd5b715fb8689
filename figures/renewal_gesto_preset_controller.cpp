/*
 * Captures a figure's pose into plain fields that can be stored. Capture fills myData from the
 * figure and then copies it member by member, because myData is not in the stored field list.
 * Finger angles are read straight from the figure, and only for a hand marked as edited. The
 * figure's hip is destroyed after all the reads.
 */
#include "figures/renewal_gesto_preset_controller.h"

#include "figures/gesto_model_controller.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(RenewalGestoPresetController, "RenewalGestoPresetController");

namespace {

constexpr std::size_t kFingersPerHand = 15;

// Appends up to 15 finger angles starting at first. The left hand starts at 0 and the right at 15,
// so a finger list of 20 gives the right hand only five.
void appendFingers(std::vector<plat::Vec3>& out, const gestoModelController& figure, std::size_t first) {
    for (std::size_t i = first; i < first + kFingersPerHand && i < figure.myFingerList.size(); ++i) {
        const plat::Node* finger = figure.myFingerList[i].get();
        // A missing finger adds a zero angle, so the fingers after it keep their places.
        out.push_back(finger ? finger->localEuler() : plat::Vec3(0.0f));
    }
}

}  // namespace

void RenewalGestoPresetController::onStart() {
    if (!isWorkDone) Capture();
}

void RenewalGestoPresetController::Capture() {
    const gestoModelController* figure = node().component<gestoModelController>();
    if (!figure) return;
    figure->FillPresetData(myData);
    leftHandIndex = myData.leftHandIndex;
    rightHandIndex = myData.rightHandIndex;
    myPosition = myData.myPosition;
    myRotation = myData.myRotation;
    myScale = myData.myScale;
    myJointList = myData.myJointList;
    mySubJoints = myData.mySubJoints;
    EquipLeftHandPropIndex = myData.EquipLeftHandPropIndex;
    EquipRightHandPropIndex = myData.EquipRightHandPropIndex;
    LeftHandProp_LocalPos = myData.LeftHandProp_LocalPos;
    LeftHandProp_LocalScale = myData.LeftHandProp_LocalScale;
    LeftHandProp_LocalRot = myData.LeftHandProp_LocalRot;
    RightHandProp_LocalPos = myData.RightHandProp_LocalPos;
    RightHandProp_LocalScale = myData.RightHandProp_LocalScale;
    RightHandProp_LocalRot = myData.RightHandProp_LocalRot;
    EquipLeftHandPropCategory = myData.EquipLeftHandPropCategory;
    EquipRightHandPropCategory = myData.EquipRightHandPropCategory;
    if (figure->bEdited_LeftHand) appendFingers(myLeftFingerList, *figure, 0);
    if (figure->bEdited_RightHand) appendFingers(myRightFingerList, *figure, kFingersPerHand);
    if (figure->RootHip) plat::destroy(figure->RootHip);
    isWorkDone = true;
}
