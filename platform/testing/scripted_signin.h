// scripted_signin.h: account services that answer as the test scripted them, in the next event
// phase, and record what the app asked for. Keep a service installed until its answers arrived.
#pragma once

#include "platform/signin.h"

#include <map>

namespace plat::testing {

class ScriptedGameServices : public signin::GameServices {
public:
    bool succeed = true;
    std::string error;
    std::string userId = "player-1";  // reads as the local user once authenticated
    std::string authCode;             // the server code once authenticated
    int signOuts = 0;

    void authenticate(Completion done) override;
    std::string localUserId() const override { return authenticated_ ? userId : std::string(); }
    std::string serverAuthCode() const override { return authenticated_ ? authCode : std::string(); }
    void signOut() override;

private:
    bool authenticated_ = false;
};

class ScriptedFacebook : public signin::Facebook {
public:
    bool initSucceeds = true;
    Result loginResult{true, false, "", "fb-user"};
    std::map<std::string, json::Value> graph;  // answers by query; others get an error object
    std::vector<std::string> requestedPermissions;
    std::vector<std::string> queries;
    int activations = 0;
    VisibilityFn visibility;  // kept so a test can hide and show the app

    bool isInitialized() const override { return initialized_; }
    void init(InitCompletion done, VisibilityFn visibilityFn) override;
    void activateApp() override { ++activations; }
    void logIn(std::vector<std::string> permissions, LoginCompletion done) override;
    void graphGet(std::string query, GraphCompletion done) override;

private:
    bool initialized_ = false;
};

class ScriptedGoogle : public signin::Google {
public:
    Outcome outcome{Outcome::Kind::Completed, "artist@example.com", {}};
    std::string webClientId;
    bool requestEmail = false;
    bool gameSignIn = false;
    int signOuts = 0;

    void configure(std::string clientId, bool email, bool game) override;
    void signIn(Completion done) override;
    void signOut() override { ++signOuts; }
};

class ScriptedApple : public signin::Apple {
public:
    std::string loginError;
    std::string userId = "apple-user";
    State state = State::Authorized;
    std::string stateError;

    void logIn(LoginCompletion done) override;
    void credentialState(std::string user, StateCompletion done) override;
};

}  // namespace plat::testing
