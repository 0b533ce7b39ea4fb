/*
 * Splits text into runs by face, adds each run's advances in 1/64 pixels and rounds the total up
 * once. For a box, layout hands its own width function to breakLines and then passes each
 * resulting line to line, which adds positions and heights. Both go through runs and advance64, so
 * the same characters get the same width while breaking and when placed.
 */
#include "TextMeasure.h"

#include <algorithm>

#include "FaceScale.h"
#include "LineBreak.h"
#include "Unicode.h"

namespace vorn::text {

TextMeasure::TextMeasure(const FaceMetrics* first, const FaceMetrics* second) : _faces{first, second} {}

std::vector<TextRun> TextMeasure::runs(std::u32string_view text) const {
    if (!_faces[0] && !_faces[1]) return {};
    const auto has = [&](int face, char32_t c) { return _faces[face] && _faces[face]->advance(c).has_value(); };
    std::vector<TextRun> out;
    for (char32_t c : text) {
        int face;
        // The run's face is kept even if it lacks this character; at the start of the text there
        // is no run to join, so the lookup below decides.
        if (!out.empty() && (isBreakSpace(c) || attachesToPrevious(c))) face = out.back().face;  // fewer, unbroken runs
        else if (has(0, c)) face = 0;
        else if (has(1, c)) face = 1;
        else face = _faces[0] ? 0 : 1;  // neither has it: the missing-glyph box shows
        if (out.empty() || out.back().face != face) out.push_back({face, {}});
        out.back().text.push_back(c);
    }
    return out;
}

std::int64_t TextMeasure::advance64(const FaceMetrics& face, std::u32string_view text, int pixelSize) {
    const FaceScale scale(face.units(), pixelSize);
    std::int64_t sum = 0;
    // The fallback is needed because runs also hands out characters that neither face has.
    for (char32_t c : text) sum += scale.toPixels64(face.advance(c).value_or(face.units().missingAdvance));
    return sum;
}

TextLine TextMeasure::line(std::u32string_view text, int pixelSize) const {
    TextLine line;
    line.text = text;
    line.runs = runs(text);
    std::int64_t pen = 0;
    for (TextRun& run : line.runs) {
        // Never null here: runs picks an absent face for no character.
        const FaceMetrics& face = *_faces[run.face];
        const FaceScale scale(face.units(), pixelSize);
        run.x64 = pen;
        run.advance64 = advance64(face, run.text, pixelSize);
        pen += run.advance64;
        line.ascent = std::max(line.ascent, scale.ascent());
        line.height = std::max(line.height, scale.lineSkip());
    }
    // Rounding once keeps fractions from piling up: two runs of 96/64 make 3 pixels, not 2 + 2.
    line.width = FaceScale::ceilPixels(pen);
    if (line.runs.empty()) {
        // An empty line is as high as a line of the first face.
        if (const FaceMetrics* base = _faces[0] ? _faces[0] : _faces[1]) {
            const FaceScale scale(base->units(), pixelSize);
            line.ascent = scale.ascent();
            line.height = scale.lineSkip();
        }
    }
    return line;
}

int TextMeasure::width(std::u32string_view text, int pixelSize) const {
    std::int64_t pen = 0;
    for (const TextRun& run : runs(text)) pen += advance64(*_faces[run.face], run.text, pixelSize);
    return FaceScale::ceilPixels(pen);
}

TextBlock TextMeasure::layout(std::u32string_view text, int pixelSize, int width) const {
    TextBlock block;
    const auto measure = [&](std::u32string_view s) { return this->width(s, pixelSize); };
    // Empty text still comes back as one empty line, so the block gets that line's height.
    for (const std::u32string& l : breakLines(text, width, measure)) {
        TextLine placed = line(l, pixelSize);
        block.width = std::max(block.width, placed.width);
        block.height += placed.height;
        block.lines.push_back(std::move(placed));
    }
    return block;
}

}  // namespace vorn::text
