#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn::platform {

// A picture's size in pixels as its PNG header states it, before anything is decoded.
struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The screen every scene is laid out for; a picture far larger than it is never drawn.
constexpr std::uint32_t kReferenceWidth = 1080, kReferenceHeight = 1920;
// A picture may be at most this many times the screen's width and height...
constexpr std::uint32_t kPictureSideFactor = 4;
// ...and hold at most four screens' pixels: 33 MB once decoded at 4 bytes a pixel.
constexpr std::uint64_t kPictureMostPixels = std::uint64_t{4} * kReferenceWidth * kReferenceHeight;

// Reads the size from the signature and IHDR chunk at the start of a PNG; false with the reason.
bool readPngSize(const std::uint8_t* bytes, std::size_t size, PictureSize& out, std::string& problem);
// The same from the first bytes of a file.
bool readPngFileSize(const std::string& path, PictureSize& out, std::string& problem);

// Why a picture of this size is refused ("30000 × 30000 pixels, more than ..."); empty when it
// may be drawn.
std::string pictureSizeProblem(PictureSize size);

}  // namespace vorn::platform
