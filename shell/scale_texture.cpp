#include "shell/scale_texture.h"

#include <vector>

plat::Image ScaleTexture(const plat::Image& source, int targetWidth, int targetHeight) {
    plat::Image target(targetWidth, targetHeight, source.format());
    if (targetWidth <= 0 || targetHeight <= 0 || source.width() <= 0 || source.height() <= 0) return target;
    const float sourceWidth = static_cast<float>(source.width());
    const float sourceHeight = static_cast<float>(source.height());
    // Kept in this form (one over the target size, up to float rounding) so that the samples
    // agree with the thumbnails of earlier versions.
    const float xStep = (1.0f / sourceWidth) * (sourceWidth / static_cast<float>(targetWidth));
    const float yStep = (1.0f / sourceHeight) * (sourceHeight / static_cast<float>(targetHeight));
    std::vector<plat::Color> colours(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int index = static_cast<int>(i);
        const float u = xStep * static_cast<float>(index % targetWidth);
        const float v = yStep * static_cast<float>(index / targetWidth);
        colours[i] = source.sampleBilinear(u, v);
    }
    target.setPixels(colours);
    return target;
}
