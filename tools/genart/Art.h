#pragma once

#include <string>
#include <vector>

#include "content/PictureManifest.h"

namespace vorn::tools {

using content::PictureSpec;

// Draws every picture with the game's own renderer and writes "<name>.png" into `folder`.
// Returns false (with the reasons in `errors`) if any could not be written.
bool writePictures(const std::vector<PictureSpec>& pictures, const std::string& folder, std::vector<std::string>& errors);

}  // namespace vorn::tools
