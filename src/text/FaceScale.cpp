/*
 * Scales font units to pixels with integer arithmetic only. The constructor derives one 16.16
 * factor from the pixel size, toPixels64 multiplies by it, and whole pixels are taken only from
 * that 26.6 result.
 */
#include "FaceScale.h"

namespace vorn::text {

namespace {

// FreeType's rounding: on magnitudes, half away from zero, then the sign back.
std::int64_t mulFix(std::int64_t a, std::int64_t b) {
    const bool negative = (a < 0) != (b < 0);
    const std::int64_t m = ((a < 0 ? -a : a) * (b < 0 ? -b : b) + 0x8000) >> 16;
    return negative ? -m : m;
}

std::int64_t divFix(std::int64_t a, std::int64_t b) {
    const bool negative = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    // Half the divisor is added so the quotient rounds to nearest; a zero divisor gives the
    // largest 32-bit value instead of dividing.
    const std::int64_t q = b == 0 ? 0x7FFFFFFF : ((a << 16) + b / 2) / b;
    return negative ? -q : q;
}

// Rounds down for negative values too: -1 gives -1, where plain division gives 0.
std::int64_t floorDiv64(std::int64_t v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); }

}  // namespace

FaceScale::FaceScale(const FaceUnits& units, int pixelSize)
    : _units(units), _scale(divFix(static_cast<std::int64_t>(pixelSize) * 64, units.unitsPerEm)) {}

std::int64_t FaceScale::toPixels64(int fontUnits) const { return mulFix(fontUnits, _scale); }

int FaceScale::ascent() const { return ceilPixels(toPixels64(_units.ascender)); }

int FaceScale::lineSkip() const { return ceilPixels(toPixels64(_units.lineHeight)); }

// Adding 63 before the floor rounds up: 64 stays 1 pixel, 65 becomes 2.
int FaceScale::ceilPixels(std::int64_t v64) { return static_cast<int>(floorDiv64(v64 + 63)); }

int FaceScale::roundPixels(std::int64_t v64) { return static_cast<int>(floorDiv64(v64 + 32)); }

}  // namespace vorn::text
