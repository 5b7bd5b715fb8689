/*
 * Turns the finger joints of one hand directly from five sliders, frame by frame.
 * SetTargetFingerInfo has to run first: it stores the figure, the hand side and the joint list,
 * then selects the first tab, which sets currentFingerID, the list position of the finger's base
 * joint. From then on onUpdate rotates that joint and the two after it while sliders are off rest.
 * A session ends in ClosePopup while the figure exists, or in abandon once its handle reads as
 * none.
 */
#include "posing/gesto_finger_edit_manager.h"

#include "editor/gesto_main_manager.h"
#include "platform/format.h"
#include "posing/joint_slider_helpers.h"

PLAT_COMPONENT(GestoFingerEditManager, "GestoFingerEditManager");

using namespace plat;

namespace {

constexpr int kFingersPerHand = 15;
// The first joint of the finger of each tab, from the hand's first finger joint.
constexpr std::array<int, GestoFingerEditManager::kFingers> kFingerOffset = {12, 0, 3, 9, 6};
// Finger names take consecutive ids in tab order, so tab 2 reads 273.
constexpr int kTextThumb = 271;
constexpr int kTextSpread = 276;
constexpr int kTextTwist = 314;
constexpr int kTextBends[3] = {277, 278, 279};
// The finger sliders turn more gently than the joint panel's.
constexpr float kGain = 7.0f;
constexpr Vec3 kLeft{-1.0f, 0.0f, 0.0f};
constexpr Vec3 kBack{0.0f, 0.0f, -1.0f};
// These turns lay the guide's up axis along the turning axis: about Z for a turn around X, about X
// for a turn around Z. An axis and its guide turn must be changed together.
constexpr Vec3 kAboutZ{0.0f, 0.0f, 90.0f};
constexpr Vec3 kAboutX{90.0f, 0.0f, 0.0f};

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

std::string text(int id) {
    const gestoMainManager* m = manager();
    return m ? m->GetXmlString(id) : std::string();
}

void setCaption(const Ref<ui::Label>& label, const std::string& caption) {
    if (ui::Label* l = label.get()) l->setText(caption);
}

}  // namespace

// Tab 3 of the right hand gives 1 * 15 + 9 = 24, so its joints are 24, 25 and 26. The 0 for a tab
// out of range is itself a valid position, so callers cannot read it as an error.
int GestoFingerEditManager::GetFingerIndex(int _id, int _handSide) {
    if (_id < 0 || _id >= kFingers) return 0;
    return _handSide * kFingersPerHand + kFingerOffset[static_cast<std::size_t>(_id)];
}

void GestoFingerEditManager::BindWidgets() {
    for (const Ref<ui::Slider>& s : {sliderZ, sliderY, sliderX_1, sliderX_2, sliderX_3}) sliders_.add(s);
    for (int i = 0; i < kFingers; ++i) {
        if (GestoTapElementController* tab = fingerTabs[static_cast<std::size_t>(i)].get())
            tab->InitWithoutString(nodeRef(), i, i == 0, kTabType);
    }
}

void GestoFingerEditManager::SetTargetFingerInfo(int _HandPresetIndex, int _handSide, int _uniqueModel_ID) {
    gestoMainManager* m = manager();
    const Ref<gestoModelController> figure = m ? m->GetModelController(_uniqueModel_ID) : Ref<gestoModelController>();
    if (!figure) {
        // Nothing to edit: straight back to the hand popup.
        if (m) m->CloseHandEditMode();
        return;
    }
    node().setActive(true);
    curSelectedModel = figure;
    currentUniqueID = _uniqueModel_ID;
    currentHandSide = _handSide;
    targetFingerJoints = figure->myFingerList;
    // Comes after currentHandSide is set, because the finger's position in the list is computed
    // from it.
    OnClickTap(0);
    // The number is padded to two digits: preset 7 shows Img_GestoUI_Icon_HandPose_07.
    if (ui::Sprite* icon = spriteOrgHandIcon.get()) icon->setSprite(format("Img_GestoUI_Icon_HandPose_{0:00}", _HandPresetIndex));
    currentHandPreset = _HandPresetIndex;
    m->SetFingerEditMode(true);
    sliders_.rest();
    joint_slider::show(axisGuide, false);
}

