#include "platform/signin.h"

#include "platform/frame.h"

namespace plat::signin {
namespace {

// Runs `done(args...)` in the next event phase.
template <class Fn, class... Args>
void later(Fn done, Args... args) {
    frame::queueEvent([done = std::move(done), args...]() mutable {
        if (done) done(std::move(args)...);
    });
}

class DesktopGameServices : public GameServices {
public:
    void authenticate(Completion done) override { later(std::move(done), false, std::string(kNotAvailable)); }
    std::string localUserId() const override { return {}; }
    void signOut() override {}
};

class DesktopFacebook : public Facebook {
public:
    bool isInitialized() const override { return false; }
    void init(InitCompletion done, VisibilityFn) override { later(std::move(done)); }
    void activateApp() override {}
    void logIn(std::vector<std::string>, LoginCompletion done) override {
        Result failed;
        failed.error = kNotAvailable;
        later(std::move(done), failed);
    }
    void graphGet(std::string, GraphCompletion done) override {
        later(std::move(done), json::Value{{"error", {{"message", kNotAvailable}}}});
    }
};

class DesktopGoogle : public Google {
public:
    void configure(std::string, bool, bool) override {}
    void signIn(Completion done) override {
        Outcome faulted;
        faulted.errors = {kNotAvailable};
        later(std::move(done), faulted);
    }
    void signOut() override {}
};

class DesktopApple : public Apple {
public:
    void logIn(LoginCompletion done) override { later(std::move(done), std::string(kNotAvailable), std::string()); }
    void credentialState(std::string, StateCompletion done) override {
        later(std::move(done), State::NotFound, std::string(kNotAvailable));
    }
};

template <class Service, class Desktop>
std::unique_ptr<Service>& slot() {
    static std::unique_ptr<Service> s = std::make_unique<Desktop>();
    return s;
}

template <class Service, class Desktop>
void install(std::unique_ptr<Service> service) {
    slot<Service, Desktop>() = service ? std::move(service) : std::make_unique<Desktop>();
}

}  // namespace

GameServices& gameServices() { return *slot<GameServices, DesktopGameServices>(); }
Facebook& facebook() { return *slot<Facebook, DesktopFacebook>(); }
Google& google() { return *slot<Google, DesktopGoogle>(); }
Apple& apple() { return *slot<Apple, DesktopApple>(); }

void setGameServices(std::unique_ptr<GameServices> s) { install<GameServices, DesktopGameServices>(std::move(s)); }
void setFacebook(std::unique_ptr<Facebook> s) { install<Facebook, DesktopFacebook>(std::move(s)); }
void setGoogle(std::unique_ptr<Google> s) { install<Google, DesktopGoogle>(std::move(s)); }
void setApple(std::unique_ptr<Apple> s) { install<Apple, DesktopApple>(std::move(s)); }

}  // namespace plat::signin
