/*
 * Flattens each frame's display list into an array of floats, with strings replaced by numbers.
 * encode() writes the item count and then one record per item through put(); texts take their
 * lines from a cache of layouts. A string's bytes go into _newStrings only in the frame that first
 * uses it, so the receiver must keep them. _version rises only when the floats changed or a string
 * is new, which lets an unchanged frame be recognised.
 */
#include "DisplayBuffer.h"

#include <algorithm>
#include <cmath>

#include "text/FaceScale.h"
#include "text/LineBreak.h"
#include "text/Unicode.h"

namespace vorn::frontends {

using engine::DrawItem;

namespace {

// Past any screen; keeps one huge label from asking the canvas for a giant font.
constexpr int kMaxTextPixels = 1000;
constexpr float kFar = 1e6f;

// A NaN left in the floats would never equal itself, so encode() would see a change in every
// frame.
float finiteOr0(float v) { return std::isfinite(v) ? v : 0; }

// A box edge in whole pixels, as the page and the desktop's painter round it.
float snap(float v) { return std::isfinite(v) ? std::round(std::clamp(v, -kFar, kFar)) : 0; }

}  // namespace

void DisplayBuffer::setFonts(const text::AdvanceTable& table, std::string_view language) {
    _measure = table.measure(language);
    _faces = text::facesForLanguage(language);
    // Cached layouts were measured with the old fonts and do not hold for the new ones.
    _layouts.clear();
}

std::uint32_t DisplayBuffer::stringNumber(const std::string& s) {
    auto it = _strings.find(s);
    if (it != _strings.end()) return it->second;
    // Numbers run 0, 1, 2 in order of first use. An entry is the number and the byte length, both
    // little-endian, then the bytes and zeros up to a multiple of four: "abc" takes 4 + 4 + 3 + 1
    // = 12 bytes.
    const auto number = static_cast<std::uint32_t>(_strings.size());
    _strings.emplace(s, number);
    auto put32 = [this](std::uint32_t v) {
        for (int shift : {0, 8, 16, 24}) _newStrings.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    put32(number);
    put32(static_cast<std::uint32_t>(s.size()));
    _newStrings.insert(_newStrings.end(), s.begin(), s.end());
    while (_newStrings.size() % 4) _newStrings.push_back(0);
    return number;
}

const DisplayBuffer::Layout& DisplayBuffer::layout(const std::string& text, int pixels, int width) {
    LayoutKey key{text, pixels, width};
    auto it = _layouts.find(key);
    if (it == _layouts.end()) {
        const text::TextBlock block = _measure.layout(text::drawnCharacters(text), pixels, width);
        Layout made;
        // Two floats for the block, then four per line and three per run: one line with one run
        // makes 9. Run positions come in 1/64 pixel, so x64 = 96 is stored as 1.5.
        made.floats = {static_cast<float>(block.width), static_cast<float>(block.height)};
        for (const text::TextLine& line : block.lines) {
            made.floats.insert(made.floats.end(), {static_cast<float>(line.width), static_cast<float>(line.ascent),
                                                   static_cast<float>(line.height), static_cast<float>(line.runs.size())});
            for (const text::TextRun& run : line.runs) {
                const text::Face face = run.face == 0 ? _faces.first : _faces.second;
                made.floats.insert(made.floats.end(), {static_cast<float>(face), static_cast<float>(stringNumber(text::encodeUtf8(run.text))),
                                                       static_cast<float>(run.x64) / 64});
            }
        }
        it = _layouts.emplace(std::move(key), std::move(made)).first;
    }
    it->second.lastUsed = _frames;
    return it->second;
}

void DisplayBuffer::encode(const engine::DisplayList& list) {
    ++_frames;
    // The swap keeps last frame's floats for the comparison below and reuses the older buffer's
    // memory.
    _floats.swap(_previous);
    _floats.clear();
    _newStrings.clear();
    _floats.push_back(static_cast<float>(list.size()));
    for (const DrawItem& d : list) put(d);
    if (_floats != _previous || !_newStrings.empty()) ++_version;
    // Texts that left the screen are laid out again if they come back.
    for (auto it = _layouts.begin(); it != _layouts.end();) it = it->second.lastUsed == _frames ? std::next(it) : _layouts.erase(it);
}

void DisplayBuffer::put(const DrawItem& d) {
    const Kind kind = d.kind == DrawItem::Kind::Picture ? kPicture : d.kind == DrawItem::Kind::Text ? kText : kRectangle;
    _floats.insert(_floats.end(), {static_cast<float>(kind), finiteOr0(d.box.x), finiteOr0(d.box.y), finiteOr0(d.box.w),
                                   finiteOr0(d.box.h), finiteOr0(d.box.x + d.pivot.x), finiteOr0(d.box.y + d.pivot.y),
                                   finiteOr0(d.angle), d.color.r, d.color.g, d.color.b, d.color.a});
    if (d.clip) {
        _floats.insert(_floats.end(), {1, finiteOr0(d.clip->x), finiteOr0(d.clip->y), finiteOr0(d.clip->w), finiteOr0(d.clip->h)});
    } else {
        // Zeros hold the clip's place, so what follows starts 17 floats into the record with or
        // without a clip.
        _floats.insert(_floats.end(), {0, 0, 0, 0, 0});
    }
    if (kind != kText) {
        // -1 marks a rectangle without a picture, since 0 is a valid string number.
        const float picture = kind == kPicture ? static_cast<float>(stringNumber(d.picture)) : -1;
        _floats.insert(_floats.end(), {picture, static_cast<float>(d.fillMethod), finiteOr0(d.fillAmount),
                                       static_cast<float>(d.fillOrigin), d.fillClockwise ? 1.0f : 0.0f});
        return;
    }
    const float size = std::round(static_cast<float>(d.fontSize) * d.scale);
    const int pixels = std::isfinite(size) ? static_cast<int>(std::clamp(size, 1.0f, static_cast<float>(kMaxTextPixels))) : 1;
    // The width the desktop lays out in: the box with its edges on whole pixels.
    const int width = static_cast<int>(std::max(0.0f, snap(d.box.x + d.box.w) - snap(d.box.x)));
    const Layout& l = layout(d.text, pixels, width);
    // The block's size comes from the layout's first two floats. The last value here says how many
    // floats follow, 7 for one line with one run, so a reader knows where the next item starts.
    _floats.insert(_floats.end(), {static_cast<float>(pixels), static_cast<float>(d.align), l.floats[0], l.floats[1],
                                   static_cast<float>(l.floats.size() - 2)});
    _floats.insert(_floats.end(), l.floats.begin() + 2, l.floats.end());
}

}  // namespace vorn::frontends
