// gesto_user_account_manager.h: sign-in with an outside account and the server's user for it.
//
// The provider's sign-in gives an identity and a token; the identity becomes the user key, and the
// server is asked for the user of that key with the token beside it (user/info; when the server does
// not know the key, user/regist and user/info again). The user id it answers is stored in the login
// record, and its session is carried by the backup requests of this run:
//
//   manager.Init();             // at start: restores a stored sign-in or offers the login popup
//   manager.Login_GooglePlus(1); // from the account-selection popup
//
// Each user request is sent at most twice. A cancel ends the sign-in at once; answers of a sign-in
// or request that is no longer current are dropped. A failure shows an error and closes the
// connecting view. Logs name request kinds and outcomes, never keys, tokens or e-mails.
#pragma once

#include "online/gesto_certification_info.h"
#include "online/gesto_login_popup.h"
#include "online/gesto_packet_manager.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/http.h"
#include "platform/routine.h"
#include "platform/signin.h"
#include "shell/gesto_start_menu.h"

#include <string>
#include <vector>

// What the account manager asks of the editing scene's manager; the manager implements it.
class gestoAccountHost {
public:
    virtual ~gestoAccountHost() = default;
    virtual gestoCertificationInfo& Certification() = 0;
};

class GestoUserAccountManager : public plat::Component {
public:
    static constexpr std::size_t kMaxUserKeyLength = 128;
    static constexpr int kTextFailedTitle = 302;
    static constexpr int kTextFailed = 308;

    // The user id the server gave this run's sign-in; empty otherwise.
    static std::string userKey;
    // The user key of the running sign-in.
    static std::string token;
    static bool isForcedRegistDone;
    static constexpr int platform = 1;
    static constexpr const char* platformName = "android";

    plat::Ref<GestoLoginPopup> popup;
    plat::Ref<GestoStartMenu> startMenu;
    // The manager (a gestoAccountHost).
    plat::Ref<plat::Component> host;
    plat::http::RequestRef request;
    bool isFirstLogin = false;
    int loginType = 0;
    int connectingType = 1;
    bool syncConnection = false;
    std::vector<std::string> perms{"public_profile", "email"};
    std::string webClientId_Adnroid;
    std::string webClientId_IOS;
    PID retryID = PID::USERINFO_REGIST;
    // The body of the last user request, to send it once more.
    std::string retryBuffer;
    int retryCount = 0;

    // Start-up.
    void onCreate() override;
    void Init_FB();
    void Init_GooglePlus();
    void Init();
    void Init_Android();
    void AlreadyCerification();
    // True when a server is configured and some sign-in service exists here.
    static bool isSignInOffered();

    // Starting a sign-in (the account-selection popup's buttons).
    void Login_Google(int type);
    void Login_FB(int type);
    void Login_GooglePlus(int type);
    void Login_Apple(int type);

    // Provider answers.
    void Connect();
    void OnUserLoginSucceeded(bool success, const std::string& error);
    void AuthCallback(const plat::signin::Facebook::Result& result);
    void APICallBack(const plat::json::Value& result);
    void OnAuthenticationFinished(const plat::signin::Google::Outcome& task);
    void OnLogin(const std::string& error, const std::string& userId);

    // The server.
    void PlayerConnected(const std::string& newToken);
    void OnRequestFinished(const plat::http::Request& req, const plat::http::Response* resp);
    bool RetryConnect(PID pid);

    // Ending a sign-in.
    // Also the connecting view's cancel.
    void Abortconnect();
    void Dendy();
    void LoginOut_GooglePlus();

    PLAT_FIELDS(GestoUserAccountManager, popup, startMenu, host, isFirstLogin, loginType, connectingType,
                syncConnection, perms, webClientId_Adnroid, webClientId_IOS, retryCount)

private:
    gestoCertificationInfo* record() const;
    void RefreshStartMenu();
    // A new sign-in starts, or the running one ends: older answers are dropped from now on.
    int NextAttempt();
    void ShowConnecting(int type);
    void Send(PID pid, std::string json);
    void StopPending();
    // A sign-in ends without a user: the error is shown and the connecting view closes.
    void Fail(const char* why);
    template <class Fn>
    auto current(Fn fn);

    plat::Routine _Get(float delay);
    plat::Routine _Regist(float delay);
    plat::Routine ShowCancel();

    int attempt_ = 0;
    int requestSerial_ = 0;
    // The provider's token of the running sign-in, sent beside the user key; never stored.
    std::string providerToken_;
    plat::RoutineHandle pending_;
    plat::RoutineHandle cancelTimer_;
};
