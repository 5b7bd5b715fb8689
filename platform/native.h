// native.h: the platform's own dialogs and indicators.
//
// alert() is a one-button modal alert; its completion runs in the event phase after the button was
// pressed. The desktop implementation logs the text and answers in the next event phase until the
// UI draws alerts itself (it replaces the implementation through setDialogs).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace plat::native {

using AlertCompletion = std::function<void(std::string buttonName)>;

void alert(const std::string& title, const std::string& text, const std::string& button, AlertCompletion done);

// On shows and animates the large activity indicator, off hides it; the UI reads the flag.
void setActivityIndicator(bool on);
bool isActivityIndicatorOn();

// The seam behind alert(): the desktop implementation, a UI-drawn one, or a scripted one in tests.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void alert(const std::string& title, const std::string& text, const std::string& button,
                       AlertCompletion done) = 0;
};

// Installs `dialogs`; none restores the desktop implementation.
void setDialogs(std::unique_ptr<Dialogs> dialogs);

}  // namespace plat::native
