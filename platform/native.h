// native.h: the platform's own dialogs, indicators and sharing.
//
// alert() is a one-button modal alert; its completion runs in the event phase after the button was
// pressed. The desktop implementation logs the text and answers in the next event phase until the
// UI draws alerts itself (it replaces the implementation through setDialogs).
//
// share() hands a picture and a text to the system share sheet or to the Twitter share view. The
// image is copied at the call. On the desktop the picture is written as a PNG into a "Shared"
// folder beside the screenshots and that folder is opened with the desktop's opener; the Twitter
// target opens the web intent for the text. The completion reports 0 in the next event phase
// (-1 when the picture could not be written).
#pragma once

#include "platform/image.h"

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

enum class ShareTarget { Sheet, Twitter };
using ShareCompletion = std::function<void(int result)>;

void share(ShareTarget target, const std::string& text, const Image& image, ShareCompletion done);

// The seam behind share(): the desktop implementation or a scripted one in tests.
class Sharing {
public:
    virtual ~Sharing() = default;
    virtual void share(ShareTarget target, const std::string& text, const Image& image, ShareCompletion done) = 0;
};

// Installs `sharing`; none restores the desktop implementation.
void setSharing(std::unique_ptr<Sharing> sharing);

}  // namespace plat::native
