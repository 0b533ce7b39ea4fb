/*
 * Draws small display lists with the software renderer and judges the captured pixels, along with
 * what reaches the log. Helpers build draw items and measure the lit area of a capture; the
 * fixture gives each test its own picture folder and log, and makes a fresh renderer for each
 * draw() call. Tests that need state to survive between frames, such as warnings given once,
 * resizing or a language change, hold one renderer and call render() before capture(). The picture
 * cache is also driven directly on an SDL renderer, and the font choice is tested through FontSet
 * without drawing.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <tuple>

#include "../platform/PngFixtures.h"
#include "render/FontSet.h"
#include "render/PictureCache.h"
#include "render/SoftwareRenderer.h"
#include "render/TextLayout.h"
#include "text/Unicode.h"

namespace vorn::render {
namespace {

using engine::Color;
using engine::DisplayList;
using engine::DrawItem;
using engine::FillMethod;
using engine::LogLevel;
using engine::ScreenBox;
using engine::TextAlign;
using engine::Vec2;
using platform::Picture;

class TestLog : public engine::Logger {
public:
    // The view is copied into a string, because it need not outlive the call while the tests read
    // the lines much later.
    void log(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
    int count(LogLevel level) const {
        int n = 0;
        for (auto& l : lines) n += l.level == level;
        return n;
    }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// Channels are int rather than bytes so that near() can subtract them and get negative
// differences. The stream operator is what gtest uses to print a colour in a failed comparison.
struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }
};

const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kMagenta{255, 0, 255};

Rgb pixel(const Picture& p, int x, int y) {
    // Rows are packed with no padding, three bytes to a pixel: in an 80 wide picture (10, 20)
    // starts at byte (20 × 80 + 10) × 3 = 4830. Nothing checks the range, so x and y must lie
    // inside the picture.
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return {p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]};
}

// Black is also the cleared background, so an item drawn in black counts as not drawn for the
// helpers built on this.
bool lit(const Picture& p, int x, int y) { return pixel(p, x, y) != kBlack; }

::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 2) {
    // The tolerance is inclusive and applies to each channel by itself, not to the sum of the
    // differences.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not near " << expected;
}

// The smallest rectangle holding every non-black pixel; x1 and y1 are one past.
struct Bounds {
    // The extremes start reversed so that the first lit pixel replaces them all. With count 0 they
    // stay reversed, and a width or height taken from them means nothing.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN, count = 0;
};

Bounds litBounds(const Picture& p) {
    Bounds b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (lit(p, x, y)) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
                ++b.count;
            }
    return b;
}

// Half open: a box at x 10 with width 30 holds pixels 10 to 39. Two boxes that share an edge
// therefore never both claim a pixel, and a box of zero width holds none.
bool inside(const ScreenBox& box, int x, int y) { return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h; }

int litOutside(const Picture& p, const ScreenBox& box) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += !inside(box, x, y) && lit(p, x, y);
    return n;
}

int litInside(const Picture& p, const ScreenBox& box) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += inside(box, x, y) && lit(p, x, y);
    return n;
}

// The pivot is relative to the box corner, so half the size makes an item turn around its own
// middle. White is the default because it shows on the black background and, as a tint, leaves a
// picture's colours as they are.
DrawItem rectangle(ScreenBox box, Color color = {1, 1, 1, 1}) {
    DrawItem d;
    d.kind = DrawItem::Kind::Rectangle;
    d.box = box;
    d.pivot = {box.w / 2, box.h / 2};
    d.color = color;
    return d;
}

DrawItem picture(std::string name, ScreenBox box) {
    DrawItem d = rectangle(box);
    d.kind = DrawItem::Kind::Picture;
    d.picture = std::move(name);
    return d;
}

DrawItem text(std::string s, ScreenBox box, int fontSize = 20, TextAlign align = TextAlign::Center) {
    DrawItem d = rectangle(box);
    d.kind = DrawItem::Kind::Text;
    d.text = std::move(s);
    d.fontSize = fontSize;
    d.align = align;
    return d;
}

// Works on its own copy, so it can wrap a temporary from rectangle() or picture() and hand back
// the changed item.
DrawItem filled(DrawItem d, FillMethod method, float amount, int origin = 0, bool clockwise = true) {
    d.fillMethod = method, d.fillAmount = amount, d.fillOrigin = origin, d.fillClockwise = clockwise;
    return d;
}

// How far a screen point lies inside the item's unturned box (negative: outside).
float inset(const DrawItem& d, float x, float y) {
    const float cx = d.box.x + d.pivot.x, cy = d.box.y + d.pivot.y;
    // Turns the point back by the item's angle, so that it can be compared with the upright box.
    // Box {30, 50, 60, 20} at 90 degrees has its centre at (60, 60); screen point (60, 40) goes
    // back to (40, 60), which is 10 inside the left edge.
    const float r = -d.angle * 3.14159265358979f / 180.0f;
    const float dx = x - cx, dy = y - cy;
    const float lx = cx + dx * std::cos(r) - dy * std::sin(r), ly = cy + dx * std::sin(r) + dy * std::cos(r);
    // The smallest of the four edge distances decides: a point beyond even one edge gets a
    // negative result.
    return std::min({lx - d.box.x, d.box.x + d.box.w - lx, ly - d.box.y, d.box.y + d.box.h - ly});
}

class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string and not
        // a literal. The unique name keeps tests that run at the same time out of each other's
        // pictures.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<SoftwareRenderer> make(int w = 80, int h = 60, std::string language = "en", FontFiles fonts = {}) {
        return std::make_unique<SoftwareRenderer>(w, h, folder, std::move(language), log, std::move(fonts));
    }
    // A new renderer for each call means no loaded picture or font carries over from an earlier
    // draw. The log is the fixture's and does carry over, so tests that loop and count lines clear
    // it themselves.
    Picture draw(const DisplayList& list, int w = 80, int h = 60, std::string language = "en", FontFiles fonts = {}) {
        auto r = make(w, h, std::move(language), std::move(fonts));
        r->render(list);
        return r->capture();
    }

    // A PNG in the picture folder, written by SDL_image like the content tools' output.
    void writePng(const std::string& name, int w, int h, const std::function<SDL_Color(int, int)>& colour) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Color c = colour(x, y);
                // The pitch is in bytes and may include padding at the row's end; divided by 4 it
                // gives the row step in 32-bit pixels.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
            }
        // An EXPECT and not an ASSERT, because an ASSERT would return at once and leave the
        // surface unfreed.
        EXPECT_EQ(IMG_SavePNG(s, (folder + "/" + name + ".png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void writeSolidPng(const std::string& name, SDL_Color c) {
        writePng(name, 2, 2, [c](int, int) { return c; });
    }
    // Left half red, right half blue.
    void writeHalvesPng(const std::string& name) {
        writePng(name, 8, 4, [](int x, int) { return x < 4 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255}; });
    }

    std::string folder;
    TestLog log;
};

TEST_F(Renderer, RectangleCoversTheRoundedPixelsOfItsBox) {
    struct Case {
        ScreenBox box;
        ScreenBox pixels;
    };
    // Left and right edges are rounded separately, and the size follows from them. In the second
    // case 10.4 and 40.2 become 10 and 40, while 20.6 and 35.5 become 21 and 36, giving 30 × 15. A
    // width of 0.3 at x 10 rounds to 10 on both sides and leaves nothing.
    const std::vector<Case> cases = {
        {{10, 20, 30, 15}, {10, 20, 30, 15}},
        {{10.4f, 20.6f, 29.8f, 14.9f}, {10, 21, 30, 15}},  // edges rounded one by one
        {{-10, -10, 30, 30}, {0, 0, 20, 20}},              // partly off screen
        {{70, 50, 40, 40}, {70, 50, 10, 10}},
        {{10, 10, 0, 20}, {0, 0, 0, 0}},  // empty box
        {{10, 10, 0.3f, 20}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Picture p = draw({rectangle(c.box, {1, 0, 0, 1})});
        // Mismatches are counted over the whole picture, so stray pixels outside the box fail too,
        // and a bad case prints one line instead of thousands.
        int wrong = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) wrong += pixel(p, x, y) != (inside(c.pixels, x, y) ? kRed : kBlack);
        EXPECT_EQ(wrong, 0) << c.box.x << "," << c.box.y << " " << c.box.w << "x" << c.box.h;
    }
}

TEST_F(Renderer, AlphaBlendsOverWhatIsBelow) {
    struct Case {
        Color below, over;
        Rgb expected;
    };
    // Expected values are over × alpha + below × (1 − alpha), times 255. Half white over 0.2, 0.4,
    // 0.6 gives 0.6, 0.7, 0.8, which is 153, 178.5 and 204; near() absorbs the rounding. The last
    // colour clamps to {1, 0, 0.5, 1} and so covers the white completely.
    const std::vector<Case> cases = {
        {{1, 1, 1, 1}, {1, 0, 0, 0.5f}, {255, 128, 128}},
        {{0, 0, 0, 1}, {0, 1, 0, 0.25f}, {0, 64, 0}},
        {{0, 0, 1, 1}, {1, 1, 1, 1}, {255, 255, 255}},
        {{0, 0, 1, 1}, {1, 1, 1, 0}, {0, 0, 255}},
        {{0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 0.5f}, {153, 178, 204}},
        {{1, 1, 1, 1}, {2, -1, 0.5f, 7}, {255, 0, 128}},  // out-of-range channels are clamped
    };
    for (const Case& c : cases) {
        const Picture p = draw({rectangle({0, 0, 80, 60}, c.below), rectangle({20, 20, 20, 20}, c.over)});
        EXPECT_TRUE(near(pixel(p, 30, 30), c.expected)) << c.over.r << "," << c.over.g << "," << c.over.b << "," << c.over.a;
    }
}

TEST_F(Renderer, EachRenderStartsFromBlackAndDrawsInOrder) {
    auto r = make();
    r->render({rectangle({0, 0, 40, 40}, {1, 0, 0, 1}), rectangle({20, 20, 40, 40}, {0, 0, 1, 1})});
    Picture p = r->capture();
    EXPECT_EQ(pixel(p, 10, 10), kRed);
    EXPECT_EQ(pixel(p, 30, 30), kBlue);
    // An empty list must still clear the frame; without that, the two rectangles from the render
    // before would show through.
    r->render({});
    p = r->capture();
    EXPECT_EQ(litBounds(p).count, 0);
}

TEST_F(Renderer, PictureIsStretchedOverItsBox) {
    // 4x4 in quadrants, drawn into a 40x20 box.
    writePng("quads", 4, 4, [](int x, int y) {
        if (y < 2) return x < 2 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255};
        return x < 2 ? SDL_Color{0, 0, 255, 255} : SDL_Color{255, 255, 255, 255};
    });
    const ScreenBox box{10, 10, 40, 20};
    const Picture p = draw({picture("quads", box)});
    // One source pixel covers 10 × 5 screen pixels here. The sampled points fall in the four
    // corner pixels of the source, away from the seams where scaling may mix neighbours.
    EXPECT_TRUE(near(pixel(p, 17, 14), kRed, 8));
    EXPECT_TRUE(near(pixel(p, 43, 14), {0, 255, 0}, 8));
    EXPECT_TRUE(near(pixel(p, 17, 26), kBlue, 8));
    EXPECT_TRUE(near(pixel(p, 43, 26), kWhite, 8));
    EXPECT_EQ(litOutside(p, box), 0);
    // None of the four colours is black, so 800 lit pixels mean that the box is filled to its
    // edges.
    EXPECT_EQ(litInside(p, box), 40 * 20);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Renderer, PictureTakesTintAndAlpha) {
    struct Case {
        SDL_Color png;
        Color tint;
        Color below;
        Rgb expected;
    };
    // The picture's alpha and the tint's alpha multiply. In the last case 128/255 × 0.5 is about
    // 0.25, so white keeps three quarters of its red and green: 255 × 0.75 is about 191.
    const std::vector<Case> cases = {
        {{255, 255, 255, 255}, {1, 0, 0, 1}, {0, 0, 0, 1}, kRed},
        {{255, 255, 255, 255}, {1, 1, 1, 0.5f}, {0, 0, 0, 1}, {128, 128, 128}},
        {{0, 255, 0, 255}, {1, 1, 1, 0.5f}, {1, 0, 0, 1}, {128, 128, 0}},
        {{0, 0, 255, 128}, {1, 1, 1, 1}, {1, 1, 1, 1}, {127, 127, 255}},  // the picture's own alpha
        {{0, 0, 255, 0}, {1, 1, 1, 1}, {1, 0, 0, 1}, kRed},              // fully transparent pixels
        {{0, 0, 255, 128}, {1, 1, 1, 0.5f}, {1, 1, 1, 1}, {191, 191, 255}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "pic" + std::to_string(n++);
        writeSolidPng(name, c.png);
        DrawItem item = picture(name, {20, 20, 20, 20});
        item.color = c.tint;
        const Picture p = draw({rectangle({0, 0, 80, 60}, c.below), item});
        EXPECT_TRUE(near(pixel(p, 30, 30), c.expected, 3)) << name;
    }
}

TEST_F(Renderer, UnloadablePictureShowsThePlaceholderAndWarnsOncePerName) {
    writeSolidPng("red", {255, 0, 0, 255});
    std::ofstream(folder + "/broken.png") << "not a png at all";
    const std::string outside = "../" + std::filesystem::path(folder).filename().string() + "/red";  // reaches red.png
    // Several names would lead to the valid red.png if used as a path: the one through the parent
    // folder, and the one with an embedded zero byte, which a C string would cut to "red". For
    // these the placeholder shows that the name itself was refused, since the file is there to
    // load.
    const std::vector<std::string> names = {"nothere", "broken", outside, "a/b", "a\\b", "..", "red/..", std::string("red\0x", 5), ""};
    for (const std::string& name : names) {
        log.lines.clear();
        // A renderer for each name starts with no memory of earlier warnings, so the two renders
        // below must add exactly one line between them.
        auto r = make(64, 64);
        r->render({picture(name, {0, 0, 64, 64})});
        r->render({picture(name, {0, 0, 64, 64})});
        const Picture p = r->capture();
        // An 8x8 checker stretched to 64x64: 8-pixel cells, magenta first.
        EXPECT_EQ(pixel(p, 4, 4), kMagenta) << name;
        EXPECT_EQ(pixel(p, 12, 4), kBlack) << name;
        EXPECT_EQ(pixel(p, 12, 12), kMagenta) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
        EXPECT_NE(log.lines[0].text.find("\"" + name + "\""), std::string::npos) << log.lines[0].text;
    }
    log.lines.clear();
    auto r = make(64, 64);
    // Two different bad names in one frame warn separately, and they do not keep the good picture
    // beside them from loading.
    r->render({picture("nothere", {0, 0, 32, 32}), picture("alsomissing", {32, 0, 32, 32}), picture("red", {0, 32, 32, 32})});
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_EQ(pixel(r->capture(), 16, 48), kRed);
}

TEST_F(Renderer, APictureFarLargerThanTheScreenIsRefusedFromItsHeaderAndShowsThePlaceholder) {
    // 30000 × 30000 would be 3.6 GB decoded; the file is a few dozen bytes.
    testing::writeBytes(folder + "/huge.png", testing::pngClaiming(30000, 30000));
    testing::writeBytes(folder + "/wide.png", testing::pngClaiming(3000, 3000));
    // 30000 × 30000 is 900 million pixels at four bytes each. 3000 × 3000 is 9,000,000 pixels, not
    // far above the limit of 8,294,400, so the pair tests both an absurd claim and one near the
    // boundary.
    for (const char* name : {"huge", "wide"}) {
        log.lines.clear();
        auto r = make(64, 64);
        r->render({picture(name, {0, 0, 64, 64})});
        r->render({picture(name, {0, 0, 64, 64})});
        const Picture p = r->capture();
        EXPECT_EQ(pixel(p, 4, 4), kMagenta) << name;
        EXPECT_EQ(pixel(p, 12, 4), kBlack) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
        EXPECT_NE(log.lines[0].text.find(std::string("picture \"") + name + "\" refused: "), std::string::npos) << log.lines[0].text;
    }
    // The log is cleared at the start of each pass, so what is left here comes from the last one,
    // "wide".
    EXPECT_NE(log.lines[0].text.find("3000 × 3000 pixels, more than the 8294400 pixels"), std::string::npos) << log.lines[0].text;
}

TEST_F(Renderer, WhatLibpngSaysOfABrokenPictureGoesToTheLogNotStderr) {
    platform::Picture noise{64, 64, std::vector<std::uint8_t>(64 * 64 * 3), {}};
    // Uneven values compress poorly, which keeps most of the file in its pixel data. Cutting the
    // file in half then leaves the header readable and breaks the decoding partway.
    for (std::size_t i = 0; i < noise.rgb.size(); ++i) noise.rgb[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
    std::vector<std::uint8_t> png = platform::encodePng(noise);
    png.resize(png.size() / 2);  // cut inside its pixels
    testing::writeBytes(folder + "/cut.png", png);
    ::testing::internal::CaptureStderr();
    // Stderr is captured from before the renderer is made until after the render, so output from
    // setting it up would be caught as well.
    auto r = make(64, 64);
    r->render({picture("cut", {0, 0, 64, 64})});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("picture \"cut\" cannot be loaded from "), std::string::npos) << log.lines[0].text;
    EXPECT_EQ(pixel(r->capture(), 4, 4), kMagenta);
}

TEST_F(Renderer, ThePictureCacheKeepsItsTexturesWithinItsBudget) {
    // 8 × 4 pictures cost 128 bytes each: a budget of three, then ten drawn in turn.
    for (int i = 0; i < 10; ++i) writeHalvesPng("p" + std::to_string(i));
    // Declared in this order so that destruction runs backwards: the cache goes first, then the
    // renderer, then the surface that it draws on.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    PictureCache cache(folder, log, 3 * 128);
    cache.attach(renderer.get());
    cache.picture("p0");
    for (int i = 1; i < 10; ++i) {
        ASSERT_NE(cache.picture("p" + std::to_string(i)), nullptr);
        // Checked after each load and not just at the end, so the cache may not run over its 384
        // bytes and trim itself later.
        EXPECT_LE(cache.bytes(), 3u * 128) << i;
    }
    EXPECT_EQ(cache.count(), 3u);
    // The most recently drawn stay; one drawn again moves to the back of the queue.
    SDL_Texture* p9 = cache.picture("p9");
    // The loop leaves p7, p8 and p9. Asking for p9 and then p7 makes p8 the oldest, so loading p0
    // evicts p8, and p9 must still return the same texture pointer.
    cache.picture("p7");
    cache.picture("p0");  // loaded again: p8 goes
    EXPECT_EQ(cache.picture("p9"), p9);
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(log.lines.size(), 0u);
    // Detached while the SDL renderer still exists, because a texture is valid only as long as the
    // renderer it was made on.
    cache.attach(nullptr);
}

TEST_F(Renderer, RotationTurnsClockwiseAroundThePivot) {
    struct Case {
        float angle;
        Vec2 pivot;
    };
    const ScreenBox box{30, 40, 50, 12};
    // The pivots include the centre, a corner and points off the middle. An item turned around its
    // centre regardless of its pivot would pass the first case and fail the second, where the box
    // swings to x 18–30 and y 40–90.
    const std::vector<Case> cases = {
        {90, {25, 6}}, {90, {0, 0}}, {30, {50, 12}}, {-45, {10, 6}}, {180, {25, 6}}, {12.5f, {40, 3}},
    };
    for (const Case& c : cases) {
        DrawItem item = rectangle(box, {1, 0, 0, 1});
        item.angle = c.angle, item.pivot = c.pivot;
        const Picture p = draw({item}, 120, 120);
        int wrong = 0, checkedInside = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Half is added because a pixel's centre, not its corner, is what is tested
                // against the turned box.
                const float in = inset(item, x + 0.5f, y + 0.5f);
                // Pixels within 1.5 of an edge are not judged, since a slanted edge may cover them
                // partly. Beyond that band, inside must be pure red and outside pure black.
                if (in > 1.5f) wrong += pixel(p, x, y) != kRed, ++checkedInside;
                else if (in < -1.5f) wrong += lit(p, x, y);
            }
        EXPECT_EQ(wrong, 0) << c.angle << " around " << c.pivot.x << "," << c.pivot.y;
        // Guards against a pass with nothing checked: shrinking 50 × 12 by 1.5 on each side leaves
        // 47 × 9, about 423 pixels.
        EXPECT_GT(checkedInside, 300);
    }
}

TEST_F(Renderer, TurnedPictureKeepsItsOrientation) {
    writeHalvesPng("halves");
    DrawItem item = picture("halves", {30, 50, 60, 20});
    item.angle = 90;  // around its centre (60, 60): the left half ends up on top
    const Picture p = draw({item}, 120, 120);
    EXPECT_TRUE(near(pixel(p, 60, 40), kRed, 8));
    EXPECT_TRUE(near(pixel(p, 60, 80), kBlue, 8));
    // This point lies in the upright box (x 30–90, y 50–70) but outside the turned one (x 50–70, y
    // 30–90), so it is lit only if the picture was not turned.
    EXPECT_FALSE(lit(p, 40, 60));
}

TEST_F(Renderer, ClipLimitsEveryKindOfItem) {
    writeSolidPng("white", {255, 255, 255, 255});
    const ScreenBox clip{20, 15, 40, 30};
    // The clip is in screen coordinates and stays upright while the item turns.
    DrawItem turned = rectangle({0, 10, 80, 40});
    turned.angle = 30;
    const std::vector<std::pair<std::string, DrawItem>> cases = {
        {"rectangle", rectangle({0, 0, 80, 60})},
        {"picture", picture("white", {0, 0, 80, 60})},
        {"placeholder", picture("missing", {0, 0, 80, 60})},
        {"text", text("WWWWWW", {0, 0, 80, 60}, 30)},
        {"radial fill", filled(rectangle({0, 0, 80, 60}), FillMethod::Radial360, 0.6f)},
        {"horizontal fill", filled(rectangle({0, 0, 80, 60}), FillMethod::Horizontal, 0.8f)},
        {"turned", turned},
    };
    // The binding is a copy, so the clip can be changed here although the list of cases is const.
    for (auto [name, item] : cases) {
        item.clip = clip;
        Picture p = draw({item});
        EXPECT_EQ(litOutside(p, clip), 0) << name;
        EXPECT_GT(litInside(p, clip), 100) << name;
        // A clip of zero width means that nothing may be drawn. It must not be taken for having no
        // clip at all.
        item.clip = ScreenBox{20, 15, 0, 30};
        p = draw({item});
        EXPECT_EQ(litBounds(p).count, 0) << name << " in an empty clip";
    }
}

TEST_F(Renderer, LinearFillsCropFromTheOriginSide) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        ScreenBox expected;
    };
    const ScreenBox box{10, 10, 40, 20};
    // Origin 0 is the left for horizontal fills and the bottom for vertical ones; origin 1 is the
    // opposite side. A vertical quarter of a 20 high box from the bottom is 5 rows, y 25 to 29.
    // Amounts outside 0 to 1 are clamped, and None ignores the amount, so even 0 draws the whole
    // box.
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, 0, 0.5f, {10, 10, 20, 20}},  {FillMethod::Horizontal, 1, 0.5f, {30, 10, 20, 20}},
        {FillMethod::Horizontal, 0, 0.25f, {10, 10, 10, 20}}, {FillMethod::Horizontal, 1, 0.75f, {20, 10, 30, 20}},
        {FillMethod::Vertical, 0, 0.5f, {10, 20, 40, 10}},    {FillMethod::Vertical, 1, 0.5f, {10, 10, 40, 10}},
        {FillMethod::Vertical, 0, 0.25f, {10, 25, 40, 5}},    {FillMethod::Horizontal, 0, 0, {0, 0, 0, 0}},
        {FillMethod::Vertical, 1, -3, {0, 0, 0, 0}},          {FillMethod::Horizontal, 1, 1, box},
        {FillMethod::Vertical, 0, 5, box},                    {FillMethod::None, 0, 0.3f, box},
        {FillMethod::None, 0, 0, box},
    };
    for (const Case& c : cases) {
        const Picture p = draw({filled(rectangle(box), c.method, c.amount, c.origin)});
        int wrong = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) wrong += pixel(p, x, y) != (inside(c.expected, x, y) ? kWhite : kBlack);
        EXPECT_EQ(wrong, 0) << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST_F(Renderer, LinearFillShowsPartOfThePictureRatherThanSqueezingIt) {
    writeHalvesPng("halves");
    const std::vector<std::pair<int, Rgb>> cases = {{0, kRed}, {1, kBlue}};
    for (auto [origin, colour] : cases) {
        const Picture p = draw({filled(picture("halves", {0, 0, 80, 60}), FillMethod::Horizontal, 0.5f, origin)});
        // Half of 80 pixels is 40, from x 0 or from x 40. The six samples stay in one colour
        // because the picture is cropped; squeezed into 40 pixels it would turn from red to blue
        // after 20.
        const int x0 = origin == 0 ? 2 : 42;
        for (int x = x0; x < x0 + 36; x += 6) EXPECT_TRUE(near(pixel(p, x, 30), colour, 8)) << "origin " << origin << " x " << x;
    }
}

TEST_F(Renderer, RadialFillSweepsFromItsOrigin) {
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        float angle;
        std::array<bool, 4> quadrants;  // top-left, top-right, bottom-left, bottom-right
    };
    // Origins 0 to 3 are bottom, right, top and left. The sweep is laid out in the item's own
    // frame and then turned with it: a clockwise quarter from the bottom fills the bottom left,
    // and a turn of 90 degrees takes that to the top left.
    const std::vector<Case> cases = {
        {0, true, 0.5f, 0, {true, false, true, false}},   // from the bottom, through the left
        {0, false, 0.5f, 0, {false, true, false, true}},  // from the bottom, through the right
        {1, true, 0.5f, 0, {false, false, true, true}},   // from the right, through the bottom
        {2, true, 0.5f, 0, {false, true, false, true}},
        {3, true, 0.5f, 0, {true, true, false, false}},
        {3, false, 0.5f, 0, {false, false, true, true}},
        {0, true, 0.25f, 0, {false, false, true, false}},
        {0, true, 0.75f, 0, {true, true, true, false}},
        {2, false, 0.25f, 0, {true, false, false, false}},
        {0, true, 0.25f, 90, {true, false, false, false}},  // turns with the item
        {0, true, 1, 0, {true, true, true, true}},
        {0, true, 0, 0, {false, false, false, false}},
    };
    const ScreenBox box{20, 20, 40, 40};
    for (const Case& c : cases) {
        DrawItem item = filled(rectangle(box), FillMethod::Radial360, c.amount, c.origin, c.clockwise);
        item.angle = c.angle;
        const Picture p = draw({item}, 80, 80);
        // One sample in the middle of each 20 × 20 quadrant, well away from the sweep's edges in
        // these cases.
        const std::array<bool, 4> seen = {lit(p, 30, 30), lit(p, 50, 30), lit(p, 30, 50), lit(p, 50, 50)};
        EXPECT_EQ(seen, c.quadrants) << "origin " << c.origin << (c.clockwise ? " clockwise " : " counter ") << c.amount;
        // The four samples cannot tell a quarter from a somewhat larger or smaller sweep, so the
        // lit share of the 40 × 40 box must match too. A tolerance of 0.03 allows 48 pixels for
        // the slanted edges.
        EXPECT_NEAR(litInside(p, box) / 1600.0, c.amount, 0.03);
        EXPECT_EQ(litOutside(p, box), 0);
    }
}

TEST_F(Renderer, RadialFillOfAPictureKeepsItsPixelsAndTint) {
    writeHalvesPng("halves");
    // Half a turn clockwise from the bottom passes through the left, so the red half shows and the
    // blue half stays undrawn.
    DrawItem item = filled(picture("halves", {0, 0, 80, 60}), FillMethod::Radial360, 0.5f, 0, true);
    item.color = {1, 1, 1, 0.5f};
    const Picture p = draw({item});
    EXPECT_TRUE(near(pixel(p, 20, 30), {128, 0, 0}, 8));  // left half: red at half alpha
    EXPECT_FALSE(lit(p, 60, 30));
}

TEST_F(Renderer, TextAlignsInsideItsBox) {
    const ScreenBox box{10, 10, 210, 120};
    const std::vector<TextAlign> aligns = {TextAlign::TopLeft, TextAlign::Top,    TextAlign::TopRight,
                                           TextAlign::Left,    TextAlign::Center, TextAlign::Right,
                                           TextAlign::BottomLeft, TextAlign::Bottom, TextAlign::BottomRight};
    for (TextAlign a : aligns) {
        const Picture p = draw({text("Hi", box, 20, a)}, 230, 140);
        const Bounds b = litBounds(p);
        // An ASSERT, because the bounds used below have no meaning when nothing was drawn.
        ASSERT_GT(b.count, 20) << static_cast<int>(a);
        EXPECT_EQ(litOutside(p, box), 0);
        // The text's middle falls in the third of the box its alignment names.
        const int column = static_cast<int>(((b.x0 + b.x1) / 2.0f - box.x) / (box.w / 3));
        const int row = static_cast<int>(((b.y0 + b.y1) / 2.0f - box.y) / (box.h / 3));
        // Relies on the enum listing the alignments row by row from the top left: the value modulo
        // 3 is the column and divided by 3 the row. The thirds are 70 × 40 pixels, so TopRight,
        // value 2, must have its middle in column 2, row 0.
        EXPECT_EQ(column, static_cast<int>(a) % 3) << static_cast<int>(a);
        EXPECT_EQ(row, static_cast<int>(a) / 3) << static_cast<int>(a);
    }
}

TEST_F(Renderer, TextWrapsToTheBoxWidth) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en", "the quick brown fox jumps over the lazy dog"},
        {"en", "Supercalifragilisticexpialidocious"},  // one word, broken between letters
        {"ja", "日本語の文章はスペースなしで折り返します"},
        {"ko", "한국어 문장은 띄어쓰기에서 줄을 바꿉니다"},
        {"en", "one\ntwo"},
    };
    const ScreenBox box{10, 10, 100, 200};
    for (auto& [language, s] : cases) {
        const Picture p = draw({text(s, box, 16)}, 120, 220, language);
        const Bounds b = litBounds(p);
        EXPECT_EQ(litOutside(p, box), 0) << s;
        EXPECT_GT(b.y1 - b.y0, 24) << s << ": more than one line";
    }
    // The control for the check above: in the same box and size, one line stays under 20 pixels
    // high, so more than 24 cannot come from a single line.
    const Picture single = draw({text("short", box, 16)}, 120, 220);
    EXPECT_LT(litBounds(single).y1 - litBounds(single).y0, 20);
}

TEST_F(Renderer, TextSizeIsFontSizeTimesScale) {
    DrawItem doubled = text("Hg", {0, 0, 200, 100}, 20);
    doubled.scale = 2;
    const Picture a = draw({doubled}, 200, 100);
    const Picture b = draw({text("Hg", {0, 0, 200, 100}, 40)}, 200, 100);
    const Picture small = draw({text("Hg", {0, 0, 200, 100}, 20)}, 200, 100);
    // Equal to the byte, not just similar: 20 at scale 2 must be rasterised as size 40, whereas
    // enlarging the pixels of size 20 would give different edges.
    EXPECT_EQ(a.rgb, b.rgb);
    const Bounds big = litBounds(b), half = litBounds(small);
    EXPECT_NEAR(static_cast<float>(half.y1 - half.y0) / static_cast<float>(big.y1 - big.y0), 0.5f, 0.1f);

    DrawItem tiny = text("Hg", {0, 0, 200, 100}, 1);
    tiny.scale = 0.01f;  // still at least a pixel: drawn, not dropped or crashed
    EXPECT_LE(litBounds(draw({tiny}, 200, 100)).count, 20);
}

TEST_F(Renderer, TextTakesItsColourAndAlpha) {
    const std::vector<std::pair<Color, Rgb>> cases = {
        {{1, 0, 0, 1}, {255, 0, 0}}, {{1, 1, 1, 0.5f}, {128, 128, 128}}, {{0, 0.5f, 1, 1}, {0, 128, 255}}};
    for (auto [colour, brightest] : cases) {
        DrawItem item = text("HHHH", {0, 0, 200, 100}, 40);
        item.color = colour;
        const Picture p = draw({item}, 200, 100);
        Rgb max;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const Rgb c = pixel(p, x, y);
                // Glyph edges are smoothed and therefore darker than the text's colour. The
                // brightest pixel lies where a thick stroke covers the pixel fully, so it shows
                // the true colour and alpha.
                if (c.r + c.g + c.b > max.r + max.g + max.b) max = c;
            }
        EXPECT_TRUE(near(max, brightest, 3));
    }
}

TEST_F(Renderer, TurnedTextTurnsWithItsBox) {
    DrawItem item = text("HHHHHHHH", {20, 90, 160, 20}, 20);
    item.angle = 90;
    const Bounds b = litBounds(draw({item}, 200, 200));
    // The upright box is 160 × 20 around (100, 100). After a quarter turn the line of letters runs
    // downwards, so it is much taller than wide and stays centred on x 100.
    EXPECT_GT(b.y1 - b.y0, 2 * (b.x1 - b.x0));
    EXPECT_NEAR((b.x0 + b.x1) / 2.0f, 100, 4);
}

TEST_F(Renderer, CjkTextDrawsInEachLanguage) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ja", "日本語"}, {"en", "日本語"}, {"ko", "한국어"}, {"zh-Hant", "繁體中文"}, {"ja", "Hello"}, {"ja", "שלום"},
    };
    const ScreenBox box{10, 10, 180, 60};
    // The pairs include text that the language's first font cannot draw alone, such as Japanese
    // under "en" and Hebrew under "ja", so they also pass through the second font.
    for (auto& [language, s] : cases) {
        const Picture p = draw({text(s, box, 30)}, 200, 80, language);
        EXPECT_GT(litInside(p, box), 100) << language << " " << s;
        EXPECT_EQ(litOutside(p, box), 0) << language << " " << s;
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Renderer, GlyphsTheFirstFontLacksComeFromTheOther) {
    const ScreenBox box{0, 0, 200, 80};
    // The second path points into the test's empty folder, where no font exists, so just one of
    // the two fonts can be opened.
    const FontFiles latinOnly{FontFiles{}.latin, folder + "/no-cjk.ttc"};
    const FontFiles cjkOnly{folder + "/no-latin.ttf", FontFiles{}.cjk};
    const std::vector<std::pair<std::string, std::string>> cases = {{"en", "日本語"}, {"ja", "שלום"}};
    for (auto& [language, s] : cases) {
        const Picture both = draw({text(s, box, 30)}, 200, 80, language);
        // The font kept is the one its language tries first. Without the other one the text comes
        // out as missing-glyph boxes, and a picture that differs from those shows that the second
        // font supplied the glyphs.
        const Picture boxes = draw({text(s, box, 30)}, 200, 80, language, language == "en" ? latinOnly : cjkOnly);
        EXPECT_NE(both.rgb, boxes.rgb) << s << ": drawn as missing-glyph boxes";
    }
}

TEST_F(Renderer, MissingFontFilesAreReportedOnceAndDrawNothing) {
    struct Case {
        bool latin, cjk;
        std::string text;
        bool drawn;
        int errors;
    };
    const std::vector<Case> cases = {
        {false, false, "Hello", false, 2},
        {false, true, "Hello", true, 1},  // the CJK font has Latin letters too
        {true, false, "日本語", true, 1},  // drawn as missing-glyph boxes, but drawn
        {true, true, "Hello", true, 0},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        const FontFiles files{c.latin ? FontFiles{}.latin : folder + "/none.ttf", c.cjk ? FontFiles{}.cjk : folder + "/none.ttc"};
        auto r = make(200, 80, "en", files);
        const ScreenBox box{0, 0, 200, 80};
        r->render({text(c.text, box, 30)});
        // By now the text has been asked for in two frames and at two sizes, yet the expected
        // count is one error for each missing file. Reporting again for each size or frame would
        // exceed it.
        r->render({text(c.text, box, 30), text(c.text, box, 12)});
        EXPECT_EQ(litBounds(r->capture()).count > 0, c.drawn) << c.text << " " << c.latin << c.cjk;
        EXPECT_EQ(log.count(LogLevel::Error), c.errors) << c.text << " " << c.latin << c.cjk;
        // The total equals the error count, so no warning or other line may come along with the
        // errors.
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.errors);
    }
}

TEST_F(Renderer, LanguageCanChangeBetweenRenders) {
    auto r = make(200, 80, "en");
    const DisplayList list{text("Hello", {0, 0, 200, 80}, 30)};
    r->render(list);
    const Picture latin = r->capture();
    r->setLanguage("ja");
    r->render(list);
    // Both fonts have these letters, but "ja" tries the CJK font first, so the shapes differ.
    // Going back to "en" must restore the first picture byte for byte, which fails if anything
    // kept from the other language is reused.
    EXPECT_NE(r->capture().rgb, latin.rgb);
    r->setLanguage("en");
    r->render(list);
    EXPECT_EQ(r->capture().rgb, latin.rgb);
}

TEST_F(Renderer, CaptureFollowsResize) {
    writeSolidPng("red", {255, 0, 0, 255});
    // Each dimension is raised to at least 1 by itself, so {0, -5} becomes 1 × 1.
    const std::vector<std::tuple<int, int, int, int>> cases = {{50, 30, 50, 30}, {1, 1, 1, 1}, {300, 7, 300, 7}, {0, -5, 1, 1}};
    auto r = make(80, 60);
    // Drawn once before the first resize, so that a texture for the old renderer already exists
    // when the size changes.
    r->render({picture("red", {0, 0, 10, 10})});
    for (auto [w, h, expectedW, expectedH] : cases) {
        r->resize(w, h);
        EXPECT_EQ(r->width(), expectedW);
        EXPECT_EQ(r->height(), expectedH);
        Picture p = r->capture();
        EXPECT_EQ(p.width, expectedW);
        EXPECT_EQ(p.height, expectedH);
        EXPECT_EQ(p.rgb.size(), static_cast<std::size_t>(expectedW) * expectedH * 3);
        EXPECT_EQ(litBounds(p).count, 0) << "a new size starts black";
        // Textures belong to the old renderer; pictures must come back on the new one.
        r->render({picture("red", {-10, -10, 400, 400})});
        p = r->capture();
        // The box runs from -10 to 390 both ways and so covers the largest size tried, 300 × 7,
        // completely.
        EXPECT_EQ(litBounds(p).count, expectedW * expectedH);
        EXPECT_EQ(pixel(p, expectedW - 1, expectedH - 1), kRed);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST(FontSet, LanguagePicksTheFirstFontAndTheCjkFace) {
    struct Case {
        std::string language;
        FontFace primary;
        int face;
    };
    // The language subtag is matched whole: "ja-JP" counts as Japanese but "jav" does not. Of the
    // two Chinese scripts listed, just "zh-Hant" puts the CJK font first.
    const std::vector<Case> cases = {
        {"ja", FontFace::Cjk, 0},    {"ja-JP", FontFace::Cjk, 0}, {"ko", FontFace::Cjk, 1},
        {"zh-Hant", FontFace::Cjk, 3}, {"zh-Hans", FontFace::Latin, 0}, {"en", FontFace::Latin, 0},
        {"jav", FontFace::Latin, 0}, {"", FontFace::Latin, 0},
    };
    TestLog log;
    FontSet fonts({}, "en", log);
    for (const Case& c : cases) {
        // One FontSet goes through all the cases, so a change must also undo the one before: the
        // face has to drop from 3 to 0 between "zh-Hant" and "zh-Hans".
        fonts.setLanguage(c.language);
        EXPECT_EQ(fonts.primary(), c.primary) << c.language;
        EXPECT_EQ(fonts.cjkFaceIndex(), c.face) << c.language;
    }
}

TEST(FontSet, RunsSplitWhereTheFirstFontLacksAGlyph) {
    struct Case {
        std::string language;
        std::u32string text;
        std::vector<FontRun> runs;
    };
    using F = FontFace;
    // A run lasts as long as its font can draw the text. Under "ja" the Latin letters stay in the
    // CJK run, because that font has them, while Hebrew goes to the other font. Combining marks
    // stay with the letter before them, since a mark in another font could not be placed on it.
    // Empty text gives no runs.
    const std::vector<Case> cases = {
        {"en", U"ab日本c", {{F::Latin, U"ab"}, {F::Cjk, U"日本"}, {F::Latin, U"c"}}},
        {"ja", U"ab日本c", {{F::Cjk, U"ab日本c"}}},
        {"ja", U"日שלום", {{F::Cjk, U"日"}, {F::Latin, U"שלום"}}},
        {"en", U"日 本 x", {{F::Cjk, U"日 本 "}, {F::Latin, U"x"}}},  // spaces stay in the run they follow
        {"en", U"e\u0301日\u3099", {{F::Latin, U"e\u0301"}, {F::Cjk, U"日\u3099"}}},
        {"en", U"", {}},
    };
    TestLog log;
    FontSet fonts({}, "en", log);
    for (const Case& c : cases) {
        fonts.setLanguage(c.language);
        EXPECT_EQ(fonts.runs(c.text, 16), c.runs) << text::encodeUtf8(c.text);
    }
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace vorn::render
