#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FaceMetrics.h"

namespace vorn::text {

// A stretch of a line drawn with one face: `face` 0 is the language's first, 1 its second.
struct TextRun {
    int face = 0;
    std::u32string text;
    std::int64_t x64 = 0;        // where its pen starts on the line, in 1/64 pixels
    std::int64_t advance64 = 0;  // how far its pen moves
};

struct TextLine {
    std::u32string text;
    std::vector<TextRun> runs;
    int width = 0;   // whole pixels that hold every advance
    int ascent = 0;  // the highest of its faces': where the baseline lies below the line's top
    int height = 0;  // the largest line skip of its faces
};

// A text laid out in a box: its lines top to bottom, as wide as the widest, as high as all.
struct TextBlock {
    std::vector<TextLine> lines;
    int width = 0;
    int height = 0;
};

// Measures and lays out texts in a language's two faces: each character in the first face
// unless only the second has it; spaces and joining marks stay with the run before them. A line
// is as wide as the sum of its glyphs' advances at the pixel size, rounded up to whole pixels.
// The same code runs on the desktop (faces read from the font files) and in the browser (faces
// from the build's advance table), so both break every text at the same places.
class TextMeasure {
public:
    // A missing face lacks every character; with both missing nothing is measured.
    TextMeasure(const FaceMetrics* first, const FaceMetrics* second);

    const FaceMetrics* face(int index) const { return _faces[index]; }

    // Runs without positions; empty when neither face is there.
    std::vector<TextRun> runs(std::u32string_view text) const;
    int width(std::u32string_view line, int pixelSize) const;
    TextLine line(std::u32string_view text, int pixelSize) const;
    // The characters `text` (see drawnCharacters) broken into lines no wider than `width`.
    TextBlock layout(std::u32string_view text, int pixelSize, int width) const;

private:
    // Each glyph's advance is rounded to 1/64 pixel before they are added (the desktop draws each
    // glyph at the pen this gives, rounded to a whole pixel).
    static std::int64_t advance64(const FaceMetrics& face, std::u32string_view text, int pixelSize);

    const FaceMetrics* _faces[2];
};

}  // namespace vorn::text
