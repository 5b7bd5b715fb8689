// The manager's side of the start menu: opening it again, the language change it asks for, and
// the first start of a run, which brings the autosave back.
#include "editor/gesto_main_manager.h"

using namespace plat;

namespace {

constexpr int kTextAutoSaveKept = 530;

// The user learns it once the download question closes without the packs: the autosave slot
// stays as it was until they save or start a new project.
Routine TellWhenAutoSaveWaits(Ref<gestoMainManager> self) {
    co_await untilTrue([self] {
        const gestoMainManager* m = self.get();
        const gestoPopupController* popup = m ? m->popupManager.get() : nullptr;
        return !popup || !popup->node().activeInTree();
    });
    gestoMainManager* m = self.get();
    if (m && m->reservedAction_Sub == ReserveAfterDownloadState::eContinueDownload) m->ShowToast(kTextAutoSaveKept, 3.0f);
}

}  // namespace

bool gestoMainManager::isStartMenuShown() const {
    const GestoStartMenu* menu = startMenu.get();
    return menu && menu->node().activeInTree();
}

void gestoMainManager::OpenStartMenu() {
    GestoStartMenu* menu = startMenu.get();
    if (!menu) return;
    menu->UpdateLoginSprite(true);
    menu->Open();
}

void gestoMainManager::ChangeLanguage(int language) {
    myOptionData.curLanguage = language;
    RefreshAllText();
    SaveFile_Setup();
}

void gestoMainManager::ResumeAutoSave() {
    if (CheckDLC_FromSavedFile(-1)) {
        LoadFile_ProjectData(-1);
        return;
    }
    // The slot waits for its packs: whatever happens meanwhile must not overwrite it.
    isAutoSaveSlotIncomplete = true;
    StartDownload_MultipleDLCs();
    startRoutine(TellWhenAutoSaveWaits(refOf(this)));
}

void gestoMainManager::ShowEditingLayer() {
    if (groupLayer1) groupLayer1->setActive(true);
}

bool gestoMainManager::isStartMenuEscapeBlocked() const {
    const GestoPrivacyPolicyPopup* popup = privacyPolicyPopup.get();
    return (popup && popup->node().activeInTree()) || isAccountPopupShown();
}

void gestoMainManager::AgreePrivacyPolicy() {
    privacyPolicy = true;
    SavePrivacyPolicy();
}

void gestoMainManager::RefreshDPI() {
    GestoRotationChecker* checker = rotaionChecker.get();
    if (!checker) return;
    checker->DPICurrent = myOptionData.DPI_Mode != 0 ? 960 : 720;
    checker->SetUIRoot();
}
