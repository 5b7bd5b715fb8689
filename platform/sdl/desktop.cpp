/*
 * Owns the window and the renderer for the whole run and drives the frames between them. The
 * window comes first because opening it makes the GL context current, and as a local declared
 * earlier it also outlives the renderer.
 */
#include "platform/sdl/desktop.h"

#include "platform/app.h"
#include "platform/frame.h"
#include "platform/gl/gl_renderer.h"
#include "platform/log.h"
#include "platform/sdl/sdl_window.h"

namespace plat {

int runDesktop(const DesktopOptions& options) {
    auto window = SdlWindow::open({options.title, {1280, 720}});
    if (!window) return 1;
    auto renderer = gl::GlRenderer::create();
    if (!renderer) return 1;
    render::setBackend(renderer.get());
    const frame::SystemId present = frame::addSystem(Phase::Present, [&] {
        renderer->presentToWindow(window->drawableSize());
        window->swap();
    });
    if (!options.scene.empty() && !scene::loadScene(options.scene))
        log::warning("desktop", "no scene named " + options.scene);

    // Only frames that ran count towards maxFrames; passes spent minimised skip the increment.
    for (int frames = 0; options.maxFrames < 0 || frames < options.maxFrames;) {
        window->pumpEvents();
        if (frame::handleQuitRequest()) break;
        app::handleSceneSwitch();
        if (window->minimised()) {
            window->waitForEvent();
            continue;
        }
        window->setVSync(render::settings().vSyncCount());
        frame::runFrame();
        ++frames;
    }
    // The present system refers to the local window and renderer, so it must go before they do.
    frame::removeSystem(present);
    render::setBackend(nullptr);
    frame::reset();
    return 0;
}

}  // namespace plat
