// The looks and physics of the selection: shoes, head props, dress, eyes, hair and skirt physics,
// horse armour, and the object list's visibility switch, status questions and equipment toggles.
#include "editor/gesto_main_manager.h"

#include "figures/figure_part_services.h"
#include "platform/ui_grid.h"

using namespace plat;

namespace {

constexpr int kTextNoFigure = 1;
constexpr int kTextSkirtDragOn = 336;
constexpr float kToastSeconds = 2.0f;
constexpr float kDragToastSeconds = 3.0f;
// Eye direction reported when no figure is selected, so a caller still gets a usable position.
constexpr int kCentreDirection = 4;

template <class T>
bool ownActive(const Ref<T>& object) {
    // A reference that yields no object answers false, so the visibility questions built on this
    // cannot tell a missing object from a hidden one.
    const T* c = object.get();
    return c && c->node().ownActive();
}

// False without the object.
template <class T>
bool setActive(const Ref<T>& object, bool bOn) {
    // The result says whether there was an object to switch, not its new state: switching an
    // existing object off also returns true. SetVisibleModel relies on this to decide about the
    // joint panel.
    T* c = object.get();
    if (c) c->node().setActive(bOn);
    return c != nullptr;
}

// The skirt panel shows while the selected figure has a skirt whose simulation is on (a figure
// without a cloth keeps its flag but has nothing to simulate).
bool skirtPanelDue(const gestoModelController* figure) { return figure && figure->mySkirtCloth && figure->skirtPhysicsOn; }

// True when the button changed.
bool showChild(Node& group, const char* name, bool on) {
    // A missing child and a child already in the wanted state both answer false, so the caller
    // lays the grid out again only after a real change.
    Node* child = group.findChild(name);
    if (!child || child->ownActive() == on) return false;
    child->setActive(on);
    return true;
}

}  // namespace

void gestoMainManager::OnClickShoe() {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) {
        ShowToast(kTextNoFigure, kToastSeconds);
        return;
    }
    // The index must be kept before the picker opens, because picks go straight to the figure
    // through SetChangeShoe. SetChangeShoeAccept compares against this value.
    oldShoeIndex = figure->myShoeIndex;
    if (gestoShoePropPopupManager* picker = shoePropPopupManager.get()) picker->OpenPopup(curSelectedModel);
    if (popupsBG) popupsBG->setActive(true);
}

// Applies a pick at once as a try-on and records no undo step; that is left to
// SetChangeShoeAccept.
void gestoMainManager::SetChangeShoe(int index) {
    if (gestoModelController* figure = curSelectedModel.get()) figure->SetChangeShoe(index);
}

// Records the whole visit to the picker as one undo step. Opened on shoe 2, with 5 and then 3
// tried, the step is 2 to 3; ending on 2 again records nothing.
void gestoMainManager::SetChangeShoeAccept() {
    const gestoModelController* figure = curSelectedModel.get();
    if (figure && figure->myShoeIndex != oldShoeIndex) AddWork_ChangeShoe(figure->uniqueID, oldShoeIndex, figure->myShoeIndex);
}

void gestoMainManager::OnClickHeadProps() {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) {
        ShowToast(kTextNoFigure, kToastSeconds);
        return;
    }
    // Snapshot of the three head slots, taken before the picker can change them.
    // OnCloseHeadPropPopup needs all three as the old values of its undo steps.
    prevHair = figure->EquipHairType;
    prevGlasses = figure->EquipAcceType;
    prevHairAcce = figure->EquipHairAcceType;
    if (gestoHeadPropPopupManager* picker = headPropPopupManager.get()) picker->OpenPopup(curSelectedModel);
    if (popupsBG) popupsBG->setActive(true);
}

void gestoMainManager::SetHairProp(int index) {
    if (gestoModelController* figure = curSelectedModel.get()) figure->SetHairProp(index);
}

void gestoMainManager::SetGlassesProp(int index) {
    if (gestoModelController* figure = curSelectedModel.get()) figure->SetGlassesProp(index);
}

