/*
 * Gates the game-services sign-in on the accounts permission: CheckPermission connects at once
 * when it is granted, otherwise shows an alert whose button leads to RequestPermission, and the
 * answer ends in PermissionGrantedCallback. The methods keep no state of their own; the permission
 * name and the account manager reference travel in the lambdas.
 */
#include "online/gesto_permissions_api.h"

#include "online/gesto_user_account_manager.h"
#include "platform/native.h"
#include "platform/permissions.h"
#include "shell/gesto_text_source.h"

using namespace plat;

void GestoPermissionsAPI::CheckPermission(const std::string& permission, Ref<GestoUserAccountManager> accounts) {
    if (permission != GET_ACCOUNTS) return;
    if (permissions::isGranted(permission)) {
        if (GestoUserAccountManager* m = accounts.get()) m->Connect();
        return;
    }
    // CheckPermission1: the alert explains, its button asks.
    native::alert(gestoTextSource::text(kTextTitle), gestoTextSource::text(kTextAccounts), "OK",
                  [permission, accounts](std::string) { RequestPermission(permission, accounts); });
}

void GestoPermissionsAPI::RequestPermission(const std::string& permission, Ref<GestoUserAccountManager> accounts) {
    permissions::request(permission, [accounts](std::string name, bool granted) {
        PermissionGrantedCallback(name, granted, accounts);
    });
}

void GestoPermissionsAPI::PermissionGrantedCallback(const std::string& permission, bool isGranted,
                                                    Ref<GestoUserAccountManager> accounts) {
    // The dialogs can outlast the manager, so the reference is resolved only when the answer
    // arrives, and an empty one ends the flow.
    GestoUserAccountManager* m = accounts.get();
    if (permission != GET_ACCOUNTS || !m) return;
    if (isGranted) {
        m->Connect();
    } else {
        m->Dendy();
    }
}
