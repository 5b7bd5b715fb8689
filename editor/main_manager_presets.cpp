// Hand, pose and shoulder presets: applying them to the selected object records nothing; the
// picker's close records one step for the whole visit, from the pose stored when it opened. Also
// the openers of the preset pickers.
#include "editor/gesto_main_manager.h"

#include "figures/preset_dragon_controller.h"
#include "figures/preset_horse_controller.h"

#include <array>
#include <memory>

using namespace plat;

namespace {

// Text numbers for ShowToast. Opening a picker without a figure shows text 1, applying a body or
// shoulder preset without one shows text 2, and the hand setters use 5 and 6.
constexpr int kTextSelectModel = 1;
constexpr int kTextSelectModelFirst = 2;
constexpr int kTextHandNoModel = 5;
constexpr int kTextHandNoSide = 6;
constexpr float kToastSeconds = 2.0f;

// Figure types 5 to 32 take the hand poses of these base types; the four collaboration figures
// (23 to 26) are built on the standard male body and take its hands.
constexpr std::array<int, 28> kHandBase = {4, 1, 1, 3, 5, 6, 7, 0, 1, 1, 0, 0, 0, 6,
                                           6, 5, 5, 5, 0, 0, 0, 0, 4, 4, 4, 5, 5, 5};

// Goes from group to child to the wanted component, and a gap at any point gives null, so callers
// test once. The group is unsigned, so callers with a signed number turn a negative one away
// before the cast.
template <class Preset>
const Preset* presetOf(const std::vector<Ref<gestoBodyPresetGorupController>>& groups, std::size_t group, int index) {
    const gestoBodyPresetGorupController* g = group < groups.size() ? groups[group].get() : nullptr;
    if (!g || index < 0 || index >= static_cast<int>(g->myChildrenPose.size())) return nullptr;
    const Node* n = g->myChildrenPose[static_cast<std::size_t>(index)].get();
    return n ? n->component<Preset>() : nullptr;
}

// A preset changes joints under the joint panel: its next release compares with the new pose, so
// that the visit stays the one step its picker records.
void refreshPanel(gestoMainManager& m) {
    // A panel that is missing or not on screen is passed over, so the setters can call this
    // without knowing whether the panel is open.
    if (GestoJointSliderController* panel = m.mainJointController.get(); panel && panel->node().activeInTree())
        panel->RefreshOldValue_WorkHistory();
}

}  // namespace

int gestoMainManager::GetHandBaseModelIndex(int modelIndex) {
    // The table starts at type 5, so the entry is the type less 5: type 5 reads entry 0 and gives
    // 4, type 23 reads entry 18 and gives 0, type 32 reads the last entry, 27, and gives 5. Other
    // types, negative ones included, come back unchanged.
    return modelIndex >= 5 && modelIndex <= 32 ? kHandBase[static_cast<std::size_t>(modelIndex - 5)] : modelIndex;
}

const gestoFingerPresetController* gestoMainManager::GetHandPosePreset(int modelIndex, int handIndex) const {
    const int base = GetHandBaseModelIndex(modelIndex);
    // A type outside the table comes back as it was, so the base can be negative or past the list
    // and is tested before it is used as an index.
    if (base < 0 || base >= static_cast<int>(ModelHandsPosePreset.size())) return nullptr;
    const HandPresetManager* set = ModelHandsPosePreset[static_cast<std::size_t>(base)].get();
    return set ? set->GetHandPose(handIndex) : nullptr;
}

int gestoMainManager::GetCountHandPreset() const {
    int base = curSelectedModel ? GetHandBaseModelIndex(curSelectedModel->modelID) : 0;
    // A type without a set of its own falls back to set 0, and so does an empty selection.
    // GetHandPosePreset has no such fallback and gives null.
    if (base < 0 || base >= static_cast<int>(ModelHandsPosePreset.size())) base = 0;
    // The test for an empty list is still needed, because base 0 is no valid index then.
    const HandPresetManager* set = ModelHandsPosePreset.empty() ? nullptr : ModelHandsPosePreset[static_cast<std::size_t>(base)].get();
    return set ? set->GetCount() : 0;
}