void gestoMainManager::SetHairAcceProp(int index) {
    if (gestoModelController* figure = curSelectedModel.get()) figure->SetHairAcceProp(index);
}

// Compares the slots with the snapshot one by one, so closing the picker records between zero and
// three steps. If the hair went from 1 to 4 and the rest is unchanged, just the hair step 1 to 4
// is added.
void gestoMainManager::OnCloseHeadPropPopup() {
    const gestoModelController* figure = curSelectedModel.get();
    if (!figure) return;
    const int id = figure->uniqueID;
    if (figure->EquipHairType != prevHair) AddWork_ChangeHair(id, prevHair, figure->EquipHairType);
    if (figure->EquipAcceType != prevGlasses) AddWork_ChangeGlasses(id, prevGlasses, figure->EquipAcceType);
    if (figure->EquipHairAcceType != prevHairAcce) AddWork_ChangeHairAcce(id, prevHairAcce, figure->EquipHairAcceType);
}

void gestoMainManager::SetModelDressUp(bool bOn) {
    const gestoModelController* figure = curSelectedModel.get();
    // A refused dress change ends here, before any undo step is recorded.
    if (!figure || !ChangeDress(figure->uniqueID, bOn ? 1 : 0)) return;
    // The selection is read again instead of reusing the pointer from before ChangeDress. The old
    // state is derived as the opposite of bOn: dressing records 0 to 1, undressing 1 to 0.
    if (const gestoModelController* dressed = curSelectedModel.get()) AddWork_ChangeModelDress(dressed->uniqueID, bOn ? 0 : 1, bOn ? 1 : 0);
}

// Moves one eye of the selected figure, provided it has eye control. With insertUndoBuffer false
// the move is applied without an undo step.
void gestoMainManager::SetCurrentModel_EyeDir(int side, int dir, bool insertUndoBuffer) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure || !figure->isAvaliable_EyeControl) return;
    const int before = figure->GetEyeDirection(side);
    figure->SetEyeDirection(side, dir);
    // The direction is read back rather than taken from dir, so a request that leaves the eye
    // where it was adds no step, and the step holds the direction really in force.
    const int after = figure->GetEyeDirection(side);
    if (insertUndoBuffer && before != after) AddWork_ChangeEyePos(figure->uniqueID, side, before, after);
}

int gestoMainManager::GetCurrentModel_EyeDir(int side) const {
    const gestoModelController* figure = curSelectedModel.get();
    return figure ? figure->GetEyeDirection(side) : kCentreDirection;
}

Ref<Node> gestoMainManager::GetEyeTransform(int modelID, int side, int pos) const {
    // The lookup is a callable that may be unset; without it the answer is an empty reference.
    const auto& reference = figures::partServices().eyeTransform;
    return reference ? reference(modelID, side, pos) : Ref<Node>();
}

void gestoMainManager::SetPhysicsHair(bool bOn) {
    if (gestoModelController* figure = curSelectedModel.get()) figure->SetHairPhysics(bOn);
}

void gestoMainManager::SetSkirtPhysics(bool bOn) {
    gestoModelController* figure = curSelectedModel.get();
    // The toggle comes before the panel check because skirtPanelDue reads the flag the toggle is
    // there to change. With no figure selected the panel is hidden.
    if (figure) figure->ToggleSkirtPhysics(bOn);
    UISkirtGroupManager* panel = uiSkirtGroup.get();
    if (!panel) return;
    if (skirtPanelDue(figure)) {
        panel->ShowAll(figure->skirtPhysicsPaused, skirtDragModeOn);
    } else {
        panel->HideAll();
    }
}

// Drag mode is one switch shared by the manager, not a setting of the selected figure. It is
// therefore passed to every figure in the loaded list, skipping references that yield nothing, and
// the toast appears just when it turns on.
void gestoMainManager::OnClickSkirtDragButton() {
    skirtDragModeOn = !skirtDragModeOn;
    if (skirtDragModeOn) ShowToast(kTextSkirtDragOn, kDragToastSeconds);
    for (const Ref<gestoModelController>& figure : myLoadedModelList) {
        if (gestoModelController* f = figure.get()) f->ToggleSkirtDragMode(skirtDragModeOn);
    }
}

