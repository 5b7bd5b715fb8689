// signin.h: seams for the four account services. Completions arrive in the event phase.
//
// On the desktop every request fails with kNotAvailable in the next event phase; tests install
// scripted services (platform/testing/scripted_signin.h) that answer as told.
#pragma once

#include "platform/json.h"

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
    virtual void authenticate(Completion done) = 0;
    virtual std::string localUserId() const = 0;
    virtual void signOut() = 0;
};

class Facebook {
public:
    struct Result {
        bool loggedIn = false;  // false when cancelled or failed
        bool cancelled = false;
        std::string error;
        std::string userId;
    };
    using InitCompletion = std::function<void()>;
    using VisibilityFn = std::function<void(bool shown)>;
    using LoginCompletion = std::function<void(Result)>;
    using GraphCompletion = std::function<void(json::Value)>;
    virtual ~Facebook() = default;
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
    };
    using Completion = std::function<void(Outcome)>;
    virtual ~Google() = default;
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
    virtual void logIn(LoginCompletion done) = 0;
    virtual void credentialState(std::string userId, StateCompletion done) = 0;
};

GameServices& gameServices();
Facebook& facebook();
Google& google();
Apple& apple();

// Install a service; none restores the desktop implementation.
void setGameServices(std::unique_ptr<GameServices> service);
void setFacebook(std::unique_ptr<Facebook> service);
void setGoogle(std::unique_ptr<Google> service);
void setApple(std::unique_ptr<Apple> service);

}  // namespace plat::signin
