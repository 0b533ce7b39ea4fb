/*
 * Checks the arithmetic between the desktop window and the game, with no window open. letterbox
 * places a 9:16 screen in a window's pixels, pointsToPixels turns window points into those pixels,
 * and toGameScreen turns a pixel into a point of the game or into nothing when it falls on a bar.
 * The second test chains the three in that order; the last one checks which SDL keys mean
 * something to the game.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <SDL_keyboard.h>

#include "frontends/desktop/KeyMap.h"
#include "frontends/desktop/Letterbox.h"

namespace vorn::frontends {

// Lets GoogleTest print a Viewport when a check fails. It stands outside the unnamed namespace,
// beside the type, so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& o, const Viewport& v) {
    return o << "{" << v.x << ", " << v.y << ", " << v.w << ", " << v.h << "}";
}

namespace {

using engine::Key;
using engine::Vec2;

TEST(DesktopLetterbox, FitsThePortraitCanvasWholeAndCentred) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    // At 1920 × 1080 the height decides: 1080 × 9 / 16 = 607.5 rounds to 608, and (1920 - 608) / 2
    // = 656 is the left bar. Sizes below one count as one: -5 × 300 becomes a screen of 1 × 2,
    // with (300 - 2) / 2 = 149 above it.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},         // the default window: no bars
        {1080, 1920, {0, 0, 1080, 1920}},
        {2160, 3840, {0, 0, 2160, 3840}},     // high-DPI pixels of the default window
        {1920, 1080, {656, 0, 608, 1080}},    // landscape fullscreen: bars left and right
        {1000, 1000, {218, 0, 563, 1000}},    // 562.5 wide rounds up
        {541, 960, {0, 0, 540, 960}},         // one spare column: the bar's half pixel goes left
        {540, 2000, {0, 520, 540, 960}},      // bars above and below
        {1, 1000, {0, 499, 1, 2}},
        {0, 0, {0, 0, 1, 1}},                 // minimised: still a screen for the engine
        {-5, 300, {0, 149, 1, 2}},
    };
    for (const Case& c : cases) {
        const Viewport v = letterbox(c.w, c.h);
        EXPECT_EQ(v, c.expected) << c.w << "x" << c.h;
        // Rounding a size up must not push the screen out past the left or top edge.
        EXPECT_GE(v.x, 0);
        EXPECT_GE(v.y, 0);
    }
}

TEST(DesktopLetterbox, MapsWindowPointsToTheGameScreen) {
    struct Case {
        const char* what;
        Vec2 windowSize, pixelSize, point;
        std::optional<Vec2> expected;
    };
    // The right and lower edges are exclusive: in the 1000 × 1000 window the screen covers 218 to
    // 780, so 781 is already the bar. For high-DPI with bars, point 500 is pixel 1000, the screen
    // is 1125 wide from 437, and 1000 - 437 = 563.
    const Case cases[] = {
        {"the default window's centre", {540, 960}, {540, 960}, {270, 480}, Vec2{270, 480}},
        {"its top-left pixel", {540, 960}, {540, 960}, {0, 0}, Vec2{0, 0}},
        {"just past its right edge", {540, 960}, {540, 960}, {540, 10}, std::nullopt},
        {"high-DPI: points are two pixels", {540, 960}, {1080, 1920}, {270, 430}, Vec2{540, 860}},
        {"in the left bar", {1000, 1000}, {1000, 1000}, {100, 500}, std::nullopt},
        {"in the right bar", {1000, 1000}, {1000, 1000}, {781, 500}, std::nullopt},
        {"inside, past the left bar", {1000, 1000}, {1000, 1000}, {218, 500}, Vec2{0, 500}},
        {"high-DPI with bars", {1000, 1000}, {2000, 2000}, {500, 500}, Vec2{563, 1000}},
        {"above the top bar's end", {540, 2000}, {540, 2000}, {10, 519}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The letterbox is measured in pixels, so the point has to be scaled before it is compared
        // with it.
        const int pw = static_cast<int>(c.pixelSize.x), ph = static_cast<int>(c.pixelSize.y);
        const Vec2 pixel = pointsToPixels(c.point, static_cast<int>(c.windowSize.x), static_cast<int>(c.windowSize.y), pw, ph);
        const auto got = toGameScreen(letterbox(pw, ph), pixel);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.what;
        }
    }
}

TEST(DesktopKeys, EscapeIsBackF11FullscreenF12Screenshot) {
    struct Case {
        SDL_Keycode key;
        std::optional<Key> expected;
    };
    // Two keys mean Back. Backspace is not one of them, and keys without a meaning give nothing
    // rather than a default.
    const Case cases[] = {
        {SDLK_ESCAPE, Key::Back},   {SDLK_AC_BACK, Key::Back}, {SDLK_F11, Key::Fullscreen}, {SDLK_F12, Key::Screenshot},
        {SDLK_BACKSPACE, std::nullopt}, {SDLK_F10, std::nullopt}, {SDLK_RETURN, std::nullopt}, {SDLK_a, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFor(c.key), c.expected) << SDL_GetKeyName(c.key);
}

}  // namespace
}  // namespace vorn::frontends
