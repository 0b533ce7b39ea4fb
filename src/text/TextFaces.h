#pragma once

#include <optional>
#include <string_view>

namespace vorn::text {

// The text faces: DejaVu Sans, and the Japanese, Korean and Traditional Chinese faces of
// Noto Sans CJK (faces 0, 1 and 3 of its collection).
enum class Face { Latin, Japanese, Korean, TraditionalChinese };
constexpr int kFaceCount = 4;

// A language's faces: every character is drawn with the first unless only the second has it.
struct FacePair {
    Face first;
    Face second;
    friend bool operator==(const FacePair&, const FacePair&) = default;
};

// Japanese, Korean and Traditional Chinese (by tag prefix: "ja-JP" is Japanese, "jav" is not)
// come first in their CJK face with DejaVu Sans behind; every other language has DejaVu Sans
// first and the Japanese face behind.
FacePair facesForLanguage(std::string_view language);

// The face's name in the advance table and the font files: latin, ja, ko, zh-Hant.
std::string_view faceName(Face face);
std::optional<Face> faceNamed(std::string_view name);

}  // namespace vorn::text
