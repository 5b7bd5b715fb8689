/*
 * Links a figure's skeleton to its highlight parts and drives its pose. On creation it collects
 * the joints, hangs each part under the joint whose name matches, and records the starting angles
 * that the reset methods return to. Position in poseJoints() is the shared key: selection, default
 * angles and applied poses all address a joint by it. Methods that change the pose end in
 * poseChanged() or refresh the highlight colliders.
 */
#include "figures/gesto_rig_controller.h"

#include "common/rig_joint_angles.h"
#include "figures/collider_bake_batch.h"
#include "figures/name_rules.h"
#include "platform/anim.h"
#include "platform/log.h"
#include "platform/physics.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kHighlightPrefix = 10;  // "highlight_"
// GetLowestParts returns this when no part has a collider, so callers must not take it for a real
// height.
constexpr float kNoGround = 10000.0f;

// tolower needs a value in the unsigned char range; a negative plain char would be undefined
// behaviour.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// A preset copy is stripped and gets no joint list, highlight match or default pose here. For
// other rigs the order matters: joints are collected before matching, and matching comes before
// the first refresh, which walks HighlightArrys.
void GestoRigController::onCreate() {
    if (isPresetModel) {
        DestroyRenderer();
        StripPresetCopy();
        return;
    }
    if (walksSkeleton()) {
        poseJoints().clear();
        if (plat::Node* hip = RootHip.get()) FindAllChild(*hip);
    }
    if (plat::Node* pelvis = GetPelvis().get()) defaultRootPosition = pelvis->localPosition();
    MatchHighlightAndJoint();
    afterMatching();
    RefreshHighlightMesh();
    ExportDefaultInfomation();
}

bool GestoRigController::isIgnoreObject(const std::string& _name) const {
    return figures::contains(_name, "highlight_");
}

// Depth first, parent before child; the starting node itself is not added. A highlight node is
// left out, but its children are still visited, so a joint below one is found.
void GestoRigController::FindAllChild(plat::Node& parent) {
    for (const plat::Ref<plat::Node>& child : parent.children()) {
        plat::Node* c = child.get();
        if (!c) continue;
        if (!isIgnoreObject(c->name())) poseJoints().push_back(child);
        FindAllChild(*c);
    }
}

// A part named highlight_Head gives the key "head" and goes to the first joint whose name, cut at
// highlightNameStart() and lowered, equals it. Inactive parts are not listed. A part without a
// match stays in HighlightArrys with the index and parent it had.
void GestoRigController::MatchHighlightAndJoint() {
    HighlightArrys.clear();
    std::vector<plat::Ref<plat::Node>>& joints = poseJoints();
    const std::size_t start = highlightNameStart();
    for (GestoHighlightController* part :
         node().componentsInDescendants<GestoHighlightController>(plat::Include::ActiveOnly)) {
        HighlightArrys.push_back(plat::refOf(part));
        const std::string& partName = part->node().name();
        if (partName.size() < kHighlightPrefix) continue;
        const std::string key = lowered(partName.substr(kHighlightPrefix));
        for (std::size_t i = 0; i < joints.size(); ++i) {
            const plat::Node* joint = joints[i].get();
            // The length is tested before the cut because substr throws when its start lies past
            // the end of the name.
            if (!joint || joint->name().size() < start || lowered(joint->name().substr(start)) != key) continue;
            part->myPartsIndex = static_cast<int>(i);
            part->node().setParent(joints[i]);
            break;
        }
    }
}

// A missing joint still gets an entry, with zero angles, so that entry i belongs to joint i.
void GestoRigController::ExportDefaultInfomation() {
    listDefaultJointRot.clear();
    for (const plat::Ref<plat::Node>& joint : poseJoints())
        listDefaultJointRot.push_back(joint ? joint->localEuler() : plat::Vec3(0.0f));
}

