/*
 * Shows alerts and shares pictures through two replaceable objects, one for dialogs and one for
 * sharing. The free functions forward to whichever object is installed, and the desktop versions
 * serve until another is set. The desktop versions hand their completions to frame::queueEvent
 * instead of calling them directly, so a caller does not get its answer from inside its own call.
 */
#include "platform/native.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/frame.h"
#include "platform/log.h"
#include "platform/screenshot.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

extern char** environ;

namespace plat::native {
namespace {

class DesktopDialogs : public Dialogs {
public:
    void alert(const std::string& title, const std::string& text, const std::string& button,
               AlertCompletion done) override {
        log::debug("Alert", title + ": " + text);
        // The button name is captured by copy, since the caller's string may be gone when the
        // event runs.
        frame::queueEvent([button, done = std::move(done)] {
            if (done) done(button);
        });
    }
};

// The folder in the desktop's file manager; never through a shell.
void openFolder(const std::string& folder) {
    std::string program = "xdg-open";
    // The folder is one argument of its own, so spaces or quotes in it need no escaping.
    std::vector<char*> argv = {program.data(), const_cast<char*>(folder.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        log::warning("Share", "could not start the desktop opener for " + folder);
        return;
    }
    int status = 0;
    // Waits until the opener exits and collects its status, so no zombie process is left behind.
    waitpid(pid, &status, 0);
}

class DesktopSharing : public Sharing {
public:
    void share(ShareTarget target, const std::string& text, const Image& image, ShareCompletion done) override {
        const std::string folder = screenshotFolder() + "/Shared";
        const std::string stem = folder + "/" + formatLocalTime("yyyy-MM-dd_HH-mm-ss");
        std::string file = stem + ".png";
        // A second share within the same second gets the suffix _2, the third _3, so earlier
        // pictures are not overwritten.
        for (int i = 2; files::exists(file); ++i) file = stem + "_" + std::to_string(i) + ".png";
        const bool written = files::createDirectories(folder) && files::writeAllBytes(file, image.encodePng());
        if (!written) {
            log::error("Share", "could not write " + file);
        } else if (target == ShareTarget::Twitter) {
            // Only the text goes into the link; the picture stays in the shared folder.
            app::openLink("https://twitter.com/intent/tweet?text=" + escapeUrl(text));
        } else {
            openFolder(folder);
        }
        frame::queueEvent([written, done = std::move(done)] {
            // The result tells only whether the file was written; a folder or link that fails to
            // open still reports 0.
            if (done) done(written ? 0 : -1);
        });
    }
};

std::unique_ptr<Sharing>& installedSharing() {
    static std::unique_ptr<Sharing> s = std::make_unique<DesktopSharing>();
    return s;
}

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
    // Replacing the object destroys the previous one. The fallback keeps the slot from becoming
    // null, which alert() relies on.
    installed() = dialogs ? std::move(dialogs) : std::make_unique<DesktopDialogs>();
}

void share(ShareTarget target, const std::string& text, const Image& image, ShareCompletion done) {
    installedSharing()->share(target, text, image, std::move(done));
}

void setSharing(std::unique_ptr<Sharing> sharing) {
    installedSharing() = sharing ? std::move(sharing) : std::make_unique<DesktopSharing>();
}

}  // namespace plat::native
