#pragma once

#include <optional>

#include "engine/Math.h"

namespace vorn::frontends {

// The game's portrait canvas; the window shows it whole, scaled to fit.
constexpr int kCanvasWidth = 1080;
constexpr int kCanvasHeight = 1920;

// Where the game's screen lies in the window's drawable area, in pixels.
struct Viewport {
    int x = 0, y = 0, w = 1, h = 1;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// The largest rectangle of the canvas's shape that fits the area, centred, in whole pixels; the
// rest of the area stays black. Never smaller than one pixel, so the engine always has a screen.
Viewport letterbox(int areaWidth, int areaHeight, int canvasWidth = kCanvasWidth, int canvasHeight = kCanvasHeight);

// Window coordinates (points, as mouse events give them) in drawable pixels: on high-DPI screens
// the drawable area has more pixels than the window has points.
engine::Vec2 pointsToPixels(engine::Vec2 point, int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

// A point of the drawable area on the game's screen; none in the black bars.
std::optional<engine::Vec2> toGameScreen(const Viewport& viewport, engine::Vec2 pixel);

}  // namespace vorn::frontends
