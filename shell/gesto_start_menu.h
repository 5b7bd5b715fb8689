// gesto_start_menu.h: the first screen of the editing scene.
//
//   ui::Layout menu = GestoStartMenu::build(options);   // data/ui/start_menu.json, shown
//   menu.root()->component<GestoStartMenu>()->Open();  // again, from the main menu
//
// It covers the editing layer until the start button (CloseMenu) is pressed; the first CloseMenu
// of a run resumes the autosave slot -1, fetching the content packs it needs first. It shows the
// version, the tier label, the current language and the account, a mark while the shipped notice is
// unread, and six sub-pages (help, community, contact with the credits below it, the notice and the
// language choice). While it shows, Escape closes the open sub-page and, with none open, quits.
// The account area shows the stored sign-in (its user id and provider) and opens the account
// selection. The link addresses and the support mail address are configuration
// (data/start_menu_links.json); only https and mailto addresses are opened.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_button.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"
#include "platform/ui_sprite.h"
#include "shell/gesto_language_element.h"
#include "shell/gesto_language_menu.h"

#include <string>
#include <vector>

// A holder on a start-menu button; no behaviour of its own.
class GestoStartMenuButton : public plat::Component {
public:
    plat::Ref<plat::ui::Button> uiButton;
    plat::Ref<plat::ui::Sprite> iconSprite;
    plat::Ref<plat::ui::Label> label;
    // Shown while signed in; its sprite shows the sign-in provider.
    plat::Ref<plat::Node> activityThis;
    int buttonIndex = 0;

    PLAT_FIELDS(GestoStartMenuButton, uiButton, iconSprite, label, activityThis, buttonIndex)
};

// What the start menu asks of the editing scene's manager; the manager implements it.
class gestoStartMenuHost {
public:
    virtual ~gestoStartMenuHost() = default;
    // Lays the interface out for the current density (the start menu's Open).
    virtual void RefreshDPI() = 0;
    // The language change: the option, every label re-texted, the settings stored.
    virtual void ChangeLanguage(int language) = 0;
    virtual int CurrentLanguage() const = 0;
    virtual std::string VersionString() const = 0;
    // The first close of a run: the autosave comes back, its missing packs downloaded first.
    virtual void ResumeAutoSave() = 0;
    // The editing layer shows.
    virtual void ShowEditingLayer() = 0;
    // Escape belongs to these while they show.
    virtual bool isStartMenuEscapeBlocked() const = 0;
    // The stored sign-in: complete or not, its kind (0 game services, 1 Facebook, 2 Google, 3
    // Apple) and the user id ("Guest" without one).
    virtual bool isSignedIn() const = 0;
    virtual int SignedInType() const = 0;
    virtual std::string UserIDString() const = 0;
    // The user id the server gave this run; empty when nobody signed in during this run.
    virtual std::string UserKey() const = 0;
    // The account-selection popup, above the menu at `depth`.
    virtual void OpenAccountPopup(int depth) = 0;
};

class GestoStartMenu : public plat::Component, public gestoLanguageMenu {
public:
    static constexpr int kLanguageCount = 17;
    static constexpr int kTextAccount = 299;
    static constexpr int kTextMailSubject = 57;
    static constexpr int kTextMailBody = 58;
    static constexpr int kTextTranslateBody = 233;
    static constexpr int kTextTranslateSubject = 234;
    static constexpr int kTextTier = 73;
    static constexpr int kFirstLink = 6;
    static constexpr int kLastLink = 11;

    std::vector<plat::Ref<plat::ui::Label>> str_lang;
    std::vector<plat::Ref<GestoLanguageElement>> myLanguageButtons;
    plat::Ref<plat::ui::Label> labelMyTier;
    plat::Ref<plat::ui::Label> labelVersionName;
    plat::Ref<plat::ui::Label> labelLanguage;
    plat::Ref<plat::ui::Widget> logoRect;
    plat::Ref<plat::ui::Widget> bgSprite;
    plat::Ref<plat::ui::Widget> menuRect;
    plat::Ref<plat::ui::Widget> patternRect;
    plat::Ref<plat::Node> subPopup;
    plat::Ref<plat::Node> depthHelp;
    plat::Ref<plat::Node> depthCommunity;
    plat::Ref<plat::Node> depthContact;
    plat::Ref<plat::Node> depthLanguage;
    plat::Ref<plat::Node> depthCredit;
    plat::Ref<plat::Node> depthNotice;
    plat::Ref<plat::ui::Sprite> loginSprite;
    plat::Ref<plat::ui::Label> loginLabel;
    plat::Ref<plat::ui::Label> tokenLabel;
    plat::Ref<plat::ui::Sprite> noticeNewMarkSprite;
    int oldScreenWidth = 0;
    int oldScreenHeight = 0;
    bool bFirstIntoScene = true;
    plat::Ref<GestoStartMenuButton> loginButton;
    int lastestReadNoticeVersion = -1;
    int curNoticeVersion = 6;
    // The manager (a gestoStartMenuHost).
    plat::Ref<plat::Component> host;
    // Configuration: the addresses of OpenUrl 6 to 11 and the support mail address.
    std::vector<std::string> linkTable;
    std::string supportMail;

    // Builds data/ui/start_menu.json under options.parent with its language buttons; the layout's
    // root carries the menu and is the object shown and hidden. Reads the link configuration.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void Open();
    void CloseMenu();
    void CloseMenu2();
    void OnClickExit();
    bool isShown() const;

    void UpdateLoginSprite(bool isConnected);
    void ResetAccountPopup();
    // The account area's button: the account-selection popup.
    void OpenAccountPopup();

    void CloseAll();
    void OnClickHelp();
    void OnClickCommunity();
    void OnClickContact();
    void OnClickCredit();
    void OnClickChangeLanguage();
    void CloseSubPopup();
    void OpenNotice();
    void RefreshNoticeRead();
    void OnClickSetLanguage(int index) override;

    void OpenUrl(int index);
    void SendMailContact();
    void SendMainTranslate();
    static std::string MyEscapeURL(const std::string& text);
    // "mailto:<address>?subject=<escaped>&body=<escaped>".
    static std::string MailAddress(const std::string& address, const std::string& subject, const std::string& body);

    void SettingMenuRect();

    void onCreate() override;
    void onUpdate() override;

    PLAT_FIELDS(GestoStartMenu, str_lang, myLanguageButtons, labelMyTier, labelVersionName, labelLanguage, logoRect,
                bgSprite, menuRect, patternRect, subPopup, depthHelp, depthCommunity, depthContact, depthLanguage,
                depthCredit, depthNotice, loginSprite, loginLabel, tokenLabel, noticeNewMarkSprite, oldScreenWidth,
                oldScreenHeight, bFirstIntoScene, loginButton, lastestReadNoticeVersion, curNoticeVersion, host,
                linkTable, supportMail)

private:
    gestoStartMenuHost* hostOf() const;
    void ShowPage(const plat::Ref<plat::Node>& page);
    void RefreshLanguageMarks(int language);
    std::string LoginText() const;
};
