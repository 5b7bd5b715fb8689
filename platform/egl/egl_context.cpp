/*
 * Builds a context with no window or surface behind it, in a strict order: display, API, config,
 * context, then current on the calling thread. A failing step logs one line, releases what was
 * already set up and returns null, so an object handed out holds an initialised display and a live
 * context. The destructor unwinds from the context back to the display.
 */
#include "platform/egl/egl_context.h"
#include "platform/log.h"

#include <epoxy/egl.h>

namespace plat {

std::unique_ptr<EglContext> EglContext::create() {
    // eglGetPlatformDisplay (EGL 1.5) aborts inside epoxy before a display exists; the EXT one works.
    EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        log::error("egl", "no surfaceless display");
        return nullptr;
    }
    // The bound API is per-thread state that starts as OpenGL ES; without this call the desktop
    // core profile attributes below would not apply.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                  EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed while matching nothing, so the count is tested as well.
    if (!eglChooseConfig(dpy, configAttrs, &config, 1, &count) || count == 0) {
        log::error("egl", "no RGBA8 config");
        eglTerminate(dpy);
        return nullptr;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttrs);
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        log::error("egl", "no OpenGL 3.3 core context");
        if (ctx != EGL_NO_CONTEXT) eglDestroyContext(dpy, ctx);
        eglTerminate(dpy);
        return nullptr;
    }
    std::unique_ptr<EglContext> out(new EglContext());
    out->display_ = dpy;
    out->context_ = ctx;
    return out;
}

EglContext::~EglContext() {
    // Let go of the context first: destroying one that is still current only marks it for deletion
    // later.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
#ifndef GESTO_SANITIZE
    // Unloading the driver under LeakSanitizer reports leaks inside Mesa.
    eglTerminate(display_);
#endif
}

}  // namespace plat
