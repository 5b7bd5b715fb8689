// fisheye.h: radial barrel distortion of the 3D image, on the main camera's node.
#pragma once

#include "platform/scene.h"

namespace plat {

class FishEyeEffect : public Component {
public:
    // 0 none .. 1 the strongest offered, monotone between. May change while the effect is off.
    float strength() const { return strength_; }
    void setStrength(float s) { strength_ = std::clamp(s, 0.0f, 1.0f); }

    PLAT_FIELDS(FishEyeEffect, strength_)

private:
    float strength_ = 0.5f;
};

}  // namespace plat
