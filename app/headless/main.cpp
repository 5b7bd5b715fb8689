// gesto-headless [--frames N] [--script file] [--scene name] [--debug-overlay]
// Runs a registered scene ("startScene" loads the editing scene "mainScene_empty"; none: an empty one) for N
// frames of 1/60 s with no window, on a 1280 x 720 screen. A script feeds input, one command per
// line (platform/testing/input_script.h): `frame [N]`, `key Escape`, `key Ctrl+Z`, `keydown W`,
// `keyup W`, `tap x y`, `drag x0 y0 x1 y1 frames`, `screenshot file.png` (pixels, bottom-left
// origin; tap and drag use the left mouse button). Blank lines and lines starting with '#' are
// skipped.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "editor/main_scene.h"
#include "platform/app.h"
#include "platform/frame.h"
#include "platform/scene.h"
#include "platform/testing/input_script.h"
#include "shell/start_scene.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: gesto-headless [--frames N] [--script file] [--scene name] [--debug-overlay]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1;
    std::string script;
    std::string sceneName;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--debug-overlay") {
            editor::setDebugOverlays(true);
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--frames") {
            frames = std::atoi(value.c_str());
            if (frames < 0) return usage();
        } else if (arg == "--script") {
            script = value;
        } else if (arg == "--scene") {
            sceneName = value;
        } else {
            return usage();
        }
    }

    plat::clock::setManual(true);
    editor::registerMainScene();
    shell::registerStartScene();
    if (!sceneName.empty() && !plat::scene::loadScene(sceneName)) {
        std::fprintf(stderr, "running an empty scene instead\n");
    }

    plat::testing::InputScript runner;
    if (!script.empty()) {
        std::ifstream file(script);
        if (!file) {
            std::fprintf(stderr, "cannot read the script %s\n", script.c_str());
            return 2;
        }
        std::string line;
        int number = 0;
        while (std::getline(file, line) && !runner.quit()) {
            ++number;
            if (!runner.run(line)) std::fprintf(stderr, "%s:%d: could not carry out: %s\n", script.c_str(), number, line.c_str());
        }
    }
    while (runner.framesRun() < frames && !runner.quit()) runner.frame();
    if (!runner.quit()) {
        plat::app::quit();
        plat::frame::handleQuitRequest();
    }
    return 0;
}
