// app.h: application services: frame rate, screen, device, links, quitting and scene switches.
// The clock is in frame.h (plat::clock); the data folders are in folders.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/folders.h"
#include "platform/math.h"

namespace plat::app {

// -1: as fast as vertical sync allows.
void setTargetFrameRate(int fps);
int targetFrameRate();

// Drawable pixels, updated in the input phase.
int screenWidth();
int screenHeight();
Vec2i displayResolution();
// Backends: the window's drawable size arrives through input::Backend::resize.
void setScreenSize(int width, int height);
void setDisplayResolution(Vec2i resolution);

enum class Orientation { Portrait, LandscapeLeft, LandscapeRight };
Orientation orientation();
// On the desktop and headless, an orientation that does not match the screen's shape swaps
// its width and height.
void setOrientation(Orientation orientation);

enum class ProductVariant { Android, IPhone };
ProductVariant productVariant();
void setProductVariant(ProductVariant variant);  // tests
std::string deviceModel();

enum class Language {
    Unknown, English, Korean, Japanese, Chinese, ChineseSimplified, ChineseTraditional,
    Indonesian, Russian, German, Spanish, Portuguese, Polish, French, Vietnamese, Arabic,
    Finnish, Hungarian, Italian, Dutch, Turkish, Thai, Swedish, Danish, Norwegian, Czech,
    Greek, Hebrew, Hindi, Ukrainian, Romanian
};
// From LC_ALL, LC_MESSAGES or LANG.
Language systemLanguage();
// "zh_CN.UTF-8" -> ChineseSimplified, "zh_TW" / "zh-Hant" -> ChineseTraditional, "zh" -> Chinese.
Language languageFromLocale(std::string_view locale);

// Hands https, mailto: and store links to the desktop's opener (never through a shell);
// false (one warning) for any other scheme.
bool openLink(const std::string& url);
// Replaces the desktop opener (the test harness records links instead). Empty restores it.
void setLinkOpener(std::function<void(const std::string&)> opener);

// Quits between frames after onQuit.
void quit();
bool quitRequested();
void clearQuitRequest();  // tests

class SceneSwitch {
public:
    struct State {
        float progress = 0.0f;
        bool done = false;
    };
    SceneSwitch() = default;
    explicit SceneSwitch(std::shared_ptr<State> s) : state_(std::move(s)) {}
    float progress() const { return state_ ? state_->progress : 0.0f; }
    bool isDone() const { return !state_ || state_->done; }

private:
    std::shared_ptr<State> state_;
};

// Switches between frames: the old scene is destroyed with hooks, the builder runs; isDone() is
// true from the next frame. An unknown name logs one warning and reads done at once.
SceneSwitch switchScene(const std::string& name);
// Between frames (called by the loop): performs a requested switch.
void handleSceneSwitch();
// The name of the last scene built ("" before any).
std::string currentScene();

}  // namespace plat::app

namespace plat::scene {
using BuildFn = std::function<void()>;
// Names match case-insensitively; registering a name again replaces its builder.
void registerScene(const std::string& name, BuildFn build);
bool hasScene(const std::string& name);
// Builds a registered scene now, without destroying anything (start-up).
bool loadScene(const std::string& name);
}  // namespace plat::scene
