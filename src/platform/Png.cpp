#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include <zlib.h>

#include "Picture.h"

namespace vorn::platform {

namespace {

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Length, type, data, and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    putU32(out, static_cast<std::uint32_t>(size));
    const auto* typeBytes = reinterpret_cast<const Bytef*>(type);
    out.insert(out.end(), typeBytes, typeBytes + 4);
    uLong crc = crc32(0L, typeBytes, 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
        crc = crc32(crc, data, static_cast<uInt>(size));
    }
    putU32(out, static_cast<std::uint32_t>(crc));
}

std::uint32_t rgbaAt(const Picture& p, std::size_t i) {
    const std::uint8_t a = p.alpha.empty() ? 255 : p.alpha[i];
    return std::uint32_t{p.rgb[3 * i]} << 24 | std::uint32_t{p.rgb[3 * i + 1]} << 16 | std::uint32_t{p.rgb[3 * i + 2]} << 8 | a;
}

// The colours of a picture with at most 256 of them, by a small open-addressed table; empty when
// there are more.
class Palette {
public:
    bool add(std::uint32_t colour) {
        std::size_t slot = (colour * 2654435761u) >> 23;  // 9 bits: a table twice the palette's size
        while (_used[slot]) {
            if (_keys[slot] == colour) return true;
            slot = (slot + 1) & 511;
        }
        if (_colours.size() == 256) return false;
        _used[slot] = true;
        _keys[slot] = colour;
        _index[slot] = static_cast<std::uint8_t>(_colours.size());
        _colours.push_back(colour);
        return true;
    }
    std::uint8_t indexOf(std::uint32_t colour) const {
        std::size_t slot = (colour * 2654435761u) >> 23;
        while (_keys[slot] != colour) slot = (slot + 1) & 511;
        return _index[slot];
    }
    const std::vector<std::uint32_t>& colours() const { return _colours; }

private:
    std::array<bool, 512> _used{};
    std::array<std::uint32_t, 512> _keys{};
    std::array<std::uint8_t, 512> _index{};
    std::vector<std::uint32_t> _colours;
};

}  // namespace

PngLayout choosePngLayout(const Picture& picture) {
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    bool opaque = true, grey = true, fewColours = true;
    Palette palette;
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t c = rgbaAt(picture, i);
        if (i > 0 && c == last) continue;  // runs of one colour are the rule in drawn pictures
        last = c;
        const std::uint8_t r = c >> 24, g = c >> 16, b = c >> 8;
        opaque = opaque && (c & 0xff) == 255;
        grey = grey && r == g && g == b;
        fewColours = fewColours && palette.add(c);
        if (!grey && !fewColours && !opaque) break;
    }
    // Grey is one byte a pixel with no lookup; a palette one byte with a lookup; both inflate a third
    // (or a quarter) of the bytes of RGB, which is most of a decode's time.
    if (grey && opaque) return PngLayout::Grey;
    if (fewColours) return PngLayout::Palette;
    if (grey) return PngLayout::GreyAlpha;
    return opaque ? PngLayout::Rgb : PngLayout::Rgba;
}

std::vector<std::uint8_t> encodePng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const auto width = static_cast<std::uint64_t>(picture.width);
    const auto height = static_cast<std::uint64_t>(picture.height);
    if (picture.rgb.size() != width * 3 * height) return {};
    if (!picture.alpha.empty() && picture.alpha.size() != width * height) return {};
    const PngLayout layout = choosePngLayout(picture);
    static constexpr std::uint8_t kChannels[] = {1, 1, 2, 3, 4};
    static constexpr std::uint8_t kColourType[] = {0, 3, 4, 2, 6};
    const auto kind = static_cast<std::size_t>(layout);
    const std::uint64_t rowBytes = width * kChannels[kind];
    // Every row starts with its filter byte; zlib and a chunk length must be able to hold it all.
    const std::uint64_t rawBytes = (rowBytes + 1) * height;
    if (rawBytes > std::numeric_limits<uLong>::max() || rawBytes > std::numeric_limits<std::size_t>::max())
        return {};

    Palette palette;
    if (layout == PngLayout::Palette)
        for (std::size_t i = 0; i < width * height; ++i) palette.add(rgbaAt(picture, i));
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(rawBytes));
    for (std::uint64_t y = 0; y < height; ++y) {
        std::uint8_t* row = raw.data() + y * (rowBytes + 1);
        row[0] = 0;  // filter "none": pictures are mostly flat colour, which deflate handles well
        std::uint8_t* to = row + 1;
        const std::size_t first = static_cast<std::size_t>(y * width);
        const std::uint8_t* from = picture.rgb.data() + first * 3;
        const std::uint8_t* a = picture.alpha.empty() ? nullptr : picture.alpha.data() + first;
        for (std::uint64_t x = 0; x < width; ++x) {
            const std::uint8_t* px = from + 3 * x;
            const std::uint8_t alpha = a ? a[x] : 255;
            switch (layout) {
                case PngLayout::Grey: *to++ = px[0]; break;
                case PngLayout::Palette: *to++ = palette.indexOf(rgbaAt(picture, first + x)); break;
                case PngLayout::GreyAlpha: *to++ = px[0], *to++ = alpha; break;
                case PngLayout::Rgb: to = std::copy(px, px + 3, to); break;
                case PngLayout::Rgba: to = std::copy(px, px + 3, to), *to++ = alpha; break;
            }
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rawBytes));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(rawBytes), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    // A chunk's length is a 31-bit number.
    if (packedSize > 0x7fffffffUL) return {};

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png.reserve(8 + 25 + 12 + 3 * 256 + 12 + 256 + 12 + packedSize + 12);
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    // 8 bits a sample, deflate, no filter set, no interlace
    header.insert(header.end(), {8, kColourType[kind], 0, 0, 0});
    putChunk(png, "IHDR", header.data(), header.size());
    if (layout == PngLayout::Palette) {
        std::vector<std::uint8_t> plte, trns;
        for (std::uint32_t c : palette.colours()) {
            plte.insert(plte.end(), {static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                                     static_cast<std::uint8_t>(c >> 8)});
            trns.push_back(static_cast<std::uint8_t>(c));
        }
        putChunk(png, "PLTE", plte.data(), plte.size());
        // Alpha of the entries up to the last see-through one; the rest are opaque.
        while (!trns.empty() && trns.back() == 255) trns.pop_back();
        if (!trns.empty()) putChunk(png, "tRNS", trns.data(), trns.size());
    }
    putChunk(png, "IDAT", packed.data(), packedSize);
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace vorn::platform
