#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/DisplayList.h"
#include "text/AdvanceTable.h"
#include "text/TextMeasure.h"

namespace vorn::frontends {

// The display list as the page reads it (docs/web.md): one flat array of floats per frame, and
// the strings it names by number. Strings (picture names, runs of text) get their numbers on
// first use and keep them; the ones new since the last frame are handed over in `newStrings`, so
// a steady screen sends no text at all. Texts are laid out here by the same code and glyph
// advances as on the desktop (src/text), down to where each run of one face starts.
class DisplayBuffer {
public:
    enum Kind { kPicture = 0, kRectangle = 1, kText = 2 };
    // Floats of an item before a text's lines: kind, box (4), pivot (2, on screen), angle,
    // colour (4), clip flag and box (5), then five that depend on the kind; a text's last one
    // counts the floats of its lines that follow.
    static constexpr int kItemFloats = 22;
    // Per line: width, ascent, height, run count; per run: face, string number, x.
    static constexpr int kLineFloats = 4;
    static constexpr int kRunFloats = 3;

    // The faces of the language's texts, from the build's advance table; until then (or with a
    // table that lacks them) texts are empty blocks.
    void setFonts(const text::AdvanceTable& table, std::string_view language);
    void encode(const engine::DisplayList& list);

    const std::vector<float>& floats() const { return _floats; }
    // Each new string as: u32 number, u32 byte length, the UTF-8 bytes, zero padding to 4 bytes.
    const std::vector<std::uint8_t>& newStrings() const { return _newStrings; }
    std::size_t laidOutTexts() const { return _layouts.size(); }
    // Goes up with each frame whose floats differ from the frame's before: the page draws only
    // then (or when its canvas or pictures changed), since an equal list draws the same pixels.
    std::uint32_t version() const { return _version; }

private:
    struct LayoutKey {
        std::string text;
        int pixels;
        int width;
        friend bool operator<(const LayoutKey& a, const LayoutKey& b) {
            return std::tie(a.pixels, a.width, a.text) < std::tie(b.pixels, b.width, b.text);
        }
    };
    struct Layout {
        std::vector<float> floats;  // block width, block height, then the lines as the page reads them
        std::uint64_t lastUsed = 0;
    };

    std::uint32_t stringNumber(const std::string& s);
    const Layout& layout(const std::string& text, int pixels, int width);
    void put(const engine::DrawItem& d);

    text::TextMeasure _measure{nullptr, nullptr};
    text::FacePair _faces{text::Face::Latin, text::Face::Japanese};
    std::vector<float> _floats, _previous;
    std::uint32_t _version = 0;
    std::vector<std::uint8_t> _newStrings;
    std::map<std::string, std::uint32_t, std::less<>> _strings;
    std::map<LayoutKey, Layout> _layouts;
    std::uint64_t _frames = 0;
};

}  // namespace vorn::frontends
