// texture.h: an image with a GPU twin. The renderer uploads it when first drawn and again after
// apply(); the pixels stay readable on the CPU through image().
#pragma once

#include "platform/handle.h"
#include "platform/image.h"

namespace plat {

class Texture {
public:
    static Asset<Texture> fromImage(const Image& image, bool mipmaps = false);

    const Image& image() const { return image_; }
    Image& image() { return image_; }
    bool mipmaps() const { return mipmaps_; }
    // Sends the current image() to the GPU at the next draw.
    void apply() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    Image image_;
    bool mipmaps_ = false;
    std::uint64_t version_ = 1;
};

}  // namespace plat
