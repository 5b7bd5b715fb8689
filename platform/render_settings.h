// render_settings.h: global look settings read by the renderer each frame.
#pragma once

#include "platform/math.h"

namespace plat::render {

class Settings {
public:
    void setFog(bool enabled) { fog_ = enabled; }
    bool fog() const { return fog_; }
    // Linear fog, metres from the camera.
    void setFogRange(float start, float end) {
        fogStart_ = start;
        fogEnd_ = end;
    }
    float fogStart() const { return fogStart_; }
    float fogEnd() const { return fogEnd_; }
    void setFogColor(const Color& c) { fogColor_ = c; }
    Color fogColor() const { return fogColor_; }

    void setShadows(bool on) { shadows_ = on; }
    bool shadows() const { return shadows_; }
    void setShadowDistance(float metres) { shadowDistance_ = std::max(metres, 0.0f); }
    float shadowDistance() const { return shadowDistance_; }

    // 0, 2, 4 or 8 samples; other values round down to one of these. Applied from the next frame.
    void setAntiAliasing(int samples);
    int antiAliasing() const { return antiAliasing_; }
    // Whether anything chose the sample count yet (the renderer picks a default otherwise).
    bool antiAliasingChosen() const { return antiAliasingChosen_; }

    void setVSyncCount(int count) { vsync_ = count > 0 ? 1 : 0; }
    int vSyncCount() const { return vsync_; }

private:
    bool fog_ = false;
    float fogStart_ = 10.0f;
    float fogEnd_ = 60.0f;
    Color fogColor_{0.5f, 0.5f, 0.52f, 1.0f};
    bool shadows_ = true;
    float shadowDistance_ = 20.0f;
    int antiAliasing_ = 0;
    bool antiAliasingChosen_ = false;
    int vsync_ = 1;
};

Settings& settings();

}  // namespace plat::render
