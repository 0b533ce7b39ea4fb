#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FontSet.h"
#include "SdlHandles.h"
#include "engine/ui/Text.h"

namespace vorn::render {

// How far along the free space a text sits for an alignment: 0 left/top, 0.5 middle, 1 right/bottom.
float alignmentX(engine::TextAlign align);
float alignmentY(engine::TextAlign align);

using MeasureText = std::function<int(std::u32string_view)>;

// Splits text into lines no wider than `width` where it can: at newlines, after spaces, and
// between Chinese or Japanese characters; a word wider than a line is broken between characters.
// Spaces at the end of a line are dropped.
std::vector<std::u32string> breakLines(std::u32string_view text, int width, const MeasureText& measure);

// The text laid out for a box `width` pixels wide, white with coverage in alpha, lines aligned
// within the block. Null when nothing would show (empty text, no font).
SurfacePtr renderTextBlock(FontSet& fonts, std::string_view utf8, int pixelSize, int width, engine::TextAlign align);

}  // namespace vorn::render
