/*
 * Switches the figure's visibility and start animation, keeps its highlight colliders in step with
 * its shape, and takes over animated poses. Colliders are baked while the root, head, hand and
 * foot scales are set to one, and the kept scales are then put back. Measuring the lowest point
 * first runs such a bake and then reads the colliders' world bounds. Taking over a pose moves each
 * bone's turn into its paired joint and returns the bone to rest.
 */
#include "figures/gesto_model_controller.h"

#include "figures/collider_bake_batch.h"
#include "platform/anim.h"
#include "platform/log.h"
#include "platform/physics.h"

#include <algorithm>
#include <array>

namespace {

// Start value of the minimum in GetLowestParts, so a measured result never lies above it.
constexpr float kNoGround = 10000.0f;

}  // namespace

void gestoModelController::SetVisible(bool bOn) {
    if (bOn == isVisible) return;
    isVisible = bOn;
    node().setActive(bOn);
}

// Reads x alone because SetFootScale writes one value to all three axes. A missing foot counts as
// scale 1, and writing that value back does nothing.
float gestoModelController::GetFootScale(int side) const {
    const plat::Node* foot = JointAt(side == 1 ? RightFoot : LeftFoot);
    return foot ? foot->localScale().x : 1.0f;
}

void gestoModelController::SetFootScale(int side, float scale) {
    if (plat::Node* foot = JointAt(side == 1 ? RightFoot : LeftFoot)) foot->setLocalScale(plat::Vec3(scale));
}

plat::Node* gestoModelController::HandNode(int side) const {
    return GetJointAtName(side == 1 ? "Rot_RightHand" : "Rot_LeftHand").get();
}

plat::Node* gestoModelController::HeadNode() const { return GetJointAtName("Rot_Head").get(); }

void gestoModelController::RefreshHighlightMesh() {
    // Inside a batch (a project load) the bake waits for the figure's final pose.
    if (ColliderBakeBatch::defer(*this, [this] { RefreshHighlightMesh(); })) return;
    // Bake at unit scale so the figure's own scale (and the part scales) apply once, through the
    // collider's node, and not a second time through the baked vertices.
    const std::array<plat::Node*, 4> scaled = {&node(), HeadNode(), HandNode(0), HandNode(1)};
    std::array<plat::Vec3, 4> kept{};
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        if (!scaled[i]) continue;
        kept[i] = scaled[i]->localScale();
        scaled[i]->setLocalScale(plat::Vec3(1.0f));
    }
    const float leftFoot = GetFootScale(0);
    const float rightFoot = GetFootScale(1);
    SetFootScale(0, 1.0f);
    SetFootScale(1, 1.0f);
    for (const plat::Ref<GestoHighlightController>& part : HighlightArrys) {
        if (GestoHighlightController* p = part.get()) p->RefreshColliderMesh();
    }
    // Runs before the restore below so that these colliders are also refreshed at unit scale.
    RefreshDrapaColliders();
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        if (scaled[i]) scaled[i]->setLocalScale(kept[i]);
    }
    SetFootScale(0, leftFoot);
    SetFootScale(1, rightFoot);
}

float gestoModelController::GetLowestParts() {
    {
        // The bounds below are read straight away, so the bake cannot wait for the end of a batch;
        // the pause lasts for this block.
        const ColliderBakeBatch::Pause now;
        RefreshHighlightMesh();
    }
    float lowest = kNoGround;
    bool found = false;
    for (const plat::Ref<GestoHighlightController>& part : HighlightArrys) {
        const GestoHighlightController* p = part.get();
        const plat::HitShape* collider = p ? p->node().component<plat::HitShape>() : nullptr;
        if (!collider) continue;
        lowest = std::min(lowest, collider->worldBounds().min.y);
        found = true;
    }
    return found ? lowest : 0.0f;
}

void gestoModelController::SetStartAnim() {
    if (plat::AnimPlayer* player = node().component<plat::AnimPlayer>()) {
        player->setEnabled(true);
    } else {
        plat::log::warning("gestoModelController", node().name() + " has no animation player");
    }
}

void gestoModelController::CalculateAnim() {
    const std::size_t n = std::min({myJointsList.size(), myChildJointList.size(), myChildJointBackupList.size()});
    for (std::size_t i = 0; i < n; ++i) {
        plat::Node* joint = myJointsList[i].get();
        plat::Node* bone = myChildJointList[i].get();
        if (!joint || !bone) continue;
        const plat::Quat rest = plat::fromEuler(myChildJointBackupList[i]);
        // Joint times bone stays the same: the new joint times rest equals the old joint times the
        // old bone. A bone already at rest leaves its joint unchanged, so a second call adds no
        // further turn.
        joint->setLocalRotation(joint->localRotation() * bone->localRotation() * plat::inverse(rest));
        bone->setLocalRotation(rest);
    }
    if (plat::Node* hip = RootHip.get()) hip->setLocalPosition(realHipPosition);
}
