/*
 * Holds one replaceable service per account type and the desktop versions used when none is
 * installed. Requests that cannot be served are answered through later(), so the caller's
 * completion does not run inside its own call. Google and Facebook sign-ins start a LoopbackFlow
 * and turn its result into the service's own outcome type. Both read the shared client settings on
 * each call, so setDesktopClients() also affects services that already exist.
 */
#include "platform/signin.h"

#include "platform/frame.h"
#include "platform/http.h"

namespace plat::signin {
namespace {

constexpr std::size_t kMaxGraphReplyBytes = 64 * 1024;

// Runs `done(args...)` in the next event phase.
template <class Fn, class... Args>
void later(Fn done, Args... args) {
    // The arguments are stored by value because the caller's locals are gone when the event runs.
    // An empty callback is accepted and simply does nothing.
    frame::queueEvent([done = std::move(done), args...]() mutable {
        if (done) done(std::move(args)...);
    });
}

struct DesktopClients {
    OAuthClient google;
    OAuthClient facebook;
};

DesktopClients& clients() {
    static DesktopClients c;
    return c;
}

// A missing field and one that is not a string both give an empty string, so callers need to test
// only for emptiness.
std::string tokenText(const json::Value& tokens, const char* name) {
    const auto it = tokens.find(name);
    return it != tokens.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class DesktopGameServices : public GameServices {
public:
    bool isAvailable() const override { return false; }
    void authenticate(Completion done) override { later(std::move(done), false, std::string(kNotAvailable)); }
    std::string localUserId() const override { return {}; }
    void signOut() override {}
};

class DesktopFacebook : public Facebook {
public:
    bool isAvailable() const override { return clients().facebook.usable(); }
    bool isInitialized() const override { return isAvailable(); }
    // There is nothing to set up here, but the completion still arrives, as a caller waiting for
    // it expects. The visibility callback is not used.
    void init(InitCompletion done, VisibilityFn) override { later(std::move(done)); }
    void activateApp() override {}
    void logIn(std::vector<std::string> permissions, LoginCompletion done) override {
        if (!isAvailable()) {
            Result failed;
            failed.error = kNotAvailable;
            later(std::move(done), failed);
            return;
        }
        // A copy, so that the scope built below applies to this log-in only and the shared
        // settings stay unchanged.
        OAuthClient client = clients().facebook;
        // A configured scope takes precedence over the permissions asked for. Otherwise they are
        // joined with commas: "email" and "public_profile" become "email,public_profile".
        if (client.scope.empty()) {
            for (const std::string& p : permissions) client.scope += (client.scope.empty() ? "" : ",") + p;
        }
        flow_ = LoopbackFlow::start(client, [this, done = std::move(done)](OAuthResult r) {
            Result result;
            result.cancelled = r.kind == OAuthResult::Kind::Cancelled;
            result.error = r.error;
            if (r.kind == OAuthResult::Kind::Completed) {
                // The token is kept for later graphGet() calls. A completed flow without one
                // counts as a failure and also clears the token of an earlier log-in.
                accessToken_ = tokenText(r.tokens, "access_token");
                result.loggedIn = !accessToken_.empty();
                result.accessToken = accessToken_;
                if (!result.loggedIn) result.error = "no access token";
            }
            if (done) done(result);
        });
    }
    void graphGet(std::string query, GraphCompletion done) override {
        const OAuthClient& client = clients().facebook;
        // Refusals use the same JSON shape as a failed request, so the caller has one form of
        // error to handle.
        if (accessToken_.empty() || client.graphUrl.empty()) {
            const char* why = isAvailable() ? "not signed in" : kNotAvailable;
            later(std::move(done), json::Value{{"error", {{"message", why}}}});
            return;
        }
        // The query is appended as it stands, so for "me?fields=email" the configured URL must end
        // in its own slash. The token travels in a header and stays out of the URL.
        http::Request::get(client.graphUrl + query)
            .setHeader("Authorization", "Bearer " + accessToken_)
            .setMaxResponseBytes(kMaxGraphReplyBytes)
            .send([done = std::move(done)](const http::Request& req, const http::Response* resp) {
                std::optional<json::Value> answer;
                if (req.state() == http::State::Finished && resp && resp->isSuccess()) answer = json::parse(resp->text());
                // A failed request, an unsuccessful status, unreadable JSON and a reply that is
                // not an object all end in this one error, so the callback gets an object in every
                // case.
                if (!answer || !answer->is_object()) answer = json::Value{{"error", {{"message", "no answer"}}}};
                if (done) done(*answer);
            });
    }

private:
    std::shared_ptr<LoopbackFlow> flow_;
    std::string accessToken_;
};

class DesktopGoogle : public Google {
public:
    bool isAvailable() const override { return client().usable(); }
    // Only the client id matters on the desktop; the two flags are ignored.
    void configure(std::string webClientId, bool, bool) override { clientId_ = std::move(webClientId); }
    void signIn(Completion done) override {
        if (!isAvailable()) {
            Outcome faulted;
            faulted.errors = {kNotAvailable};
            later(std::move(done), faulted);
            return;
        }
        flow_ = LoopbackFlow::start(client(), [done = std::move(done)](OAuthResult r) {
            Outcome outcome;
            // An Outcome starts as Faulted, so the faulted case has only its error text to fill
            // in.
            if (r.kind == OAuthResult::Kind::Cancelled) outcome.kind = Outcome::Kind::Cancelled;
            if (r.kind == OAuthResult::Kind::Faulted) outcome.errors = {r.error};
            if (r.kind == OAuthResult::Kind::Completed) {
                outcome.idToken = tokenText(r.tokens, "id_token");
                const std::optional<json::Value> claims = LoopbackFlow::tokenPayload(outcome.idToken);
                // The email is read from the ID token's claims. Without it the sign-in still
                // completes with an empty email, whereas a missing ID token makes it fail.
                outcome.email = claims ? tokenText(*claims, "email") : std::string();
                outcome.kind = outcome.idToken.empty() ? Outcome::Kind::Faulted : Outcome::Kind::Completed;
                if (outcome.idToken.empty()) outcome.errors = {"no ID token"};
            }
            if (done) done(outcome);
        });
    }
    // Ends a sign-in still waiting in the browser; its answer never comes.
    void signOut() override { flow_.reset(); }

private:
    // Lays the id from configure() over the shared settings in a copy; an empty id leaves the
    // configured one in force.
    OAuthClient client() const {
        OAuthClient c = clients().google;
        if (!clientId_.empty()) c.clientId = clientId_;
        return c;
    }
    std::string clientId_;
    std::shared_ptr<LoopbackFlow> flow_;
};

class DesktopApple : public Apple {
public:
    bool isAvailable() const override { return false; }
    void logIn(LoginCompletion done) override { later(std::move(done), std::string(kNotAvailable), std::string()); }
    void credentialState(std::string, StateCompletion done) override {
        later(std::move(done), State::NotFound, std::string(kNotAvailable));
    }
};

// Each pair of types has its own static pointer, filled with the desktop version on first use.
// Getter and setter must name the same pair, or they would work on different slots.
template <class Service, class Desktop>
std::unique_ptr<Service>& slot() {
    static std::unique_ptr<Service> s = std::make_unique<Desktop>();
    return s;
}

template <class Service, class Desktop>
void install(std::unique_ptr<Service> service) {
    // The slot is never left null, so the getters can dereference it without a test. Assigning
    // destroys the former service, and references obtained from a getter before that end with it.
    slot<Service, Desktop>() = service ? std::move(service) : std::make_unique<Desktop>();
}

}  // namespace

GameServices& gameServices() { return *slot<GameServices, DesktopGameServices>(); }
Facebook& facebook() { return *slot<Facebook, DesktopFacebook>(); }
Google& google() { return *slot<Google, DesktopGoogle>(); }
Apple& apple() { return *slot<Apple, DesktopApple>(); }

// Replaces both clients together, so a caller changing one has to pass the other again.
void setDesktopClients(OAuthClient google, OAuthClient facebook) {
    clients().google = std::move(google);
    clients().facebook = std::move(facebook);
}

void setGameServices(std::unique_ptr<GameServices> s) { install<GameServices, DesktopGameServices>(std::move(s)); }
void setFacebook(std::unique_ptr<Facebook> s) { install<Facebook, DesktopFacebook>(std::move(s)); }
void setGoogle(std::unique_ptr<Google> s) { install<Google, DesktopGoogle>(std::move(s)); }
void setApple(std::unique_ptr<Apple> s) { install<Apple, DesktopApple>(std::move(s)); }

}  // namespace plat::signin
