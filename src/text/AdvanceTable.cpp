/*
 * Loads character advances for a set of named faces from JSON text and builds text measures from
 * them by language. Reading fills a separate set of faces and moves it in only when every entry
 * has passed, so a table refused with a problem leaves the earlier faces in use. A successful read
 * frees those earlier faces, and a face the new table lacks is left null.
 */
#include "AdvanceTable.h"

#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vorn::text {

namespace {

constexpr int kFormat = 1;

// A number written as 1000.0 is refused, since the parser holds it as a float. The message
// completes the sentence read() begins: "the advance table's face ... has no whole number ...".
int integerAt(const nlohmann::json& face, const char* key) {
    const auto it = face.find(key);
    if (it == face.end() || !it->is_number_integer()) throw std::runtime_error(std::string("no whole number \"") + key + "\"");
    return it->get<int>();
}

}  // namespace

// A character without an entry gives nullopt, not missingAdvance, so the caller can tell the two
// apart.
std::optional<int> AdvanceTable::TableFace::advance(char32_t c) const {
    const auto it = advances.find(c);
    if (it == advances.end()) return std::nullopt;
    return it->second;
}

bool AdvanceTable::read(std::string_view json, std::string& problem) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = "the advance table is not JSON";
        return false;
    }
    // A table without "format" reads as 0 and is refused here too.
    if (root.value("format", 0) != kFormat) {
        problem = "the advance table is not of format " + std::to_string(kFormat);
        return false;
    }
    const auto faces = root.find("faces");
    if (faces == root.end() || !faces->is_object()) {
        problem = "the advance table has no faces";
        return false;
    }
    std::array<std::unique_ptr<TableFace>, kFaceCount> read;
    for (const auto& [name, entry] : faces->items()) {
        const auto which = faceNamed(name);
        if (!which) {
            problem = "the advance table has an unknown face \"" + name + "\"";
            return false;
        }
        auto face = std::make_unique<TableFace>();
        try {
            face->faceUnits = {integerAt(entry, "unitsPerEm"), integerAt(entry, "ascender"), integerAt(entry, "descender"),
                               integerAt(entry, "lineHeight"), integerAt(entry, "missingAdvance")};
            if (face->faceUnits.unitsPerEm <= 0) throw std::runtime_error("units per em that are not positive");
            face->fontFile = entry.value("font", "");
            const auto advances = entry.find("advances");
            if (advances == entry.end() || !advances->is_array()) throw std::runtime_error("no \"advances\"");
            for (const auto& pair : *advances) {
                // [65, 600] gives the letter A an advance of 600 font units. The code point may
                // not be negative but the advance may, and a repeated code point keeps its last
                // advance.
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_unsigned() || !pair[1].is_number_integer())
                    throw std::runtime_error("an advance that is not [code point, font units]");
                face->advances[static_cast<char32_t>(pair[0].get<std::uint32_t>())] = pair[1].get<int>();
            }
        } catch (const std::exception& e) {
            problem = "the advance table's face " + name + " has " + e.what();
            return false;
        }
        read[static_cast<int>(*which)] = std::move(face);
    }
    _faces = std::move(read);
    return true;
}

const std::string& AdvanceTable::fontFile(Face face) const {
    // Static, because the function returns a reference that must outlive the call even when the
    // face is not loaded.
    static const std::string kNone;
    const auto& f = _faces[static_cast<int>(face)];
    return f ? f->fontFile : kNone;
}

TextMeasure AdvanceTable::measure(std::string_view language) const {
    const FacePair pair = facesForLanguage(language);
    return TextMeasure(face(pair.first), face(pair.second));
}

}  // namespace vorn::text
