#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayList.h"

namespace vorn::content {

// One placeholder picture: a size, a background and shapes drawn in order, in picture pixels
// from the top-left corner.
struct PictureSpec {
    std::string name;
    std::string where;  // "FILE: /pictures/N", for problems found after reading
    int width = 0, height = 0;
    engine::DisplayList items;
};

// Reads a picture manifest (docs/content.md). Problems are added to `errors` as
// "FILE: /pointer: message"; pictures with problems are left out.
std::vector<PictureSpec> readManifest(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);

// Reports every picture whose name an earlier one (in this or another manifest) already has:
// one of the two would silently overwrite the other.
void checkNamesOnce(const std::vector<PictureSpec>& pictures, std::vector<std::string>& errors);

}  // namespace vorn::content
