/*
 * Finds joints, twist joints and fingers, and keeps the selection, highlights and locks that refer
 * to them. Joints are addressed by their index in the joint list, and a twist joint is tied to its
 * joint by name: its name contains the joint's name. Selecting or locking a joint therefore
 * carries over to the matching twist. A lookup that fails gives null, an empty reference or -1,
 * and the bounds-checked helpers accept -1 as input, so results can be passed on without a test in
 * between.
 */
#include "figures/gesto_model_controller.h"

#include "figures/name_rules.h"

#include <array>
#include <utility>

namespace {

// Covers an index out of range as well as an entry whose node is gone; callers see null in both
// cases.
plat::Node* at(const std::vector<plat::Ref<plat::Node>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[index].get();
}

// The name must match in full, and the first match wins if a name occurs twice.
plat::Ref<plat::Node> firstNamed(const std::vector<plat::Ref<plat::Node>>& list, const std::string& name) {
    for (const plat::Ref<plat::Node>& n : list) {
        if (const plat::Node* p = n.get(); p && p->name() == name) return n;
    }
    return {};
}

// An index out of range reads as not set, so a joint that was not found counts as unlocked.
bool flagAt(const std::vector<bool>& flags, int index) {
    return index >= 0 && index < static_cast<int>(flags.size()) && flags[index];
}

void setFlag(std::vector<bool>& flags, int index, bool value) {
    if (index >= 0 && index < static_cast<int>(flags.size())) flags[index] = value;
}

}  // namespace

plat::Node* gestoModelController::JointAt(int index) const { return at(myJointsList, index); }
plat::Node* gestoModelController::SubJointAt(int index) const { return at(mySubJointList, index); }
plat::Node* gestoModelController::FingerAt(int index) const { return at(myFingerList, index); }

plat::Ref<plat::Node> gestoModelController::GetJointAtName(const std::string& name) const {
    return firstNamed(myJointsList, name);
}

plat::Ref<plat::Node> gestoModelController::GetSubJointAtName(const std::string& name) const {
    if (plat::Ref<plat::Node> twist = firstNamed(mySubJointList, name)) return twist;
    // Toes belong to the main joint list, so a search among the twist joints would miss them. The
    // twist list is still tried first.
    if (name == "Rot_LeftToeBase") return GetToeJoint(0);
    if (name == "Rot_RightToeBase") return GetToeJoint(1);
    return {};
}

plat::Ref<plat::Node> gestoModelController::GetToeJoint(int side) const {
    return firstNamed(myJointsList, side == 1 ? "Rot_RightToeBase" : "Rot_LeftToeBase");
}

int gestoModelController::GetSubJointIndex(const std::string& jointName) const {
    for (std::size_t i = 0; i < mySubJointList.size(); ++i) {
        // Searches for the joint's name inside the twist's name, the reverse of an exact lookup,
        // and returns the first hit.
        if (const plat::Node* n = mySubJointList[i].get(); n && figures::contains(n->name(), jointName))
            return static_cast<int>(i);
    }
    return -1;
}

std::string gestoModelController::GetJointName(int jointIndex) const {
    const plat::Node* joint = JointAt(jointIndex);
    return joint ? joint->name() : std::string();
}

std::string gestoModelController::GetSelectedJointName() const { return GetJointName(curSelectedJoint); }

plat::Ref<plat::Node> gestoModelController::GetSelectedJoint() const { return plat::refOf(JointAt(curSelectedJoint)); }

plat::Ref<plat::Node> gestoModelController::GetSelectedSubJoint() const {
    return plat::refOf(SubJointAt(curSelectedSubJoint));
}

int gestoModelController::GetJointArry(const plat::Node* target) const {
    // Without this check a null target would match the first empty entry in the list and return
    // its index.
    if (!target) return -1;
    for (std::size_t i = 0; i < myJointsList.size(); ++i) {
        if (myJointsList[i].get() == target) return static_cast<int>(i);
    }
    return -1;
}