void GestoRigController::RefreshHighlightMesh() {
    // Inside a batch (a project load) the bake waits for the rig's final pose.
    if (ColliderBakeBatch::defer(*this, [this] { RefreshHighlightMesh(); })) return;
    const plat::Vec3 kept = node().localScale();
    // The parts are refreshed with the rig at scale 1, and its own scale is put back afterwards.
    node().setLocalScale(plat::Vec3(1.0f));
    for (const plat::Ref<GestoHighlightController>& part : HighlightArrys)
        if (GestoHighlightController* p = part.get()) p->RefreshColliderMesh();
    node().setLocalScale(kept);
}

float GestoRigController::GetLowestParts() {
    {
        // The pause lets the refresh run now even inside a batch, so that the bounds read below
        // belong to the present pose.
        const ColliderBakeBatch::Pause now;
        RefreshHighlightMesh();
    }
    float lowest = kNoGround;
    for (const plat::Ref<GestoHighlightController>& part : HighlightArrys) {
        const GestoHighlightController* p = part.get();
        const plat::HitShape* collider = p ? p->node().component<plat::HitShape>() : nullptr;
        if (collider) lowest = std::min(lowest, collider->worldBounds().min.y);
    }
    return lowest;
}

void GestoRigController::SelectAll(bool _bToggle) {
    for (const plat::Ref<GestoHighlightController>& part : HighlightArrys)
        if (GestoHighlightController* p = part.get()) p->ShowHighlightMesh(_bToggle);
}

// Parts carrying this joint's index are shown and the rest hidden, so the same pass clears the
// former selection.
void GestoRigController::SetSelectJoint(int _jointIndex) {
    curSelectedJoint = _jointIndex;
    for (const plat::Ref<GestoHighlightController>& part : HighlightArrys)
        if (GestoHighlightController* p = part.get()) p->ShowHighlightMesh(p->myPartsIndex == _jointIndex);
}

plat::Node* GestoRigController::JointAt(int index) const {
    const std::vector<plat::Ref<plat::Node>>& joints = poseJoints();
    if (index < 0 || index >= static_cast<int>(joints.size())) return nullptr;
    return joints[index].get();
}

std::string GestoRigController::GetSelectedJointName() const {
    const plat::Node* joint = JointAt(curSelectedJoint);
    return joint ? joint->name() : std::string();
}

plat::Ref<plat::Node> GestoRigController::GetSelectedJoint() const { return plat::refOf(JointAt(curSelectedJoint)); }

plat::Ref<plat::Node> GestoRigController::GetSelectedMirrorJoint() const {
    const std::string name = GetMirrorJointName();
    // An empty mirror name means there is no mirror joint; without the test it would be looked up
    // like any other name.
    return name.empty() ? plat::Ref<plat::Node>() : GetJointAtName(name);
}

plat::Ref<plat::Node> GestoRigController::GetJointAtName(const std::string& _name) const {
    return plat::refOf(JointAt(GetJointIndexAtName(_name)));
}

int GestoRigController::GetJointIndex(const plat::Node* _target) const {
    const std::vector<plat::Ref<plat::Node>>& joints = poseJoints();
    if (!_target) return -1;
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].get() == _target) return static_cast<int>(i);
    return -1;
}

// Exact and case-sensitive, unlike the highlight match. With duplicate names the first joint wins,
// and -1 means none.
int GestoRigController::GetJointIndexAtName(const std::string& _name) const {
    const std::vector<plat::Ref<plat::Node>>& joints = poseJoints();
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (const plat::Node* j = joints[i].get(); j && j->name() == _name) return static_cast<int>(i);
    return -1;
}

// Joint order decides when several names contain the text.
plat::Node* GestoRigController::firstJointContaining(const std::string& text) const {
    for (const plat::Ref<plat::Node>& joint : poseJoints())
        if (plat::Node* j = joint.get(); j && figures::contains(j->name(), text)) return j;
    return nullptr;
}

