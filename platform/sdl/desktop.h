// desktop.h: the desktop program's loop: an SDL window, the GL renderer, and frames at the target
// frame rate until the app quits. Minimising the window sends the app to the background and stops
// frames until it is restored.
#pragma once

#include <string>

namespace plat {

struct DesktopOptions {
    std::string title = "gesto";
    std::string scene;    // registered scene built at start
    int maxFrames = -1;   // stop after this many frames (-1: run until quit)
};

// Exit code for main(): 0 after a normal quit, 1 when no window or renderer could be had.
int runDesktop(const DesktopOptions& options);

}  // namespace plat
