// reference_server.h: the app server and a fake OAuth provider on 127.0.0.1 over https, with a
// self-signed certificate that only the program under test trusts.
//
// The provider ("/oauth/...") signs one account in: /oauth/authorize answers with a redirect to the
// program's loopback address carrying a code (or access_denied), /oauth/token gives the tokens for
// a code whose PKCE verifier matches, /oauth/graph/me the account's e-mail for an access token.
// The app server speaks the Base64-wrapped JSON protocol: user/info and user/regist check the
// provider token sent beside the user key (the key must be the token's e-mail with the provider's
// suffix), user/info gives the user id and a session, and the backup calls take that session as a
// bearer token and keep one backup file per user.
//
//   refserver::ReferenceServer server(harness.dataFolder());
//   server.writeConfig(harness.dataFolder());   // online.json of the program's data folder
#pragma once

#include "../net/local_server.h"
#include "test_certificate.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace refserver {

// EVP_EncodeBlock writes four characters per started group of three bytes and then a terminating
// NUL, which the extra byte makes room for. Five bytes reserve 4 * 2 + 1 = 9, the call returns 8,
// and the resize drops the NUL.
inline std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

inline std::optional<std::string> unbase64(const std::string& text) {
    // Padded Base64 comes in groups of four, so empty text or a stray length is refused before
    // decoding.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts padding as decoded zero bytes, so one byte is taken off per trailing
    // '='. "TWE=" decodes to 3 bytes, less 1, which leaves "Ma".
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    out.resize(size);
    return out;
}

// The URL alphabet without padding, the form that PKCE challenges and JWT segments use. A 32-byte
// digest gives 44 characters in plain Base64 and 43 here, once its single '=' is gone.
inline std::string base64Url(const std::string& bytes) {
    std::string t = base64(bytes);
    for (char& c : t) c = c == '+' ? '-' : c == '/' ? '_' : c;
    while (!t.empty() && t.back() == '=') t.pop_back();
    return t;
}

// Returns the 32 raw digest bytes, not hex text, because the PKCE check encodes them with
// base64Url.
inline std::string sha256(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), size);
}

// Handlers run on the HTTP server's threads while the test thread calls the accessors, so the
// maps, the logs and the serial are used under mutex_. The switches a test flips during a request
// are atomics; email and infoBody are plain members, to be set while no request is running.
class ReferenceServer {
public:
    // The client id alone tells the two services apart, as both use the same authorize and token
    // addresses. It decides the key suffix and the name of the token field in the reply.
    static constexpr const char* kClientId = "test-client.apps.example";
    static constexpr const char* kFacebookClient = "facebook-test-client";

    // The account the provider signs in.
    std::string email = "artist@example.com";
    // The next /oauth/authorize answers access_denied.
    std::atomic<bool> denyNext{false};
    // The next N user requests answer 500.
    std::atomic<int> failNext{0};
    // While set, user/info waits before answering (until released or a few seconds passed).
    std::atomic<bool> holdInfo{false};
    // When set, user/info answers this body instead (bad replies).
    std::optional<std::string> infoBody;

    explicit ReferenceServer(const std::string& folder)
        : cert_(TestCertificate::make(folder)),
          local_(std::make_unique<httplib::SSLServer>(cert_.certFile.c_str(), cert_.keyFile.c_str())) {
        httplib::Server& s = local_.server;
        s.Get("/oauth/authorize", [this](const httplib::Request& q, httplib::Response& r) { authorize(q, r); });
        s.Post("/oauth/token", [this](const httplib::Request& q, httplib::Response& r) { tokens(q, r); });
        s.Get("/oauth/graph/me", [this](const httplib::Request& q, httplib::Response& r) { graphMe(q, r); });
        s.Post("/user/info", [this](const httplib::Request& q, httplib::Response& r) { userInfo(q, r); });
        s.Post("/user/regist", [this](const httplib::Request& q, httplib::Response& r) { userRegist(q, r); });
        s.Post("/user/CheckSaveData", [this](const httplib::Request& q, httplib::Response& r) { checkSaveData(q, r); });
        s.Post("/upload/getsavedata", [this](const httplib::Request& q, httplib::Response& r) { getSaveData(q, r); });
        s.Post("/upload/savefile", [this](const httplib::Request& q, httplib::Response& r) { saveFile(q, r); });
        // Started last: the handlers capture this, so the routes and the members they use have to
        // exist before the first request comes in.
        local_.start();
    }

