// gesto_packet_manager.h: the channel to the app server.
//
// Each request is an https POST of the Base64 text of a record's compact JSON, tagged with its
// request kind so that the completion can tell replies apart:
//
//   GestoPacketManager::Configure(GestoServerConfig::Read());
//   SendUserInfoGet get{key, 1, providerToken};
//   http::RequestRef r = GestoPacketManager::Connect(PID::USERINFO_GET, get, onFinished);
//   ... in the completion:
//   if (GestoPacketManager::LogRequestState(req, resp))
//       std::optional<RecveUserInfoGet> reply = GestoPacketManager::ReadReply<RecveUserInfoGet>(*resp);
//
// Once signed in, every request carries the server's session as a bearer token. Logs name the
// request kind and its outcome only: never keys, tokens or bodies.
#pragma once

#include "online/base64_tool.h"
#include "online/gesto_packet_records.h"
#include "online/gesto_server_config.h"
#include "platform/http.h"
#include "platform/json.h"

#include <optional>
#include <string>

class GestoPacketManager {
public:
    // The server's addresses (configuration; a reply never moves them).
    static std::string baseURL;
    static std::string backupServerURL;
    static std::string infoURL;
    // The session the server gave at sign-in; empty while nobody is signed in this run.
    static std::string sessionToken;

    // Largest reply body a request kind accepts; a larger one ends the request as an error.
    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;
    static constexpr std::size_t kMaxBackupBytes = 32u << 20;

    // Also forgets the session: a new configuration is a new run.
    static void Configure(const GestoServerConfig& config);
    // A server to talk to is configured.
    static bool isConfigured() { return !baseURL.empty(); }

    template <class T>
    static plat::http::RequestRef Connect(PID pid, const T& obj, plat::http::Completion onRequestFinished) {
        return ConnectJson(pid, GetJSonString(obj), std::move(onRequestFinished));
    }
    // Sends `json` as the body of request kind `pid`; an empty handle (and nothing sent, one alert)
    // when there is nothing to send or no server for it.
    static plat::http::RequestRef ConnectJson(PID pid, const std::string& json, plat::http::Completion onRequestFinished);
    static std::string GetUri(PID pid);
    static const char* PidName(PID pid);
    template <class T>
    static std::string GetJSonString(const T& obj) {
        return plat::json::toText(obj);
    }

    // The server-information request: a POST to the information address with no body.
    static plat::http::RequestRef ConnectServerInfo(plat::http::Completion onRequestFinished);
    // Its completion: the reply is read and logged; it never moves the servers.
    static void OnRequestServerInfo_Finished(const plat::http::Request& req, const plat::http::Response* resp);
    // A multipart form with one file field "savefile" to the upload address.
    static plat::http::RequestRef Connect_UploadBinary(const std::string& filename, const plat::Bytes& binary,
                                                       plat::http::Completion onRequestFinished);

    // Logs the request state under "CookieAuthentication"; true for a finished request with a
    // success status.
    static bool LogRequestState(const plat::http::Request& req, const plat::http::Response* resp);
    // The reply text decoded and repaired, mapped by field name; none when it is not Base64 or
    // not JSON.
    template <class T>
    static std::optional<T> ReadReply(const plat::http::Response& resp) {
        const std::optional<std::string> text = Base64Tool::Decoding(resp.text());
        if (!text) return std::nullopt;
        return plat::json::fromText<T>(Base64Tool::ReplaceError(*text));
    }
};
