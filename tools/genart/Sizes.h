#pragma once

#include <string>
#include <vector>

#include "platform/Picture.h"
#include "render/PicturePixels.h"

namespace vorn::tools {

// Rewrites every "<folder>/*.png" through platform::encodePng, so that pictures of any PNG layout
// (a 16-bit or RGBA file from an artist) are stored in the cheapest 8-bit layout that keeps what
// the game shows of them, and writes each one at half its size into "<folder>/half" (pictures of
// a side under kSmallestHalved are left whole). Returns false with the reasons in `errors`.
bool makePictureSizes(const std::string& folder, std::vector<std::string>& errors);

// Pictures smaller than this on a side gain nothing from a half-size copy.
constexpr int kSmallestHalved = 64;

// Decoded pixels as a picture to write, and back.
platform::Picture toPicture(const render::PicturePixels& pixels);

}  // namespace vorn::tools
