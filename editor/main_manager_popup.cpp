// The answers of the confirmation popup, by the code the asker gave it.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

enum PopupCode {
    kResetFigure = 1,
    kDeleteFigure = 2,
    kDeleteProp = 9,
    kDeleteHorse = 10,
    kDeleteDragon = 11,
    kDeleteVehicle = 12,
    kDeleteDino = 13,
};

void unselectJoints(gestoModelController* figure) {
    if (!figure) return;
    figure->SelectAll(false);
    figure->ShowJointHighlight();
}

}  // namespace

void gestoMainManager::OnPopupMessageYes(int code) {
    switch (code) {
        case kResetFigure:
            if (gestoModelController* figure = curSelectedModel.get()) {
                AddWork_ResetDefaultPose(figure->uniqueID, *figure);
                figure->ResetAllJointLock();
                figure->SetDefaultPose();
                unselectJoints(figure);
            }
            break;
        case kDeleteFigure:
        case kDeleteProp:
        case kDeleteHorse:
        case kDeleteDragon:
        case kDeleteVehicle:
        case kDeleteDino:
            DeleteSelectedObject(code);
            break;
        default:
            break;
    }
}

void gestoMainManager::OnPopupMessageNo(int code) {
    if (code == kResetFigure || code == kDeleteFigure) unselectJoints(curSelectedModel.get());
}
