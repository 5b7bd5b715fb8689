#include "platform/oauth_loopback.h"

#include "platform/app.h"
#include "platform/format.h"
#include "platform/frame.h"
#include "platform/http.h"
#include "platform/log.h"

#include <sodium.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace plat::signin {

namespace {

constexpr const char* kLog = "SignIn";
constexpr std::size_t kMaxRequestBytes = 8192;
constexpr std::size_t kMaxTokenReplyBytes = 64 * 1024;

// The URL form of base64: - and _ replace + and /, and the padding goes, so the text can stand in
// a query without escaping.
std::string base64Url(const unsigned char* data, std::size_t size) {
    std::string text = base64Encode(Bytes(data, data + size));
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

// Empty when libsodium cannot start, which start() checks for. 32 bytes give 43 characters and 16
// bytes give 22.
std::string randomText(std::size_t bytes) {
    if (sodium_init() < 0) return {};
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    return base64Url(raw.data(), raw.size());
}

// RFC 3986 unreserved characters stay, every other byte is %XX.
std::string formEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum and would index
    // outside hex. The byte 0x2F becomes %2F.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string formUnescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A % without two hex digits after it is kept as it stands, so %zz stays %zz and stoi is
        // never given text it cannot read.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::map<std::string, std::string> queryOf(std::string_view target) {
    std::map<std::string, std::string> out;
    const auto q = target.find('?');
    if (q == std::string_view::npos) return out;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const auto eq = pair.find('=');
        // Splitting comes before unescaping, so code=a%26b yields the value a&b and not two pairs.
        // A repeated name keeps its last value, and a pair without = is ignored.
        if (eq != std::string_view::npos) out[formUnescape(pair.substr(0, eq))] = formUnescape(pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return out;
}

// The sizes are compared first because sodium_memcmp reads the same number of bytes from both. Its
// running time does not depend on where the texts differ.
bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

void answer(int fd, const char* status, const char* text) {
    const std::string page = std::string("<!doctype html><meta charset=\"utf-8\"><p>") + text + "</p>";
    const std::string reply = std::string("HTTP/1.1 ") + status +
                              "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                              std::to_string(page.size()) + "\r\n\r\n" + page;
    // MSG_NOSIGNAL makes a browser that has already closed the connection an error return instead
    // of a SIGPIPE, which would end the process by default.
    send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

std::vector<std::weak_ptr<LoopbackFlow::State>>& flows();

}  // namespace

// Everything one sign-in needs between frames. The polling list and the HTTP callback hold it
// weakly, so neither keeps an abandoned sign-in alive; a queued failure event holds it strongly
// until it has run.
struct LoopbackFlow::State : std::enable_shared_from_this<LoopbackFlow::State> {
    OAuthClient client;
    Done done;
    int listener = -1;
    int connection = -1;
    std::string received;
    std::string verifier;
    std::string stateText;
    std::string redirectUri;
    std::chrono::steady_clock::time_point startedAt;
    http::RequestRef exchange;

    ~State() { closeSockets(); }

    void closeSockets() {
        if (connection >= 0) close(connection);
        if (listener >= 0) close(listener);
        // Setting both to -1 lets this run again, as it does in the destructor after finish(),
        // without closing a descriptor that has since been reused.
        connection = listener = -1;
    }

    void finish(OAuthResult result) {
        closeSockets();
        exchange = {};
        // The callback is moved into a local before the call, so it may destroy the flow while it
        // runs: cancel() then clears done, not the function being executed.
        if (Done d = std::move(done)) d(std::move(result));
    }

    void fail(std::string error) {
        log::warning(kLog, "the sign-in in the browser failed: " + error);
        OAuthResult r;
        r.error = std::move(error);
        finish(std::move(r));
    }

    bool listen() {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listener < 0) return false;
        // The port is left at 0, so the system picks a free one and getsockname reads it back.
        // Binding to the loopback address keeps other machines from connecting.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 4) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return false;
        // The same text goes into the authorize address and the token request, since OAuth
        // requires the two to match.
        redirectUri = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
        return true;
    }

    // Needs redirectUri, so listen() has to succeed first. The address carries only the hash of
    // the verifier; the verifier itself goes out later, in exchangeCode(). The challenge and
    // stateText are base64Url text and need no escaping.
    std::string authorizeAddress() const {
        const char* joiner = client.authorizeUrl.find('?') == std::string::npos ? "?" : "&";
        return client.authorizeUrl + joiner + "response_type=code&client_id=" + formEscape(client.clientId) +
               "&redirect_uri=" + formEscape(redirectUri) + "&scope=" + formEscape(client.scope) +
               "&code_challenge=" + challengeOf(verifier) + "&code_challenge_method=S256&state=" + stateText;
    }

    // One frame's look at the loopback port: accept, read what arrived, act on a whole request.
    void poll() {
        if (!done) return;
        // The limit runs from start() and also covers the token exchange, because done stays set
        // until the tokens arrive.
        if (std::chrono::steady_clock::now() - startedAt > kTimeout) return fail("no answer from the browser in time");
        if (connection < 0) {
            // One connection is served at a time, and others wait in the listen queue. During the
            // token exchange the listener is -1, so accept4 fails and poll() returns.
            connection = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (connection < 0) return;
            received.clear();
        }
        char buffer[2048];
        for (;;) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
                // Checked after each read, so received holds at most 8192 + 2048 bytes before the
                // connection is dropped.
                if (received.size() > kMaxRequestBytes) return drop("400 Bad Request", "The request was too long.");
                continue;
            }
            // The browser closed the connection; without a status drop() sends nothing, and a
            // later poll can accept the next one.
            if (n == 0) return drop(nullptr, nullptr);
            break;  // nothing more this frame
        }
        // The request may arrive over several frames, so received is kept until the blank line
        // that ends the headers. Only the first line is used.
        if (received.find("\r\n\r\n") == std::string::npos) return;
        handle(received.substr(0, received.find("\r\n")));
    }

    // Closes this connection but leaves the listener open, so a stray request does not end the
    // sign-in.
    void drop(const char* status, const char* text) {
        if (status) answer(connection, status, text);
        close(connection);
        connection = -1;
    }

    void handle(const std::string& line) {
        // "GET /?code=...&state=... HTTP/1.1"
        const auto first = line.find(' ');
        const auto last = line.rfind(' ');
        // Equal positions mean a single space, as in "GET /x" without a version.
        if (line.rfind("GET ", 0) != 0 || first == last) return drop("400 Bad Request", "Not understood.");
        // For "GET /?code=a HTTP/1.1" the spaces are at 3 and 12, which gives the 8 characters
        // "/?code=a".
        const std::string target = line.substr(first + 1, last - first - 1);
        // Browsers often ask for /favicon.ico as well; that gets a 404 while the sign-in goes on
        // waiting.
        if (target != "/" && target.rfind("/?", 0) != 0) return drop("404 Not Found", "Not here.");
        std::map<std::string, std::string> query = queryOf(target);
        // The state is compared before the error or code is looked at, so a request that does not
        // belong to this sign-in can neither end nor complete it. A missing state reads as empty
        // and does not match.
        if (!sameText(query["state"], stateText)) return drop("400 Bad Request", "This answer is not for this sign-in.");
        if (!query["error"].empty()) {
            drop("200 OK", "The sign-in was cancelled. You can close this window.");
            OAuthResult r;
            // Only access_denied counts as the user's own refusal. Both kinds go straight to
            // finish(), so no warning is logged as fail() would.
            r.kind = query["error"] == "access_denied" ? OAuthResult::Kind::Cancelled : OAuthResult::Kind::Faulted;
            r.error = query["error"];
            return finish(std::move(r));
        }
        if (query["code"].empty()) return drop("400 Bad Request", "No authorization code.");
        drop("200 OK", "Signed in. You can close this window and return to the app.");
        // drop() closed only the connection; closing the listener too means no second answer is
        // accepted while the code is being exchanged.
        closeSockets();
        exchangeCode(query["code"]);
    }

    // The server hashes the verifier sent here and compares it with the earlier challenge, which
    // ties the code to the sender of the first request.
    void exchangeCode(const std::string& code) {
        std::string body = "grant_type=authorization_code&code=" + formEscape(code) +
                           "&redirect_uri=" + formEscape(redirectUri) + "&client_id=" + formEscape(client.clientId) +
                           "&code_verifier=" + formEscape(verifier);
        if (!client.clientSecret.empty()) body += "&client_secret=" + formEscape(client.clientSecret);
        // The state owns the request, so a strong reference in the request's callback could keep
        // both alive in a cycle.
        std::weak_ptr<State> weak = weak_from_this();
        exchange = http::Request::post(client.tokenUrl)
                       .setHeader("Content-Type", "application/x-www-form-urlencoded")
                       .setHeader("Accept", "application/json")
                       .setBody(Bytes(body.begin(), body.end()))
                       .setMaxResponseBytes(kMaxTokenReplyBytes)
                       .send([weak](const http::Request& req, const http::Response* resp) {
                           if (auto self = weak.lock()) self->onTokens(req, resp);
                       });
    }

    void onTokens(const http::Request& req, const http::Response* resp) {
        if (!done) return;
        if (req.state() != http::State::Finished || !resp) return fail("the token address could not be reached");
        if (!resp->isSuccess()) return fail("the token address refused the code (" + std::to_string(resp->statusCode()) + ")");
        // A reply that is not a JSON object fails here, so a Completed result has an object in
        // tokens. Which fields it holds is left to the caller.
        std::optional<json::Value> tokens = json::parse(resp->text());
        if (!tokens || !tokens->is_object()) return fail("the token address sent no tokens");
        OAuthResult r;
        r.kind = OAuthResult::Kind::Completed;
        r.tokens = std::move(*tokens);
        finish(std::move(r));
    }
};

