/*
 * Captures what a frame drew and compares or stores it. The capture hooks a temporary system into
 * the end of the frame, so a render backend must already be set.
 */
#include "platform/testing/pictures.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/render.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace plat::testing {

Image drawFrame(Harness& h, PixelFormat format) {
    Image out;
    // Writes to a local by reference, so it is removed before returning. If the harness has
    // already quit, no frame steps and out keeps its initial value.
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

std::optional<Image> loadPicture(const std::string& path) {
    const std::optional<Bytes> bytes = files::readAllBytes(path);
    return bytes ? Image::decode(*bytes) : std::nullopt;
}

double meanDifference(const Image& a, const Image& b) {
    double sum = 0.0;
    const auto pa = a.pixels(), pb = b.pixels();
    // The loop is bounded by a alone, so b needs at least as many pixels. If only red differs, by
    // 0.1 everywhere, the result is 0.1 / 3 * 255 = 8.5.
    for (std::size_t i = 0; i < pa.size(); ++i) {
        sum += std::abs(pa[i].r - pb[i].r) + std::abs(pa[i].g - pb[i].g) + std::abs(pa[i].b - pb[i].b);
    }
    return sum / double(pa.size() * 3) * 255.0;
}

}  // namespace plat::testing
