// gesto_permissions_api.h: makes sure a runtime permission is granted before the action that needs
// it, explaining first why it is asked for.
//
//   GestoPermissionsAPI::CheckPermission(GestoPermissionsAPI::GET_ACCOUNTS, accountManager);
//
// The accounts permission leads to the game-services sign-in (Connect) when granted and to Dendy
// when refused. (The screenshot buttons gate the storage permission themselves.)
#pragma once

#include "platform/handle.h"

#include <string>

class GestoUserAccountManager;

class GestoPermissionsAPI {
public:
    static constexpr const char* GET_ACCOUNTS = "android.permission.GET_ACCOUNTS";
    static constexpr int kTextTitle = 286;
    static constexpr int kTextAccounts = 296;

    static void CheckPermission(const std::string& permission, plat::Ref<GestoUserAccountManager> accounts);
    static void RequestPermission(const std::string& permission, plat::Ref<GestoUserAccountManager> accounts);
    static void PermissionGrantedCallback(const std::string& permission, bool isGranted,
                                          plat::Ref<GestoUserAccountManager> accounts);
};