void gestoMainManager::SetHandPose(int handIndex) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return ShowToast(kTextHandNoModel, kToastSeconds);
    if (curSelectedHandSide == -1) return ShowToast(kTextHandNoSide, kToastSeconds);
    if (curSelectedHandSide != 0) {
        // A pose the hand already has is not applied again. The side has been checked against -1
        // by now, so every value but 0 means the right hand.
        if (figure->curRightHandPose != handIndex) figure->SetHandPresetRight(handIndex);
    } else if (figure->curLeftHandPose != handIndex) {
        figure->SetHandPresetLeft(handIndex);
    }
}

void gestoMainManager::SetHandProp(int category, int handPropIndex) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return ShowToast(kTextHandNoModel, kToastSeconds);
    if (curSelectedHandSide == -1) return ShowToast(kTextHandNoSide, kToastSeconds);
    // With -1 turned away above, the side is brought down to 0 for left and 1 for right, the form
    // SetEquipProp is given.
    const int side = curSelectedHandSide != 0 ? 1 : 0;
    const GestoModelHandController* hand = (side == 1 ? figure->myRightHandController : figure->myLeftHandController).get();
    if (hand && hand->curPropIndex == handPropIndex) return;
    figure->SetEquipProp(side, category, handPropIndex);
}

void gestoMainManager::SetHandPropExtend(int category, int handPropIndex) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return ShowToast(kTextHandNoModel, kToastSeconds);
    if (curSelectedHandSide == -1) return ShowToast(kTextHandNoSide, kToastSeconds);
    const int side = curSelectedHandSide != 0 ? 1 : 0;
    const GestoModelHandController* hand = (side == 1 ? figure->myRightHandController : figure->myLeftHandController).get();
    if (hand && hand->curPropIndex == handPropIndex) return;
    figure->SetEquipProp(side, handPropIndex, category);
}

void gestoMainManager::CloseHandPresetPopup() {
    // Comes before the test for a figure, so the lower menu returns even when the selection is
    // gone.
    ShowUnderMainMenu(true);
    const gestoModelController* figure = curSelectedModel.get();
    if (!figure) return;
    const int side = curSelectedHandSide != 0 ? 1 : 0;
    const int now = side == 1 ? figure->curRightHandPose : figure->curLeftHandPose;
    // prevHandIndex was stored when the popup opened. Trying pose 3, then 7, then 3 again leaves
    // nothing to record; ending on 7 records a change from 3 to 7.
    if (now != prevHandIndex) AddWork_ChangeHand(figure->uniqueID, side, prevHandIndex, now);
}

void gestoMainManager::GroundPresetPose(gestoModelController& figure, const RenewalGestoPresetController& preset) {
    // A figure without highlight meshes is left at its height.
    if (figure.HighlightArrys.empty()) return;
    const float lowest = figure.GetLowestParts();
    Node& n = figure.node();
    Vec3 p = n.worldPosition();
    // The figure moves by the difference between the height wanted for its lowest part and the one
    // measured. With the lowest part at -0.2, a preset height of 0 and the figure at 1.0, it rises
    // by 0.2 to 1.2. x and z do not change.
    p.y += preset.myPosition.y - lowest;
    n.setWorldPosition(p);
    figure.RefreshHighlightMesh();
}

void gestoMainManager::SetModelPreset(int tapIndex, int presetIndex, bool isAttacedProp) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return ShowToast(kTextSelectModelFirst, kToastSeconds);
    if (isAttacedProp) HideJointPanel();
    SetModelPreset_Debug(*figure, tapIndex, presetIndex, isAttacedProp);
}

// Works on the figure it is given, while SetModelPreset supplies the selected one. A negative tab
// or a preset that cannot be found changes nothing.
void gestoMainManager::SetModelPreset_Debug(gestoModelController& targetModel, int tapIndex, int presetIndex,
                                            bool isAttachedProp) {
    if (tapIndex < 0) return;
    const auto* preset = presetOf<RenewalGestoPresetController>(BodyPresetCategory, static_cast<std::size_t>(tapIndex), presetIndex);
    if (!preset) return;
    targetModel.CopyModelPreset(*preset, false, isAttachedProp);
    // The order matters: grounding measures the pose just copied, and the joint panel is refreshed
    // last, when the figure has stopped changing.
    GroundPresetPose(targetModel, *preset);
    refreshPanel(*this);
}

