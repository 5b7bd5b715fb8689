/*
 * Runs a sign-in as a chain of callbacks and routines. A Login_ method starts an attempt, the
 * provider's answer is turned into a user key, and PlayerConnected starts _Get, whose reply either
 * completes the sign-in or leads through _Regist back to _Get. Two counters guard the chain:
 * attempt_ marks provider answers and requestSerial_ marks server replies, and an answer carrying
 * an old number is dropped. A new attempt must therefore call NextAttempt before it wraps any
 * callback with current(). Fail, Abortconnect and Dendy end an attempt early.
 */
#include "online/gesto_user_account_manager.h"

#include "online/gesto_permissions_api.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/prefs.h"
#include "shell/gesto_text_source.h"

PLAT_COMPONENT(GestoUserAccountManager, "GestoUserAccountManager");

using namespace plat;

// Being static, these outlive the component; onCreate empties the key and the token for each new
// instance.
std::string GestoUserAccountManager::userKey;
std::string GestoUserAccountManager::token;
bool GestoUserAccountManager::isForcedRegistDone = false;

namespace {

constexpr const char* kLog = "CookieAuthentication";
constexpr float kFirstAsk = 0.1f;
constexpr float kNextAsk = 0.5f;
constexpr double kCancelAfter = 3.0;

}  // namespace

// Wraps a provider completion so that it runs only while its sign-in is still the current one.
template <class Fn>
auto GestoUserAccountManager::current(Fn fn) {
    // The number is captured when the callback is wrapped, not when it runs. If attempt 4 asks the
    // provider and a cancel raises attempt_ to 5, the late answer still carries 4 and is dropped.
    // The reference covers a manager that is gone by then.
    return [self = refOf(this), attempt = attempt_, fn = std::move(fn)](auto&&... args) {
        GestoUserAccountManager* m = self.get();
        if (!m || m->attempt_ != attempt) {
            log::debug(kLog, "an answer of a sign-in that ended is dropped");
            return;
        }
        fn(*m, std::forward<decltype(args)>(args)...);
    };
}

void GestoUserAccountManager::onCreate() {
    // A new editing scene is a new run: nobody signed in during it yet.
    userKey.clear();
    token.clear();
    Init_FB();
    Init_GooglePlus();
}

void GestoUserAccountManager::Init_FB() {
    signin::Facebook& fb = signin::facebook();
    if (fb.isInitialized()) {
        fb.activateApp();
        return;
    }
    // The second callback stops scaled time while its argument is false and restores it
    // afterwards. The waits in this class use unscaled time, so they do not stand still with it.
    fb.init([] { if (signin::facebook().isInitialized()) signin::facebook().activateApp(); },
            [](bool shown) { clock::setTimeScale(shown ? 1.0f : 0.0f); });
}

void GestoUserAccountManager::Init_GooglePlus() { signin::google().configure(webClientId_Adnroid, true, false); }

bool GestoUserAccountManager::isSignInOffered() {
    return GestoPacketManager::isConfigured() &&
           (signin::gameServices().isAvailable() || signin::facebook().isAvailable() ||
            signin::google().isAvailable() || signin::apple().isAvailable());
}

// Null when the host is unset or is not a gestoAccountHost, so callers check the result before
// using the record.
gestoCertificationInfo* GestoUserAccountManager::record() const {
    auto* h = dynamic_cast<gestoAccountHost*>(host.get());
    return h ? &h->Certification() : nullptr;
}

void GestoUserAccountManager::RefreshStartMenu() {
    if (GestoStartMenu* menu = startMenu.get()) menu->UpdateLoginSprite(true);
}

void GestoUserAccountManager::Init() { Init_Android(); }

void GestoUserAccountManager::Init_Android() {
    isForcedRegistDone = prefs().readBool("isForcedRegistDone", false);
    isFirstLogin = prefs().readBool("isFirstLogin", false);
    const gestoCertificationInfo* r = record();
    if (r && r->isSuccessCertification) {
        AlreadyCerification();
    } else if (GestoLoginPopup* p = popup.get(); p && isSignInOffered()) {
        p->OpenPopup();
    }
}

// Takes the stored record as proof of sign-in without asking the server. It fills in neither
// userKey nor a session, so what needs a session has to wait for a real sign-in.
void GestoUserAccountManager::AlreadyCerification() {
    token.clear();
    userKey.clear();
    StopPending();
    isForcedRegistDone = true;
    isFirstLogin = true;
    prefs().writeBool("isForcedRegistDone", true);
    prefs().writeBool("isFirstLogin", true);
    prefs().commit();
    RefreshStartMenu();
    if (GestoLoginPopup* p = popup.get()) p->Close();
}

