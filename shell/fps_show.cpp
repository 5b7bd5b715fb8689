#include "shell/fps_show.h"

#include "platform/debug_gui.h"
#include "platform/scene.h"

#include <algorithm>
#include <cstdio>

using namespace plat;

PLAT_COMPONENT(FPS_Show, "FPS_Show");

void FPS_Show::onStart() { startRoutine(measuring()); }

void FPS_Show::onUpdate() {
    // A paused clock has no frame time to divide by; such frames are not counted.
    const double delta = clock::delta();
    if (delta <= 0.0) return;
    accum += static_cast<float>(clock::timeScale() / delta);
    ++frames;
}

void FPS_Show::Measure() {
    // Before any frame is counted there is no rate: it reads 0 until the next measurement.
    const float fps = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(nbDecimal, 0, 10), fps);
    sFPS = text;
    if (fps >= 30.0f) {
        color = {0.0f, 1.0f, 0.0f, 1.0f};
    } else if (fps > 10.0f) {
        color = {1.0f, 0.0f, 0.0f, 1.0f};
    } else {
        color = {1.0f, 0.92f, 0.016f, 1.0f};
    }
    accum = 0.0f;
    frames = 0;
}

Routine FPS_Show::measuring() {
    while (true) {
        Measure();
        co_await waitSeconds(frequency);
    }
}

void FPS_Show::onDebugGui() {
    const Color drawn = updateColor ? color : Color{1.0f, 1.0f, 1.0f, 1.0f};
    startRect = debugGui::window("FPS_Show", startRect, "", [&] {
        debugGui::setColor(drawn);
        debugGui::label(sFPS + " FPS");
    });
}
