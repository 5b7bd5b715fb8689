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
    kReleaseFolder = 14,
    kDeleteFolder = 15,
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
        case kPopupLoadFile:
            LoadFile_ProjectData(curSelectedSaveSlot);
            ShowToast(15, 2.0f);
            break;
        case kPopupNewProject:
            onProcessNewProject();
            SaveFile_AutoWorks();
            break;
        case kPopupSaveFile:
            SaveFile_ProjectData_Version1(curSelectedSaveSlot);
            break;
        case kPopupDeleteFile:
            // The autosave is never offered for deletion; no slot chosen must not empty it.
            if (curSelectedSaveSlot >= 0) DeleteProjectData(curSelectedSaveSlot);
            break;
        case kReleaseFolder:
            ReleaseGroup(curSelectedFolder, true);
            break;
        case kDeleteFolder:
            DeleteGroup(curSelectedFolder, true);
            break;
        default:
            break;
    }
}

void gestoMainManager::OnPopupMessageNo(int code) {
    if (code == kResetFigure || code == kDeleteFigure) unselectJoints(curSelectedModel.get());
}