namespace {

// The first call also registers the polling system, and the static flag keeps that to once per
// process.
std::vector<std::weak_ptr<LoopbackFlow::State>>& flows() {
    static std::vector<std::weak_ptr<LoopbackFlow::State>> list;
    static const bool polled = [] {
        frame::addSystem(Phase::Events, [] {
            auto& all = flows();
            all.erase(std::remove_if(all.begin(), all.end(), [](const auto& w) { return w.expired(); }), all.end());
            // Walks a copy because poll() can run the caller's callback, which may call start()
            // and append to the list, invalidating its iterators.
            for (const auto& weak : std::vector<std::weak_ptr<LoopbackFlow::State>>(all))
                if (auto state = weak.lock()) state->poll();
        });
        return true;
    }();
    (void)polled;
    return list;
}

}  // namespace

// Both failures found here are queued, not reported directly, so the caller holds the returned
// flow before its callback runs. If the flow is cancelled first, the queued fail() finds no
// callback to call.
std::shared_ptr<LoopbackFlow> LoopbackFlow::start(const OAuthClient& client, Done done) {
    auto state = std::make_shared<State>();
    state->client = client;
    state->done = std::move(done);
    state->verifier = randomText(32);
    state->stateText = randomText(16);
    state->startedAt = std::chrono::steady_clock::now();
    std::shared_ptr<LoopbackFlow> flow(new LoopbackFlow(state));
    if (state->verifier.empty() || !state->listen()) {
        frame::queueEvent([state] { state->fail("no loopback port for the browser's answer"); });
        return flow;
    }
    flows().push_back(state);
    if (!app::openLink(state->authorizeAddress()))
        frame::queueEvent([state] { state->fail("the browser could not be opened"); });
    return flow;
}

