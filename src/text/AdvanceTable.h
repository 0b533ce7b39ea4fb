#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "FaceMetrics.h"
#include "TextFaces.h"
#include "TextMeasure.h"

namespace vorn::text {

// The glyph advances the build took from the fonts (fonts/advances.json in the content folder,
// docs/text.md): for each face its units and the advance of every character its subset holds.
// A character the table does not list is one the face's web font lacks.
class AdvanceTable {
public:
    // Reads the table; false, with what is wrong in `problem`, when it is not one.
    bool read(std::string_view json, std::string& problem);

    // Null when the table has no such face.
    const FaceMetrics* face(Face face) const { return _faces[static_cast<int>(face)].get(); }
    // The font file of the face, relative to the table's folder; empty when there is none.
    const std::string& fontFile(Face face) const;
    TextMeasure measure(std::string_view language) const;

private:
    class TableFace : public FaceMetrics {
    public:
        const FaceUnits& units() const override { return faceUnits; }
        std::optional<int> advance(char32_t c) const override;

        FaceUnits faceUnits;
        std::string fontFile;
        std::unordered_map<char32_t, int> advances;
    };

    std::array<std::unique_ptr<TableFace>, kFaceCount> _faces;
};

}  // namespace vorn::text
