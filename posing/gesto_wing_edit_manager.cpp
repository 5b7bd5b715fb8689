/*
 * Edits one wing of a dragon joint by joint and records the turns in the manager's history.
 * InitWings sets the dragon and side, and selecting a group selects its first joint, which looks
 * up the node and stores its rotation in oldValue. onUpdate turns that joint and, on release,
 * records one step from oldValue to the rotation reached. isChangedValue covers the current drag,
 * while isChangeAnything lasts until ClosePopup, which uses it to decide whether to refresh the
 * highlight mesh.
 */
#include "posing/gesto_wing_edit_manager.h"

#include "content/ui_sprites.h"
#include "editor/gesto_main_manager.h"
#include "platform/format.h"
#include "posing/joint_slider_helpers.h"

#include <memory>

PLAT_COMPONENT(GestoWingEditManager, "GestoWingEditManager");

using namespace plat;

namespace {

constexpr int kTextTitle = 344;
constexpr int kTextLeft = 114;
constexpr int kTextRight = 115;
constexpr float kGain = 10.0f;
constexpr const char* kJointSuffix[GestoWingEditManager::kJoints] = {"", "02", "03"};

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

}  // namespace

// Groups count from 1 in the names and the joint suffix follows directly: side 1, group 2, joint 1
// gives Wing_R_Finger_302, the second joint of finger 3. The first joint has no suffix, and a
// joint out of range gets the first joint's name.
std::string GestoWingEditManager::JointName(int side, int group, int joint) {
    const char* suffix = joint >= 0 && joint < kJoints ? kJointSuffix[joint] : "";
    return format("Wing_{0}_Finger_{1}", side == 1 ? "R" : "L", group + 1) + suffix;
}

Ref<Node> GestoWingEditManager::jointOf(int side, int group, int joint) const {
    const GestoDragonController* dragon = curDragon.get();
    return dragon ? dragon->GetJointAtName(JointName(side, group, joint)) : Ref<Node>();
}

void GestoWingEditManager::BindWidgets() {
    for (const Ref<ui::Slider>& s : {sliderX, sliderY, sliderZ}) sliders_.add(s);
    for (int i = 0; i < kGroups; ++i) {
        if (GestoTapElementController* tab = GroupSelector[static_cast<std::size_t>(i)].get())
            tab->InitWithoutString(nodeRef(), i, i == 0, kGroupTabType);
    }
    for (int i = 0; i < kJoints; ++i) {
        if (GestoTapElementController* tab = JointSelector[static_cast<std::size_t>(i)].get())
            tab->InitWithoutString(nodeRef(), i, i == 0, kJointTabType);
    }
}

// Expects side 0 for left or 1 for right. If the editor was open its node is left inactive, so
// showing it is up to the caller.
void GestoWingEditManager::InitWings(GestoDragonController& dragon, int side) {
    // An editor still open on a wing closes first, so that its changes still rebuild the pick colliders.
    ClosePopup();
    isChangeAnything = false;
    curDragon = refOf(dragon);
    WingSide = side;
    // With -1 no group counts as selected; otherwise UI_SelectGroup(0) would return early when
    // group 0 was open before, and keep the previous dragon's joint.
    groupID = jointIndex = -1;
    sliders_.rest();
    UI_SelectGroup(0);
    readOld();
    const gestoMainManager* m = manager();
    if (ui::Label* title = labelTitle.get(); title && m)
        title->setText(format("{0}({1})", m->GetXmlString(kTextTitle), m->GetXmlString(side == 0 ? kTextLeft : kTextRight)));
}

void GestoWingEditManager::UI_SelectGroup(int group) {
    if (group == groupID) return;
    // Set before UI_SelectJoint, which uses it for both the marker and the joint's name.
    groupID = group;
    if (ui::Sprite* picture = spriteMainImage.get()) picture->setSprite(::content::wingPictureName(group));
    UI_SelectJoint(0);
    for (const Ref<GestoTapElementController>& t : GroupSelector) {
        if (GestoTapElementController* tab = t.get()) tab->SetSelect(tab->myIndex == group);
    }
}

void GestoWingEditManager::UI_SelectJoint(int joint) {
    // Markers are stored group by group, so group 2, joint 1 shows marker 1 + 2 * 3 = 7 and hides
    // the others.
    for (int i = 0; i < kGroups * kJoints; ++i) joint_slider::show(spriteJoint[static_cast<std::size_t>(i)], i == joint + groupID * kJoints);
    isChangedValue = false;
    jointIndex = joint;
    for (const Ref<GestoTapElementController>& t : JointSelector) {
        if (GestoTapElementController* tab = t.get()) tab->SetSelect(tab->myIndex == joint);
    }
    curSelectedJoint = jointOf(WingSide, groupID, joint);
    readOld();
}