// Dropping the last reference cancels the sign-in, so the caller has to keep the flow until its
// callback has run.
LoopbackFlow::~LoopbackFlow() { cancel(); }

void LoopbackFlow::cancel() {
    if (!state_) return;
    // Cleared before the abort, so that a request callback arriving because of it returns at once
    // from onTokens(). Resetting state_ at the end makes a second cancel() do nothing.
    state_->done = nullptr;
    state_->exchange.abort();
    state_->closeSockets();
    state_.reset();
}

// The hash is taken over the verifier's text, not the random bytes behind it, as the S256 method
// requires. The 32-byte digest becomes 43 characters.
std::string LoopbackFlow::challengeOf(const std::string& verifier) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
    return base64Url(digest, sizeof digest);
}

// Decodes the middle of the three dot-separated parts and does not read the signature. Fewer than
// two dots, bad base64 or a payload that is not a JSON object gives nullopt.
std::optional<json::Value> LoopbackFlow::tokenPayload(const std::string& jwt) {
    const auto a = jwt.find('.');
    const auto b = a == std::string::npos ? a : jwt.find('.', a + 1);
    if (b == std::string::npos) return std::nullopt;
    std::string part = jwt.substr(a + 1, b - a - 1);
    // Reverses base64Url: the standard alphabet comes back, then = fills the length up to a
    // multiple of four, so 6 characters gain two.
    std::replace(part.begin(), part.end(), '-', '+');
    std::replace(part.begin(), part.end(), '_', '/');
    while (part.size() % 4) part += '=';
    const std::optional<Bytes> bytes = base64Decode(part);
    if (!bytes) return std::nullopt;
    std::optional<json::Value> payload = json::parse(std::string(bytes->begin(), bytes->end()));
    if (!payload || !payload->is_object()) return std::nullopt;
    return payload;
}

}  // namespace plat::signin