void gestoMainManager::ResetSkirtPhysics() {
    gestoModelController* figure = curSelectedModel.get();
    if (figure && figure->isCostumeModel) figure->ReloadSkirt();
}

bool gestoMainManager::ToggleSkirtPhysicsPauseResume() {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return false;
    if (figure->skirtPhysicsPaused) {
        figure->ResumeSkirtPhysics();
    } else {
        figure->PauseSkirtPhysics();
    }
    // Read from the figure after the call, so the caller gets the state actually reached. False
    // means running, or no figure at all.
    return figure->skirtPhysicsPaused;
}

void gestoMainManager::SetHorseEquip(bool bOn) {
    if (gestoHorseController* horse = curSelectedHorse.get()) horse->SetEquipArmor(bOn);
}

// Shows or hides the selected object of a category and closes the joint panel if it belongs to
// that object. The panel is closed on showing as well as on hiding, since setActive returns true
// in both cases.
void gestoMainManager::SetVisibleModel(ModelCategory category, bool bOn) {
    GestoJointSliderController* panel = mainJointController.get();
    bool hidePanel = false;
    switch (category) {
    // setActive has to stand first in the chain: placed after the panel tests, it would be skipped
    // whenever they fail and the figure would not be switched. Figures and props add a test of the
    // panel's mode; the categories below close the panel whenever they have a selected object.
    case ModelCategory::eHuman: hidePanel = setActive(curSelectedModel, bOn) && panel && panel->isJointMode(); break;
    case ModelCategory::eProps: hidePanel = setActive(curSelectedProp, bOn) && panel && panel->isGlobalPropMode; break;
    case ModelCategory::eHorse: hidePanel = setActive(curSelectedHorse, bOn); break;
    case ModelCategory::eDragon: hidePanel = setActive(curSelectedDragon, bOn); break;
    case ModelCategory::eDino: hidePanel = setActive(curSelectedDino, bOn); break;
    case ModelCategory::eVehicle: hidePanel = setActive(curSelectedVehicle, bOn); break;
    case ModelCategory::eFolders: hidePanel = setActive(curSelectedFolder, bOn); break;
    default: break;
    }
    if (hidePanel && panel) panel->SetHideAll();
}

bool gestoMainManager::GetModelVisibleStatus(int uniqueID) const { return ownActive(GetModelController(uniqueID)); }
bool gestoMainManager::GetPropVisibleStatus(int uniqueID) const { return ownActive(GetPropController(uniqueID)); }
bool gestoMainManager::GetHorseVisibleStatus(int uniqueID) const { return ownActive(GetHorseController(uniqueID)); }
bool gestoMainManager::GetDragonVisibleStatus(int uniqueID) const { return ownActive(GetDragonController(uniqueID)); }
bool gestoMainManager::GetDinoVisibleStatus(int uniqueID) const { return ownActive(GetDinoController(uniqueID)); }
bool gestoMainManager::GetVehicleVisibleStatus(int uniqueID) const { return ownActive(GetVehicleController(uniqueID)); }
bool gestoMainManager::GetFolderVisibleStatus(int uniqueID) const { return ownActive(GetFolderController(uniqueID)); }

// Reports the flag alone. A figure without a cloth can still answer true here, so use
// isPhysicsCostumeModel to learn whether there is a skirt to simulate.
bool gestoMainManager::GetModelSkirtPhysicsOn(int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    return figure && figure->skirtPhysicsOn;
}

// Three answers: -1 when there is no figure, no head or no hair with physics, otherwise 1 for on
// and 0 for off. Callers must test for -1 before treating the result as a switch.
int gestoMainManager::GetModelHairPhysicsStatus(int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    const gestoModelHeadController* head = figure ? figure->myHeadController.get() : nullptr;
    if (!head || !head->bHasPhysicsHair()) return -1;
    return figure->GetHairPhysicsToggle() ? 1 : 0;
}

bool gestoMainManager::GetModelDressStatus(int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    // Dress id 0 stands for undressed.
    return figure && figure->EquipedDressID != 0;
}

