// korvid_obb_manager.h: the start scene's one component. It makes sure the app may read external
// storage, then loads the editing scene behind a popup without buttons.
//
// After the first frame's updates it checks the read permission: granted, the editing scene loads;
// refused, a popup (text 1) asks for it with its OK button; a first refusal explains (text 6) and
// asks again; a second offers the app's settings page or quitting, and the permission is checked
// again when the app regains focus after the settings page. The scene has no string table: its
// texts are three arrays (English, Korean, Japanese; text id n is element n - 1), chosen by the
// system language.
#pragma once

#include "platform/fields.h"
#include "platform/font.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/ui_label.h"
#include "shell/xml_records.h"

#include <string>
#include <vector>

class KorvidObbManager : public plat::Component {
public:
    static constexpr const char* READ_EXTERNAL_STORAGE = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";

    std::string NextSceneName = "mainScene_empty";
    std::string PackageName;
    std::string VersionCode = "1";
    std::string fullname;
    std::vector<std::string> allDirectoryCase;
    std::vector<xmlSystemStrings> stringAll;
    int curLanguage = 0;
    std::vector<std::string> noticeTextsEn;
    std::vector<std::string> noticeTextsKr;
    std::vector<std::string> noticeTextsJp;
    // 0 before the first request, 2 after one refusal.
    int curCheckDepth = 0;
    plat::Ref<plat::Node> popupNotice;
    plat::Ref<plat::ui::Label> labelPopupTitle;
    plat::Ref<plat::ui::Label> labelPopupDesc;
    plat::Ref<plat::ui::Label> labelPopupButton_Single;
    plat::Ref<plat::ui::Label> labelPopupButton_Double1;
    plat::Ref<plat::ui::Label> labelPopupButton_Double2;
    // Element 0 for a Japanese system, element 1 otherwise.
    std::vector<plat::Asset<plat::Font>> myFonts;
    bool bFirst = true;
    int loadRate = -1;
    bool waitPermission = false;

    void SetPopupSingle(const std::string& title, const std::string& desc, const std::string& buttonName);
    void SetPopupMultiple(const std::string& title, const std::string& desc, const std::string& buttonName1,
                          const std::string& buttonName2);
    void SetPopupNoButton(const std::string& title, const std::string& desc);
    void HidePopup();
    plat::Asset<plat::Font> GetFont() const;
    std::string GetXmlString(int index) const;
    static std::string ManageText(std::string text);

    void OnClick_OK();
    void OnClickSetup();
    void OnClickExit();
    void CheckExit(const std::string& buttonName);
    void PermissionGrantedCallback(const std::string& permission, bool isGranted);
    void PermissionGrantedCallbackFinal(const std::string& permission, bool isGranted);
    void GoSettingPage();
    plat::Routine LoadSceneAsyncCheck(std::string sceneName);

    void onAfterUpdate() override;
    void onFocus(bool focused) override;

    PLAT_FIELDS(KorvidObbManager, NextSceneName, PackageName, VersionCode, fullname, allDirectoryCase, curLanguage,
                noticeTextsEn, noticeTextsKr, noticeTextsJp, curCheckDepth, popupNotice, labelPopupTitle,
                labelPopupDesc, labelPopupButton_Single, labelPopupButton_Double1, labelPopupButton_Double2, bFirst,
                loadRate, waitPermission)

private:
    void StartLoading();
    void ShowButtons(bool single, bool pair);
    void SetLabel(const plat::Ref<plat::ui::Label>& label, const std::string& text) const;
};
