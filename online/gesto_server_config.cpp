/*
 * Reads one JSON settings file and clears those addresses in it that do not start with https, so
 * that the caller finds either an https address or an empty string in each.
 */
#include "online/gesto_server_config.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/json.h"
#include "platform/log.h"

using namespace plat;

namespace {

constexpr const char* kLog = "CookieAuthentication";
constexpr const char* kFileName = "/online.json";

// An empty address passes without a warning, since it means not configured. Clearing just the one
// field keeps the rest of the settings usable.
void keepHttps(std::string& url, const char* what) {
    if (url.empty() || startsWith(url, "https://")) return;
    log::warning(kLog, std::string(what) + " is not an https address and is left out");
    url.clear();
}

void keepHttps(GestoOAuthClient& client, const char* what) {
    keepHttps(client.authorizeUrl, what);
    keepHttps(client.tokenUrl, what);
    keepHttps(client.graphUrl, what);
}

}  // namespace

GestoServerConfig GestoServerConfig::Read() {
    std::string path = app::userDataFolder() + kFileName;
    // Existence alone decides, and the two files are not merged: a user file that exists but
    // cannot be parsed gives empty settings, not the shipped ones.
    if (!files::exists(path)) path = app::shippedDataFolder() + kFileName;
    const std::optional<Bytes> bytes = files::readAllBytes(path);
    std::optional<GestoServerConfig> config =
        bytes ? json::fromText<GestoServerConfig>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    if (!config) {
        log::warning(kLog, "no server settings could be read: sign-in and backup are off");
        return {};
    }
    keepHttps(config->baseURL, "the server address");
    keepHttps(config->backupServerURL, "the upload address");
    keepHttps(config->infoURL, "the information address");
    keepHttps(config->google, "a Google sign-in address");
    keepHttps(config->facebook, "a Facebook sign-in address");
    return *config;
}
