#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayList.h"

namespace vorn::tools {

// One placeholder picture: a size, a background and shapes drawn in order, in picture pixels
// from the top-left corner.
struct PictureSpec {
    std::string name;
    int width = 0, height = 0;
    engine::DisplayList items;
};

// Reads a picture manifest (docs/content.md). Problems are added to `errors` as
// "FILE: /pointer: message"; pictures with problems are left out.
std::vector<PictureSpec> readManifest(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);

// Draws every picture with the game's own renderer and writes "<name>.png" into `folder`.
// Returns false (with the reasons in `errors`) if any could not be written.
bool writePictures(const std::vector<PictureSpec>& pictures, const std::string& folder, std::vector<std::string>& errors);

}  // namespace vorn::tools
