// The manager's creation, start-up order, texts, fonts, consent and the loading indicator.
#include "editor/gesto_main_manager.h"

#include "platform/log.h"
#include "platform/native.h"
#include "platform/prefs.h"
#include "platform/render_settings.h"
#include "shell/gesto_string_table.h"
#include "shell/mono_xml_parser.h"

using namespace plat;

// Brings the editor up and holds its shared texts and options. onCreate publishes the instance and
// sizes the pack slots; onStart then reads the string table and options before the labels, consent
// popup and start menu are brought up. Texts are fetched by number through GetXmlString in the
// current language, so dbStringAll has to be filled before a label or toast asks for one.
Ref<gestoMainManager> gestoMainManager::instance;

void gestoMainManager::onCreate() {
    myOptionData = gestoOptionData{};
    instance = refOf(this);
    gestoTextSource::setInstance(Ref<Component>(this));
    myDownloadedBundle.clear();
    // One empty slot per pack, so creation code can index by pack number before a pack is loaded.
    myDownloadedBundle.resize(kPackCount);
    FillPartServices();
    InitContentPacks();
}

void gestoMainManager::onStart() {
    dbStringAll = MonoXmlParser::Read<xmlSystemStrings>("xmlData/StringAll", false, false);
    if (FishEyeController) FishEyeController->setEnabled(false);
    // Runs ahead of the uses of myOptionData below, the run count included, so they work on
    // whatever it leaves there.
    LoadFile_Setup();
    StartJointPanel();
    RefreshAllText();
    LoadPrivacyPolicy();
    if (GestoPrivacyPolicyPopup* popup = privacyPolicyPopup.get(); popup && !privacyPolicy) popup->OpenPopup();
    myOptionData.cntRunApp += 1;
    render::settings().setVSyncCount(0);
    if (GestoRotationChecker* checker = rotaionChecker.get()) checker->LockByRotation(static_cast<int>(myOptionData.screen_rot));
    OpenStartMenu();
    if (GestoUserAccountManager* accounts = userAccountManager.get()) accounts->Init();
}

std::string gestoMainManager::GetXmlString(int index) const {
    return gestoStringTable::GetXmlString(dbStringAll, myOptionData.curLanguage, index);
}

Asset<Atlas> gestoMainManager::GetAtlas(int type) const {
    if (type < 0 || type >= static_cast<int>(myAtlasPack.size())) return nullptr;
    return myAtlasPack[type];
}

Asset<Font> gestoMainManager::GetFont(int language) const {
    // Languages 0 and 1 share element 2, language 2 takes element 1 and other numbers element 0; a
    // list too short gives no font.
    const std::size_t element = (language == 0 || language == 1) ? 2 : language == 2 ? 1 : 0;
    return element < myFonts.size() ? myFonts[element] : nullptr;
}

Color gestoMainManager::GetColor(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Starts are not counted: a single stop ends both indicators however often they were started.
void gestoMainManager::StartLoadingIndicator() {
    if (progressObject) progressObject->setActive(true);
    native::setActivityIndicator(true);
}

void gestoMainManager::StopLoadingIndicator() {
    if (progressObject) progressObject->setActive(false);
    native::setActivityIndicator(false);
}

void gestoMainManager::LoadPrivacyPolicy() { privacyPolicy = prefs().readBool("PrivacyPolicy", false); }

// Stores the member as it stands, so privacyPolicy must be set before the call.
void gestoMainManager::SavePrivacyPolicy() {
    prefs().writeBool("PrivacyPolicy", privacyPolicy);
    prefs().commit();
}

std::string gestoMainManager::GetVersionString() { return "V 1.5.35A (2021.03.03)"; }

void gestoMainManager::ShowToast(int textIndex, float seconds) {
    if (gestoToastMessageController* toast = toastMessageController.get()) {
        toast->SetText("", GetXmlString(textIndex), seconds);
    } else {
        log::warning("Toast", "no toast in the scene for text " + std::to_string(textIndex));
    }
}

void gestoMainManager::RefreshAllText() {
    if (GestoUILabels* labels = myLabelsManager.get()) labels->ChangeLanguage(myOptionData.curLanguage);
}