void GestoFingerEditManager::OnClickTap(int _selectedID) {
    for (const Ref<GestoTapElementController>& t : fingerTabs) {
        if (GestoTapElementController* tab = t.get()) tab->SetSelect(tab->myIndex == _selectedID);
    }
    SetChangeFinger(_selectedID);
}

void GestoFingerEditManager::SetChangeFinger(int _fingerID) {
    isThumb = _fingerID == 0;
    currentFingerID = GetFingerIndex(_fingerID, currentHandSide);
    const std::string finger = text(kTextThumb + _fingerID);
    // The spread and bend texts take the finger's name as an argument; the twist text is shown as
    // it stands.
    setCaption(labelRot_Z, format(text(kTextSpread), finger));
    setCaption(labelRot_Y, text(kTextTwist));
    const Ref<ui::Label>* bends[3] = {&labelRot_X1, &labelRot_X2, &labelRot_X3};
    for (int j = 0; j < 3; ++j) setCaption(*bends[j], format(text(kTextBends[j]), finger));
}

void GestoFingerEditManager::onUpdate() {
    if (!curSelectedModel) {
        // The id is -1 before the first opening and again after abandon, so a lost figure is
        // handled once and an unopened editor does nothing.
        if (currentUniqueID >= 0) abandon();
        return;
    }
    // Done before the turns, so that a slider just let go no longer moves its joint in this frame.
    if (sliders_.released()) sliders_.rest();
    // The thumb swaps two axes with the other fingers: it bends about Z and spreads about X.
    const Vec3 bend = isThumb ? kBack : kLeft;
    const Vec3 bendGuide = isThumb ? kAboutX : kAboutZ;
    turn(sliderZ, currentFingerID, isThumb ? kLeft : kBack, isThumb ? kAboutZ : kAboutX);
    turn(sliderY, currentFingerID, kUp, Vec3(0.0f));
    turn(sliderX_1, currentFingerID, bend, bendGuide);
    turn(sliderX_2, currentFingerID + 1, bend, bendGuide);
    turn(sliderX_3, currentFingerID + 2, bend, bendGuide);
    if (!sliders_.anyOff()) joint_slider::show(axisGuide, false);
}

void GestoFingerEditManager::turn(const Ref<ui::Slider>& slider, int joint, const Vec3& axis, const Vec3& guideEuler) {
    const float v = EditorSliders::valueOf(slider);
    // Position -1 and positions past the end of the figure's list are skipped, so a short list
    // only leaves some sliders without effect.
    if (v == EditorSliders::kRest || joint < 0 || joint >= static_cast<int>(targetFingerJoints.size())) return;
    Node* finger = targetFingerJoints[static_cast<std::size_t>(joint)].get();
    if (!finger) return;
    finger->rotateLocal(axis, EditorSliders::rate(v, kGain) * joint_slider::dt());
    // The guide stays at the root, placed as a child of the joint would sit, so that it outlives
    // the figure.
    if (Node* guide = axisGuide.get()) {
        // All the sliders share one guide: with several off rest, the last one handled in the
        // frame places it.
        guide->setActive(true);
        guide->setWorldPosition(finger->worldPosition());
        guide->setWorldRotation(finger->worldRotation() * fromEuler(guideEuler));
        guide->setLocalScale(finger->worldScale() * _axisScale);
    }
}

// Applies the preset to the hand being edited, whichever finger tab is open, then clears the
// edited mark.
void GestoFingerEditManager::ResetFinger() {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return;
    if (currentHandSide == 1) {
        figure->SetHandPresetRight(currentHandPreset);
    } else {
        figure->SetHandPresetLeft(currentHandPreset);
    }
    figure->SetEditHand(currentHandSide, false);
}

void GestoFingerEditManager::ClosePopup() {
    if (gestoModelController* figure = curSelectedModel.get()) figure->SetEditHand(currentHandSide, true);
    if (gestoMainManager* m = manager()) m->CloseHandEditMode();
    node().setActive(false);
    joint_slider::show(axisGuide, false);
}

void GestoFingerEditManager::abandon() {
    // Clearing the id keeps onUpdate from coming back here while the figure handle stays empty.
    currentUniqueID = -1;
    node().setActive(false);
    joint_slider::show(axisGuide, false);
    gestoMainManager* m = manager();
    if (!m) return;
    m->SetFingerEditMode(false);
    m->ShowTopMainMenu(true);
    if (GestoHandPoseAndPropPopupManager* popup = m->handPoseAndPropPopupManager.get()) popup->onClickClose();
}