void gestoMainManager::SetHorsePreset(int presetIndex) {
    gestoHorseController* horse = curSelectedHorse.get();
    // AnimalPresetCategory is ordered by animal: group 0 for horses, 1 for dragons, 2 for dinos. A
    // changed order in that list would lead these setters to null presets.
    const auto* preset = presetOf<PresetHorseController>(AnimalPresetCategory, 0, presetIndex);
    if (horse && preset) horse->SetPresetPose(*preset);
    refreshPanel(*this);
}

void gestoMainManager::SetDragonPreset(int presetIndex) {
    GestoDragonController* dragon = curSelectedDragon.get();
    const auto* preset = presetOf<PresetDragonController>(AnimalPresetCategory, 1, presetIndex);
    if (dragon && preset) dragon->SetPresetPose(*preset);
    refreshPanel(*this);
}

void gestoMainManager::SetDinoPreset(int presetIndex) {
    GestoDinoController* dino = curSelectedDino.get();
    const auto* preset = presetOf<PresetDinoController>(AnimalPresetCategory, 2, presetIndex);
    if (dino && preset) dino->SetPresetPose(*preset);
}

// The type has to agree with what is selected, or no step is recorded; types 3 and 4 both mean a
// dino. The autosave at the end is written in either case.
void gestoMainManager::AcceptModelPreset(int modelType) {
    if (modelType == 0 && curSelectedModel) {
        // The old pose is copied out of the buffer into an object of its own, so refilling the
        // buffer at the next visit cannot alter a step already recorded. The new pose comes from
        // the figure itself.
        AddWork_PresetChange(curSelectedModel->uniqueID, std::make_shared<gestoModelSaveData>(currentModelDataBuffer),
                             *curSelectedModel.get());
    } else if (modelType == 1 && curSelectedHorse) {
        AddWork_PresetChangeHorse(curSelectedHorse->uniqueID, std::make_shared<HorsePoseData>(currentHorseDataBuffer),
                                  *curSelectedHorse.get());
    } else if (modelType == 2 && curSelectedDragon) {
        AddWork_PresetChangeDragon(curSelectedDragon->uniqueID, std::make_shared<DragonPoseData>(currentDragonDataBuffer),
                                   *curSelectedDragon.get());
    } else if ((modelType == 3 || modelType == 4) && curSelectedDino) {
        AddWork_PresetChangeDino(curSelectedDino->uniqueID, std::make_shared<DinoPoseData>(currentDinoDataBuffer),
                                 *curSelectedDino.get());
    }
    SaveFile_AutoWorks();
}

void gestoMainManager::OnClickShoulder() {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return ShowToast(kTextSelectModel, kToastSeconds);
    // Emptied before it is filled, so nothing from an earlier figure stays behind. The body preset
    // picker uses the same buffer, so opening one picker replaces the old pose kept for the other.
    currentModelDataBuffer = gestoModelSaveData();
    figure->FillModelData(currentModelDataBuffer);
    // The joint panel's own side goes first; the manager's is used when there is no panel.
    const GestoJointSliderController* panel = mainJointController.get();
    if (GestoShoulderPresetPopupManager* picker = shoulderPresetPopupManager.get())
        picker->OpenPopup(curSelectedModel, panel ? panel->curSelectedHandSide : curSelectedHandSide);
    if (popupsBG) popupsBG->setActive(true);
}

void gestoMainManager::SetShoulderPreset(int index, int side) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return ShowToast(kTextSelectModelFirst, kToastSeconds);
    const int base = GetBaseModelIndex(figure->modelID);
    // A figure without a base type has no shoulder presets. The test also keeps a negative number
    // from the unsigned cast below.
    if (base < 0) return;
    if (const auto* preset = presetOf<RenewalGestoPresetController>(ShoulderPresetCategory, static_cast<std::size_t>(base), index))
        figure->CopyModelShoulderPreset(*preset, side);
    refreshPanel(*this);
}

