/*
 * Prepares a human figure when its component is created, along one of two paths chosen by
 * bPresetModel. A live figure gets its joint lists rebuilt from the tree under RootHip; the bone
 * pairs, lock flags, hand indices and highlight links are then derived from those lists, so
 * collection has to come first. A preset copy skips discovery: it loses its body or is hidden, and
 * the props in its hands are written to the posePreset fields before the hands are emptied.
 */
#include "figures/gesto_model_controller.h"

#include "figures/name_rules.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoModelController, "gestoModelController");

namespace {

constexpr std::size_t kPoseJointPrefix = 4;   // "Rot_"
constexpr std::size_t kHighlightPrefix = 10;  // "highlight_"

}  // namespace

void gestoModelController::onCreate() {
    if (bPresetModel) {
        StripPresetCopy();
        RecordPresetHandProps();
        return;
    }
    DiscoverJoints();
}

void gestoModelController::SetID(int id, int _uniqueID, int dressID) {
    modelID = id;
    uniqueID = _uniqueID;
    EquipedDressID = dressID;
}

void gestoModelController::DiscoverJoints() {
    plat::Node* hip = RootHip.get();
    if (!hip) return;
    // A copy of a live figure arrives with its lists filled: discovery starts over.
    myJointsList.assign(1, RootHip);
    myFingerList.clear();
    mySubJointList.clear();
    // The hip is already entry 0, so the walk starts at its children; starting at the hip would
    // list it twice if its name contains "Rot_".
    for (const plat::Ref<plat::Node>& child : hip->children()) {
        if (plat::Node* c = child.get()) CollectJoints(*c);
    }
    PairRealBones();
    // Flags run parallel to the joint lists, so they can be sized only after collection, and every
    // rediscovery unlocks all joints.
    myJointLockInfo.assign(myJointsList.size(), false);
    mySubJointLockInfo.assign(mySubJointList.size(), false);
    for (std::size_t i = 0; i < myJointsList.size(); ++i) {
        const std::string name = GetJointName(static_cast<int>(i));
        if (name == "Rot_RightHand") arryRightHand = static_cast<int>(i);
        if (name == "Rot_LeftHand") arryLeftHand = static_cast<int>(i);
    }
    MatchHighlightParts();
    realHipPosition = hip->localPosition();
    if (GestoModelHandController* left = myLeftHandController.get()) left->HandSide = 0;
    if (GestoModelHandController* right = myRightHandController.get()) right->HandSide = 1;
    FindCostumeParts();
    // The template's colliders hold the rest pose in the figure's frame; the parts now sit under
    // their joints, so bake them once in their own frames.
    RefreshHighlightMesh();
}

// Walks depth first, parent before children, which fixes the indices that pose records rely on. A
// skipped fingertip or a node without "Rot_" still has its children visited.
void gestoModelController::CollectJoints(plat::Node& node) {
    const std::string& name = node.name();
    if (figures::contains(name, "Rot_")) {
        switch (figures::classifyHumanJoint(name)) {
            case figures::HumanJointKind::Fingertip: break;
            case figures::HumanJointKind::Finger: myFingerList.push_back(plat::refOf(node)); break;
            case figures::HumanJointKind::Twist: mySubJointList.push_back(plat::refOf(node)); break;
            case figures::HumanJointKind::Pose: myJointsList.push_back(plat::refOf(node)); break;
        }
    }
    for (const plat::Ref<plat::Node>& child : node.children()) {
        if (plat::Node* c = child.get()) CollectJoints(*c);
    }
}

// Pairs "Rot_LeftArm" with its direct child "LeftArm" and stores that bone's current angles at the
// same index of the backup list. A joint without such a child adds no entry, so these indices need
// not match myJointsList.
void gestoModelController::PairRealBones() {
    myChildJointList.clear();
    myChildJointBackupList.clear();
    for (const plat::Ref<plat::Node>& joint : myJointsList) {
        plat::Node* j = joint.get();
        if (!j || j->name().size() < kPoseJointPrefix) continue;
        const std::string bone = j->name().substr(kPoseJointPrefix);
        for (const plat::Ref<plat::Node>& child : j->children()) {
            plat::Node* c = child.get();
            if (!c || c->name() != bone) continue;
            myChildJointList.push_back(child);
            myChildJointBackupList.push_back(c->localEuler());
        }
    }
}

// Cuts "highlight_LeftArm" to "LeftArm" and looks for the joint whose name after four characters
// is the same. The first match wins; a part without one stays listed but keeps its parent and
// index.
void gestoModelController::MatchHighlightParts() {
    HighlightArrys.clear();
    for (GestoHighlightController* part : node().componentsInDescendants<GestoHighlightController>(plat::Include::ActiveOnly)) {
        HighlightArrys.push_back(plat::refOf(part));
        const std::string& partName = part->node().name();
        if (partName.size() < kHighlightPrefix) continue;
        const std::string key = partName.substr(kHighlightPrefix);
        for (std::size_t i = 0; i < myJointsList.size(); ++i) {
            plat::Node* joint = myJointsList[i].get();
            if (!joint || joint->name().size() < kPoseJointPrefix || joint->name().substr(kPoseJointPrefix) != key)
                continue;
            part->myPartsIndex = static_cast<int>(i);
            // Under the joint, the part follows every later rotation of it.
            part->node().setParent(myJointsList[i]);
            break;
        }
    }
}

void gestoModelController::StripPresetCopy() {
    plat::Node* hip = RootHip.get();
    if (!hip) return;
    if (!bodyRendererBox) {
        hip->setActive(false);
        return;
    }
    if (plat::SkinnedRenderer* body = bodyRenderer.get()) plat::destroy(body->nodeRef());
    bodyRenderer = {};
    if (plat::SkinnedRenderer* box = bodyRendererBox.get()) plat::destroy(box->nodeRef());
    hip->forEachInSubtree(
        [](plat::Node& n) {
            if (!figures::contains(n.name(), "highlight_") && !n.component<plat::hair::SpringCollider>())
                return plat::Walk::Continue;
            plat::destroy(plat::refOf(n));
            // The children go with the destroyed node, so the walk must not enter them.
            return plat::Walk::SkipChildren;
        },
        plat::Include::All);
}

void gestoModelController::RecordPresetHandProps() {
    // The flag is among the copied fields: a copy of a recorded preset keeps its stored props
    // instead of overwriting them with the index of an emptied hand.
    if (bFinishedParseHand) return;
    bFinishedParseHand = true;
    if (const GestoModelHandController* left = myLeftHandController.get()) {
        posePreset_LeftHandPropIndex = left->curPropIndex;
        // Index 0 is an empty hand, so category, position, scale and rotation keep their previous
        // values.
        if (left->curPropIndex > 0) {
            posePreset_LeftHandScale = left->getPropScale();
            posePreset_LeftHandPosition = left->getPropPos();
            posePreset_LeftHandRot = left->getPropRot();
            posePreset_LeftHandPropCategory = left->curCategory;
        }
    }
    if (const GestoModelHandController* right = myRightHandController.get()) {
        posePreset_RightHandPropIndex = right->curPropIndex;
        if (right->curPropIndex > 0) {
            posePreset_RightHandScale = right->getPropScale();
            posePreset_RightHandPosition = right->getPropPos();
            posePreset_RightHandRot = right->getPropRot();
            posePreset_RightHandPropCategory = right->curCategory;
        }
    }
    // Emptying comes last, since the values above are read from the props still held.
    SetEquipProp(0, 0, 0);
    SetEquipProp(1, 0, 0);
}
