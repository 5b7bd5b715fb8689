/*
 * Turns the toe and claw of the selected group while a slider is off its rest value, and records
 * the edit when the slider is let go. OpenPopup() sets the dragon and foot, OnClickToeGroup()
 * looks up the two joints, and onUpdate() turns them frame by frame. The prev values hold the
 * rotations from which the next recorded step starts, so each path that records a step or changes
 * the selection ends by reading them again. BindWidgets() has to run first, or there are no
 * sliders to put to rest.
 */
#include "posing/dragon_foot_edit_manager.h"

#include "editor/gesto_main_manager.h"
#include "platform/format.h"
#include "posing/joint_slider_helpers.h"

#include <memory>

PLAT_COMPONENT(DragonFootEditManager, "DragonFootEditManager");

using namespace plat;

namespace {

constexpr int kForeFoot = 0;
constexpr int kForeGroups = 4;
constexpr int kHindGroups = 3;
constexpr int kTextTitle = 345;
constexpr int kTextLeft = 114;
constexpr int kTextRight = 115;
constexpr float kGain = 10.0f;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

Quat rotationOf(const Ref<Node>& joint) {
    const Node* j = joint.get();
    // A missing joint reads as identity, so callers need no check of their own.
    return j ? j->localRotation() : identityQuat();
}

}  // namespace

std::string DragonFootEditManager::JointName(int type, int side, int group, bool claw) {
    // A fore foot's groups are its toes 1, 2, 3 and 0.
    const int number = type == kForeFoot ? (group < 3 ? group + 1 : 0) : group;
    // The right fore foot's group 3 claw is "R_Finger01"; the left hind foot's group 2 toe is
    // "L_Toe2".
    return format("{0}{2}{1}", side == 1 ? "R" : "L", number, type == kForeFoot ? "_Finger" : "_Toe") + (claw ? "1" : "");
}

Ref<Node> DragonFootEditManager::jointOf(int side, int group, bool claw) const {
    const GestoDragonController* dragon = curDragon.get();
    return dragon ? dragon->GetJointAtName(JointName(footType, side, group, claw)) : Ref<Node>();
}

void DragonFootEditManager::BindWidgets() {
    // Each call appends to the set and adds another drag-end callback, so this is meant to run
    // once.
    for (const Ref<ui::Slider>& s : {sliderToeX, sliderToeY, sliderToeZ, sliderClaw}) sliders_.add(s);
    for (int i = 0; i < kGroups; ++i) {
        if (GestoTapElementController* tab = ToeGroup[static_cast<std::size_t>(i)].get())
            tab->InitWithoutString(nodeRef(), i, i == 0, kTabType);
    }
}

void DragonFootEditManager::OpenPopup(GestoDragonController& dragon, int type, int side) {
    node().setActive(true);
    curDragon = refOf(dragon);
    footType = type;
    footSide = side;
    // Rest the sliders before a joint is selected, or a leftover offset would turn the new foot in
    // the next update.
    sliders_.rest();
    // Reads curDragon, footType and footSide, so these must be set by now.
    OnClickToeGroup(0);
    const gestoMainManager* m = manager();
    if (ui::Label* title = labelTitle.get(); title && m)
        title->setText(format("{0}({1})", m->GetXmlString(kTextTitle), m->GetXmlString(side == 0 ? kTextLeft : kTextRight)));
}

void DragonFootEditManager::OnClickToeGroup(int group) {
    curToe = jointOf(footSide, group, false);
    curClaw = jointOf(footSide, group, true);
    readPrevious();
    const int used = footType == kForeFoot ? kForeGroups : kHindGroups;
    for (int i = 0; i < kGroups; ++i) {
        GestoTapElementController* tab = ToeGroup[static_cast<std::size_t>(i)].get();
        if (!tab) continue;
        // On a hind foot the fourth tab is hidden, as only groups 0 to 2 are used.
        tab->node().setActive(i < used);
        tab->SetSelect(i == group);
    }
    curGroup = group;
}

void DragonFootEditManager::readPrevious() {
    prevToeValue = rotationOf(curToe);
    prevClawValue = rotationOf(curClaw);
    // Clearing the flags with the new baseline keeps a later release from recording a joint that
    // has not turned since.
    isChangedValueToe = isChangedValueClaw = false;
}

