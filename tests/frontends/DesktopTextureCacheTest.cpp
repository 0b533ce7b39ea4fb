/*
 * Runs the texture cache and its picture decoder on real PNG files, with SDL's software renderer
 * drawing into a small surface. A test sets a budget, asks for pictures by name within frames, and
 * checks which ones stay, in what order they would be evicted, how many bytes they take and what
 * was logged. beginFrame parts one frame from the next: pictures asked for since the last call are
 * kept even over the budget, while older ones may go. Prefetching brings pictures in ahead of
 * drawing, and finishPrefetch completes it before a test looks. A renderer must be attached before
 * pictures are drawn and detached before it is destroyed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/PngFixtures.h"
#include "frontends/desktop/PictureDecoder.h"
#include "frontends/desktop/TextureCache.h"
#include "render/FontSet.h"
#include "render/Painter.h"

namespace vorn::frontends {
namespace {

using engine::LogLevel;
using Names = std::vector<std::string>;

class TestLog : public engine::Logger {
public:
    void log(LogLevel level, std::string_view text) override { lines.push_back({level, std::string(text)}); }
    // Counts only warnings, so a message logged at another level does not satisfy a check.
    int warningsAbout(std::string_view part) const {
        int n = 0;
        for (auto& l : lines) n += l.level == LogLevel::Warning && l.text.find(part) != std::string::npos;
        return n;
    }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

// Pictures of 16 × 16 pixels cost 1 KiB each, so budgets read as numbers of pictures.
constexpr int kSide = 16;
// 16 × 16 pixels of 4 bytes are 1024 bytes.
constexpr std::size_t kPicture = kSide * kSide * 4;

// A cache on SDL's software renderer over a surface: no window, no display.
class DesktopTextureCache : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-textures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The format takes 32 bits a pixel, which is why the tests may read the surface's pixels
        // as Uint32.
        target.reset(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGB888));
        ASSERT_TRUE(target) << SDL_GetError();
        renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
        ASSERT_TRUE(renderer) << SDL_GetError();
        for (const char* name : {"a", "b", "c", "d", "e"}) writePng(name, kSide, kSide);
    }
    void TearDown() override {
        // Destroying an SDL renderer frees its textures too, so the cache has to let go of them
        // while the renderer still exists. There is no cache in tests that use the decoder alone.
        if (cache) cache->attach(nullptr);
        cache.reset();
        renderer.reset();
        std::filesystem::remove_all(folder);
    }

    TextureCache& make(std::size_t pictures) {
        // A second call replaces the earlier cache while the renderer is still alive, so a test
        // can start afresh for each of its cases.
        cache = std::make_unique<TextureCache>(folder, pictures * kPicture, log);
        cache->attach(renderer.get());
        return *cache;
    }
    // The subfolder is given with its leading slash, as in "/half", and is created when needed. A
    // failed assertion leaves only this helper, not the test that called it.
    void writePng(const std::string& name, int w, int h, SDL_Color colour = {40, 160, 90, 255}, const std::string& in = "") {
        render::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(s);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
        std::filesystem::create_directories(folder + in);
        ASSERT_EQ(IMG_SavePNG(s.get(), (folder + in + "/" + name + ".png").c_str()), 0) << IMG_GetError();
    }
    // The red of the picture's texture drawn over the whole target.
    int drawnRed(SDL_Texture* t) {
        SDL_RenderClear(renderer.get());
        SDL_RenderCopy(renderer.get(), t, nullptr, nullptr);
        // SDL may queue drawing commands; the flush carries them out before the surface is read.
        SDL_RenderFlush(renderer.get());
        Uint8 r = 0, g = 0, b = 0;
        // One pixel is enough, since the picture is of a single colour and covers the whole
        // target.
        SDL_GetRGB(static_cast<const Uint32*>(target->pixels)[0], target->format, &r, &g, &b);
        return r;
    }
    // Each name drawn in a frame of its own, in order.
    void drawInTurn(const Names& names) {
        for (const std::string& n : names) {
            cache->beginFrame();
            cache->picture(n);
        }
    }
    // All the names share one frame, so none of them may be evicted to make room for another.
    void drawInOneFrame(const Names& names) {
        cache->beginFrame();
        for (const std::string& n : names) cache->picture(n);
    }

    std::string folder;
    TestLog log;
    render::SurfacePtr target;
    render::RendererPtr renderer;
    std::unique_ptr<TextureCache> cache;
};

TEST_F(DesktopTextureCache, EvictsTheLeastRecentlyDrawnWhenTheBudgetIsFull) {
    struct Case {
        const char* what;
        std::size_t budget;
        Names drawn;     // one frame each
        Names expected;  // resident, least recently drawn first
    };
    // Take the third case: a, b and c fill the budget, drawing a again puts it behind c, and d
    // then evicts b, which leaves c, a, d.
    const Case cases[] = {
        {"all fit", 3, {"a", "b", "c"}, {"a", "b", "c"}},
        {"the oldest goes", 3, {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {"drawing again makes it the newest", 3, {"a", "b", "c", "a", "d"}, {"c", "a", "d"}},
        {"a redraw costs nothing", 3, {"a", "a", "b", "a", "c"}, {"b", "a", "c"}},
        {"a budget of one", 1, {"a", "b", "c"}, {"c"}},
        {"two at a time", 2, {"a", "b", "c", "b", "d", "e"}, {"d", "e"}},
    };
    for (const Case& c : cases) {
        make(c.budget);
        drawInTurn(c.drawn);
        EXPECT_EQ(cache->evictionOrder(), c.expected) << c.what;
        EXPECT_EQ(cache->bytes(), c.expected.size() * kPicture) << c.what;
        EXPECT_LE(cache->bytes(), cache->budget()) << c.what;
    }
    // Ordinary eviction is silent; only a frame that cannot fit is worth a warning.
    EXPECT_EQ(log.warningsAbout("budget"), 0);
}

TEST_F(DesktopTextureCache, KeepsEveryPictureOfTheFrameOverBudgetWithOneWarning) {
    make(2);
    // The third picture finds the budget full of pictures of its own frame, so the cache goes over
    // to 3 KiB rather than drop one that is on the screen.
    drawInOneFrame({"a", "b", "c"});
    EXPECT_EQ(cache->evictionOrder(), (Names{"a", "b", "c"}));
    EXPECT_EQ(cache->bytes(), 3 * kPicture);
    drawInOneFrame({"c", "d"});  // a and b leave; c is drawn again and stays
    EXPECT_EQ(cache->evictionOrder(), (Names{"c", "d"}));
    drawInOneFrame({"a", "b", "c", "d", "e"});
    EXPECT_EQ(cache->count(), 5u);
    // Two frames went over the budget, one with three pictures and one with five, but the warning
    // came once.
    EXPECT_EQ(log.warningsAbout("more than the texture budget of"), 1);
}

TEST_F(DesktopTextureCache, APictureLargerThanTheBudgetIsStillDrawn) {
    // 64 × 64 × 4 bytes are 16 KiB against a budget of 2 KiB. The picture pushes out everything
    // else, stays for its own frame, and leaves as soon as the next frame draws something else.
    writePng("big", 64, 64);
    make(2);
    drawInTurn({"a", "big"});
    EXPECT_EQ(cache->evictionOrder(), Names{"big"});
    EXPECT_EQ(log.warningsAbout("more than the texture budget"), 1);
    drawInTurn({"a"});
    EXPECT_EQ(cache->evictionOrder(), Names{"a"});
}

TEST_F(DesktopTextureCache, AMissingOrBrokenPictureIsThePlaceholderWithOneWarning) {
    std::ofstream(folder + "/broken.png") << "not a png";
    // At 4 bytes a pixel the claimed size would take 3.6 GB once decoded.
    testing::writeBytes(folder + "/huge.png", testing::pngClaiming(30000, 30000));
    make(3);
    struct Case {
        const char* name;
        const char* warning;
    };
    const Case cases[] = {
        {"absent", "cannot be loaded from"},
        {"broken", "cannot be loaded from"},
        {"huge", "is 30000 × 30000 pixels, more than 4 times the screen's"},  // from its header, never decoded
        {"../a", "not an asset name"},
        {"", "not an asset name"},
    };
    cache->beginFrame();
    // Gives the texture that the other failures are compared with. It also logs the warning for
    // "absent" already, so the rounds below must not add a second one.
    SDL_Texture* placeholder = cache->picture("absent");
    ASSERT_NE(placeholder, nullptr);
    for (const Case& c : cases) {
        // Three frames, to show that a failure is remembered and neither tried nor reported anew
        // each time.
        for (int frame = 0; frame < 3; ++frame) {
            cache->beginFrame();
            EXPECT_EQ(cache->picture(c.name), placeholder) << c.name;
        }
        int warnings = 0;
        for (auto& l : log.lines) warnings += l.text.find("\"" + std::string(c.name) + "\"") != std::string::npos;
        EXPECT_EQ(warnings, 1) << c.name;
        // At least one rather than exactly one, because several of the names share the same
        // message.
        EXPECT_GE(log.warningsAbout(c.warning), 1) << c.name;
        EXPECT_FALSE(cache->resident(c.name));
    }
    // The placeholder is not charged to the budget.
    EXPECT_EQ(cache->bytes(), 0u);
    EXPECT_NE(cache->picture("a"), placeholder);
}

TEST_F(DesktopTextureCache, ThePlaceholderShowsOnScreen) {
    make(3);
    render::FontSet fonts({}, "en", log);
    render::Painter painter(fonts);
    engine::DrawItem d;
    d.kind = engine::DrawItem::Kind::Picture;
    d.picture = "absent";
    d.box = {0, 0, 32, 32};
    d.color = {1, 1, 1, 1};
    cache->beginFrame();
    painter.paint(renderer.get(), *cache, {d});
    SDL_RenderFlush(renderer.get());
    int magenta = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Uint8 r, g, b;
            // The pitch is in bytes, so a quarter of it is the row length in pixels.
            SDL_GetRGB(static_cast<Uint32*>(target->pixels)[y * target->pitch / 4 + x], target->format, &r, &g, &b);
            magenta += r == 255 && g == 0 && b == 255;
        }
    // More than 256 of the 1024 pixels have to be pure magenta: enough to be seen, without fixing
    // the placeholder's exact pattern.
    EXPECT_GT(magenta, 32 * 32 / 4);
    painter.forgetTextures();
}

// Opaque pictures are copied rather than blended: they must still fade with their alpha, and
// pictures with transparency must still let what lies below show through.
TEST_F(DesktopTextureCache, OpaquePicturesFadeAndTransparentOnesShowWhatIsBelow) {
    render::SurfacePtr holed(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(holed);
    SDL_FillRect(holed.get(), nullptr, SDL_MapRGBA(holed->format, 0, 0, 0, 0));  // wholly transparent
    ASSERT_EQ(IMG_SavePNG(holed.get(), (folder + "/holed.png").c_str()), 0) << IMG_GetError();
    render::SurfacePtr solid(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 24, SDL_PIXELFORMAT_RGB24));  // a PNG without alpha
    ASSERT_TRUE(solid);
    SDL_FillRect(solid.get(), nullptr, SDL_MapRGB(solid->format, 40, 160, 90));
    ASSERT_EQ(IMG_SavePNG(solid.get(), (folder + "/solid.png").c_str()), 0) << IMG_GetError();
    make(4);
    Uint32 format = 0;
    cache->beginFrame();
    SDL_QueryTexture(cache->picture("solid"), &format, nullptr, nullptr, nullptr);
    // Makes sure the picture really became a texture without alpha; otherwise the fading cases
    // below would not test opaque pictures at all.
    ASSERT_FALSE(SDL_ISPIXELFORMAT_ALPHA(format)) << SDL_GetPixelFormatName(format);
    render::FontSet fonts({}, "en", log);
    render::Painter painter(fonts);
    auto item = [](engine::DrawItem::Kind kind, std::string name, float alpha) {
        engine::DrawItem d;
        d.kind = kind;
        d.picture = std::move(name);
        d.box = {0, 0, 32, 32};
        d.color = {1, 1, 1, alpha};
        return d;
    };
    auto centre = [&] {
        SDL_RenderFlush(renderer.get());
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(target->pixels)[16 * target->pitch / 4 + 16], target->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    struct Case {
        const char* what;
        std::vector<engine::DrawItem> list;
        std::array<int, 3> expected;
    };
    // Every case is painted over this red ground, so what shows through can be read from the
    // result.
    const engine::DrawItem red = [&] {
        engine::DrawItem d = item(engine::DrawItem::Kind::Rectangle, "", 1);
        d.color = {1, 0, 0, 1};
        return d;
    }();
    // Half faded means half picture and half ground: red is (40 + 255) / 2 = 147.5, green 160 / 2
    // = 80 and blue 90 / 2 = 45.
    const Case cases[] = {
        {"opaque", {red, item(engine::DrawItem::Kind::Picture, "solid", 1)}, {40, 160, 90}},
        {"half faded", {red, item(engine::DrawItem::Kind::Picture, "solid", 0.5f)}, {148, 80, 45}},
        {"with alpha, half faded", {red, item(engine::DrawItem::Kind::Picture, "a", 0.5f)}, {148, 80, 45}},
        {"transparent pixels", {red, item(engine::DrawItem::Kind::Picture, "holed", 1)}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        cache->beginFrame();
        painter.paint(renderer.get(), *cache, c.list);
        const auto got = centre();
        // A tolerance of 2 leaves room for the rounding of the blend.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.expected[i], 2) << c.what << " channel " << i;
    }
    painter.forgetTextures();
}

TEST_F(DesktopTextureCache, PrefetchedPicturesAreReadyBeforeTheyAreDrawn) {
    make(3);
    cache->beginFrame();
    cache->prefetch({"a", "b"});
    cache->finishPrefetch();
    EXPECT_EQ(cache->evictionOrder(), (Names{"a", "b"}));
    // Prefetching what is resident, or failed, asks for nothing more.
    cache->picture("absent");
    // Only c is new here. Prefetching a again does not count as drawing it, so it keeps its place
    // as the first to be evicted.
    cache->prefetch({"a", "absent", "c"});
    cache->finishPrefetch();
    EXPECT_EQ(cache->evictionOrder(), (Names{"a", "b", "c"}));
    EXPECT_EQ(log.warningsAbout("\"absent\""), 1);
    // Drawing a prefetched picture makes it the newest, without loading it again.
    const std::size_t before = cache->bytes();
    // A new frame, so that the changed order comes from drawing a and the unchanged bytes show
    // that no second copy was made.
    cache->beginFrame();
    cache->picture("a");
    EXPECT_EQ(cache->evictionOrder(), (Names{"b", "c", "a"}));
    EXPECT_EQ(cache->bytes(), before);
}

TEST_F(DesktopTextureCache, PrefetchingEvictsOlderPicturesButNeverThisFramesNorGoesOverBudget) {
    struct Case {
        const char* what;
        std::size_t budget;
        Names drawnInTurn, drawnInLastFrame, prefetched, expected;
    };
    // Names are prefetched in the order of the request. In the last case d and c take the places
    // of a and b, and e is left out, as it could only push out one of the two just fetched. In the
    // second the frame's own a and b fill the budget, so c is not brought in.
    const Case cases[] = {
        {"older pictures make room", 3, {"a", "b", "c"}, {}, {"d"}, {"b", "c", "d"}},
        {"the screen's pictures stay", 2, {}, {"a", "b"}, {"c"}, {"a", "b"}},
        {"room for one of two", 3, {}, {"a", "b"}, {"c", "d"}, {"a", "b", "c"}},
        {"nearest first", 2, {"a", "b"}, {}, {"d", "c", "e"}, {"d", "c"}},
    };
    for (const Case& c : cases) {
        make(c.budget);
        drawInTurn(c.drawnInTurn);
        // Without pictures for a last frame an empty one is begun, so that those drawn before it
        // no longer belong to the current frame and may be evicted.
        if (!c.drawnInLastFrame.empty()) drawInOneFrame(c.drawnInLastFrame);
        else cache->beginFrame();
        cache->prefetch(c.prefetched);
        cache->finishPrefetch();
        EXPECT_EQ(cache->evictionOrder(), c.expected) << c.what;
        EXPECT_LE(cache->bytes(), cache->budget()) << c.what;
    }
    EXPECT_EQ(log.warningsAbout("budget"), 0);
}

// While the screen moves on, decoded pictures it no longer wants are let go instead of piling up
// until the one upload a frame reaches them; what is still wanted is not decoded twice.
TEST_F(DesktopTextureCache, TheDecoderKeepsOnlyWhatTheLatestRequestWants) {
    PictureDecoder decoder(folder);
    const auto finishedNames = [&] {
        // Waiting for the workers first keeps the result from depending on their timing.
        decoder.waitIdle();
        Names out;
        for (auto& d : decoder.takeFinished(10)) out.push_back(d.name);
        return out;
    };
    decoder.request({"a", "b"});
    decoder.waitIdle();
    // By now a and b are decoded but not yet taken. The new request drops a, keeps b as it is and
    // adds c.
    decoder.request({"b", "c"});
    EXPECT_EQ(finishedNames(), (Names{"b", "c"}));
    decoder.request({"d"});
    decoder.waitIdle();
    // Asking for d twice, when it is already decoded, still hands it over once.
    decoder.request({"d", "d", "e"});
    EXPECT_EQ(finishedNames(), (Names{"d", "e"}));
}

// A request that replaces another before its pictures are decoded leaves them undecoded: only
// those the workers had already begun are decoded, and let go. The first request is long, so
// that the workers cannot have decoded all of it by the time the second one comes, however the
// machine schedules them.
TEST_F(DesktopTextureCache, StalePrefetchesAreSkippedAndTheirDecodesLetGo) {
    std::vector<std::string> stale;
    for (int i = 0; i < 200; ++i) {
        stale.push_back("stale" + std::to_string(i));
        writePng(stale.back(), kSide, kSide);
    }
    for (int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " workers");
        PictureDecoder decoder(folder, threads);
        decoder.request(stale);
        decoder.request({"e"});
        decoder.waitIdle();
        // The 200 stale pictures and e make 201, which would mean that nothing was skipped.
        EXPECT_LT(decoder.started(), stale.size() + 1) << "the stale pictures not yet begun are skipped";
        // The decode of e is the one that is wanted, so at least one of those started is not
        // wasted.
        EXPECT_LE(decoder.wasted(), decoder.started() - 1);
        const auto finished = decoder.takeFinished(10);
        ASSERT_EQ(finished.size(), 1u) << "nothing stale is handed over";
        EXPECT_EQ(finished[0].name, "e");
    }
}

// A window that shows the canvas at half size keeps half-size textures, from the content's
// half-size copy where there is one (a different colour here, to tell which was read) and scaled
// down from the whole picture where there is none.
TEST_F(DesktopTextureCache, TexturesAreKeptAtTheSizeTheWindowShowsThem) {
    writePng("a", kSide / 2, kSide / 2, {200, 0, 0, 255}, "/half");
    make(5).setScale(0.5f);
    // Red 200 can come only from the half-size copy of a; b has no such copy, and its 40 is the
    // whole picture's colour, which scaling down does not change.
    for (auto [name, red] : {std::pair{"a", 200}, std::pair{"b", 40}}) {
        cache->beginFrame();
        SDL_Texture* t = cache->picture(name);
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, kSide / 2) << name;
        EXPECT_EQ(h, kSide / 2) << name;
        EXPECT_EQ(drawnRed(t), red) << name;
    }
    // Two textures of 8 × 8 pixels take 256 bytes each, a quarter of a whole picture.
    EXPECT_EQ(cache->bytes(), 2 * kPicture / 4);
    cache->setScale(1);
    EXPECT_EQ(cache->count(), 0u) << "textures of another size are let go";
}

// An evicted texture of the size the next picture needs is filled with that picture; one of
// another size is freed.
TEST_F(DesktopTextureCache, EvictedTexturesAreFilledAgainWithPicturesOfTheirSize) {
    writePng("red", kSide, kSide, {220, 0, 0, 255});
    writePng("small", kSide / 2, kSide / 2);
    make(2);
    // a and b fill the budget, so red evicts a and takes over its texture, which has the same
    // size.
    drawInTurn({"a", "b", "red"});
    EXPECT_EQ(cache->reused(), 1u);
    EXPECT_EQ(cache->evictionOrder(), (Names{"b", "red"}));
    cache->beginFrame();
    EXPECT_EQ(drawnRed(cache->picture("red")), 220) << "the reused texture shows the new picture";
    // Room for the small picture comes from evicting a 16 × 16 texture, which does not fit an 8 ×
    // 8 picture, so the count of reused ones stays at 1.
    drawInTurn({"small"});
    EXPECT_EQ(cache->reused(), 1u);
}

TEST(DesktopTextureBudget, FollowsTheMachinesMemory) {
    constexpr std::size_t MB = std::size_t{1} << 20;
    // The pairs sit on both sides of each step: the budget rises at 2048 MB and again at 4096 MB,
    // and no further. A size of 0 gets the middle budget, not the smallest.
    const std::pair<std::uint64_t, std::size_t> cases[] = {
        {0, 128 * MB}, {512, 64 * MB}, {2047, 64 * MB}, {2048, 128 * MB}, {4095, 128 * MB}, {4096, 256 * MB}, {65536, 256 * MB},
    };
    for (auto [system, budget] : cases) EXPECT_EQ(TextureCache::budgetFor(system), budget) << system << " MB";
}

TEST_F(DesktopTextureCache, AMissingPrefetchedPictureWarnsOnceAndDrawsThePlaceholder) {
    testing::writeBytes(folder + "/huge.png", testing::pngClaiming(30000, 30000));
    make(3);
    cache->beginFrame();
    cache->prefetch({"absent"});
    cache->finishPrefetch();
    // Fails on its header, unlike "absent", which has no file at all; both kinds of failure have
    // to be remembered by the prefetch.
    cache->prefetch({"huge"});
    cache->finishPrefetch();
    EXPECT_EQ(log.warningsAbout("\"absent\" cannot be loaded"), 1);
    EXPECT_EQ(log.warningsAbout("\"huge\" refused"), 1);
    cache->beginFrame();
    // Drawing a picture whose prefetch failed goes straight to the placeholder, with no new
    // attempt and so no second warning.
    EXPECT_EQ(cache->picture("huge"), cache->picture("absent"));
    EXPECT_EQ(log.warningsAbout("\"huge\" refused"), 1);
    SDL_Texture* t = cache->picture("absent");
    EXPECT_NE(t, nullptr);
    // A name never asked for before gets the same texture: there is one placeholder for all
    // failures.
    EXPECT_EQ(t, cache->picture("other-absent"));
    EXPECT_EQ(log.warningsAbout("\"absent\" cannot be loaded"), 1);
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(DesktopTextureCache, ANewRendererStartsEmpty) {
    make(3);
    drawInTurn({"a", "b"});
    // Detaching lets every texture go and brings the byte count back to zero, so nothing made for
    // the old renderer is ever drawn with the next one.
    cache->attach(nullptr);
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_EQ(cache->bytes(), 0u);
    cache->attach(renderer.get());
    drawInTurn({"c"});
    EXPECT_EQ(cache->evictionOrder(), Names{"c"});
}

}  // namespace
}  // namespace vorn::frontends