float gestoModelController::GetSubJointForceValue() const {
    const plat::Node* twist = SubJointAt(curSelectedSubJoint);
    if (!twist) return 0.0f;
    // The first key contained in the selected twist's name decides. A name containing
    // LeftHandTwist gives 0.6666, while the arm twists give 0, the same as a name not listed.
    static constexpr std::array<std::pair<std::string_view, float>, 6> shares = {{
        {"RightArmTwist", 0.0f},
        {"RightHandTwist", 0.6666f},
        {"RightUpLegTwist", 0.66f},
        {"LeftArmTwist", 0.0f},
        {"LeftHandTwist", 0.6666f},
        {"LeftUpLegTwist", 0.66f},
    }};
    for (const auto& [key, share] : shares) {
        if (figures::contains(twist->name(), key)) return share;
    }
    return 0.0f;
}

plat::Ref<GestoModelForeArmController> gestoModelController::GetForeArm(int handSide) const {
    return handSide == 1 ? myRightForeArmController : myLeftForeArmController;
}

// Sets every part either way, so the highlight of the previous selection goes out in the same
// pass.
void gestoModelController::ShowHighlightsOf(int jointIndex) {
    for (const plat::Ref<GestoHighlightController>& part : HighlightArrys) {
        if (GestoHighlightController* p = part.get()) p->ShowHighlightMesh(p->myPartsIndex == jointIndex);
    }
}

// The index is stored even if no such joint exists; the lookups then return nothing for it. The
// skirt lights up together with joint 0 and goes dark for other joints.
void gestoModelController::SetSelectJoint(int jointIndex) {
    curSelectedJoint = jointIndex;
    SetSelectSubJoint(jointIndex);
    ShowHighlightsOf(jointIndex);
    SelectHighlightSkirt(jointIndex == 0);
}

void gestoModelController::SetSelectSubJoint(int jointIndex) {
    // GetJointName gives an empty name for a missing joint, and the check keeps that out of the
    // substring search.
    curSelectedSubJoint = JointAt(jointIndex) ? GetSubJointIndex(GetJointName(jointIndex)) : -1;
}

// Changes the highlights but not curSelectedJoint, so ShowJointHighlight can bring back the parts
// of the selected joint. The shoe is deselected whether the toggle is on or off.
void gestoModelController::SelectAll(bool bToggle) {
    for (const plat::Ref<GestoHighlightController>& part : HighlightArrys) {
        if (GestoHighlightController* p = part.get()) p->ShowHighlightMesh(bToggle);
    }
    DeselectShoe();
    SelectHighlightSkirt(bToggle);
}

void gestoModelController::ShowJointHighlight() { ShowHighlightsOf(curSelectedJoint); }

void gestoModelController::SetJointLock(int jointIndex, bool toggle) {
    if (jointIndex < 0 || jointIndex >= static_cast<int>(myJointLockInfo.size())) return;
    myJointLockInfo[jointIndex] = toggle;
    if (!JointAt(jointIndex)) return;
    // The twist is locked along with its joint. If there is none the index is -1, which setFlag
    // ignores.
    setFlag(mySubJointLockInfo, GetSubJointIndex(GetJointName(jointIndex)), toggle);
}

// Returns false for a node that is not in the joint list, and no lock changes then.
bool gestoModelController::SetJointLock(const plat::Node* targetJoint, bool toggle) {
    const int index = GetJointArry(targetJoint);
    if (index < 0) return false;
    SetJointLock(index, toggle);
    return true;
}

void gestoModelController::SetSubJointLock(int arry, bool toggle) { setFlag(mySubJointLockInfo, arry, toggle); }

bool gestoModelController::isJointLock(int jointIndex) const { return flagAt(myJointLockInfo, jointIndex); }

bool gestoModelController::isJointLock(const plat::Node* obj) const { return isJointLock(GetJointArry(obj)); }

void gestoModelController::ResetAllJointLock() {
    // Clears the flags but keeps the length, since setting a lock later is refused for an index
    // beyond the list.
    myJointLockInfo.assign(myJointLockInfo.size(), false);
    mySubJointLockInfo.assign(mySubJointLockInfo.size(), false);
}

bool gestoModelController::isLockLeftHand() const { return isJointLock(arryLeftHand); }

bool gestoModelController::isLockRightHand() const { return isJointLock(arryRightHand); }
