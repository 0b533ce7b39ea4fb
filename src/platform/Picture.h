#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::platform {

// An image in memory: 8-bit RGB, rows top to bottom, no padding; optionally an alpha plane,
// one byte a pixel (255 opaque).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> alpha;  // empty: every pixel opaque
};

// A PNG of the picture (deflate through zlib): 24-bit, or 32-bit with alpha when the picture
// has an alpha plane with a pixel that is not opaque. Empty if the sizes do not match.
std::vector<std::uint8_t> encodePng(const Picture& picture);

}  // namespace vorn::platform
