// The manager's side of the account: what the start menu shows of it and the popups it opens.
#include "editor/gesto_main_manager.h"

using namespace plat;

std::string gestoMainManager::UserKey() const { return GestoUserAccountManager::userKey; }

void gestoMainManager::OpenAccountPopup(int depth) {
    if (GestoSelectAccount* popup = selectAccountPopup.get()) popup->OpenAccountPopup(depth, 1, 0);
}

bool gestoMainManager::isAccountPopupShown() const {
    const GestoSelectAccount* select = selectAccountPopup.get();
    const GestoUserAccountManager* accounts = userAccountManager.get();
    const GestoLoginPopup* login = accounts ? accounts->popup.get() : nullptr;
    return (select && select->node().activeInTree()) || (login && login->node().activeInTree());
}
