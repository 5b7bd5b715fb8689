/*
 * Keeps a skinned shoe's skeleton in step with a figure's and tints its two materials.
 * CollectJoints finds the joints and renderer in the shoe's own subtree, and FollowPose copies
 * from the figure given to InitParent. Joints are paired by index and not by name, so both
 * skeletons must list them in the same order. The colour methods work through myRenderer and do
 * nothing while it is unset.
 */
#include "figures/shoe_controller.h"

#include "figures/gesto_model_controller.h"
#include "figures/name_rules.h"
#include "platform/template_codec.h"

#include <algorithm>

PLAT_PACKED_COMPONENT(ShoeController, "ShoeController");

namespace {

constexpr std::size_t kPoseJointPrefix = 4;  // "Rot_"
const plat::Color kHighlightTint{0.08235294f, 1.0f, 0.9254902f, 1.0f};
const plat::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Skips a pair when either node is missing, without shifting the pairs after it. Lists of 10 and 8
// joints give 8 pairs.
template <class Copy>
void copyCommonPrefix(const std::vector<plat::Ref<plat::Node>>& to, const std::vector<plat::Ref<plat::Node>>& from,
                      Copy copy) {
    const std::size_t n = std::min(to.size(), from.size());
    for (std::size_t i = 0; i < n; ++i) {
        plat::Node* dst = to[i].get();
        const plat::Node* src = from[i].get();
        if (dst && src) copy(*dst, *src);
    }
}

}  // namespace

void ShoeController::onStart() {
    if (!isDonePrefab) CollectJoints();
}

void ShoeController::onAfterUpdate() {
    if (parentModel) FollowPose();
}

void ShoeController::InitParent(gestoModelController& figure) { parentModel = plat::refOf(figure); }

void ShoeController::CollectJoints() {
    if (plat::Node* hip = node().findChildContaining("Rot_Hips")) myHip = plat::refOf(hip);
    myJointList.clear();
    mySubJointList.clear();
    myRealJointList.clear();
    plat::Node* hip = myHip.get();
    if (hip) {
        myJointList.push_back(myHip);
        hip->forEachInSubtree(
            [&](plat::Node& n) {
                // The hip is already in the list at index 0, so it is skipped here to avoid a
                // second entry. Nodes without the marker are passed over, but the walk still goes
                // on to the joints below them.
                if (&n == hip || !figures::contains(n.name(), "Rot_")) return plat::Walk::Continue;
                // Upper-leg twist joints go to a list of their own; in the main list they would
                // shift the index of every joint after them and break the pairing with the figure.
                const bool twist = figures::contains(n.name(), "RightUpLegTwist") || figures::contains(n.name(), "LeftUpLegTwist");
                (twist ? mySubJointList : myJointList).push_back(plat::refOf(n));
                return plat::Walk::Continue;
            },
            plat::Include::All);
    }
    for (const plat::Ref<plat::Node>& joint : myJointList) {
        const plat::Node* j = joint.get();
        if (!j || j->name().size() < kPoseJointPrefix) continue;
        // The real bone is a direct child named like the joint without its prefix: "Rot_Hips"
        // looks for "Hips". A joint without such a child adds no entry, so this list's indexes can
        // differ from those of myJointList.
        const std::string bone = j->name().substr(kPoseJointPrefix);
        for (const plat::Ref<plat::Node>& child : j->children()) {
            if (child && child->name() == bone) myRealJointList.push_back(child);
        }
    }
    myRenderer = plat::refOf(node().componentInSubtree<plat::SkinnedRenderer>(plat::Include::All));
    isDonePrefab = true;
}

void ShoeController::FollowPose() {
    const gestoModelController* figure = parentModel.get();
    if (!figure) return;
    copyCommonPrefix(myJointList, figure->myJointsList, [](plat::Node& dst, const plat::Node& src) {
        dst.setLocalRotation(src.localRotation());
        dst.setLocalPosition(src.localPosition());
    });
    // Twist joints take only the rotation and keep their own positions.
    copyCommonPrefix(mySubJointList, figure->mySubJointList,
                     [](plat::Node& dst, const plat::Node& src) { dst.setLocalRotation(src.localRotation()); });
    // Outside animation mode the real bones below the joints are left as they are.
    if (isAnimMode) {
        copyCommonPrefix(myRealJointList, figure->myChildJointList, [](plat::Node& dst, const plat::Node& src) {
            dst.setLocalPosition(src.localPosition());
            dst.setLocalRotation(src.localRotation());
        });
    }
    footLeftScale = figure->GetFootScale(0);
    footRightScale = figure->GetFootScale(1);
    const std::pair<std::size_t, float> feet[] = {{gestoModelController::LeftFoot, footLeftScale},
                                                  {gestoModelController::RightFoot, footRightScale}};
    // The scale is uniform and goes on the foot joint itself. A skeleton too short to have a joint
    // at that index is skipped.
    for (const auto& [index, scale] : feet) {
        plat::Node* foot = index < myJointList.size() ? myJointList[index].get() : nullptr;
        if (foot) foot->setLocalScale(plat::Vec3(scale));
    }
}

void ShoeController::SetMaterial(int index) {
    plat::SkinnedRenderer* renderer = myRenderer.get();
    if (!renderer) return;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, renderer->materialCount()); ++i)
        renderer->slot(i).set("_MainTexGray", index == 0 ? 1.0f : 0.0f);
}

void ShoeController::SetSelectShoe(bool isOn, int side) {
    plat::SkinnedRenderer* renderer = myRenderer.get();
    // With isReverseLeftRight on, side 0 compares true with false and gives slot 1, while side 1
    // compares false with false and gives slot 0. Any side other than 0 counts as the right.
    const std::size_t slot = (side == 0) == !isReverseLeftRight ? 0 : 1;
    if (!renderer || slot >= renderer->materialCount()) return;
    renderer->slot(slot).set("_Color", isOn ? kHighlightTint : kWhite);
}

// Resets both slots, so the caller need not know which side was highlighted.
void ShoeController::DeselectShoe() {
    plat::SkinnedRenderer* renderer = myRenderer.get();
    if (!renderer) return;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, renderer->materialCount()); ++i) renderer->slot(i).set("_Color", kWhite);
}
