// signin.h: seams for the four account services. Completions arrive in the event phase.
//
// On the desktop, Google and Facebook accounts sign in through the OAuth 2.0 flow for installed
// programs (the system browser, a loopback redirect on 127.0.0.1, PKCE) once setDesktopClients gave
// them a client; the game services and Apple are not available and fail with kNotAvailable in the
// next event phase. Tests install scripted services (platform/testing/scripted_signin.h).
#pragma once

#include "platform/json.h"
#include "platform/oauth_loopback.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat::signin {

inline constexpr const char* kNotAvailable = "not available on this platform";

// The device's game-services account.
class GameServices {
public:
    using Completion = std::function<void(bool success, std::string error)>;
    virtual ~GameServices() = default;
    // The service exists on this system (its sign-in button shows).
    virtual bool isAvailable() const { return true; }
    virtual void authenticate(Completion done) = 0;
    virtual std::string localUserId() const = 0;
    // A one-time code the app's server redeems to check the player (empty when there is none).
    virtual std::string serverAuthCode() const { return {}; }
    virtual void signOut() = 0;
};

class Facebook {
public:
    struct Result {
        bool loggedIn = false;  // false when cancelled or failed
        bool cancelled = false;
        std::string error;
        std::string userId;
        std::string accessToken;  // for the app's server to check who signed in
    };
    using InitCompletion = std::function<void()>;
    using VisibilityFn = std::function<void(bool shown)>;
    using LoginCompletion = std::function<void(Result)>;
    using GraphCompletion = std::function<void(json::Value)>;
    virtual ~Facebook() = default;
    virtual bool isAvailable() const { return true; }
    virtual bool isInitialized() const = 0;
    // `visibility` reports when the service's own screens hide the app (false) and give it back.
    virtual void init(InitCompletion done, VisibilityFn visibility) = 0;
    virtual void activateApp() = 0;
    virtual void logIn(std::vector<std::string> permissions, LoginCompletion done) = 0;
    // A Graph GET such as "me?fields=email"; a failure answers {"error": {"message": ...}}.
    virtual void graphGet(std::string query, GraphCompletion done) = 0;
};

class Google {
public:
    struct Outcome {
        enum class Kind { Completed, Cancelled, Faulted };
        Kind kind = Kind::Faulted;
        std::string email;                // Completed
        std::vector<std::string> errors;  // Faulted
        std::string idToken;              // Completed: for the app's server to check
    };
    using Completion = std::function<void(Outcome)>;
    virtual ~Google() = default;
    virtual bool isAvailable() const { return true; }
    virtual void configure(std::string webClientId, bool requestEmail, bool gameSignIn) = 0;
    virtual void signIn(Completion done) = 0;
    virtual void signOut() = 0;
};

class Apple {
public:
    enum class State { Revoked, Authorized, NotFound, Transferred };
    using LoginCompletion = std::function<void(std::string error, std::string userId)>;
    using StateCompletion = std::function<void(State state, std::string error)>;
    virtual ~Apple() = default;
    virtual bool isAvailable() const { return true; }
    virtual void logIn(LoginCompletion done) = 0;
    virtual void credentialState(std::string userId, StateCompletion done) = 0;
};

GameServices& gameServices();
Facebook& facebook();
Google& google();
Apple& apple();

// The desktop's OAuth clients (configuration); a client that is not usable leaves its service
// unavailable. Google's client id may also come through Google::configure.
void setDesktopClients(OAuthClient google, OAuthClient facebook);

// Install a service; none restores the desktop implementation.
void setGameServices(std::unique_ptr<GameServices> service);
void setFacebook(std::unique_ptr<Facebook> service);
void setGoogle(std::unique_ptr<Google> service);
void setApple(std::unique_ptr<Apple> service);

}  // namespace plat::signin
