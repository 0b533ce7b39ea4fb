/*
 * Chooses a language's two faces by its tag and converts faces to names and back through one
 * table, which is indexed by the enumerator's value and so must keep the order of Face.
 */
#include "TextFaces.h"

namespace vorn::text {

namespace {

// The tag must end the language or be followed by a hyphen; the first comparison fails for shorter
// languages, which keeps the index in bounds.
bool hasPrefixTag(std::string_view language, std::string_view tag) {
    return language.substr(0, tag.size()) == tag && (language.size() == tag.size() || language[tag.size()] == '-');
}

constexpr std::string_view kNames[kFaceCount] = {"latin", "ja", "ko", "zh-Hant"};

}  // namespace

FacePair facesForLanguage(std::string_view language) {
    if (hasPrefixTag(language, "ja")) return {Face::Japanese, Face::Latin};
    if (hasPrefixTag(language, "ko")) return {Face::Korean, Face::Latin};
    if (hasPrefixTag(language, "zh-Hant")) return {Face::TraditionalChinese, Face::Latin};
    return {Face::Latin, Face::Japanese};
}

std::string_view faceName(Face face) { return kNames[static_cast<int>(face)]; }

std::optional<Face> faceNamed(std::string_view name) {
    for (int i = 0; i < kFaceCount; ++i)
        if (kNames[i] == name) return static_cast<Face>(i);
    return std::nullopt;
}

}  // namespace vorn::text
