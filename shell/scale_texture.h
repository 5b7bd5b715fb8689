// scale_texture.h: the resampling that shrinks captured pictures to thumbnails.
//
//   plat::Image thumb = ScaleTexture(square, 170, 170);
//
// Target pixel (x, y) takes the source's bilinear sample at (x / targetWidth, y / targetHeight):
// the lower-left corner of the target pixel, not its centre, so the samples run from 0 up to
// (size - 1) / size in each direction. The result has the source's pixel format; the source is
// left as it is.
#pragma once

#include "platform/image.h"

plat::Image ScaleTexture(const plat::Image& source, int targetWidth, int targetHeight);
