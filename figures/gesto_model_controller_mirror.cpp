/*
 * Mirrors the figure's pose from left to right, along with finger poses, hand props and part
 * scales. Partners are found by exchanging Left and Right in the joint names, and their rotations
 * are reflected as they change sides. Joints with neither word in their name are reflected in
 * place. The hands go first, then the joints with their twists, and the highlight colliders are
 * refreshed once the whole pose is final.
 */
#include "figures/gesto_model_controller.h"

#include "figures/name_rules.h"

#include <utility>

namespace {

constexpr int kFingersPerHand = 15;

// The rotation reflected in the figure's x = 0 plane.
plat::Quat mirrored(const plat::Quat& q) { return plat::quatXYZW(-q.x, q.y, q.z, -q.w); }

// Matches part of the name, because a twist joint's name contains that of its joint with more text
// around it.
plat::Node* firstContaining(const std::vector<plat::Ref<plat::Node>>& list, const std::string& text) {
    for (const plat::Ref<plat::Node>& n : list) {
        if (plat::Node* p = n.get(); p && figures::contains(p->name(), text)) return p;
    }
    return nullptr;
}

void exchangeMirrored(plat::Node& a, plat::Node& b) {
    // Both rotations are read before either is written, or b would get its own value back.
    // Reflecting twice negates x and w twice, so a second exchange restores the exact numbers.
    const plat::Quat ra = a.localRotation();
    const plat::Quat rb = b.localRotation();
    a.setLocalRotation(mirrored(rb));
    b.setLocalRotation(mirrored(ra));
}

// Twists change sides with y negated: from a (10, 20, 0) and b (5, -8, 0), a becomes (5, 8, 0) and
// b becomes (10, -20, 0).
void exchangeTwists(plat::Node& a, plat::Node& b) {
    const plat::Vec3 ea = a.localEuler();
    const plat::Vec3 eb = b.localEuler();
    a.setLocalEuler({eb.x, -eb.y, eb.z});
    b.setLocalEuler({ea.x, -ea.y, ea.z});
}

}  // namespace

// Rot_LeftHand gives Rot_RightHand and the reverse. A joint on neither side gives an empty name,
// which the two methods below turn into an empty reference.
std::string gestoModelController::GetMirrorJointName() const {
    const std::string name = GetSelectedJointName();
    if (figures::contains(name, "Left")) return figures::replaceAll(name, "Left", "Right");
    if (figures::contains(name, "Right")) return figures::replaceAll(name, "Right", "Left");
    return {};
}

plat::Ref<plat::Node> gestoModelController::GetSelectedMirrorJoint() const {
    const std::string name = GetMirrorJointName();
    return name.empty() ? plat::Ref<plat::Node>() : GetJointAtName(name);
}

plat::Ref<plat::Node> gestoModelController::GetSelectedMirrorSubJoint() const {
    const std::string name = GetMirrorJointName();
    return name.empty() ? plat::Ref<plat::Node>() : plat::refOf(firstContaining(mySubJointList, name));
}

void gestoModelController::SetMirrorHands() {
    // Exchanging the fingers mirrored gives each hand the other's preset pose, edited fingers
    // included, so the indices only change hands; the edited marks change hands with the fingers,
    // so that mirroring twice gives back the very same fingers.
    std::swap(curLeftHandPose, curRightHandPose);
    ExchangeHandProps();
    for (int i = 0; i < kFingersPerHand; ++i) {
        plat::Node* l = FingerAt(i);
        plat::Node* r = FingerAt(kFingersPerHand + i);
        // A finger whose partner is missing keeps its pose.
        if (l && r) exchangeMirrored(*l, *r);
    }
    std::swap(bEdited_LeftHand, bEdited_RightHand);
}

void gestoModelController::SetMirrorPose() {
    SetMirrorHands();
    for (const plat::Ref<plat::Node>& ref : myJointsList) {
        plat::Node* joint = ref.get();
        if (!joint) continue;
        const std::string& name = joint->name();
        // A pair is handled when its right joint comes up, and left joints are passed over. Acting
        // on both would exchange each pair twice and undo the mirroring.
        if (figures::contains(name, "Right")) {
            const std::string partnerName = figures::replaceAll(name, "Right", "Left");
            plat::Node* partner = GetJointAtName(partnerName).get();
            if (!partner) continue;
            exchangeMirrored(*joint, *partner);
            const plat::Vec3 scale = joint->localScale();
            // Scales change sides as they are, since a reflection leaves sizes alone.
            joint->setLocalScale(partner->localScale());
            partner->setLocalScale(scale);
            plat::Node* twist = firstContaining(mySubJointList, name);
            plat::Node* partnerTwist = firstContaining(mySubJointList, partnerName);
            if (twist && partnerTwist) exchangeTwists(*twist, *partnerTwist);
        } else if (!figures::contains(name, "Left")) {
            joint->setLocalRotation(mirrored(joint->localRotation()));
        }
    }
    RefreshHighlightMesh();
}

void gestoModelController::ExchangeHandProps() {
    GestoModelHandController* left = myLeftHandController.get();
    GestoModelHandController* right = myRightHandController.get();
    // With one controller missing nothing moves, so a prop is not lost on the way.
    if (!left || !right) return;
    struct Held {
        int category, index;
        plat::Vec3 position, scale;
        plat::Quat rotation;
        int colour;
    };
    const auto heldBy = [](const GestoModelHandController& h) {
        return Held{h.curCategory, h.curPropIndex, h.getPropPos(), h.getPropScale(), h.getPropRot_Quaternion(),
                    h.GetPropMaterialIndex()};
    };
    // Both hands are recorded by value before the first move, which overwrites what the left hand
    // holds and would otherwise lose it for the right.
    const Held wasLeft = heldBy(*left);
    const Held wasRight = heldBy(*right);
    const std::pair<GestoModelHandController*, const Held*> moves[] = {{left, &wasRight}, {right, &wasLeft}};
    for (const auto& [hand, held] : moves) {
        hand->setChangeHandProp(uniqueID, held->category, held->index, nodeRef());
        // Placement and colour come after the prop change so that they apply to the prop that has
        // just arrived. The rotation is reflected, while position and scale are passed on
        // unchanged.
        hand->setTransform(held->position, held->scale, mirrored(held->rotation));
        // The prop's colour goes with the prop.
        hand->setMaterial(held->colour);
    }
}
