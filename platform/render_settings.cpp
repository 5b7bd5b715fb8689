/*
 * Holds the one shared settings object and rounds sample counts, so 6 becomes 4 and 1 becomes 0.
 */
#include "platform/render_settings.h"

namespace plat::render {

void Settings::setAntiAliasing(int samples) {
    antiAliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
    // Asking for 0 counts as a choice too.
    antiAliasingChosen_ = true;
}

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace plat::render
