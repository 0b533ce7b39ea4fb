/*
 * Builds PNG bytes with no compression library. encodePngStored checks the plane sizes, lays out
 * the rows, wraps them in a zlib stream through storedZlib and frames the result with putChunk.
 * Numbers written by putU32 go high byte first, as PNG and Adler-32 need, while the stored-block
 * lengths go low byte first.
 */
#include "StoredPng.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vorn::platform {

namespace {

// The inversions on entry and exit cancel between calls, so passing an earlier result as crc
// continues it over more bytes; a fresh checksum starts from 0.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written: the CRC covers the type and the data but not the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putU32(out, crc32(0, out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks: header, blocks of at most 65535 bytes, Adler-32.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    constexpr std::size_t kBlock = 65535;
    std::vector<std::uint8_t> out{0x78, 0x01};
    out.reserve(raw.size() + raw.size() / kBlock * 5 + 16);
    std::size_t at = 0;
    // The body runs once even for empty input, since the stream needs a final block. 70000 bytes
    // give blocks of 65535 and 4465, and only the second is marked last.
    do {
        const std::size_t n = std::min(kBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length is repeated with its bits inverted, which a decoder checks.
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        // Reducing at each byte keeps both sums below 65521, so each fits its 16-bit half of the
        // checksum.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putU32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodePngStored(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const auto width = static_cast<std::uint64_t>(picture.width);
    const auto height = static_cast<std::uint64_t>(picture.height);
    if (picture.rgb.size() != width * 3 * height) return {};
    if (!picture.alpha.empty() && picture.alpha.size() != width * height) return {};
    const bool withAlpha = std::any_of(picture.alpha.begin(), picture.alpha.end(), [](std::uint8_t v) { return v != 255; });
    const std::uint64_t rowBytes = width * (withAlpha ? 4 : 3);
    // A chunk's length is a 31-bit number.
    if ((rowBytes + 1) * height > 0x7fff0000ull) return {};

    std::vector<std::uint8_t> raw;
    // One extra byte per row for the filter: a 2 by 2 opaque picture has 6-byte rows and takes 14
    // bytes.
    raw.reserve(static_cast<std::size_t>((rowBytes + 1) * height));
    for (std::uint64_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter "none"
        const std::uint8_t* from = picture.rgb.data() + y * width * 3;
        for (std::uint64_t x = 0; x < width; ++x) {
            raw.insert(raw.end(), from + 3 * x, from + 3 * x + 3);
            if (withAlpha) raw.push_back(picture.alpha[y * width + x]);
        }
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    // Eight bits per channel, then colour type 6 (RGB with alpha) or 2 (RGB), which must agree
    // with the bytes per pixel written above.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(withAlpha ? 6 : 2), 0, 0, 0});
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace vorn::platform
