/*
 * Plays the account services for tests: a request queues an event that hands the scripted answer
 * to the completion, so the caller hears back after its own call has returned. Answers are copied
 * at the time of the call, except the flag that init uses. What the app asked for is recorded at
 * once and can be checked before the event phase. An empty completion is accepted.
 */
#include "platform/testing/scripted_signin.h"

#include "platform/frame.h"

namespace plat::testing {

void ScriptedGameServices::authenticate(Completion done) {
    frame::queueEvent([this, done = std::move(done), ok = succeed, e = error] {
        authenticated_ = ok;
        if (done) done(ok, e);
    });
}

void ScriptedGameServices::signOut() {
    ++signOuts;
    authenticated_ = false;
}

void ScriptedFacebook::init(InitCompletion done, VisibilityFn visibilityFn) {
    visibility = std::move(visibilityFn);
    frame::queueEvent([this, done = std::move(done)] {
        // Read when the event runs, so a change made after init still counts. The completion fires
        // on failure too and carries no result; isInitialized tells which it was.
        initialized_ = initSucceeds;
        if (done) done();
    });
}

void ScriptedFacebook::logIn(std::vector<std::string> permissions, LoginCompletion done) {
    requestedPermissions = std::move(permissions);
    frame::queueEvent([done = std::move(done), r = loginResult] {
        if (done) done(r);
    });
}

void ScriptedFacebook::graphGet(std::string query, GraphCompletion done) {
    queries.push_back(query);
    auto it = graph.find(query);
    json::Value answer = it != graph.end() ? it->second : json::Value{{"error", {{"message", "unknown query"}}}};
    frame::queueEvent([done = std::move(done), answer = std::move(answer)] {
        if (done) done(answer);
    });
}

void ScriptedGoogle::configure(std::string clientId, bool email, bool game) {
    webClientId = std::move(clientId);
    requestEmail = email;
    gameSignIn = game;
}

void ScriptedGoogle::signIn(Completion done) {
    frame::queueEvent([done = std::move(done), o = outcome] {
        if (done) done(o);
    });
}

void ScriptedApple::logIn(LoginCompletion done) {
    frame::queueEvent([done = std::move(done), e = loginError, id = userId] {
        // A scripted error wins: the user id is then passed as empty.
        if (done) done(e, e.empty() ? id : std::string());
    });
}

void ScriptedApple::credentialState(std::string, StateCompletion done) {
    frame::queueEvent([done = std::move(done), s = state, e = stateError] {
        if (done) done(s, e);
    });
}

}  // namespace plat::testing
