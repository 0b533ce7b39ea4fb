#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace vorn::testing {

// A PNG of one pixel whose header (with its CRC made to match) claims `width` × `height`: what a
// reader that trusts the header would allocate for, from a file of a few dozen bytes.
inline std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = platform::encodePng({1, 1, {200, 40, 40}, {}});
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {  // the chunk's type and data
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vorn::testing
