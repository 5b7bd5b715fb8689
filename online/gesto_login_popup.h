// gesto_login_popup.h: the sign-in popup: the guide text with a sign-in button, and the connecting
// view shown while a sign-in runs (its cancel button appears after a few seconds).
//
//   popup->OpenPopup();       // at start when no sign-in is stored and one is offered
//   popup->OpenConnecting();  // while the account manager signs in
//   popup->Close();           // hidden; the start menu opens again
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"
#include "platform/ui_widget.h"
#include "shell/gesto_start_menu.h"
#include "shell/xml_records.h"

#include <vector>

class GestoSelectAccount;

class GestoLoginPopup : public plat::Component {
public:
    // The guide table's rows while the popup is open.
    std::vector<::xmlLogin> xmlLogin;
    plat::Ref<plat::ui::Label> descLabel;
    plat::Ref<plat::Node> loginPopup;
    plat::Ref<plat::Node> connectingPopup;
    plat::Ref<plat::Node> cancelButton;
    plat::Ref<plat::ui::Widget> bgWidget;
    plat::Ref<GestoStartMenu> startMenu;
    plat::Ref<GestoSelectAccount> selectAccountPopup;
    // The manager (a gestoStartMenuHost): the language.
    plat::Ref<plat::Component> host;
    // The guide text's table.
    std::string tablePath = "xmlData/Serverguide";
    // What the connecting view's cancel button does (the account manager's cancel).
    std::function<void()> onCancel;

    // Builds data/ui/login_popup.json under options.parent, hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void OpenPopup();
    std::string GetDescLabel() const;
    void OpenConnecting();
    void ShowCancelButton();
    void SetActiveButton();
    void Close();
    void ClosePopup();
    void ClosePopupConnectType2();
    void OpenAccountPopup();
    void OnClickCancel();
    bool isShown() const { return node().ownActive(); }
    bool isConnecting() const;

    PLAT_FIELDS(GestoLoginPopup, descLabel, loginPopup, connectingPopup, cancelButton, bgWidget, startMenu,
                selectAccountPopup, host, tablePath)
};