int GestoUserAccountManager::NextAttempt() {
    // Raising the request serial as well makes the reply to a user request still under way stale
    // together with the provider answers.
    ++requestSerial_;
    return ++attempt_;
}

void GestoUserAccountManager::ShowConnecting(int type) {
    connectingType = type;
    if (type == 1) {
        if (GestoStartMenu* menu = startMenu.get()) menu->CloseMenu2();
    }
    if (GestoLoginPopup* p = popup.get()) p->OpenConnecting();
    // An older timer would show the cancel button too early for this attempt; restarting it gives
    // each one the full 3 seconds.
    if (cancelTimer_) stopRoutine(cancelTimer_);
    cancelTimer_ = startRoutine(ShowCancel());
}

Routine GestoUserAccountManager::ShowCancel() {
    co_await waitUnscaledSeconds(kCancelAfter);
    if (GestoLoginPopup* p = popup.get()) p->ShowCancelButton();
}

void GestoUserAccountManager::Login_Google(int type) {
    NextAttempt();
    ShowConnecting(type);
    // The rest depends on the permission: Connect follows when it is granted, Dendy when it is
    // refused.
    GestoPermissionsAPI::CheckPermission(GestoPermissionsAPI::GET_ACCOUNTS, refOf(this));
}

void GestoUserAccountManager::Login_FB(int type) {
    NextAttempt();
    ShowConnecting(type);
    signin::Facebook& fb = signin::facebook();
    if (!fb.isInitialized()) {
        native::alert(gestoTextSource::text(kTextFailedTitle), gestoTextSource::text(kTextFailed), "OK", nullptr);
        return;
    }
    fb.logIn(perms, current([](GestoUserAccountManager& m, signin::Facebook::Result r) { m.AuthCallback(r); }));
}

void GestoUserAccountManager::Login_GooglePlus(int type) {
    NextAttempt();
    ShowConnecting(type);
    signin::Google& google = signin::google();
    google.configure(webClientId_Adnroid, true, false);
    google.signIn(current([](GestoUserAccountManager& m, signin::Google::Outcome o) { m.OnAuthenticationFinished(o); }));
}

void GestoUserAccountManager::Login_Apple(int type) {
    NextAttempt();
    // The connecting view is not opened here but in OnLogin, once Apple has answered without an
    // error. An error before that has no view to close.
    connectingType = type;
    signin::apple().logIn(
        current([](GestoUserAccountManager& m, std::string error, std::string id) { m.OnLogin(error, id); }));
}

void GestoUserAccountManager::Connect() {
    syncConnection = true;
    signin::gameServices().authenticate(
        current([](GestoUserAccountManager& m, bool ok, std::string error) { m.OnUserLoginSucceeded(ok, error); }));
}

void GestoUserAccountManager::OnUserLoginSucceeded(bool success, const std::string& error) {
    // Connect sets the flag and the first answer clears it, so a second answer to the same call is
    // ignored.
    if (!syncConnection) {
        log::debug(kLog, "Ghost Connection");
        return;
    }
    syncConnection = false;
    log::debug(kLog, std::string("OnUserLoginSucceeded: ") + (success ? "True" : "False"));
    RefreshStartMenu();
    if (!success) return Abortconnect();
    isFirstLogin = true;
    loginType = 0;
    signin::GameServices& services = signin::gameServices();
    // The player id and the auth code are read before signOut, which ends the session they come
    // from.
    const std::string id = services.localUserId();
    providerToken_ = services.serverAuthCode();
    services.signOut();
    if (id.empty()) return Fail("the game services gave no player");
    PlayerConnected(id);
}

void GestoUserAccountManager::AuthCallback(const signin::Facebook::Result& result) {
    if (!result.loggedIn) return Abortconnect();
    providerToken_ = result.accessToken;
    // The e-mail needs a second query. It is wrapped again under the same attempt, so a cancel
    // between the two answers still takes effect.
    signin::facebook().graphGet("me?fields=email",
                                current([](GestoUserAccountManager& m, json::Value v) { m.APICallBack(v); }));
}

