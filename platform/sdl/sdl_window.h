// sdl_window.h: the desktop window: SDL2 with an OpenGL 3.3 core context, resizable and HiDPI
// aware (sizes are drawable pixels). Its events feed the input state and the frame hooks.
// Under SDL_VIDEODRIVER=offscreen the same code runs with no display.
#pragma once

#include "platform/math.h"

#include <memory>
#include <string>

namespace plat {

class SdlWindow {
public:
    struct Options {
        std::string title = "gesto";
        Vec2i size{1280, 720};
    };
    // Context current and the input state sized on success; nullptr (one log line) otherwise.
    static std::unique_ptr<SdlWindow> open(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Delivers pending window, mouse, wheel, keyboard and touch events. Returns false when the
    // window asked to close (app::quit() was requested).
    bool pumpEvents();
    // Minimised: the loop should wait for events instead of running frames.
    bool minimised() const { return minimised_; }
    void waitForEvent() const;
    Vec2i drawableSize() const;
    void swap();
    void setVSync(int count);

private:
    SdlWindow() = default;
    void onWindowEvent(const void* event);
    Vec2 toPixels(int x, int y) const;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool minimised_ = false;
    int vsync_ = -1;
};

}  // namespace plat
