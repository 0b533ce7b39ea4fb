#pragma once

#include <cstdint>

#include "FaceMetrics.h"

namespace vorn::text {

// A face at a pixel size, in FreeType's fixed point (16.16 scale, 26.6 distances) as it scales
// an unhinted face, so that these numbers are SDL_ttf's for the same font and size.
class FaceScale {
public:
    FaceScale(const FaceUnits& units, int pixelSize);

    // A distance in font units in 1/64 pixels.
    std::int64_t toPixels64(int fontUnits) const;
    int ascent() const;    // whole pixels above the baseline
    int lineSkip() const;  // whole pixels from one baseline to the next

    // Whole pixels that hold a 26.6 distance, and the nearest whole pixel.
    static int ceilPixels(std::int64_t v64);
    static int roundPixels(std::int64_t v64);

private:
    FaceUnits _units;
    std::int64_t _scale;  // 16.16
};

}  // namespace vorn::text
