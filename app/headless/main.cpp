// gesto-headless [--frames N] [--script file] [--scene name]
// Runs a registered scene ("mainScene_empty" is the editing scene; none: an empty one) for N
// frames of 1/60 s with no window. A script feeds input, one command per line: `frame`,
// `key Escape`, `tap x y`, `drag x0 y0 x1 y1 frames` (pixels, bottom-left origin; tap and drag use
// the left mouse button). Blank lines and lines starting with '#' are skipped.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/main_scene.h"
#include "platform/app.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace {

constexpr double kDelta = 1.0 / 60.0;

struct Runner {
    int framesRun = 0;
    bool quit = false;

    void frame() {
        if (quit) return;
        plat::frame::step(kDelta);
        ++framesRun;
        quit = plat::frame::handleQuitRequest();
    }

    void drag(plat::Vec2 from, plat::Vec2 to, int steps) {
        auto& in = plat::input::backend();
        in.moveMouse(from);
        in.pressButton(0);
        frame();
        for (int i = 1; i <= steps; ++i) {
            in.moveMouse(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frame();
        }
        in.releaseButton(0);
        frame();
    }

    // Returns false (with a message) for a line it cannot read.
    bool run(const std::string& line) {
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd) || cmd[0] == '#') return true;
        if (cmd == "frame") {
            frame();
            return true;
        }
        if (cmd == "key") {
            std::string name;
            in >> name;
            const plat::input::Key key = plat::input::keyFromName(name);
            if (key == plat::input::Key::None) return false;
            plat::input::backend().pressKey(key);
            plat::input::backend().releaseKey(key);
            return true;
        }
        if (cmd == "tap") {
            float x = 0, y = 0;
            if (!(in >> x >> y)) return false;
            drag({x, y}, {x, y}, 0);
            return true;
        }
        if (cmd == "drag") {
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            int steps = 0;
            if (!(in >> x0 >> y0 >> x1 >> y1 >> steps) || steps < 1) return false;
            drag({x0, y0}, {x1, y1}, steps);
            return true;
        }
        return false;
    }
};

int usage() {
    std::fprintf(stderr, "usage: gesto-headless [--frames N] [--script file] [--scene name]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1;
    std::string script;
    std::string sceneName;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
    if (!sceneName.empty() && !plat::scene::loadScene(sceneName)) {
        std::fprintf(stderr, "running an empty scene instead\n");
    }

    Runner runner;
    if (!script.empty()) {
        std::ifstream file(script);
        if (!file) {
            std::fprintf(stderr, "cannot read the script %s\n", script.c_str());
            return 2;
        }
        std::string line;
        int number = 0;
        while (std::getline(file, line) && !runner.quit) {
            ++number;
            if (!runner.run(line)) std::fprintf(stderr, "%s:%d: skipped unreadable line: %s\n", script.c_str(), number, line.c_str());
        }
    }
    while (runner.framesRun < frames && !runner.quit) runner.frame();
    if (!runner.quit) {
        plat::app::quit();
        plat::frame::handleQuitRequest();
    }
    return 0;
}
