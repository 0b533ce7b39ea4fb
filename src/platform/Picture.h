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

// How a PNG holds a picture's pixels, every one 8 bits a sample, cheapest to decode first.
enum class PngLayout { Grey, Palette, GreyAlpha, Rgb, Rgba };

// The cheapest layout that keeps every pixel exact: grey when every pixel is opaque and grey, a
// palette (with alpha in tRNS) for 256 colours or fewer, then grey with alpha, RGB when opaque,
// RGBA. The one place that chooses: every picture the game writes goes through encodePng.
PngLayout choosePngLayout(const Picture& picture);

// A PNG of the picture (deflate through zlib) in the layout choosePngLayout gives. Empty if the
// sizes do not match.
std::vector<std::uint8_t> encodePng(const Picture& picture);

}  // namespace vorn::platform
