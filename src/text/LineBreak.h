#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"

namespace vorn::text {

// How far along the free space a text sits for an alignment: 0 left/top, 0.5 middle, 1 right/bottom.
float alignmentX(engine::TextAlign align);
float alignmentY(engine::TextAlign align);

// The characters a label lays out from its UTF-8 text: tabs become spaces, other control
// characters (which have no glyph) are left out, newlines stay.
std::u32string drawnCharacters(std::string_view utf8);
// Without the break spaces at its end.
std::u32string_view trimEnd(std::u32string_view s);

using MeasureText = std::function<int(std::u32string_view)>;

// Splits text into lines no wider than `width` where it can: at newlines, after spaces, and
// between Chinese or Japanese characters; a word wider than a line is broken between characters.
// Spaces at the end of a line are dropped.
std::vector<std::u32string> breakLines(std::u32string_view text, int width, const MeasureText& measure);

}  // namespace vorn::text
