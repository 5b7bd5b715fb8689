#include "platform/native.h"

#include "platform/log.h"
#include "platform/frame.h"

namespace plat::native {
namespace {

class DesktopDialogs : public Dialogs {
public:
    void alert(const std::string& title, const std::string& text, const std::string& button,
               AlertCompletion done) override {
        log::debug("Alert", title + ": " + text);
        frame::queueEvent([button, done = std::move(done)] {
            if (done) done(button);
        });
    }
};

std::unique_ptr<Dialogs>& installed() {
    static std::unique_ptr<Dialogs> d = std::make_unique<DesktopDialogs>();
    return d;
}

bool& indicator() {
    static bool on = false;
    return on;
}

}  // namespace

void alert(const std::string& title, const std::string& text, const std::string& button, AlertCompletion done) {
    installed()->alert(title, text, button, std::move(done));
}

void setActivityIndicator(bool on) { indicator() = on; }
bool isActivityIndicatorOn() { return indicator(); }

void setDialogs(std::unique_ptr<Dialogs> dialogs) {
    installed() = dialogs ? std::move(dialogs) : std::make_unique<DesktopDialogs>();
}

}  // namespace plat::native
