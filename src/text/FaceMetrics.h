#pragma once

#include <optional>

namespace vorn::text {

// A face's vertical measures in font units, as FreeType reads them (hhea): the line height is
// ascender − descender + line gap.
struct FaceUnits {
    int unitsPerEm = 1000;
    int ascender = 0;
    int descender = 0;
    int lineHeight = 0;
    int missingAdvance = 0;  // of the missing-glyph box, drawn for a character the face lacks
    friend bool operator==(const FaceUnits&, const FaceUnits&) = default;
};

// What a text's measure needs of a face: its glyphs' advances in font units, without hinting
// or kerning (the desktop draws without either), from the font file or from the build's table.
class FaceMetrics {
public:
    virtual ~FaceMetrics() = default;
    virtual const FaceUnits& units() const = 0;
    // None when the face has no glyph for the character.
    virtual std::optional<int> advance(char32_t c) const = 0;
};

}  // namespace vorn::text
