/*
 * Sends the app's requests to the addresses given by Configure and judges how each one ended.
 * Record requests pass through ConnectJson, which picks the address from the request kind, encodes
 * the body and adds the session if there is one; server information and backup uploads have their
 * own senders and addresses. Addresses and session are static, so all callers share them and
 * Configure has to run before the first send. A sender that refuses returns an empty handle and
 * never runs the completion, so callers must check the handle.
 */
#include "online/gesto_packet_manager.h"

#include "platform/log.h"
#include "platform/native.h"
#include "shell/gesto_text_source.h"

using namespace plat;

std::string GestoPacketManager::baseURL;
std::string GestoPacketManager::backupServerURL;
std::string GestoPacketManager::infoURL;
std::string GestoPacketManager::sessionToken;

namespace {

constexpr const char* kLog = "CookieAuthentication";
constexpr int kTextNetworkError = 493;
constexpr int kTextEmptyRequest = 494;

// Only the backup download may grow to 32 MiB; the other kinds stop at 64 KiB.
std::size_t maxReplyBytes(PID pid) {
    return pid == PID::REQUEST_DOWNLOAD_MY_BACUPFILE ? GestoPacketManager::kMaxBackupBytes
                                                     : GestoPacketManager::kMaxReplyBytes;
}

http::Request withSession(http::Request request) {
    // Before sign-in the header is left out altogether rather than sent with an empty token.
    if (!GestoPacketManager::sessionToken.empty())
        request.setHeader("Authorization", "Bearer " + GestoPacketManager::sessionToken);
    return request;
}

}  // namespace

void GestoPacketManager::Configure(const GestoServerConfig& config) {
    baseURL = config.baseURL;
    backupServerURL = config.backupServerURL;
    infoURL = config.infoURL;
    sessionToken.clear();
    http::setTrustedCertificates(config.trustedCertificates);
}

std::string GestoPacketManager::GetUri(PID pid) {
    switch (pid) {
        case PID::USERINFO_REGIST: return baseURL + "/user/regist";
        case PID::USERINFO_GET: return baseURL + "/user/info";
        case PID::REQUEST_CHECK_MY_BACKUP_PROJECT: return baseURL + "/user/CheckSaveData";
        case PID::REQUEST_DOWNLOAD_MY_BACUPFILE: return baseURL + "/upload/getsavedata";
        // Kinds without a path under baseURL, such as REQUEST_SERVERINFO, give an empty address,
        // which ConnectJson refuses.
        default: return {};
    }
}

const char* GestoPacketManager::PidName(PID pid) {
    switch (pid) {
        case PID::USERINFO_REGIST: return "USERINFO_REGIST";
        case PID::USERINFO_GET: return "USERINFO_GET";
        case PID::REQUEST_SERVERINFO: return "REQUEST_SERVERINFO";
        case PID::REQUEST_CHECK_MY_BACKUP_PROJECT: return "REQUEST_CHECK_MY_BACKUP_PROJECT";
        case PID::REQUEST_DOWNLOAD_MY_BACUPFILE: return "REQUEST_DOWNLOAD_MY_BACUPFILE";
    }
    // Reached by a number cast to PID that matches no kind, so the result can always be joined to
    // a log text.
    return "unknown";
}

http::RequestRef GestoPacketManager::ConnectJson(PID pid, const std::string& json, http::Completion onRequestFinished) {
    const std::string address = GetUri(pid);
    const Bytes body = Base64Tool::Encoding(json);
    // Nothing to send is shown to the user as an alert, while a missing server below only leaves a
    // warning in the log.
    if (json.empty() || body.empty()) {
        native::alert(gestoTextSource::text(kTextNetworkError),
                      gestoTextSource::text(kTextEmptyRequest) + "\npid = " + PidName(pid), "OK", nullptr);
        return {};
    }
    // Both tests are needed: with an empty baseURL, GetUri still returns a path such as
    // "/user/info", which is not empty but names no server.
    if (!isConfigured() || address.empty()) {
        log::warning(kLog, std::string("Connect: ") + PidName(pid) + " has no server to go to");
        return {};
    }
    log::debug(kLog, std::string("Connect: ") + PidName(pid));
    return withSession(http::Request::post(address))
        .setHeader("Content-Type", "application/json")
        .setBody(body)
        .setStreamTimeout(false)
        .setMaxResponseBytes(maxReplyBytes(pid))
        .setTag(static_cast<int>(pid))
        .send(std::move(onRequestFinished));
}

// Depends on infoURL alone, and goes out without the session header.
http::RequestRef GestoPacketManager::ConnectServerInfo(http::Completion onRequestFinished) {
    if (infoURL.empty()) return {};
    return http::Request::post(infoURL)
        .setHeader("Content-Type", "application/json")
        .setStreamTimeout(false)
        .setMaxResponseBytes(kMaxReplyBytes)
        .setTag(0)
        .send(std::move(onRequestFinished));
}

void GestoPacketManager::OnRequestServerInfo_Finished(const http::Request& req, const http::Response* resp) {
    // Past this test resp is not null, since LogRequestState returns true only for a response with
    // a success status.
    if (!LogRequestState(req, resp)) return;
    // This reply is parsed as plain JSON, without the Base64 step that ReadReply applies.
    const std::optional<RecvServerIP> reply = json::fromText<RecvServerIP>(resp->text());
    log::debug(kLog, std::string("server information: ") + (reply && reply->status == "ok" ? "ok" : "not usable"));
}

http::RequestRef GestoPacketManager::Connect_UploadBinary(const std::string& filename, const Bytes& binary,
                                                          http::Completion onRequestFinished) {
    // Checks its own address only, so an upload does not depend on baseURL being set.
    if (backupServerURL.empty()) {
        log::warning(kLog, "Connect_UploadBinary: no upload address");
        return {};
    }
    return withSession(http::Request::post(backupServerURL))
        .addFileField("savefile", filename, binary)
        .setMaxResponseBytes(kMaxReplyBytes)
        .send(std::move(onRequestFinished));
}

bool GestoPacketManager::LogRequestState(const http::Request& req, const http::Response* resp) {
    switch (req.state()) {
        case http::State::Finished:
            // Finished means only that the exchange completed: a 404 also arrives here and is
            // logged as a failure. A missing response is logged with status 0.
            if (resp && resp->isSuccess()) return true;
            log::warning(kLog, "Request Finished Successfully, but the server sent an error. Status Code: " +
                                   std::to_string(resp ? resp->statusCode() : 0) + "-" +
                                   (resp ? resp->message() : std::string()));
            return false;
        case http::State::Error:
            log::warning(kLog, "Request Finished with Error! " +
                                   (req.errorMessage().empty() ? std::string("No Exception") : req.errorMessage()));
            return false;
        case http::State::Aborted: log::warning(kLog, "Request Aborted!"); return false;
        case http::State::ConnectionTimedOut: log::error(kLog, "Connection Timed Out!"); return false;
        case http::State::TimedOut: log::error(kLog, "Processing the request Timed Out!"); return false;
        // The remaining states count as not successful and are not logged.
        default: return false;
    }
}