void gestoMainManager::SetChangePresetShoulderAccept() {
    if (!curSelectedModel) return;
    // Records the same kind of step as a body preset, with the whole earlier pose from the buffer
    // and not just the shoulder. Unlike AcceptModelPreset it writes no autosave.
    AddWork_PresetChange(curSelectedModel->uniqueID, std::make_shared<gestoModelSaveData>(currentModelDataBuffer),
                         *curSelectedModel.get());
}

void gestoMainManager::OpenSelectStartingPosePopup(int modelID) {
    if (gestoPopupStartPoseManager* picker = StartPoseManager.get()) {
        // The node is switched on first, so the picker is already active when OpenPopup runs.
        picker->node().setActive(true);
        picker->OpenPopup(modelID);
    }
}

void gestoMainManager::CloseStartingPosePopup() {
    if (popupsBG) popupsBG->setActive(true);
    // Goes back to the figure picker by switching its node on. openPopup is not called, so the
    // picker is not opened afresh with new arguments.
    if (gestoLoadModelPopupController* picker = myPopupUI_ModelSelector.get()) picker->node().setActive(true);
}

void gestoMainManager::OnClickOpenPresetPosesAndGroup() {
    if (GestoPresetGroupManager* chooser = popupPresetGroupManager.get()) chooser->Open();
}

void gestoMainManager::OnClickOpenModelPresetPopup() {
    gestoModelPresetLoadPopupManager* picker = modelPosePopupManager.get();
    if (!picker) return;
    // The selection is tested in the order horse, dragon, dino, figure, and the first match wins.
    // The numbers given to OpenPopup, 1, 2 and 0, agree with the types AcceptModelPreset tests
    // for.
    if (gestoHorseController* horse = curSelectedHorse.get()) {
        picker->OpenPopup(1);
        // Has to be stored before a preset is applied, since AcceptModelPreset later uses it as
        // the old pose.
        horse->FillCurPose(currentHorseDataBuffer);
    } else if (GestoDragonController* dragon = curSelectedDragon.get()) {
        picker->OpenPopup(2);
        dragon->FillCurPose(currentDragonDataBuffer);
    } else if (curSelectedDino) {
        // A selected dino opens nothing. Returning here also skips the backdrop and leaves the
        // chooser open.
        return;
    } else if (gestoModelController* figure = curSelectedModel.get()) {
        currentModelDataBuffer = gestoModelSaveData();
        figure->FillModelData(currentModelDataBuffer);
        picker->OpenPopup(0);
    } else {
        return ShowToast(kTextSelectModel, kToastSeconds);
    }
    if (popupsBG) popupsBG->setActive(true);
    if (GestoPresetGroupManager* chooser = popupPresetGroupManager.get()) chooser->OnClickClose();
}

void gestoMainManager::OnClickOpenHandPosePopup() {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return ShowToast(kTextSelectModel, kToastSeconds);
    if (curSelectedHandSide == -1) return ShowToast(kTextHandNoSide, kToastSeconds);
    GestoHandPoseAndPropPopupManager* popup = handPoseAndPropPopupManager.get();
    if (!popup) return;
    const int side = curSelectedHandSide != 0 ? 1 : 0;
    const GestoModelHandController* hand = (side == 1 ? figure->myRightHandController : figure->myLeftHandController).get();
    // Stored before the popup opens, while the hand is still unchanged, because
    // CloseHandPresetPopup compares with this value to decide whether there is a step to record.
    prevHandIndex = side == 1 ? figure->curRightHandPose : figure->curLeftHandPose;
    // A missing hand controller counts as category 0 and prop 0.
    prevHandPropCategory = hand ? hand->curCategory : 0;
    prevHandPropIndex = hand ? hand->curPropIndex : 0;
    popup->OpenPopup(*figure, side);
    if (popupsBG) popupsBG->setActive(true);
}
