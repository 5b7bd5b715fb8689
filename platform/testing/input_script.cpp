/*
 * Turns one text line at a time into input and frames: the first word picks the command and the
 * rest are its arguments. Key commands only change the shared input backend and wait for a later
 * frame, while taps, drags and screenshots run frames themselves. After a quit request frames no
 * longer step, though lines are still parsed.
 */
#include "platform/testing/input_script.h"

#include "platform/app.h"
#include "platform/egl/egl_context.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/gl/gl_renderer.h"
#include "platform/render.h"

#include <sstream>

namespace plat::testing {

namespace {

input::Key keyNamed(const std::string& name) {
    if (name == "Ctrl") return input::Key::LeftControl;
    if (name == "Shift") return input::Key::LeftShift;
    if (name == "Alt") return input::Key::LeftAlt;
    return input::keyFromName(name);
}

// "Ctrl+Shift+Z" as its keys, the last one pressed; empty when a name is unknown.
std::vector<input::Key> chord(const std::string& text) {
    std::vector<input::Key> keys;
    // A trailing '+' is refused here because getline yields no empty last part: "Ctrl+" would
    // otherwise pass as Ctrl alone.
    if (text.empty() || text.back() == '+') return keys;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '+')) {
        const input::Key k = keyNamed(part);
        if (k == input::Key::None) return {};
        keys.push_back(k);
    }
    return keys;
}

}  // namespace

InputScript::InputScript() = default;

InputScript::~InputScript() {
    // Only a renderer made by this script is unhooked, so a backend set by someone else stays. It
    // must happen before the members are destroyed, or the backend pointer would dangle.
    if (renderer_) render::setBackend(nullptr);
}

void InputScript::frame() {
    if (quit_) return;
    frame::step(kDelta);
    ++framesRun_;
    quit_ = frame::handleQuitRequest();
    // Released after the step, so the frame just run saw these keys held.
    for (input::Key k : releaseAfterFrame_) input::backend().releaseKey(k);
    releaseAfterFrame_.clear();
}

void InputScript::drag(Vec2 from, Vec2 to, int steps) {
    auto& in = input::backend();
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

bool InputScript::screenshot(const std::string& path) {
    if (!render::backend()) {
        context_ = EglContext::create();
        if (context_) renderer_ = gl::GlRenderer::create();
        if (!renderer_) return false;
        render::setBackend(renderer_.get());
    }
    Image shot;
    // The callback writes to a local by reference, so it has to be removed before returning. After
    // a quit the frame does not step, shot is never filled and the size check below reports
    // failure.
    const auto id = frame::addSystem(Phase::EndOfFrame, [&] {
        shot = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()});
    });
    frame();
    frame::removeSystem(id);
    return shot.width() > 0 && files::writeAllBytes(path, shot.encodePng());
}

bool InputScript::run(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd) || cmd[0] == '#') return true;
    if (cmd == "frame") {
        int n = 1;
        // A failed read stores 0 in n, hence the reset: "frame" runs one frame, while an explicit
        // "frame 0" is refused.
        if (!(in >> n)) n = 1;
        if (n < 1) return false;
        for (int i = 0; i < n; ++i) frame();
        return true;
    }
    if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
        std::string name;
        in >> name;
        const std::vector<input::Key> keys = cmd == "key" ? chord(name) : std::vector<input::Key>{keyNamed(name)};
        if (keys.empty() || keys.back() == input::Key::None) return false;
        auto& backend = input::backend();
        if (cmd == "keydown") {
            backend.pressKey(keys.back());
        } else if (cmd == "keyup") {
            backend.releaseKey(keys.back());
        } else {
            // For "Ctrl+Shift+Z", Ctrl and Shift go down and are listed for release after the next
            // frame, while Z is pressed and released at once. Key lines with no frame between them
            // share that frame.
            for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
                backend.pressKey(keys[i]);
                releaseAfterFrame_.push_back(keys[i]);
            }
            backend.pressKey(keys.back());
            backend.releaseKey(keys.back());
        }
        return true;
    }
    if (cmd == "tap") {
        float x = 0, y = 0;
        if (!(in >> x >> y)) return false;
        // Zero steps skip the move loop and its division, leaving the press frame and the release
        // frame.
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
    if (cmd == "screenshot") {
        std::string path;
        return (in >> path) && screenshot(path);
    }
    return false;
}

}  // namespace plat::testing
