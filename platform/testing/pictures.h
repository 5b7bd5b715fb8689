// pictures.h: what a GL harness drew, and keeping it as a test artefact.
//
//   const Image shot = plat::testing::drawFrame(h);      // runs one frame, reads the whole screen
//   plat::testing::keepArtifact(shot, "rigs_posed.png");  // under $GESTO_ARTIFACT_DIR, when set
#pragma once

#include "platform/image.h"
#include "platform/testing/harness.h"

#include <optional>
#include <string>

namespace plat::testing {

// Runs one frame and returns the screen as it stood at the end of that frame.
Image drawFrame(Harness& h, PixelFormat format = PixelFormat::Rgb24);

// Writes the image as a PNG named `name` into $GESTO_ARTIFACT_DIR; nothing when it is unset.
void keepArtifact(const Image& image, const std::string& name);

// A reference picture from a file; none when it is missing or does not decode.
std::optional<Image> loadPicture(const std::string& path);

// Mean absolute difference of two images of one size over the colour channels, 0..255.
double meanDifference(const Image& a, const Image& b);

}  // namespace plat::testing
