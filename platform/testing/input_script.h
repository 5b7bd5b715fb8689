// input_script.h: scripted input for headless runs, one command per line.
//
//   frame [N]                      runs N frames (default 1) of 1/60 s
//   key NAME | key Ctrl+NAME       presses and releases NAME for the next frame; the keys before
//                                  '+' (Ctrl, Shift, Alt or any key name) are held through it
//   keydown NAME, keyup NAME       holds or lets go of a key until told otherwise
//   tap X Y                        a left click: press in one frame, release in the next
//   drag X0 Y0 X1 Y1 FRAMES        a left-button drag over FRAMES frames, then the release
//   screenshot FILE                draws the next frame and writes it to FILE as a PNG
// Pixels have their origin at the bottom left. Blank lines and lines starting with '#' are skipped.
//
//   plat::testing::InputScript script;
//   for (const std::string& line : lines) if (!script.run(line)) report(line);
#pragma once

#include "platform/input.h"
#include "platform/math.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class EglContext;
namespace gl {
class GlRenderer;
}
}  // namespace plat

namespace plat::testing {

class InputScript {
public:
    static constexpr double kDelta = 1.0 / 60.0;

    InputScript();
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // False for a line it cannot read or carry out (a screenshot without GL, a file not written).
    bool run(const std::string& line);
    // One frame; keys held for one frame only are let go after it.
    void frame();

    int framesRun() const { return framesRun_; }
    bool quit() const { return quit_; }

private:
    void drag(Vec2 from, Vec2 to, int steps);
    bool screenshot(const std::string& path);

    int framesRun_ = 0;
    bool quit_ = false;
    std::vector<input::Key> releaseAfterFrame_;
    // Made when the first screenshot asks for a picture and nothing draws yet; from then on every
    // frame is drawn.
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<gl::GlRenderer> renderer_;
};

}  // namespace plat::testing
