#include <algorithm>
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

}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const auto width = static_cast<std::uint64_t>(picture.width);
    const auto height = static_cast<std::uint64_t>(picture.height);
    if (picture.rgb.size() != width * 3 * height) return {};
    if (!picture.alpha.empty() && picture.alpha.size() != width * height) return {};
    const bool withAlpha =
        std::any_of(picture.alpha.begin(), picture.alpha.end(), [](std::uint8_t a) { return a != 255; });
    const std::uint64_t channels = withAlpha ? 4 : 3;
    const std::uint64_t rowBytes = width * channels;
    // Every row starts with its filter byte; zlib and a chunk length must be able to hold it all.
    const std::uint64_t rawBytes = (rowBytes + 1) * height;
    if (rawBytes > std::numeric_limits<uLong>::max() || rawBytes > std::numeric_limits<std::size_t>::max())
        return {};

    std::vector<std::uint8_t> raw(static_cast<std::size_t>(rawBytes));
    for (std::uint64_t y = 0; y < height; ++y) {
        std::uint8_t* row = raw.data() + y * (rowBytes + 1);
        row[0] = 0;  // filter "none": screenshots are mostly flat colour, which deflate handles well
        const std::uint8_t* from = picture.rgb.data() + y * width * 3;
        if (!withAlpha) {
            std::copy(from, from + rowBytes, row + 1);
            continue;
        }
        const std::uint8_t* a = picture.alpha.data() + y * width;
        for (std::uint64_t x = 0; x < width; ++x) {
            std::copy(from + 3 * x, from + 3 * x + 3, row + 1 + 4 * x);
            row[1 + 4 * x + 3] = a[x];
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rawBytes));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(rawBytes), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    // A chunk's length is a 31-bit number.
    if (packedSize > 0x7fffffffUL) return {};

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png.reserve(8 + 25 + 12 + packedSize + 12);
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    // 8 bits per channel, RGB or RGBA, deflate, no filter set, no interlace
    header.insert(header.end(), {8, static_cast<std::uint8_t>(withAlpha ? 6 : 2), 0, 0, 0});
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", packed.data(), packedSize);
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace vorn::platform
