/*
 * Holds the application's settings and pending requests in one process-wide state, next to a
 * registry of scene builders. A scene change takes two steps: switchScene records the name and a
 * shared progress object, and handleSceneSwitch later tears down the old scene, runs the builder
 * and marks that object done. Links must pass a scheme check before they reach the installed
 * opener or a spawned desktop one. Locale names are reduced to a language by their first part,
 * with script or region consulted for Chinese.
 */
#include "platform/app.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"

extern char** environ;

namespace plat::app {
namespace {

struct AppState {
    int targetFrameRate = -1;
    int width = 1280;
    int height = 720;
    // While this is unset, displayResolution() reports the screen size instead.
    std::optional<Vec2i> display;
    Orientation orientation = Orientation::LandscapeLeft;
    ProductVariant variant = ProductVariant::Android;
    std::function<void(const std::string&)> linkOpener;
    bool quitRequested = false;
    // Meaningful only while pendingSwitch is set; the two are written and cleared together.
    std::string pendingScene;
    std::shared_ptr<SceneSwitch::State> pendingSwitch;
    std::string currentScene;
};

AppState& state() {
    static AppState s;
    return s;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, so bytes above 127 have to arrive
    // as unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::map<std::string, scene::BuildFn>& scenes() {
    static std::map<std::string, scene::BuildFn> m;
    return m;
}

bool allowedLink(const std::string& url) {
    static const char* const kSchemes[] = {"https://", "mailto:", "market://", "itms-apps://", "itms-appss://"};
    const std::string l = lower(url);
    for (const char* s : kSchemes) {
        if (l.rfind(s, 0) == 0 && l.size() > std::string_view(s).size()) return true;
    }
    return false;
}

void spawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    // The link travels as a single argument, so it needs no quoting; the list has to end with a
    // null pointer.
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        log::warning("App", "could not start the link opener");
        return;
    }
    // The opener may take its time (a browser starting): it is reaped on a thread of its own, so
    // the frame never waits for it and no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace

void setTargetFrameRate(int fps) { state().targetFrameRate = fps <= 0 ? -1 : fps; }
int targetFrameRate() { return state().targetFrameRate; }

int screenWidth() { return state().width; }
int screenHeight() { return state().height; }

void setScreenSize(int width, int height) {
    // A size with a zero or negative side is ignored, and the previous size stays.
    if (width <= 0 || height <= 0) return;
    state().width = width;
    state().height = height;
}

Vec2i displayResolution() { return state().display.value_or(Vec2i{state().width, state().height}); }
void setDisplayResolution(Vec2i resolution) { state().display = resolution; }

Orientation orientation() { return state().orientation; }

void setOrientation(Orientation o) {
    AppState& s = state();
    s.orientation = o;
    const bool wantPortrait = o == Orientation::Portrait;
    // Swaps only when the shape disagrees: 1280 by 720 becomes 720 by 1280 for Portrait, while
    // going from one landscape side to the other changes nothing.
    if (wantPortrait != (s.height > s.width)) std::swap(s.width, s.height);
}

ProductVariant productVariant() { return state().variant; }
void setProductVariant(ProductVariant variant) { state().variant = variant; }

std::string deviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string("Desktop (") + u.sysname + " " + u.machine + ")";
}

