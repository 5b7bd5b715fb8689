// oauth_loopback.h: the OAuth 2.0 authorization-code flow for installed programs, with PKCE (S256)
// and a loopback redirect on 127.0.0.1 (internal to the desktop sign-in services).
//
//   auto flow = LoopbackFlow::start(client, [](OAuthResult r) { ... r.tokens["id_token"] ... });
//   flow->cancel();   // no answer comes after this
//
// start() listens on a free port of 127.0.0.1 and hands the authorization page to the desktop's
// opener (the system browser). The browser comes back to http://127.0.0.1:<port>/ with the code
// and the state; a wrong state is refused and the flow keeps waiting. The code and the verifier
// are exchanged at the token address; the answer arrives in a later event phase, once. A flow not
// finished within kTimeout ends as Faulted.
#pragma once

#include "platform/json.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace plat::signin {

struct OAuthClient {
    std::string clientId;
    std::string clientSecret;  // sent when set (some services want the installed program's value)
    std::string authorizeUrl;
    std::string tokenUrl;
    std::string graphUrl;  // Facebook: the address Graph queries go under
    std::string scope;
    bool usable() const { return !clientId.empty() && !authorizeUrl.empty() && !tokenUrl.empty(); }
};

struct OAuthResult {
    enum class Kind { Completed, Cancelled, Faulted };
    Kind kind = Kind::Faulted;
    std::string error;
    json::Value tokens;  // the token address's answer (Completed)
};

class LoopbackFlow {
public:
    using Done = std::function<void(OAuthResult)>;
    static constexpr std::chrono::minutes kTimeout{10};

    static std::shared_ptr<LoopbackFlow> start(const OAuthClient& client, Done done);
    ~LoopbackFlow();
    void cancel();

    // The PKCE S256 challenge of a verifier: base64url (no padding) of its SHA-256.
    static std::string challengeOf(const std::string& verifier);
    // The payload of a JSON web token, unverified (the server checks the token itself).
    static std::optional<json::Value> tokenPayload(const std::string& jwt);

    struct State;

private:
    explicit LoopbackFlow(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace plat::signin
