// Hand poses set straight from the joint panel (the reset of a hand joint), and the openers and
// closers of the finger, dragon-foot and wing editors.
#include "editor/gesto_main_manager.h"

// Changes a hand pose on the selected figure and records it as one undoable step, and switches the
// finger, dragon-foot and wing editors on or off. The pose is read back from the figure after the
// setter, so the record holds what the figure reports. Both openers return before touching the
// menus when the dragon or the editor is missing, so a failed open leaves the main menus showing.
void gestoMainManager::SetHandPoseInstant(int handSide, int handIndex) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return;
    const int before = handSide == 0 ? figure->curLeftHandPose : figure->curRightHandPose;
    if (before == handIndex) return;
    if (handSide == 0) {
        figure->SetHandPresetLeft(handIndex);
    } else {
        figure->SetHandPresetRight(handIndex);
    }
    const int after = handSide == 0 ? figure->curLeftHandPose : figure->curRightHandPose;
    AddWork_ChangeHand(figure->uniqueID, handSide, before, after);
}

// The edit flag is cleared even when the popup manager is gone, so finger mode cannot stay on
// without its panel.
void gestoMainManager::CloseHandEditMode() {
    if (GestoHandPoseAndPropPopupManager* popup = handPoseAndPropPopupManager.get()) popup->setVisible();
    isFingerEditMode = false;
}

void gestoMainManager::OpenDragonFootManager() {
    GestoDragonController* dragon = curSelectedDragon.get();
    DragonFootEditManager* editor = dragonFootEditManager.get();
    if (!dragon || !editor) return;
    editor->OpenPopup(*dragon, curDragonFootType, curDragonFootSide);
    ShowUnderMainMenu(false);
    ShowTopMainMenu(false);
}

// Needs no selected dragon: the menus hidden on opening come back even if the dragon or the editor
// has gone.
void gestoMainManager::CloseDragonFootEditor() {
    if (DragonFootEditManager* editor = dragonFootEditManager.get()) editor->ClosePopup();
    isFingerEditMode = false;
    ShowUnderMainMenu(true);
    ShowTopMainMenu(true);
}

void gestoMainManager::OnClickOpenWingEdit(int wingSide) {
    GestoDragonController* dragon = curSelectedDragon.get();
    GestoWingEditManager* editor = wingEditManager.get();
    if (!dragon || !editor) return;
    editor->InitWings(*dragon, wingSide);
    editor->node().setActive(true);
    ShowTopMainMenu(false);
    ShowUnderMainMenu(false);
}
