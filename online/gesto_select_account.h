// gesto_select_account.h: the account-selection popup: one button per sign-in service this system
// has (the device's game services, Facebook, Google, Apple), and, while signed in this run, the
// cloud backup and restore of the project slots.
//
//   popup->OpenAccountPopup(depth, 1, 0);   // from the start menu's account area
//
// Escape closes it until a service was chosen.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/ui_layout.h"
#include "shell/gesto_start_menu.h"

#include <vector>

class GestoUserAccountManager;

// What the popup asks of the editing scene's manager; the manager implements it.
class gestoBackupHost {
public:
    virtual ~gestoBackupHost() = default;
    virtual void OnClickOpenCloudBackupPopup() = 0;
    virtual void OnClickRestoreCloudBackup() = 0;
};

class GestoSelectAccount : public plat::Component {
public:
    static constexpr int kButtonCount = 4;

    plat::Ref<plat::Node> myPosition;
    plat::Vec3 startPopupPosition{0.0f};
    // 0 the device's game services, 1 Facebook, 2 Google, 3 Apple.
    std::vector<plat::Ref<GestoStartMenuButton>> accountButtons;
    plat::Ref<plat::Node> backupButton;
    plat::Ref<plat::Node> restoreButton;
    bool isNetworkMode = false;
    int connectingType = 1;
    plat::Ref<GestoUserAccountManager> accountManager;
    // The manager (a gestoBackupHost).
    plat::Ref<plat::Component> host;

    // Builds data/ui/select_account.json under options.parent, hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void SettingAccountPopup();
    void OpenAccountPopup(int depth, int newConnectingType, int type);
    void CloseAccountPopup();
    void Login_Google();
    void Login_FB();
    void Login_GooglePlus();
    void Login_Apple();
    void OnClickBackup();
    void OnClickRestore();
    bool isShown() const { return node().ownActive(); }

    void onUpdate() override;

    PLAT_FIELDS(GestoSelectAccount, myPosition, startPopupPosition, accountButtons, backupButton, restoreButton,
                isNetworkMode, connectingType, accountManager, host)

private:
    // Shows the buttons of the services there are, and the backup while signed in this run.
    void RefreshButtons();
    // A provider was chosen: the popup closes and the account manager signs in.
    void StartLogin(void (GestoUserAccountManager::*login)(int));
};
