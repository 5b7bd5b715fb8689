/*
 * Builds a shared texture around an image; nothing is uploaded here.
 */
#include "platform/texture.h"

namespace plat {

Asset<Texture> Texture::fromImage(const Image& image, bool mipmaps) {
    auto t = std::make_shared<Texture>();
    t->image_ = image;
    t->mipmaps_ = mipmaps;
    return t;
}

}  // namespace plat
