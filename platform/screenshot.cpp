/*
 * Turns capture requests into a PNG file over the phases of one frame. A request only raises a
 * pending count. The render-phase system moves that count to the armed one, and the end-of-frame
 * system reads the screen, writes the image and queues the completion events. Both systems are
 * registered on the first call to screenshots(), which every other use goes through. The target
 * folder is worked out again for each write, from the environment and the user-dirs file.
 */
#include "platform/screenshot.h"

#include "platform/app.h"
#include "platform/frame.h"
#include "platform/log.h"
#include "platform/render.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace plat {

namespace {

std::string timestampName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &local);
    return buf;
}

// A free path in `folder` for this second ("..._2.png" when taken twice in one second).
std::filesystem::path freePath(const std::filesystem::path& folder) {
    const std::string stem = timestampName();
    std::filesystem::path p = folder / (stem + ".png");
    // Counting starts at 2 because the plain name is the first shot; a third one in the same
    // second ends in "_3".
    for (int i = 2; std::filesystem::exists(p); ++i) p = folder / (stem + "_" + std::to_string(i) + ".png");
    return p;
}

// The value of XDG_PICTURES_DIR in a user-dirs file ("$HOME/Pictures" form), or empty.
std::string picturesFromUserDirs(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    // The first line that begins with the key decides the result, so a line starting with "#" is
    // passed over. A file that cannot be opened yields no lines and ends in the empty result.
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const char* home = std::getenv("HOME");
        // The 5 is the length of "$HOME": with HOME=/home/u, "$HOME/Pictures" becomes
        // "/home/u/Pictures".
        if (value.rfind("$HOME", 0) == 0) value = std::string(home ? home : "") + value.substr(5);
        // The home folder itself means the pictures directory is switched off.
        if (!value.empty() && value.front() == '/' && (!home || std::filesystem::path(value) != home)) return value;
        return {};
    }
    return {};
}

std::string picturesDirectory() {
    // The variable wins over the file, but only as an absolute path; a relative or empty value
    // falls through to the file.
    if (const char* v = std::getenv("XDG_PICTURES_DIR"); v && *v == '/') return v;
    std::filesystem::path config;
    if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && *v == '/') {
        config = v;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        config = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return picturesFromUserDirs(config / "user-dirs.dirs");
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

struct ScreenshotSystems {
    ScreenshotSystems() {
        // After the renderer's own system in the render phase.
        frame::addSystem(Phase::Render, [] { screenshots().armIfPending(); }, 1000);
        frame::addSystem(Phase::EndOfFrame, [] { screenshots().writeIfArmed(); });
    }
};

std::string screenshotFolder() {
    const std::string pictures = picturesDirectory();
    if (!pictures.empty()) return (std::filesystem::path(pictures) / "gesto").string();
    return (std::filesystem::path(app::userDataFolder()) / "Screenshots").string();
}

Screenshots& screenshots() {
    static Screenshots s;
    // Being static, this registers the two systems once. Their lambdas call screenshots() only
    // when a phase runs, so construction does not re-enter this function.
    static ScreenshotSystems systems;
    return s;
}

void Screenshots::capture() { ++pending_; }

void Screenshots::armIfPending() {
    // A capture asked for after this step stays pending until the next frame's render phase.
    armed_ += pending_;
    pending_ = 0;
}

void Screenshots::writeIfArmed() {
    if (armed_ == 0) return;
    const int count = armed_;
    // Cleared before the work, so a failed write is reported once and not tried again next frame.
    armed_ = 0;
    std::string path;
    bool ok = false;
    if (render::backend() && app::screenWidth() > 0 && app::screenHeight() > 0) {
        const PixelFormat format = color_ == ColorFormat::Rgba ? PixelFormat::Rgba32 : PixelFormat::Rgb24;
        const Image img = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()}, format);
        std::error_code ec;
        const std::filesystem::path folder = screenshotFolder();
        std::filesystem::create_directories(folder, ec);
        const std::filesystem::path file = freePath(folder);
        ok = !ec && writeFile(file, img.encodePng());
        if (ok) path = file.string();
        else log::error("screenshot", "could not write " + file.string());
    } else {
        log::warning("screenshot", "nothing was rendered to capture");
    }
    // Requests armed together share one file: three capture() calls before the render phase give
    // one PNG and three events with the same path. On failure the path is empty.
    for (int i = 0; i < count; ++i) frame::queueEvent([ok, path] { screenshots().onCaptureEnd()(ok, path); });
}

}  // namespace plat
