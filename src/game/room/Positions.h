#pragma once

#include <array>
#include <string>

#include "engine/Math.h"

namespace vorn::game {

// The view strip and the close-up strip: view n (1..210) is in sight at x = −2500 (n − 1);
// close-up k (0..40, item by item) at x = 2500 k; x = −2500 shows no close-up.
constexpr int kViewCount = 210;
constexpr float kStripPitch = 2500;
constexpr float kNoCloseUpX = -2500;

// How many close-ups each item has (items 1..10), 41 in all.
constexpr std::array<int, 10> kCloseUpsPerItem = {3, 3, 3, 3, 3, 3, 3, 4, 4, 12};
constexpr int kCloseUpCount = 41;

constexpr engine::Vec3 viewPosition(int view) { return {-kStripPitch * static_cast<float>(view - 1), 0, 0}; }

// The place k of close-up `number` (from 1) of `item` (1..10), or −1 if there is none.
constexpr int closeUpIndex(int item, int number) {
    if (item < 1 || item > 10 || number < 1 || number > kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]) return -1;
    int k = 0;
    for (int i = 1; i < item; ++i) k += kCloseUpsPerItem[static_cast<std::size_t>(i - 1)];
    return k + number - 1;
}

constexpr engine::Vec3 closeUpPosition(int index) { return {kStripPitch * static_cast<float>(index), 0, 0}; }

// Operation names: "STAGE007", "ITEM8_1".
std::string viewOperationName(int view);
std::string closeUpOperationName(int item, int number);

}  // namespace vorn::game
