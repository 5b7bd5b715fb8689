// The answers of the confirmation popup, by the code the asker gave it.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

void unselectJoints(gestoModelController* figure) {
    if (!figure) return;
    figure->SelectAll(false);
    figure->ShowJointHighlight();
}

}  // namespace

void gestoMainManager::OnPopupMessageYes(int code) {
    switch (code) {
        case kPopupResetFigure:
            if (gestoModelController* figure = curSelectedModel.get()) {
                AddWork_ResetDefaultPose(figure->uniqueID, *figure);
                figure->ResetAllJointLock();
                figure->SetDefaultPose();
                unselectJoints(figure);
            }
            break;
        case kPopupDeleteFigure:
        case kPopupDeleteProp:
        case kPopupDeleteHorse:
        case kPopupDeleteDragon:
        case kPopupDeleteVehicle:
        case kPopupDeleteDino:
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
        case kPopupReleaseFolder:
            ReleaseGroup(curSelectedFolder, true);
            break;
        case kPopupDeleteFolder:
            DeleteGroup(curSelectedFolder, true);
            break;
        default:
            break;
    }
}

void gestoMainManager::OnPopupMessageNo(int code) {
    if (code == kPopupResetFigure || code == kPopupDeleteFigure) unselectJoints(curSelectedModel.get());
}