Language languageFromLocale(std::string_view locale) {
    // The encoding and modifier are cut off first, so "zh-Hant_TW.UTF-8" becomes "zh_hant_tw"
    // after the next line. Without either mark the whole text is kept.
    std::string l = lower(locale.substr(0, locale.find_first_of(".@")));
    std::replace(l.begin(), l.end(), '-', '_');
    std::vector<std::string> parts;
    // The <= lets an empty text still produce one empty part, which keeps parts.front() below
    // valid.
    for (std::size_t start = 0; start <= l.size();) {
        std::size_t end = l.find('_', start);
        if (end == std::string::npos) end = l.size();
        parts.push_back(l.substr(start, end - start));
        start = end + 1;
    }
    const std::string& code = parts.front();
    if (code == "zh") {
        // The first part that is recognised decides, so a script placed before the region wins:
        // "zh_hant_cn" is Traditional.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "hans" || p == "cn" || p == "sg") return Language::ChineseSimplified;
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return Language::ChineseTraditional;
        }
        return Language::Chinese;
    }
    // Several codes can share a language: "in" and "iw" are the older ISO 639 codes for Indonesian
    // and Hebrew, and three codes lead to Norwegian.
    static const std::pair<const char*, Language> kCodes[] = {
        {"en", Language::English},    {"ko", Language::Korean},     {"ja", Language::Japanese},
        {"id", Language::Indonesian}, {"in", Language::Indonesian}, {"ru", Language::Russian},
        {"de", Language::German},     {"es", Language::Spanish},    {"pt", Language::Portuguese},
        {"pl", Language::Polish},     {"fr", Language::French},     {"vi", Language::Vietnamese},
        {"ar", Language::Arabic},     {"fi", Language::Finnish},    {"hu", Language::Hungarian},
        {"it", Language::Italian},    {"nl", Language::Dutch},      {"tr", Language::Turkish},
        {"th", Language::Thai},       {"sv", Language::Swedish},    {"da", Language::Danish},
        {"nb", Language::Norwegian},  {"nn", Language::Norwegian},  {"no", Language::Norwegian},
        {"cs", Language::Czech},      {"el", Language::Greek},      {"he", Language::Hebrew},
        {"iw", Language::Hebrew},     {"hi", Language::Hindi},      {"uk", Language::Ukrainian},
        {"ro", Language::Romanian},
    };
    for (const auto& [c, lang] : kCodes) {
        if (code == c) return lang;
    }
    return Language::Unknown;
}

Language systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // An empty variable counts as unset. The first non-empty one settles the answer even when
        // its language is unknown: LC_ALL=C gives Unknown without a look at LANG.
        if (v && *v) return languageFromLocale(v);
    }
    return Language::Unknown;
}

bool openLink(const std::string& url) {
    if (!allowedLink(url)) {
        log::warning("App", "link not opened: only https, mailto and store links are allowed");
        return false;
    }
    if (state().linkOpener) {
        state().linkOpener(url);
    } else {
        spawnOpener(url);
    }
    // True means the link was allowed and handed on; a desktop opener that fails to start is only
    // logged.
    return true;
}

void setLinkOpener(std::function<void(const std::string&)> opener) { state().linkOpener = std::move(opener); }

void quit() { state().quitRequested = true; }
bool quitRequested() { return state().quitRequested; }
void clearQuitRequest() { state().quitRequested = false; }

SceneSwitch switchScene(const std::string& name) {
    auto st = std::make_shared<SceneSwitch::State>();
    if (!scene::hasScene(name)) {
        log::warning("App", "no scene named \"" + name + "\"");
        st->done = true;
        return SceneSwitch(st);
    }
    // A newer request replaces one still waiting. The older one is marked done, so a caller
    // polling it stops waiting, though its progress stays at 0.
    if (state().pendingSwitch) state().pendingSwitch->done = true;
    state().pendingScene = name;
    state().pendingSwitch = st;
    return SceneSwitch(st);
}

void handleSceneSwitch() {
    AppState& s = state();
    if (!s.pendingSwitch) return;
    // The request is taken out before any scene code runs, so a switchScene call made during
    // teardown or building is kept for the next round instead of being wiped.
    auto st = std::exchange(s.pendingSwitch, nullptr);
    const std::string name = std::exchange(s.pendingScene, {});
    routines::reset();
    // Must come before loadScene, or it would destroy the nodes just built.
    scene::destroyAll();
    scene::loadScene(name);
    st->progress = 1.0f;
    st->done = true;
}

std::string currentScene() { return state().currentScene; }

}  // namespace plat::app

namespace plat::scene {

// Keys are stored in lower case, so hasScene and loadScene have to lower the name in the same way
// to find them.
void registerScene(const std::string& name, BuildFn build) { app::scenes()[app::lower(name)] = std::move(build); }

bool hasScene(const std::string& name) { return app::scenes().count(app::lower(name)) != 0; }

bool loadScene(const std::string& name) {
    auto it = app::scenes().find(app::lower(name));
    if (it == app::scenes().end()) {
        log::warning("App", "no scene named \"" + name + "\"");
        return false;
    }
    // Set before the builder runs, so code inside it that asks for currentScene() gets the new
    // name, in the caller's spelling.
    app::state().currentScene = name;
    // Runs a copy, because a builder that registers its own name again would otherwise replace the
    // function while it executes.
    BuildFn build = it->second;
    build();
    return true;
}

}  // namespace plat::scene