void GestoUserAccountManager::APICallBack(const json::Value& result) {
    const auto email = result.find("email");
    if (email == result.end() || !email->is_string() || email->get<std::string>().empty())
        return Fail("the Facebook account gave no e-mail address");
    // Set before PlayerConnected because the login record is written with it when the server
    // accepts the user. The values 0 to 3 follow the order of the account buttons.
    loginType = 1;
    // The suffix keeps keys of different providers apart: the same e-mail gives one key ending in
    // ".fb.android" and another ending in ".gplus.android".
    PlayerConnected(format("{0}.fb.{1}", email->get<std::string>(), std::string(platformName)));
}

void GestoUserAccountManager::OnAuthenticationFinished(const signin::Google::Outcome& task) {
    using Kind = signin::Google::Outcome::Kind;
    if (task.kind == Kind::Faulted) {
        log::warning(kLog, "OnAuthenticationFinished: " + (task.errors.empty() ? std::string("Exception") : task.errors[0]));
        return Abortconnect();
    }
    if (task.kind == Kind::Cancelled) return Abortconnect();
    if (task.email.empty()) return Fail("the Google account gave no e-mail address");
    loginType = 2;
    providerToken_ = task.idToken;
    PlayerConnected(format("{0}.gplus.{1}", task.email, std::string(platformName)));
    // The e-mail and ID token are already copied, so the Google session is no longer needed and is
    // ended at once.
    LoginOut_GooglePlus();
}

void GestoUserAccountManager::OnLogin(const std::string& error, const std::string& userId) {
    if (!error.empty()) {
        log::error(kLog, "Errors occurred: " + error);
        return;
    }
    ShowConnecting(connectingType);
    if (userId.empty()) return Fail("Sign in with Apple gave no user");
    loginType = 3;
    PlayerConnected(format("{0}.ap", userId));
}

void GestoUserAccountManager::PlayerConnected(const std::string& newToken) {
    token = newToken;
    // The limit covers the suffix too: ".fb.android" takes 11 of the 128 characters, which leaves
    // 117 for the e-mail. A longer key is refused, not cut, since a cut key could match another
    // user's.
    if (token.size() > kMaxUserKeyLength) {
        Abortconnect();
        native::alert(gestoTextSource::text(kTextFailedTitle), gestoTextSource::text(kTextFailed), "OK", nullptr);
        return;
    }
    if (token.empty()) return Fail("the sign-in gave no identity");
    // Stops any routine or request of an earlier attempt, so that only one exchange with the
    // server is under way.
    StopPending();
    pending_ = startRoutine(_Get(kFirstAsk));
}

Routine GestoUserAccountManager::_Get(float delay) {
    co_await waitUnscaledSeconds(delay > 0.0f ? delay : kFirstAsk);
    const SendUserInfoGet get{token, platform, providerToken_};
    // The old record and session go before the question is sent, so a failed request cannot leave
    // the previous user looking signed in.
    if (gestoCertificationInfo* r = record()) r->ResetCertification();
    GestoPacketManager::sessionToken.clear();
    // Each new request gets its own single retry. A first sign-in sends user/info, user/regist and
    // user/info again, and each of them may be repeated once.
    retryCount = 0;
    retryID = PID::USERINFO_GET;
    Send(PID::USERINFO_GET, GestoPacketManager::GetJSonString(get));
}

Routine GestoUserAccountManager::_Regist(float delay) {
    co_await waitUnscaledSeconds(delay > 0.0f ? delay : kFirstAsk);
    const SendUerInfoRegist regist{token, platform, providerToken_};
    retryCount = 0;
    retryID = PID::USERINFO_REGIST;
    Send(PID::USERINFO_REGIST, GestoPacketManager::GetJSonString(regist));
}

void GestoUserAccountManager::Send(PID pid, std::string json) {
    retryBuffer = std::move(json);
    // Every send takes a new serial, a retry included, so only the reply to the latest request
    // reaches OnRequestFinished.
    const int serial = ++requestSerial_;
    request = GestoPacketManager::ConnectJson(
        pid, retryBuffer, [self = refOf(this), serial](const http::Request& req, const http::Response* resp) {
            GestoUserAccountManager* m = self.get();
            if (!m || m->requestSerial_ != serial) {
                log::debug(kLog, "a reply to a request that is no longer current is dropped");
                return;
            }
            m->OnRequestFinished(req, resp);
        });
    if (!request) Fail("the request could not be sent");
}

