#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayList.h"

namespace vorn::content {

// One placeholder picture: a size, a background and shapes drawn in order, in picture pixels
// from the top-left corner.
// A vector drawing from the art library (content/art/svg/NAME.svg) laid into a box of a
// picture: scaled to fit and centred, turned by `rotate` degrees about its middle, its
// `currentColor` set by `color`.
struct Drawing {
    std::string svg;
    engine::ScreenBox box;
    float rotate = 0;
    std::string color;  // "#rrggbb", or empty for the drawing's own
    float opacity = 1;
};

struct PictureSpec {
    std::string name;
    std::string where;  // "FILE: /pictures/N", for problems found after reading
    int width = 0, height = 0;
    engine::Color background{0.5f, 0.5f, 0.5f, 1};
    std::vector<Drawing> drawings;       // drawn over the background, in order
    std::vector<engine::ScreenBox> marks; // the golden edges of what can be tapped, over the drawings
    engine::DisplayList items;           // the background and the shapes, drawn over the drawings
};

// Reads a picture manifest (docs/content.md). Problems are added to `errors` as
// "FILE: /pointer: message"; pictures with problems are left out.
std::vector<PictureSpec> readManifest(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);

// Reports every picture whose name an earlier one (in this or another manifest) already has:
// one of the two would silently overwrite the other.
void checkNamesOnce(const std::vector<PictureSpec>& pictures, std::vector<std::string>& errors);

}  // namespace vorn::content
