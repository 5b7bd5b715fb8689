// ray.h: a half-line in world space (origin, unit direction).
#pragma once

#include "platform/math.h"

namespace plat {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{kForward};
    Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace plat