void GestoRigController::ResetRootTransform() {
    if (plat::Node* pelvis = GetPelvis().get()) pelvis->setLocalPosition(defaultRootPosition);
    poseChanged();
}

// Relies on the default angles and poseJoints() having the same order, so after changing the joint
// list, record the defaults again. The pelvis position is not restored here; ResetRootTransform
// does that.
void GestoRigController::ResetPose() {
    rigs::applyAngles(poseJoints(), listDefaultJointRot);
    poseChanged();
}

void GestoRigController::ResetJoint(const plat::Node* _target) {
    const int index = GetJointIndex(_target);
    // The upper bound covers a joint added since the defaults were recorded. JointAt cannot give
    // null below, because the index was found by comparing with a live target.
    if (index < 0 || index >= static_cast<int>(listDefaultJointRot.size())) return;
    JointAt(index)->setLocalEuler(listDefaultJointRot[index]);
    poseChanged();
}

void GestoRigController::ResetJointScale(plat::Node* _target) {
    if (!_target) return;
    _target->setLocalScale(plat::Vec3(1.0f));
    poseChanged();
}

// The mode is stored before the current colour index is applied again, so ChangeMaterial runs with
// the new mode in place.
void GestoRigController::ChangeVisibleMode(int _visibleMode) {
    curVisibleMode = _visibleMode;
    ChangeMaterial(GetMaterialIndex());
}

void GestoRigController::activateBox() {
    if (plat::SkinnedRenderer* box = bodyRendererBox.get())
        box->node().setActive(curVisibleMode == 2 || curVisibleMode == 3);
}

void GestoRigController::SetVisible(bool _bOn) {
    if (_bOn == isVisible) return;
    isVisible = _bOn;
    node().setActive(_bOn);
}

// Without a box renderer the nodes are kept and only the hip is hidden. With one, the body, box
// and highlight nodes are destroyed while the joints remain.
void GestoRigController::StripPresetCopy() {
    plat::Node* hip = RootHip.get();
    if (!bodyRendererBox) {
        if (hip) hip->setActive(false);
        return;
    }
    if (plat::SkinnedRenderer* body = bodyRenderer.get()) plat::destroy(body->nodeRef());
    bodyRenderer = {};
    if (plat::SkinnedRenderer* box = bodyRendererBox.get()) plat::destroy(box->nodeRef());
    if (hip) FindAllChildHighlight(*hip);
}

// Destroys the topmost highlight node of each branch and searches on only below other nodes.
void GestoRigController::FindAllChildHighlight(plat::Node& parent) {
    for (const plat::Ref<plat::Node>& child : parent.children()) {
        plat::Node* c = child.get();
        if (!c) continue;
        if (figures::contains(c->name(), "highlight_")) plat::destroy(child);
        else FindAllChildHighlight(*c);
    }
}

// With usePosition false only the joint angles and the colour change, and the figure stays where
// it stands. Position and rotation are world values; scale and pelvis are local. The colliders are
// refreshed last so that they follow the finished pose.
void GestoRigController::applyPose(const std::vector<plat::Vec3>& joints, bool usePosition,
                                    const plat::Vec3& position, const plat::Vec3& scale,
                                    const plat::Vec3& rotation, const plat::Vec3& pelvis, int colour) {
    rigs::applyAngles(poseJoints(), joints);
    if (usePosition) {
        node().setWorldPosition(position);
        node().setLocalScale(scale);
        node().setWorldEuler(rotation);
        if (plat::Node* p = GetPelvis().get()) p->setLocalPosition(pelvis);
    }
    ChangeMaterial(colour);
    RefreshHighlightMesh();
}

// Only switches on a player already on the rig's own node; without one it logs a warning and
// changes nothing.
void GestoRigController::enableAnimPlayer() {
    if (plat::AnimPlayer* player = node().component<plat::AnimPlayer>()) {
        player->setEnabled(true);
    } else {
        plat::log::warning("GestoRigController", node().name() + " has no animation player");
    }
}
