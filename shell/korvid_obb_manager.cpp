/*
 * Holds back the next scene until the storage read permission is granted. The first update either
 * starts loading or shows an explanation; OnClick_OK then asks the system. A first refusal brings
 * a second explanation, and a refusal after that a popup with two buttons. After a trip to the app
 * settings, regained focus triggers a new check. The popup methods share one notice window and
 * differ in the buttons they show.
 */
#include "shell/korvid_obb_manager.h"

#include "platform/app.h"
#include "platform/permissions.h"
#include "platform/scene.h"

PLAT_COMPONENT(KorvidObbManager, "KorvidObbManager");

using namespace plat;

namespace {

// A caption's button is its parent.
void showButtonOf(const Ref<ui::Label>& caption, bool on) {
    const ui::Label* label = caption.get();
    Node* button = label ? label->node().parent() : nullptr;
    if (button) button->setActive(on);
}

bool isJapaneseSystem() { return app::systemLanguage() == app::Language::Japanese; }

}  // namespace

void KorvidObbManager::onAfterUpdate() {
    // The check runs once, in the first after-update; later frames return here.
    if (!bFirst) return;
    bFirst = false;
    if (permissions::isGranted(READ_EXTERNAL_STORAGE)) {
        StartLoading();
        return;
    }
    curCheckDepth = 0;
    SetPopupSingle(GetXmlString(5), GetXmlString(1), GetXmlString(8));
}

void KorvidObbManager::onFocus(bool focused) {
    // Only the focus that returns after GoSettingPage counts; other focus changes are ignored.
    if (!focused || !waitPermission) return;
    waitPermission = false;
    if (permissions::isGranted(READ_EXTERNAL_STORAGE)) {
        StartLoading();
    } else {
        // curCheckDepth stays as it is, so after an earlier refusal the next request still goes to
        // the final callback.
        SetPopupSingle(GetXmlString(5), GetXmlString(6), GetXmlString(8));
    }
}

void KorvidObbManager::StartLoading() { startRoutine(LoadSceneAsyncCheck(NextSceneName)); }

// The name is taken by value because the coroutine keeps running over many frames and needs its
// own copy.
Routine KorvidObbManager::LoadSceneAsyncCheck(std::string sceneName) {
    SetPopupNoButton(GetXmlString(5), GetXmlString(7));
    const app::SceneSwitch loading = app::switchScene(sceneName);
    while (!loading.isDone()) {
        // Progress 0.5 is stored as 50. The loop stops as soon as loading is done, so 100 may
        // never be stored.
        loadRate = static_cast<int>(loading.progress() * 100.0f);
        co_await nextFrame();
    }
}

void KorvidObbManager::SetLabel(const Ref<ui::Label>& label, const std::string& text) const {
    ui::Label* l = label.get();
    if (!l) return;
    // Without a font for this system language the label keeps the one it has.
    if (Asset<Font> font = GetFont()) l->setFont(font);
    l->setText(text);
}

void KorvidObbManager::ShowButtons(bool single, bool pair) {
    showButtonOf(labelPopupButton_Single, single);
    showButtonOf(labelPopupButton_Double1, pair);
    showButtonOf(labelPopupButton_Double2, pair);
}

void KorvidObbManager::SetPopupSingle(const std::string& title, const std::string& desc, const std::string& buttonName) {
    if (Node* popup = popupNotice.get()) popup->setActive(true);
    ShowButtons(true, false);
    SetLabel(labelPopupButton_Single, buttonName);
    SetLabel(labelPopupTitle, title);
    SetLabel(labelPopupDesc, desc);
}

void KorvidObbManager::SetPopupMultiple(const std::string& title, const std::string& desc, const std::string& buttonName1,
                                        const std::string& buttonName2) {
    if (Node* popup = popupNotice.get()) popup->setActive(true);
    ShowButtons(false, true);
    SetLabel(labelPopupButton_Double1, buttonName1);
    SetLabel(labelPopupButton_Double2, buttonName2);
    SetLabel(labelPopupTitle, title);
    SetLabel(labelPopupDesc, desc);
}

void KorvidObbManager::SetPopupNoButton(const std::string& title, const std::string& desc) {
    if (Node* popup = popupNotice.get()) popup->setActive(true);
    ShowButtons(false, false);
    SetLabel(labelPopupTitle, title);
    SetLabel(labelPopupDesc, desc);
}

void KorvidObbManager::HidePopup() {
    if (Node* popup = popupNotice.get()) popup->setActive(false);
}

Asset<Font> KorvidObbManager::GetFont() const {
    // Entry 0 of myFonts serves Japanese and entry 1 everything else; a list too short yields no
    // font.
    const std::size_t element = isJapaneseSystem() ? 0 : 1;
    return element < myFonts.size() ? myFonts[element] : nullptr;
}

std::string KorvidObbManager::GetXmlString(int index) const {
    const app::Language system = app::systemLanguage();
    const std::vector<std::string>& texts = system == app::Language::Japanese ? noticeTextsJp
                                            : system == app::Language::Korean ? noticeTextsKr
                                                                              : noticeTextsEn;
    // Text ids start at 1, so id 1 reads element 0. Zero, negative ids and ids past the end give
    // "".
    if (index < 1 || index > static_cast<int>(texts.size())) return {};
    return ManageText(texts[static_cast<std::size_t>(index - 1)]);
}

std::string KorvidObbManager::ManageText(std::string text) {
    // Turns each backslash followed by n, two characters in the stored text, into one real line
    // break. The replacement cannot match again, so searching on from the same position ends.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, "\n");
    return text;
}

void KorvidObbManager::OnClick_OK() {
    HidePopup();
    // Fixed at the click, so the answer goes to the callback that belongs to this request even if
    // the depth changes meanwhile.
    const bool first = curCheckDepth == 0;
    // The answer may arrive after this component is destroyed, so the callback holds a handle and
    // checks it instead of capturing this.
    permissions::request(READ_EXTERNAL_STORAGE, [self = refOf(this), first](std::string name, bool granted) {
        KorvidObbManager* manager = self.get();
        if (!manager) return;
        if (first) {
            manager->PermissionGrantedCallback(name, granted);
        } else {
            manager->PermissionGrantedCallbackFinal(name, granted);
        }
    });
}

void KorvidObbManager::OnClickSetup() {
    HidePopup();
    GoSettingPage();
}

void KorvidObbManager::OnClickExit() {
    HidePopup();
    app::quit();
}

void KorvidObbManager::CheckExit(const std::string& buttonName) {
    // Only the exact name "Quit" ends the app; any other name leads to the settings page.
    if (buttonName == "Quit") {
        app::quit();
    } else {
        GoSettingPage();
    }
}

void KorvidObbManager::PermissionGrantedCallback(const std::string& permission, bool isGranted) {
    if (permission != READ_EXTERNAL_STORAGE) return;
    if (isGranted) {
        StartLoading();
        return;
    }
    // Any value but 0 sends the next answer to PermissionGrantedCallbackFinal.
    curCheckDepth = 2;
    SetPopupSingle(GetXmlString(5), GetXmlString(6), GetXmlString(8));
}

void KorvidObbManager::PermissionGrantedCallbackFinal(const std::string& permission, bool isGranted) {
    if (permission != READ_EXTERNAL_STORAGE) return;
    if (isGranted) {
        StartLoading();
        return;
    }
    SetPopupMultiple(GetXmlString(5), GetXmlString(6), GetXmlString(9), GetXmlString(3));
}

void KorvidObbManager::GoSettingPage() {
    // Set before the settings open, so that onFocus recognises the return.
    waitPermission = true;
    permissions::openAppSettings();
}