    // Looks at the certificate path only; an empty path means there is no certificate to serve
    // https with.
    bool ready() const { return !cert_.certFile.empty(); }
    std::string url(const std::string& path) const { return local_.url(path, "https"); }
    const std::string& certificate() const { return cert_.certFile; }

    // The program's settings: this server, this provider, this certificate.
    void writeConfig(const std::string& dataFolder) const {
        const nlohmann::json config = {
            {"baseURL", url("")},
            {"backupServerURL", url("/upload/savefile")},
            {"infoURL", url("/ipinfo")},
            {"trustedCertificates", cert_.certFile},
            {"google", {{"clientId", kClientId}, {"authorizeUrl", url("/oauth/authorize")},
                        {"tokenUrl", url("/oauth/token")}, {"scope", "openid email"}}},
            {"facebook", {{"clientId", kFacebookClient}, {"authorizeUrl", url("/oauth/authorize")},
                          {"tokenUrl", url("/oauth/token")}, {"graphUrl", url("/oauth/graph/")},
                          {"scope", "public_profile,email"}}}};
        // The temporary stream is closed at the end of this statement, so the settings are on disk
        // before the program under test is started.
        std::ofstream(dataFolder + "/online.json") << config.dump();
    }

    // Lets a held user/info answer.
    void release() {
        // The flag is cleared before the waiter wakes, so that a user/info arriving just after the
        // release is not held again.
        holdInfo = false;
        local_.release();
    }

