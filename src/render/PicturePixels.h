#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace vorn::render {

// A decoded picture as a texture takes it, so that it is uploaded without a conversion copy:
// 4 bytes a pixel, blue, green, red and alpha in memory (ARGB8888 on little-endian machines), or
// the same with the fourth byte unused (RGB888) for a picture without transparency; rows without
// padding. The byte buffer keeps its capacity when it is decoded into again.
struct PicturePixels {
    int width = 0;
    int height = 0;
    bool opaque = true;
    std::vector<std::uint8_t> bytes;

    Uint32 format() const { return opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888; }
    int pitch() const { return width * 4; }
    std::size_t size() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

// `from` made `width` × `height` (no larger than it) into `to`, each pixel the average of the
// pixels it covers; `to`'s buffer is reused. A picture shown at half its size in the window is
// kept at that size rather than scaled down at every draw.
void shrinkPixels(const PicturePixels& from, int width, int height, PicturePixels& to);

// The size a picture of `width` × `height` has on a screen drawn at `scale` times the canvas,
// never larger than the picture itself and at least one pixel.
void shownSize(int width, int height, float scale, int& shownWidth, int& shownHeight);

}  // namespace vorn::render
