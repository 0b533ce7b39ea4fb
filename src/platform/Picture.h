#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::platform {

// An image in memory: 8-bit RGB, rows top to bottom, no padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// A 24-bit PNG of the picture (deflate through zlib).
std::vector<std::uint8_t> encodePng(const Picture& picture);

}  // namespace vorn::platform
