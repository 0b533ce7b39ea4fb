#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::frontends {

// Width in pixels of one line of text at the size being laid out.
using MeasureLine = std::function<float(std::string_view utf8)>;

// The lines of a label `width` pixels wide: breaks at newlines, after spaces and between Chinese
// or Japanese characters; a word wider than the line is cut between characters; spaces at a
// line's end are dropped. The page draws each line as given, so the breaks are decided here.
// This is the web's own interim layout: the one function to swap for the shared layout.
std::vector<std::string> breakTextLines(std::string_view utf8, float width, const MeasureLine& measure);

}  // namespace vorn::frontends
