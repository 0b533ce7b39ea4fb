#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <map>
#include <string>
#include <vector>

#include "TextLines.h"
#include "engine/DisplayList.h"

namespace vorn::frontends {

// The display list as the page reads it (docs/web.md): one flat array of floats per frame, and
// the strings it names by number. Strings (picture names, text lines) get their numbers on first
// use and keep them; the ones new since the last frame are handed over in `newStrings`, so a
// steady screen sends no text at all. Texts are laid out here, line by line.
class DisplayBuffer {
public:
    enum Kind { kPicture = 0, kRectangle = 1, kText = 2 };
    // Floats of an item before a text's lines: kind, box (4), pivot (2, on screen), angle,
    // colour (4), clip flag and box (5), then five that depend on the kind.
    static constexpr int kItemFloats = 22;

    // How wide a line is at a font size, in pixels; `cjk` when the device language puts the CJK
    // font first.
    using Measure = std::function<float(std::string_view utf8, int pixels)>;

    explicit DisplayBuffer(Measure measure) : _measure(std::move(measure)) {}

    void setCjkFirst(bool cjk) { _cjkFirst = cjk; }
    void encode(const engine::DisplayList& list);

    const std::vector<float>& floats() const { return _floats; }
    // Each new string as: u32 number, u32 byte length, the UTF-8 bytes, zero padding to 4 bytes.
    const std::vector<std::uint8_t>& newStrings() const { return _newStrings; }
    std::size_t laidOutTexts() const { return _layouts.size(); }

    // Line height and ascent per pixel of font size: DejaVu Sans, and Noto Sans CJK when it leads.
    float lineHeight(int pixels) const;
    float ascent(int pixels) const;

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
        std::vector<std::pair<std::uint32_t, float>> lines;  // string number, width
        std::uint64_t lastUsed = 0;
    };

    std::uint32_t stringNumber(const std::string& s);
    const Layout& layout(const std::string& text, int pixels, int width);
    void put(const engine::DrawItem& d);

    Measure _measure;
    bool _cjkFirst = false;
    std::vector<float> _floats;
    std::vector<std::uint8_t> _newStrings;
    std::map<std::string, std::uint32_t, std::less<>> _strings;
    std::map<LayoutKey, Layout> _layouts;
    std::uint64_t _frames = 0;
};

}  // namespace vorn::frontends