void GestoUserAccountManager::OnRequestFinished(const http::Request& req, const http::Response* resp) {
    // The request's tag is read back as the PID, which tells which kind of reply to parse.
    const PID pid = static_cast<PID>(req.tag());
    // The response pointer is used only past this check. On failure the same body is sent once
    // more while retryCount is 0; a second failure ends the sign-in.
    if (!GestoPacketManager::LogRequestState(req, resp)) {
        if (retryCount == 0 && RetryConnect(pid)) {
            retryCount = 1;
            return;
        }
        return Fail("the server could not be reached");
    }
    request = {};
    if (pid == PID::USERINFO_GET) {
        const std::optional<RecveUserInfoGet> reply = GestoPacketManager::ReadReply<RecveUserInfoGet>(*resp);
        if (!reply) return Fail("the user/info reply could not be read");
        // Tested before the status, because an unknown user is an expected answer that leads to
        // registration, while any other status than "ok" is a failure.
        if (contains(reply->status, "User No Exist")) {
            log::debug(kLog, "user/info: unknown user, registering");
            pending_ = startRoutine(_Regist(kNextAsk));
            return;
        }
        if (reply->status != "ok" || reply->data.userid.empty() || reply->data.session.empty())
            return Fail("the user/info reply is not a user");
        log::debug(kLog, "user/info: signed in");
        userKey = reply->data.userid;
        GestoPacketManager::sessionToken = reply->data.session;
        // The provider's token has served its purpose once the server has answered with a user and
        // a session.
        providerToken_.clear();
        if (gestoCertificationInfo* r = record()) r->CreateNewCertification(token, userKey, loginType);
        RefreshStartMenu();
        if (GestoLoginPopup* p = popup.get()) p->Close();
    } else if (pid == PID::USERINFO_REGIST) {
        const std::optional<RecvUserInfoRegist> reply = GestoPacketManager::ReadReply<RecvUserInfoRegist>(*resp);
        if (!reply || reply->status != "ok") return Fail("the registration was refused");
        log::debug(kLog, "user/regist: registered");
        // Registration yields no user id or session here, so user/info is asked again after half a
        // second to get them.
        pending_ = startRoutine(_Get(kNextAsk));
    }
}

bool GestoUserAccountManager::RetryConnect(PID pid) {
    // retryBuffer holds only the last body, so it may be sent again only for the request kind it
    // was made for.
    if (pid != retryID) return false;
    log::debug(kLog, std::string("sending ") + GestoPacketManager::PidName(pid) + " once more");
    Send(pid, retryBuffer);
    return static_cast<bool>(request);
}

void GestoUserAccountManager::StopPending() {
    if (pending_) stopRoutine(pending_);
    pending_ = {};
    request.abort();
    request = {};
    // A reply that still arrives after the abort finds a newer serial and is dropped.
    ++requestSerial_;
}

void GestoUserAccountManager::Fail(const char* why) {
    log::warning(kLog, std::string("the sign-in failed: ") + why);
    // Comes before StopPending so that a callback run from within the abort is already stale. The
    // stored record and the session are left as they are, unlike in Abortconnect.
    NextAttempt();
    StopPending();
    token.clear();
    userKey.clear();
    providerToken_.clear();
    RefreshStartMenu();
    if (GestoLoginPopup* p = popup.get()) p->Close();
    native::alert(gestoTextSource::text(kTextFailedTitle), gestoTextSource::text(kTextFailed), "OK", nullptr);
}

// Ends the sign-in without an error message, so it serves a cancel as well as a provider's
// refusal. It also clears the session and the login record and signs out of Google, so nothing of
// an earlier user remains.
void GestoUserAccountManager::Abortconnect() {
    log::debug(kLog, "Abort Connect");
    NextAttempt();
    StopPending();
    token.clear();
    userKey.clear();
    providerToken_.clear();
    GestoPacketManager::sessionToken.clear();
    LoginOut_GooglePlus();
    if (gestoCertificationInfo* r = record()) r->ResetCertification();
    RefreshStartMenu();
    if (GestoLoginPopup* p = popup.get()) p->Close();
}

void GestoUserAccountManager::Dendy() {
    // The refusal comes before the game services are asked, so there is no provider session to
    // end; a new attempt number is enough to make older answers stale.
    NextAttempt();
    if (GestoLoginPopup* p = popup.get()) p->Close();
    RefreshStartMenu();
}

void GestoUserAccountManager::LoginOut_GooglePlus() { signin::google().signOut(); }