// Without a joint the old value stays, which does no harm because steps are recorded only when a
// joint exists.
void GestoWingEditManager::readOld() {
    if (const Node* j = curSelectedJoint.get()) oldValue = j->localRotation();
}

void GestoWingEditManager::onUpdate() {
    GestoDragonController* dragon = curDragon.get();
    if (!dragon) {
        OnClickClose();
        return;
    }
    Node* joint = curSelectedJoint.get();
    if (!joint) return;
    // Handled before this frame's turns, so the step ends at the rotation reached in the last
    // frame and the next drag starts from a fresh oldValue.
    if (sliders_.released()) {
        // A slider touched but not moved adds no step.
        if (isChangedValue) {
            isChangeAnything = true;
            if (gestoMainManager* m = manager()) m->AddWork_RotateJointDragon(dragon->uniqueID, oldValue, identityQuat(), *joint, nullptr);
        }
        sliders_.rest();
        isChangedValue = false;
        readOld();
    }
    const Vec3 axes[3] = {kRight, kUp, kForward};
    const Ref<ui::Slider>* sliders[3] = {&sliderX, &sliderY, &sliderZ};
    for (int a = 0; a < 3; ++a) {
        const float v = EditorSliders::valueOf(*sliders[a]);
        if (v == EditorSliders::kRest) continue;
        // Each turn is about the joint's own axes as the previous one left them, so with several
        // sliders off rest the order X, Y, Z affects the result.
        joint->rotateLocal(axes[a], EditorSliders::rate(v, kGain) * joint_slider::dt());
        isChangedValue = true;
    }
}

void GestoWingEditManager::Reset() {
    GestoDragonController* dragon = curDragon.get();
    Node* joint = curSelectedJoint.get();
    if (!dragon || !joint) return;
    dragon->ResetJoint(joint);
    // Since oldValue dates from before any unrecorded turn, undoing this step takes back that turn
    // together with the reset.
    if (gestoMainManager* m = manager()) m->AddWork_RotateJointDragon(dragon->uniqueID, oldValue, identityQuat(), *joint, nullptr);
    sliders_.rest();
    isChangedValue = false;
    readOld();
}

void GestoWingEditManager::MirrorWings() {
    GestoDragonController* dragon = curDragon.get();
    gestoMainManager* m = manager();
    if (!dragon || !m) return;
    // Taken before the loop, so that the whole mirroring becomes a single step between two full
    // poses.
    std::shared_ptr<DragonPoseData> before = joint_slider::dragonPose(*dragon);
    const int other = WingSide == 0 ? 1 : 0;
    bool changed = false;
    for (int g = 0; g < kGroups; ++g) {
        for (int j = 0; j < kJoints; ++j) {
            const Node* from = jointOf(WingSide, g, j).get();
            Node* to = jointOf(other, g, j).get();
            // mirrorTurn stands first on purpose: with changed in front, the short circuit would
            // skip the remaining joints after the first change. A pair with a missing joint is
            // passed over.
            if (from && to) changed = joint_slider::mirrorTurn(*from, *to) || changed;
        }
    }
    if (!changed) return;
    // The pick colliders follow on close.
    isChangeAnything = true;
    m->AddWork_DragonChangeFullPose(dragon->uniqueID, std::move(before), joint_slider::dragonPose(*dragon));
}

void GestoWingEditManager::Undo() {
    if (gestoMainManager* m = manager()) m->UndoWorkOnlyDragon();
    isChangeAnything = true;
    // The history may have turned the selected joint; without a new reading the next step would
    // start from an outdated rotation.
    readOld();
}

void GestoWingEditManager::Redo() {
    if (gestoMainManager* m = manager()) m->RedoWorkOnlyDragon();
    isChangeAnything = true;
    readOld();
}

void GestoWingEditManager::OnClickClose() {
    if (gestoMainManager* m = manager()) {
        m->CloseWingEditMode();
    } else {
        ClosePopup();
    }
}

void GestoWingEditManager::ClosePopup() {
    // Makes a repeated close harmless, including the one InitWings makes when the editor is not
    // open.
    if (!node().ownActive()) return;
    node().setActive(false);
    // Refreshed once on closing instead of after each turn.
    if (GestoDragonController* dragon = curDragon.get(); dragon && isChangeAnything) dragon->RefreshHighlightMesh();
    isChangeAnything = false;
}