    // The paths asked for, in order ("/user/info", ...).
    std::vector<std::string> calls() const {
        // Returned as a copy made under the lock, so a test can walk the list while handlers go on
        // appending.
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // The JSON bodies of the app-server requests, decoded, in order.
    std::vector<nlohmann::json> bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    // The request texts as received, including those that did not decode. Positions here and in
    // bodies() therefore drift apart after a malformed request. Uploads to savefile appear in
    // neither list.
    std::vector<std::string> rawBodies() const {
        std::lock_guard lock(mutex_);
        return raw_;
    }
    bool knows(const std::string& userKey) const {
        std::lock_guard lock(mutex_);
        return users_.count(userKey) != 0;
    }
    std::optional<std::string> backupOf(const std::string& userId) const {
        std::lock_guard lock(mutex_);
        const auto it = backups_.find(userId);
        return it == backups_.end() ? std::nullopt : std::optional<std::string>(it->second.second);
    }
    // Replaces the user's backup under a fixed name, such as "backup-U1.save" for user U1. The id
    // has to be one that userIdOf gives, since the backup calls look it up by the session's user.
    void putBackup(const std::string& userId, const std::string& bytes) {
        std::lock_guard lock(mutex_);
        backups_[userId] = {"backup-" + userId + ".save", bytes};
    }
    // Registers the account's key ahead of the program, as an earlier run would have.
    void registerUser(const std::string& userKey) {
        std::lock_guard lock(mutex_);
        // The first key becomes U1, the next new one U2. Since emplace leaves an existing entry
        // alone, registering a key twice keeps its first id, and as users are not removed, size +
        // 1 is unused.
        users_.emplace(userKey, "U" + std::to_string(users_.size() + 1));
    }
    std::string userIdOf(const std::string& userKey) const {
        std::lock_guard lock(mutex_);
        const auto it = users_.find(userKey);
        return it == users_.end() ? std::string() : it->second;
    }

private:
    // Leaves the HTTP status as the caller set it, so a refusal can carry both a 401 and a JSON
    // body.
    static void reply(httplib::Response& r, const nlohmann::json& body) { r.set_content(base64(body.dump()), "text/plain"); }

    // Locks mutex_ itself, as body(), sessionUser() and tokenAccount() do. The mutex is not
    // recursive, so handlers call these four before taking their own lock.
    void note(const httplib::Request& q) {
        std::lock_guard lock(mutex_);
        calls_.push_back(q.path);
    }

    std::optional<nlohmann::json> body(const httplib::Request& q) {
        std::lock_guard lock(mutex_);
        // Logged before decoding, so that a test can still inspect a request that turns out to be
        // malformed.
        raw_.push_back(q.body);
        const std::optional<std::string> text = unbase64(q.body);
        // The third argument turns parse exceptions off and yields a discarded value instead.
        // Failed Base64 gives a null value, which the object test below rejects in the same way.
        nlohmann::json parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
        bodies_.push_back(parsed);
        return parsed;
    }

    // The user id of the request's bearer session, or empty.
    std::string sessionUser(const httplib::Request& q) const {
        const std::string header = q.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        std::lock_guard lock(mutex_);
        // rfind with position 0 matches only at the start, so this is a prefix test. A missing
        // header reads as an empty string and fails it too.
        if (header.rfind(prefix, 0) != 0) return {};
        const auto it = sessions_.find(header.substr(prefix.size()));
        return it == sessions_.end() ? std::string() : it->second;
    }

    // The e-mail of a token the provider issued, and the key suffix of its service.
    std::optional<std::pair<std::string, std::string>> tokenAccount(const std::string& token) const {
        // Looking a token up does not use it up: the same one serves graph/me, user/info and
        // user/regist.
        std::lock_guard lock(mutex_);
        const auto it = issued_.find(token);
        if (it == issued_.end()) return std::nullopt;
        return it->second;
    }

    void authorize(const httplib::Request& q, httplib::Response& r) {
        note(q);
        const std::string redirect = q.get_param_value("redirect_uri");
        const std::string client = q.get_param_value("client_id");
        // A bad request gets a plain 400 rather than a redirect, because the address to redirect
        // to is itself one of the things being checked.
        if (redirect.rfind("http://127.0.0.1:", 0) != 0 || (client != kClientId && client != kFacebookClient) ||
            q.get_param_value("code_challenge_method") != "S256" || q.get_param_value("code_challenge").empty()) {
            r.status = 400;
            return;
        }
        const std::string state = q.get_param_value("state");
        // exchange reads and clears the flag in one step, so one denial answers one request. It
        // comes after the checks, so a malformed request does not use the denial up.
        if (denyNext.exchange(false)) {
            r.set_redirect(redirect + "?error=access_denied&state=" + state);
            return;
        }
        std::lock_guard lock(mutex_);
        // One counter numbers codes, tokens, sessions and uploaded backups, so a sign-in followed
        // by a save could give code1, a token ending in .t2, session S3-U1 and backup-U1-4.save.
        const std::string code = "code" + std::to_string(++serial_);
        // Keeps what the token request must repeat or prove: the challenge, the client and the
        // redirect address.
        codes_[code] = {q.get_param_value("code_challenge"), client, redirect};
        r.set_redirect(redirect + "?code=" + code + "&state=" + state);
    }

    void tokens(const httplib::Request& q, httplib::Response& r) {
        note(q);
        std::lock_guard lock(mutex_);
        const auto it = codes_.find(q.get_param_value("code"));
        // The lookup is tested first because the later conditions read the entry. The verifier is
        // hashed and encoded exactly as the client made its challenge. A refused attempt leaves
        // the code usable; a successful one removes it below.
        if (it == codes_.end() || q.get_param_value("grant_type") != "authorization_code" ||
            base64Url(sha256(q.get_param_value("code_verifier"))) != it->second.challenge ||
            q.get_param_value("client_id") != it->second.client || q.get_param_value("redirect_uri") != it->second.redirect) {
            r.status = 400;
            r.set_content(R"({"error":"invalid_grant"})", "application/json");
            return;
        }
        // Read before the erase, which invalidates the iterator.
        const bool facebook = it->second.client == kFacebookClient;
        codes_.erase(it);
        // Shaped like a JWT with header, payload and a last part that is only a serial number. The
        // server recognises a token by finding it in issued_, not by decoding it; the payload is
        // there for a client that reads the e-mail from it.
        const std::string token = base64Url(R"({"alg":"none"})") + "." +
                                  base64Url(nlohmann::json{{"email", email}, {"aud", kClientId}}.dump()) + ".t" +
                                  std::to_string(++serial_);
        // The e-mail is stored as it is now, so changing the account later does not alter tokens
        // already given out.
        issued_[token] = {email, facebook ? ".fb.android" : ".gplus.android"};
        r.set_content(nlohmann::json{{facebook ? "access_token" : "id_token", token}, {"token_type", "Bearer"}}.dump(),
                      "application/json");
    }

    void graphMe(const httplib::Request& q, httplib::Response& r) {
        note(q);
        const std::string header = q.get_header_value("Authorization");
        // The 7 is the length of "Bearer " with its space. tokenAccount takes the lock, so none is
        // held here.
        const auto account = header.rfind("Bearer ", 0) == 0 ? tokenAccount(header.substr(7)) : std::nullopt;
        if (!account || q.get_param_value("fields") != "email") {
            r.status = 401;
            return;
        }
        r.set_content(nlohmann::json{{"email", account->first}}.dump(), "application/json");
    }

    // The user key when the token beside it proves it, else none (and a 401 is set).
    std::optional<std::string> provenKey(const nlohmann::json& b, httplib::Response& r) {
        const std::string key = b.value("userkey", "");
        const auto account = tokenAccount(b.value("idtoken", ""));
        if (!account || key != account->first + account->second || b.value("platformid", 0) != 1) {
            r.status = 401;
            reply(r, {{"status", "token refused"}});
            return std::nullopt;
        }
        return key;
    }

    bool failing(httplib::Response& r) {
        int left = failNext.load();
        // Counts down only while positive, and a failed exchange reloads left before the next try.
        // With failNext at 2, two requests answer 500 and the third passes with the counter still
        // at 0; a plain decrement would take it below zero.
        while (left > 0 && !failNext.compare_exchange_weak(left, left - 1)) {
        }
        if (left <= 0) return false;
        r.status = 500;
        return true;
    }

    void userInfo(const httplib::Request& q, httplib::Response& r) {
        note(q);
        // Decoded and logged before any waiting, so a test can see that the request has arrived
        // while its answer is still held.
        const std::optional<nlohmann::json> b = body(q);
        if (holdInfo) {
            local_.waitForRelease(std::chrono::seconds(5));
            // Also cleared when the wait times out, so the next user/info is answered at once.
            holdInfo = false;
        }
        // The forced failure comes before the substitute body and before validation, so it applies
        // whatever the request holds.
        if (failing(r)) return;
        if (infoBody) {
            r.set_content(*infoBody, "text/plain");
            return;
        }
        if (!b) {
            r.status = 400;
            return;
        }
        const std::optional<std::string> key = provenKey(*b, r);
        if (!key) return;
        // Taken only now, because provenKey locks the same mutex through tokenAccount.
        std::lock_guard lock(mutex_);
        const auto it = users_.find(*key);
        // An unknown key is reported in the JSON status rather than by an HTTP error, so a client
        // has to read the body to learn that it must register.
        if (it == users_.end()) return reply(r, {{"status", "User No Exist"}});
        // Each successful call opens a further session; earlier ones stay in the map and remain
        // valid.
        const std::string session = "S" + std::to_string(++serial_) + "-" + it->second;
        sessions_[session] = it->second;
        reply(r, {{"status", "ok"},
                  {"data", {{"userid", it->second}, {"itemlist", {{"items", nlohmann::json::array()}}}, {"platform", 1},
                            {"session", session}}}});
    }

    void userRegist(const httplib::Request& q, httplib::Response& r) {
        note(q);
        const std::optional<nlohmann::json> b = body(q);
        // Shares the failNext counter with user/info, while holdInfo and infoBody have no effect
        // here.
        if (failing(r)) return;
        if (!b) {
            r.status = 400;
            return;
        }
        const std::optional<std::string> key = provenKey(*b, r);
        if (!key) return;
        {
            std::lock_guard lock(mutex_);
            users_.emplace(*key, "U" + std::to_string(users_.size() + 1));
        }
        // Written as a dictionary with u-prefixed strings, which the program repairs.
        r.set_content(base64("{u'status': u'ok', u'data': u'registered'}"), "text/plain");
    }

    void checkSaveData(const httplib::Request& q, httplib::Response& r) {
        note(q);
        // Called for its logging only: the session alone decides the answer, so an undecodable
        // body is not refused.
        body(q);
        const std::string user = sessionUser(q);
        if (user.empty()) {
            r.status = 401;
            return;
        }
        std::lock_guard lock(mutex_);
        const auto it = backups_.find(user);
        if (it == backups_.end()) return reply(r, {{"status", "No Backup"}, {"data", ""}});
        // Gives the file name, not the content; getSaveData wants this name back.
        reply(r, {{"status", "ok"}, {"data", it->second.first}});
    }

    void getSaveData(const httplib::Request& q, httplib::Response& r) {
        note(q);
        const std::optional<nlohmann::json> b = body(q);
        const std::string user = sessionUser(q);
        std::lock_guard lock(mutex_);
        const auto it = backups_.find(user);
        // The body must name the session's own user and the current backup file. After a newer
        // upload the old name no longer matches and gets a 403, as does a user without a backup.
        if (user.empty() || !b || b->value("userID", "") != user || it == backups_.end() ||
            b->value("filename", "") != it->second.first) {
            r.status = 403;
            return;
        }
        // The stored bytes go out as they are, without the Base64 wrapping of the JSON replies.
        r.set_content(it->second.second, "application/octet-stream");
    }

    void saveFile(const httplib::Request& q, httplib::Response& r) {
        note(q);
        const std::string user = sessionUser(q);
        // The upload is a multipart form, so it bypasses body(); the file is expected in the field
        // "savefile".
        if (user.empty() || !q.has_file("savefile")) {
            r.status = 401;
            return;
        }
        std::lock_guard lock(mutex_);
        // The serial gives each upload a new name, so a client holding the name of a replaced
        // backup cannot fetch the new one by mistake.
        const std::string name = "backup-" + user + "-" + std::to_string(++serial_) + ".save";
        backups_[user] = {name, q.get_file_value("savefile").content};
        reply(r, {{"status", "ok"}, {"data", name}});
    }

    struct Code {
        std::string challenge, client, redirect;
    };

    // Declared before local_, because members are built in declaration order and the server is
    // constructed from the certificate's file paths.
    TestCertificate cert_;
    nettest::LocalServer local_;
    // Mutable so that the const accessors can lock it.
    mutable std::mutex mutex_;
    int serial_ = 0;
    std::map<std::string, Code> codes_;
    // Token to the account's e-mail and the key suffix of the service that issued it.
    std::map<std::string, std::pair<std::string, std::string>> issued_;
    // User key to user id; sessions_ maps a session to that same id, and backups_ is keyed by it.
    std::map<std::string, std::string> users_;
    std::map<std::string, std::string> sessions_;
    // User id to the backup's file name and its bytes, one entry per user.
    std::map<std::string, std::pair<std::string, std::string>> backups_;
    std::vector<std::string> calls_;
    std::vector<nlohmann::json> bodies_;
    std::vector<std::string> raw_;
};

}  // namespace refserver
