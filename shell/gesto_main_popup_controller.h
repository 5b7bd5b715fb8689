// gesto_main_popup_controller.h: the main menu of the editing scene, with its three pages: the
// main page (version, user, new project, exit, help, mails, the store review), the setup page (the
// option toggles and sliders) and the language page.
//
//   menu->OpenPopup(0);        // the main page (the menu button, Escape)
//   menu->CloseButton();       // a sub-page back to the main page, or the whole menu
//
// Exactly one page shows while the menu is open. Every close, a language choice and a reset to
// the defaults write the settings. Escape released while the menu shows acts as CloseButton and is
// consumed. The support mail address and the store package come from data/app/links.json.
#pragma once

#include "shell/gesto_language_element.h"
#include "shell/gesto_language_menu.h"
#include "shell/gesto_option_slider_controller.h"
#include "shell/gesto_option_toggle_controller.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"

#include <string>
#include <string_view>
#include <vector>

class gestoMainPopupController : public plat::Component,
                                 public gestoLanguageMenu,
                                 public GestoOptionSliderReceiver,
                                 public GestoOptionToggleReceiver {
public:
    // Where the mails and the review link go (build settings, read from data/).
    struct Links {
        std::string supportMail;
        std::string storePackage;
        PLAT_FIELDS(Links, supportMail, storePackage)
    };

    plat::Ref<plat::Node> depthMain, depthSetup, depthLanguage;
    plat::Ref<plat::ui::Label> labelVersionName, labelMyTier, labelMyID;
    plat::Ref<plat::Node> GroupLogo;
    plat::Ref<GestoOptionToggleController> controlShadow, controlReverseDrag, controlUIMode, controlGizmoVisible,
        controlSensitiveContens;
    plat::Ref<GestoOptionSliderController> controlFOV, controlSliderForce, controlSliderAcce, controlSliderGizmoScale,
        controlSliderMouse, controlSliderWASDKeyboard;
    std::vector<plat::Ref<GestoLanguageElement>> myLanguageButtons;
    Links links;

    // Builds data/ui/main_menu.json under options.parent with its language buttons; the layout's
    // root carries the controller, hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void OpenPopup(int depth);
    void CloseButton();
    void OnClickCloseMainPopup();
    void OnClickCloseSubDepth();
    void OnClickSetup();
    void OnClickChangeLanguage();
    void OnClickSetLanguage(int index) override;
    void OnClickNewProject();
    void OnClickExit();
    void OnClickOpenHelpURL();
    void OnClickContact();
    void OnClickTranslate();
    void OnClickReview();
    void InitOptionMenu();
    void SetChangeOption_Toggle(int id, int value) override;
    void SetChangeOption_Slider(int id, float value) override;
    void OnClickOptionDefault();
    // Percent-escapes a mail link's subject or body: a space, an unsafe byte or a reserved
    // character becomes "%xx" (lower-case hex); the spaces end as "%20".
    static std::string MyEscapeURL(std::string_view text);
    // The "mailto:" link for a subject and a body.
    std::string MailLink(const std::string& subject, const std::string& body) const;

    void onUpdate() override;

    PLAT_FIELDS(gestoMainPopupController, depthMain, depthSetup, depthLanguage, labelVersionName, labelMyTier, labelMyID,
                GroupLogo, controlShadow, controlReverseDrag, controlUIMode, controlGizmoVisible, controlSensitiveContens,
                controlFOV, controlSliderForce, controlSliderAcce, controlSliderGizmoScale, controlSliderMouse,
                controlSliderWASDKeyboard, myLanguageButtons, links)

private:
    void ShowPage(const plat::Ref<plat::Node>& page);
    void MarkLanguage();
};