void DragonFootEditManager::onUpdate() {
    GestoDragonController* dragon = curDragon.get();
    if (!dragon) {
        OnClickClose();
        return;
    }
    // Without a toe joint the whole group is idle, its claw included.
    if (!curToe) return;
    // The release comes before the turning: the sliders are back at rest when turn() reads them,
    // so the joints don't move past the pose just recorded.
    if (sliders_.released()) {
        if (gestoMainManager* m = manager()) {
            if (isChangedValueToe) m->AddWork_RotateJointDragon(dragon->uniqueID, prevToeValue, identityQuat(), *curToe.get(), nullptr);
            if (isChangedValueClaw && curClaw)
                m->AddWork_RotateJointDragon(dragon->uniqueID, prevClawValue, identityQuat(), *curClaw.get(), nullptr);
        }
        sliders_.rest();
        readPrevious();
    }
    // The three toe sliders share one flag, so a drag on several axes still makes a single toe
    // step.
    turn(sliderToeX, curToe.get(), kRight, isChangedValueToe);
    turn(sliderToeY, curToe.get(), kUp, isChangedValueToe);
    turn(sliderToeZ, curToe.get(), kForward, isChangedValueToe);
    turn(sliderClaw, curClaw.get(), kForward, isChangedValueClaw);
}

void DragonFootEditManager::turn(const Ref<ui::Slider>& slider, Node* joint, const Vec3& axis, bool& changed) {
    const float v = EditorSliders::valueOf(slider);
    // Exact comparison works because rest() stores this very constant.
    if (!joint || v == EditorSliders::kRest) return;
    joint->rotateLocal(axis, EditorSliders::rate(v, kGain) * joint_slider::dt());
    changed = true;
}

void DragonFootEditManager::Reset() {
    GestoDragonController* dragon = curDragon.get();
    gestoMainManager* m = manager();
    if (!dragon || !m) return;
    dragon->ResetJoint(curClaw.get());
    dragon->ResetJoint(curToe.get());
    // Two steps, so that an undo brings back the claw as well as the toe.
    if (Node* toe = curToe.get()) m->AddWork_RotateJointDragon(dragon->uniqueID, prevToeValue, identityQuat(), *toe, nullptr);
    if (Node* claw = curClaw.get()) m->AddWork_RotateJointDragon(dragon->uniqueID, prevClawValue, identityQuat(), *claw, nullptr);
    readPrevious();
}

void DragonFootEditManager::Mirror() {
    GestoDragonController* dragon = curDragon.get();
    gestoMainManager* m = manager();
    if (!dragon || !m) return;
    // Taken before the loop, which changes the dragon in place; this is the pose an undo needs.
    std::shared_ptr<DragonPoseData> before = joint_slider::dragonPose(*dragon);
    const int other = footSide == 0 ? 1 : 0;
    bool changed = false;
    // Tries all four groups even on a hind foot; a pair with a joint missing on either side is
    // skipped.
    for (int g = 0; g < kGroups; ++g) {
        for (bool claw : {true, false}) {
            const Node* from = jointOf(footSide, g, claw).get();
            Node* to = jointOf(other, g, claw).get();
            // mirrorTurn() stands on the left of the || so that it still runs once changed is
            // true; the other way round, only joints up to the first change would be mirrored.
            if (from && to) changed = joint_slider::mirrorTurn(*from, *to) || changed;
        }
    }
    // A foot already matching its mirror leaves no empty step in the history.
    if (!changed) return;
    dragon->RefreshHighlightMesh();
    m->AddWork_DragonChangeFullPose(dragon->uniqueID, std::move(before), joint_slider::dragonPose(*dragon));
    readPrevious();
}

void DragonFootEditManager::Undo() {
    if (gestoMainManager* m = manager()) m->UndoWorkOnlyDragon();
    // The step may have moved the selected joints; with the old baseline the next drag would
    // record a stale starting rotation.
    readPrevious();
}

void DragonFootEditManager::Redo() {
    if (gestoMainManager* m = manager()) m->RedoWorkOnlyDragon();
    readPrevious();
}

void DragonFootEditManager::OnClickClose() {
    if (gestoMainManager* m = manager()) {
        m->CloseDragonFootEditor();
    } else {
        ClosePopup();
    }
}

// Only deactivates the node; the dragon and selection stay until the next OpenPopup().
void DragonFootEditManager::ClosePopup() { node().setActive(false); }
