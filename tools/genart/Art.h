#pragma once

#include <string>
#include <vector>

#include "content/PictureManifest.h"

namespace vorn::tools {

using content::PictureSpec;

// Draws every picture and writes "<name>.png" into `folder`: its drawings from the art library
// in `svgFolder` (with librsvg), then its shapes with the game's own renderer. Returns false
// (with the reasons in `errors`) if any could not be written.
bool writePictures(const std::vector<PictureSpec>& pictures, const std::string& folder, const std::string& svgFolder,
                   std::vector<std::string>& errors);

}  // namespace vorn::tools