bool gestoMainManager::isCostumeModel(int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    return figure && figure->isCostumeModel;
}

bool gestoMainManager::isPhysicsCostumeModel(int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    return figure && figure->isCostumeModel && figure->mySkirtCloth;
}

bool gestoMainManager::isUniqueModel(int uniqueID, bool isAvaliableChangeModel) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    if (!figure) return false;
    // The flag chooses between two different questions: true asks whether the figure lacks eye
    // control, false whether it is a complete model.
    return isAvaliableChangeModel ? !figure->isAvaliable_EyeControl : figure->isCompleteModel;
}

bool gestoMainManager::hasExtendEquip(int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    return figure && figure->isExtendEquips();
}

bool gestoMainManager::is3StepExtendEquip(int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    return figure && figure->is3StepExtendEquips();
}

bool gestoMainManager::isOnExtendEquip(int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    return figure && figure->isExtendEquipsOn();
}

// Flips the equipment and returns the state asked for. An unknown id also gives false, the same
// answer as switching off.
bool gestoMainManager::ToggleExtendEquip(int uniqueID) {
    gestoModelController* figure = GetModelController(uniqueID).get();
    if (!figure) return false;
    const bool on = !figure->isExtendEquipsOn();
    figure->toggleExtendEquips(on);
    return on;
}

// This overload takes the type first and the id second, and uses -1 for a missing figure, as
// Get3StepExtendState does.
int gestoMainManager::ToggleExtendEquip(int type, int uniqueID) {
    gestoModelController* figure = GetModelController(uniqueID).get();
    return figure ? figure->toggle3StepExtendEquips(type) : -1;
}

int gestoMainManager::Get3StepExtendState(int type, int uniqueID) const {
    const gestoModelController* figure = GetModelController(uniqueID).get();
    if (!figure) return -1;
    // Type 0 reads the first step counter; any other value reads the second.
    return type != 0 ? figure->curStepEquips2 : figure->curStepEquips;
}

// Brings the skirt panel and the appearance buttons in line with the selection. It compares before
// it switches, so repeated calls with nothing changed leave the nodes and the layout alone.
void gestoMainManager::RefreshAppearanceButtons() {
    const gestoModelController* figure = curSelectedModel.get();
    if (UISkirtGroupManager* panel = uiSkirtGroup.get()) {
        const bool due = skirtPanelDue(figure);
        if (due && !panel->node().ownActive()) panel->ShowAll(figure->skirtPhysicsPaused, skirtDragModeOn);
        if (!due && panel->node().ownActive()) panel->HideAll();
    }
    Node* group = groupAppearanceButtons.get();
    if (!group) return;
    // A selected folder is deliberately absent here: on its own it does not bring up the button
    // group.
    const bool colourable = figure || curSelectedProp || curSelectedHorse || curSelectedDragon || curSelectedDino ||
                            curSelectedVehicle;
    // activeInTree also takes the menu's parents into account, while the group below is compared
    // by its own switch.
    const bool menuShown = underMainMenu && underMainMenu->activeInTree();
    if (group->ownActive() != (menuShown && colourable)) group->setActive(menuShown && colourable);
    bool changed = showChild(*group, "ButtonColour", colourable);
    // showChild stands before "|| changed" so that it runs in any case. The other way round, the
    // first changed button would short-circuit the rest and leave them stale.
    changed = showChild(*group, "ButtonHeadProps", figure && figure->isAvaliable_HairProp) || changed;
    changed = showChild(*group, "ButtonShoes", figure && !figure->isCompleteModel) || changed;
    changed = showChild(*group, "ButtonSkirtPhysics", figure && figure->isCostumeModel && figure->mySkirtCloth) || changed;
    ui::Grid* grid = group->component<ui::Grid>();
    if (changed && grid) grid->layOut();
}

// Flips the flag through SetSkirtPhysics, which also updates the panel.
void gestoMainManager::OnClickSkirtPhysics() {
    const gestoModelController* figure = curSelectedModel.get();
    if (figure) SetSkirtPhysics(!figure->skirtPhysicsOn);
}
