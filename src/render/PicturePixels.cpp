/*
 * Scales decoded pictures down on the CPU and works out how large a picture appears at a given
 * scale. The shrinking goes one target row at a time: the source rows it covers are added into
 * per-column channel sums, which are then divided by the number of pixels covered.
 */
#include "PicturePixels.h"

#include <algorithm>
#include <cmath>

namespace vorn::render {

// `from` and `to` must be different objects, because `to` gets its new size before `from` is read.
void shrinkPixels(const PicturePixels& from, int width, int height, PicturePixels& to) {
    width = std::clamp(width, 1, std::max(1, from.width));
    height = std::clamp(height, 1, std::max(1, from.height));
    to.width = width;
    to.height = height;
    to.opaque = from.opaque;
    to.bytes.resize(to.size());
    if (from.width <= 0 || from.height <= 0) return;
    // Each target pixel takes the whole source pixels from its left edge to the next one's: a box
    // filter, exact averages for whole ratios (2 × 2 for a half).
    std::vector<int> firstColumn(static_cast<std::size_t>(width) + 1);
    // Edges round down, so uneven ratios give boxes of different widths: 5 columns into 2 have
    // edges 0, 2 and 5, boxes of 2 and 3. The product is 64-bit so that it cannot overflow before
    // the division.
    for (int x = 0; x <= width; ++x) firstColumn[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t{x} * from.width / width);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 4);
    for (int ty = 0; ty < height; ++ty) {
        const int y0 = static_cast<int>(std::int64_t{ty} * from.height / height);
        // The target is never larger than the source, so neighbouring edges differ by at least one
        // and no box is empty, which also keeps the divisor below from being zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(std::int64_t{ty + 1} * from.height / height));
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = from.bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(from.pitch());
            for (int tx = 0; tx < width; ++tx) {
                const int x0 = firstColumn[static_cast<std::size_t>(tx)];
                const int x1 = std::max(x0 + 1, firstColumn[static_cast<std::size_t>(tx) + 1]);
                std::uint32_t* sum = &sums[static_cast<std::size_t>(tx) * 4];
                for (const std::uint8_t* px = row + x0 * 4; px < row + x1 * 4; px += 4)
                    sum[0] += px[0], sum[1] += px[1], sum[2] += px[2], sum[3] += px[3];
            }
        }
        std::uint8_t* out = to.bytes.data() + static_cast<std::size_t>(ty) * static_cast<std::size_t>(to.pitch());
        for (int tx = 0; tx < width; ++tx) {
            const int x0 = firstColumn[static_cast<std::size_t>(tx)];
            const auto count = static_cast<std::uint32_t>((std::max(x0 + 1, firstColumn[static_cast<std::size_t>(tx) + 1]) - x0) * (y1 - y0));
            // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) /
            // 4 = 3.
            for (int k = 0; k < 4; ++k)
                out[tx * 4 + k] = static_cast<std::uint8_t>((sums[static_cast<std::size_t>(tx) * 4 + static_cast<std::size_t>(k)] + count / 2) / count);
        }
    }
}

void shownSize(int width, int height, float scale, int& shownWidth, int& shownHeight) {
    const float s = std::min(scale, 1.0f);
    // Halves round up: 101 at scale 0.5 is 50.5 and becomes 51. A width of 1 at 0.2 rounds to 0
    // and is raised to 1.
    shownWidth = std::clamp(static_cast<int>(std::lround(static_cast<float>(width) * s)), 1, std::max(1, width));
    shownHeight = std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * s)), 1, std::max(1, height));
}

}  // namespace vorn::render
