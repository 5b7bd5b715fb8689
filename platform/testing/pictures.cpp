#include "platform/testing/pictures.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/render.h"

#include <cstdlib>
#include <filesystem>

namespace plat::testing {

Image drawFrame(Harness& h, PixelFormat format) {
    Image out;
    const auto id = frame::addSystem(Phase::EndOfFrame, [&] {
        out = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()}, format);
    });
    h.frame();
    frame::removeSystem(id);
    return out;
}

void keepArtifact(const Image& image, const std::string& name) {
    const char* dir = std::getenv("GESTO_ARTIFACT_DIR");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    files::writeAllBytes((std::filesystem::path(dir) / name).string(), image.encodePng());
}

}  // namespace plat::testing
