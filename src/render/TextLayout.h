#pragma once

#include <string_view>

#include "FontSet.h"
#include "SdlHandles.h"
#include "engine/ui/Text.h"
#include "text/LineBreak.h"
#include "text/TextMeasure.h"

namespace vorn::render {

// Blocks sit in their boxes as the portable layout says.
using text::alignmentX;
using text::alignmentY;

// The text laid out for a box `width` pixels wide as the portable measure lays it out with the
// fonts' advances (text::TextMeasure): its lines, and where each run of one font starts.
text::TextBlock layoutTextBlock(FontSet& fonts, std::string_view utf8, int pixelSize, int width);

// That block drawn: white with coverage in alpha, lines aligned within the block, as large as
// the layout says. Null when nothing would show (empty text, no font).
SurfacePtr renderTextBlock(FontSet& fonts, std::string_view utf8, int pixelSize, int width, engine::TextAlign align);

}  // namespace vorn::render
