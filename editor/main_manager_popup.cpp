// The answers of the confirmation popup, by the code the asker gave it.
#include "editor/gesto_main_manager.h"

#include "platform/log.h"
#include "platform/prefs.h"

using namespace plat;

namespace {

void unselectJoints(gestoModelController* figure) {
    // Null is accepted, so OnPopupMessageNo can hand over the current selection without looking at
    // it.
    if (!figure) return;
    figure->SelectAll(false);
    figure->ShowJointHighlight();
}

}  // namespace

void gestoMainManager::OnPopupMessageYes(int code) {
    // Stands before the switch, so the sub menu closes for every code, even one that no case
    // handles.
    if (GestoObjectSelecterSubPopupManager* menus = modelSubMenuManager.get()) menus->onClickCloseSubMenu();
    switch (code) {
        case kPopupResetFigure:
            if (gestoModelController* figure = curSelectedModel.get()) {
                // Recorded first, while the figure still has the pose that SetDefaultPose is about
                // to replace. The joint locks are lifted before that call too.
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
            // The six deletions share one call; the code itself tells it which kind of object is
            // meant.
            DeleteSelectedObject(code);
            break;
        case kPopupLoadFile:
            LoadConfirmedSlot(curSelectedSaveSlot);
            break;
        case kPopupNewProject:
            onProcessNewProject();
            // Saved after the new project is in place, so the autosave follows the new project and
            // not the one just left. Exit works the other way round and saves before it leaves the
            // scene.
            SaveFile_AutoWorks();
            onClickCloseMainPopup();
            break;
        case kPopupExit:
            log::debug("Menu", "Open StartMenu - ExitApplication");
            SaveFile_AutoWorks();
            SaveFile_Setup();
            ClosePopups();
            OpenStartMenu();
            break;
        case kPopupSaveFile:
            // A negative slot means none is chosen, and then nothing is written.
            if (curSelectedSaveSlot >= 0) SaveFile_ProjectData_Version1(curSelectedSaveSlot);
            break;
        case kPopupDeleteFile:
            // The autosave is never offered for deletion; no slot chosen must not empty it.
            if (curSelectedSaveSlot >= 0) DeleteProjectData(curSelectedSaveSlot);
            if (GestoSaveLoadPopupManager* popup = mySaveLoadPopup.get()) popup->RefreshAll();
            break;
        case kPopupReleaseFolder:
            ReleaseGroup(curSelectedFolder, true);
            break;
        case kPopupDeleteFolder:
            DeleteGroup(curSelectedFolder, true);
            break;
        case kPopupSaveGroup:
            if (GestoGroupCreatePopup* popup = popupGroupManager.get()) popup->SaveSelectedSlot();
            break;
        default:
            break;
    }
}

void gestoMainManager::OnPopupMessageNo(int code) {
    // Declining matters for two questions about a figure, where the joints are unselected. For the
    // other codes nothing happens.
    if (code == kPopupResetFigure || code == kPopupDeleteFigure) unselectJoints(curSelectedModel.get());
}

void gestoMainManager::LoadConfirmedSlot(int slot) {
    GestoSaveLoadPopupManager* popup = mySaveLoadPopup.get();
    // An empty slot loads nothing: no loading toast, and the lower menu comes back.
    if (storage::readSlotHead(prefs(), slot).version < storage::kFirstVersion) {
        if (popup && popup->isShown()) popup->OnClickClose();
        ShowUnderMainMenu(true);
        return;
    }
    // Missing packs are fetched first; the last download starts the load.
    if (!CheckDLC_FromSavedFile(slot)) {
        StartDownload_MultipleDLCs();
        return;
    }
    StartProjectLoad(slot);
}

void gestoMainManager::StartProjectLoad(int slot) {
    // The popup is hidden by switching its node off, without the OnClickClose that the empty-slot
    // path uses, so its close operation does not run during a load.
    if (GestoSaveLoadPopupManager* popup = mySaveLoadPopup.get()) popup->node().setActive(false);
    if (popupsBG) popupsBG->setActive(false);
    LoadFile_ProjectData(slot);
    ShowToast(15, 2.0f);
}
