/*
 * Fits the canvas into the window and carries pointer positions the other way: pointsToPixels
 * first, then toGameScreen with the viewport from letterbox.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace vorn::frontends {

Viewport letterbox(int areaWidth, int areaHeight, int canvasWidth, int canvasHeight) {
    const int aw = std::max(1, areaWidth), ah = std::max(1, areaHeight);
    const int cw = std::max(1, canvasWidth), ch = std::max(1, canvasHeight);
    // Compared in integers so that an area of exactly the canvas's shape gets no bar at all.
    const long long wide = static_cast<long long>(aw) * ch, tall = static_cast<long long>(ah) * cw;
    Viewport v;
    // An area of 1920x1080 with the 1080x1920 canvas gives wide 3686400 against tall 1166400, so h
    // is 1080, w is (1166400 + 960) / 1920 = 608 and x is 656.
    if (wide >= tall) {  // bars left and right
        v.h = ah;
        v.w = static_cast<int>(std::clamp<long long>((static_cast<long long>(ah) * cw + ch / 2) / ch, 1, aw));
    } else {  // bars above and below
        v.w = aw;
        v.h = static_cast<int>(std::clamp<long long>((static_cast<long long>(aw) * ch + cw / 2) / cw, 1, ah));
    }
    v.x = (aw - v.w) / 2;
    v.y = (ah - v.h) / 2;
    return v;
}

engine::Vec2 pointsToPixels(engine::Vec2 point, int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return point;
    return {point.x * static_cast<float>(pixelWidth) / static_cast<float>(windowWidth),
            point.y * static_cast<float>(pixelHeight) / static_cast<float>(windowHeight)};
}

std::optional<engine::Vec2> toGameScreen(const Viewport& viewport, engine::Vec2 pixel) {
    const float x = pixel.x - static_cast<float>(viewport.x), y = pixel.y - static_cast<float>(viewport.y);
    // The right and bottom edges are outside, so x stays below w. Written as a negation so that a
    // NaN coordinate is refused too.
    if (!(x >= 0 && y >= 0 && x < static_cast<float>(viewport.w) && y < static_cast<float>(viewport.h))) return std::nullopt;
    return engine::Vec2{x, y};
}

}  // namespace vorn::frontends
