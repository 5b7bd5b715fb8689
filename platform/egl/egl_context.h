// egl_context.h: a headless OpenGL 3.3 core context on Mesa's surfaceless EGL platform (no display,
// no window). Draw into your own framebuffer and read the pixels back.
#pragma once

#include <memory>

namespace plat {

class EglContext {
public:
    // Made current on success; nullptr (and one log line) when no context can be had.
    static std::unique_ptr<EglContext> create();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace plat
