/*
 * Swaps process-wide state for test state while an object lives. The environment variables get
 * their old values back at the end, while the clock mode, link opener and render backend are reset
 * to fixed defaults. Key methods only queue input, whereas clicks, taps and drags step the loop
 * themselves. Two live harnesses would overwrite each other's settings, so keep one at a time.
 */
#include "platform/testing/harness.h"

#include "platform/prefs.h"

#include <cstdlib>
#include <filesystem>

#include "platform/app.h"
#include "platform/egl/egl_context.h"
#include "platform/gl/gl_renderer.h"
#include "platform/frame.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace plat::testing {

namespace {

// Made on first use and kept for the process: contexts are slow to make under llvmpipe.
gl::GlRenderer* sharedGlRenderer() {
    // Both statics initialise once, so a failed creation is not retried and later calls keep
    // returning null. Reverse destruction order takes the renderer down before its context.
    static std::unique_ptr<EglContext> context = EglContext::create();
    static std::unique_ptr<gl::GlRenderer> renderer = context ? gl::GlRenderer::create() : nullptr;
    return renderer.get();
}

}  // namespace

Harness::Harness(Render render, Vec2i screen) {
    // The value is copied because a later setenv may invalidate the getenv pointer. The flag tells
    // an unset variable from an empty one.
    if (const char* v = std::getenv("GESTO_DATA_DIR")) {
        hadDataDir_ = true;
        previousDataDir_ = v;
    }
    if (const char* v = std::getenv("XDG_PICTURES_DIR")) {
        hadPicturesDir_ = true;
        previousPicturesDir_ = v;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "gesto-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real path. On failure
    // dataFolder_ stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) {
        dataFolder_ = pattern;
        setenv("GESTO_DATA_DIR", dataFolder_.c_str(), 1);
        // Screenshots and shared pictures stay out of the user's own pictures folder.
        setenv("XDG_PICTURES_DIR", (dataFolder_ + "/Pictures").c_str(), 1);
    } else {
        log::error("Harness", "could not create a temporary data folder");
    }
    closePrefs();
    frame::reset();
    clock::setManual(true);
    // The lambda holds this, so the destructor has to replace the opener before links_ is gone.
    app::setLinkOpener([this](const std::string& url) { links_.push_back(url); });
    input::backend().resize(screen.x, screen.y);
    if (render == Render::Gl) {
        gl::GlRenderer* renderer = sharedGlRenderer();
        render::setBackend(renderer);
        rendering_ = renderer != nullptr;
    }
}

Harness::~Harness() {
    frame::reset();
    closePrefs();
    render::setBackend(nullptr);
    clock::setManual(false);
    app::setLinkOpener({});
    if (hadDataDir_) {
        setenv("GESTO_DATA_DIR", previousDataDir_.c_str(), 1);
    } else {
        unsetenv("GESTO_DATA_DIR");
    }
    if (hadPicturesDir_) {
        setenv("XDG_PICTURES_DIR", previousPicturesDir_.c_str(), 1);
    } else {
        unsetenv("XDG_PICTURES_DIR");
    }
    std::error_code ec;
    // With the error_code overload a failed removal is ignored; an exception leaving a destructor
    // would end the process.
    if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ec);
}

void Harness::frame(double dt) {
    // If the third frame of frames(10) quits, the other seven calls do nothing.
    if (quit_) return;
    frame::step(dt);
    quit_ = frame::handleQuitRequest();
}

void Harness::frames(int count, double dt) {
    for (int i = 0; i < count; ++i) frame(dt);
}

void Harness::pressKey(input::Key key) {
    input::backend().pressKey(key);
    input::backend().releaseKey(key);
}

void Harness::keyDown(input::Key key) { input::backend().pressKey(key); }
void Harness::keyUp(input::Key key) { input::backend().releaseKey(key); }

void Harness::click(Vec2 pixels, int button) {
    input::backend().moveMouse(pixels);
    input::backend().pressButton(button);
    frame();
    input::backend().releaseButton(button);
    frame();
}

void Harness::tap(Vec2 pixels, int touchId) {
    input::backend().touchBegin(touchId, pixels);
    frame();
    input::backend().touchEnd(touchId, pixels);
    frame();
}

void Harness::drag(Vec2 from, Vec2 to, int steps, int touchId) {
    input::backend().touchBegin(touchId, from);
    frame();
    for (int i = 1; i <= steps; ++i) {
        // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100. Without the casts,
        // integer division would give 0 until the last step.
        input::backend().touchMove(touchId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        frame();
    }
    input::backend().touchEnd(touchId, to);
    frame();
}

void Harness::mouseDrag(Vec2 from, Vec2 to, int steps) {
    input::backend().moveMouse(from);
    input::backend().pressButton(0);
    frame();
    for (int i = 1; i <= steps; ++i) {
        input::backend().moveMouse(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        frame();
    }
    input::backend().releaseButton(0);
    frame();
}

}  // namespace plat::testing
