// Hand poses set straight from the joint panel (the reset of a hand joint).
#include "editor/gesto_main_manager.h"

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
