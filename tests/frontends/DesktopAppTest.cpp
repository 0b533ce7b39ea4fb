#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/DesktopError.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "platform/Files.h"
#include "platform/Services.h"

namespace vorn::frontends {
namespace {

namespace fs = std::filesystem;

constexpr double kStep = 1.0 / 60;

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult near(Rgb got, Rgb want) {
    if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << "," << got.g << "," << got.b << ") is not (" << want.r << ","
                                         << want.g << "," << want.b << ")";
}

Rgb pixel(const platform::Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return {p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]};
}

// The colours of the fixture title (tests/fixtures/content/scenes/vorntitle.json).
constexpr Rgb kTitleBackground{0x20, 0x30, 0x40}, kNewGameButton{0x30, 0x60, 0xa0};
// The New game button's centre in the default window: canvas (540, 860) at half scale; its label
// lies there, its plain colour near its corner, canvas (320, 800).
constexpr int kNewGameX = 270, kNewGameY = 430, kButtonX = 160, kButtonY = 400;

// The real app in a window of SDL's offscreen video driver, sounding on its dummy audio driver:
// no display and no sound card needed (the environment's SDL_VIDEODRIVER and SDL_AUDIODRIVER win).
class DesktopAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        data = platform::makeTemporaryFolder("vorn-desktop");
        ASSERT_FALSE(data.empty());
        try {
            video.emplace();
        } catch (const DesktopError& e) {
            GTEST_SKIP() << e.what();
        }
        DesktopOptions options;
        options.game.contentFolder = VORN_SOURCE_DIR "/tests/fixtures/content";
        options.game.dataFolder = data;
        options.game.firstScene = "vorntitle";
        options.game.registerClasses = game::registerGameClasses;
        options.window.vsync = false;
        options.window.fitDisplay = false;
        // The offscreen driver's accelerated renderer would load and unload a GL driver, whose
        // thread-local data LeakSanitizer then trips over; the app's logic is the same either way.
        options.window.software = true;
        app = std::make_unique<DesktopApp>(options);
        frames(2);
    }
    void TearDown() override {
        app.reset();
        video.reset();
        platform::removeTree(data);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            pumpEvents();
            app->frame(kStep);
        }
    }
    // The window's own events (resizes) reach the app as they would in its loop.
    void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) app->handle(e);
    }
    void click(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x, e.button.y = y;
        app->handle(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        app->handle(e);
    }
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        app->handle(e);
    }
    std::string scene() { return app->engine().currentScene() ? app->engine().currentScene()->name() : ""; }

    std::string data;
    std::optional<SdlVideo> video;
    std::unique_ptr<DesktopApp> app;
};

TEST_F(DesktopAppTest, TheGameScreenIsTheWindowsLetterbox) {
    EXPECT_EQ(app->engine().screenWidth(), 540);
    EXPECT_EQ(app->engine().screenHeight(), 960);
    SDL_SetWindowSize(app->window().sdl(), 1000, 960);
    frames(2);
    EXPECT_EQ(app->engine().screenWidth(), 540);
    EXPECT_EQ(app->window().viewport(), (Viewport{230, 0, 540, 960}));
}

TEST_F(DesktopAppTest, OnlyAClickInsideTheGameTaps) {
    SDL_SetWindowSize(app->window().sdl(), 1000, 960);
    frames(1);
    click(100, kNewGameY);  // the left bar
    click(230 + kNewGameX, kNewGameY, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of a touch
    frames(120);
    EXPECT_EQ(scene(), "vorntitle");
    click(230 + kNewGameX, kNewGameY);
    frames(120);
    EXPECT_EQ(scene(), "vornroom1");
}

TEST_F(DesktopAppTest, ATouchTaps) {
    SDL_Event e{};
    e.type = SDL_FINGERUP;
    e.tfinger.x = static_cast<float>(kNewGameX) / 540, e.tfinger.y = static_cast<float>(kNewGameY) / 960;
    app->handle(e);
    frames(120);
    EXPECT_EQ(scene(), "vornroom1");
}

TEST_F(DesktopAppTest, TheBackgroundPausesTheGame) {
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        bool paused;
    };
    const Case cases[] = {
        {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, true},
        {"focus back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
        {"restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
        {"restored without focus", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED}, true},
        {"focused while minimised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED}, true},
    };
    for (const Case& c : cases) {
        for (Uint8 e : c.events) windowEvent(e);
        EXPECT_EQ(app->paused(), c.paused) << c.what;
        EXPECT_EQ(app->engine().paused(), c.paused) << c.what;
        const double before = app->engine().time().unscaledTime;
        frames(3);
        EXPECT_EQ(app->engine().time().unscaledTime > before, !c.paused) << c.what;
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_FALSE(app->paused());
    }
    // A paused game takes no taps: they were meant for a window in the background.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    click(kNewGameX, kNewGameY);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(120);
    EXPECT_EQ(scene(), "vorntitle");
}

// A frame whose display list and window are those of the screen on show draws and presents
// nothing; the engine's frame still runs. Anything the window's picture depends on presents again.
TEST_F(DesktopAppTest, AFramePresentsOnlyWhenTheScreenChanged) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::uint64_t presents;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 0},
        {"an object moved", [this] { app->engine().findByName("Canvas/Continue")->setLocalPosition({0, 300, 0}); }, 1},
        {"a text changed", [this] { app->engine().findByName("Canvas/NewGame/Label")->getComponent<engine::Text>()->text = "Go"; }, 1},
        {"the window resized", [this] { SDL_SetWindowSize(app->window().sdl(), 700, 960); }, 1},
        {"the window uncovered", [this] { windowEvent(SDL_WINDOWEVENT_EXPOSED); }, 1},
    };
    frames(3);
    for (const Case& c : cases) {
        const std::uint64_t before = app->presents();
        const std::uint64_t frame = app->engine().time().frame;
        c.change();
        frames(1);
        EXPECT_EQ(app->presents() - before, c.presents) << c.what;
        frames(5);
        EXPECT_EQ(app->presents() - before, c.presents) << c.what << ": the screen after it is still";
        EXPECT_EQ(app->engine().time().frame, frame + 6) << c.what;
    }
    // The screen on show is the latest one: a capture between frames still reads it.
    EXPECT_TRUE(near(pixel(platform::services().device->captureScreen(), 20, 940), kTitleBackground));
}

TEST_F(DesktopAppTest, EscapeIsTheBackKey) {
    key(SDLK_ESCAPE);
    frames(1);
    EXPECT_TRUE(app->engine().keyDown(engine::Key::Back));
    frames(1);
    EXPECT_FALSE(app->engine().keyDown(engine::Key::Back));
}

TEST_F(DesktopAppTest, F12SavesWhatTheWindowShows) {
    key(SDLK_F12);
    std::string saved;
    for (auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().starts_with("screenshot-")) saved = entry.path().string();
    ASSERT_FALSE(saved.empty());
    render::SurfacePtr png(IMG_Load(saved.c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);

    // The game's own capture, for sharing, is the same picture.
    const platform::Picture shot = platform::services().device->captureScreen();
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    EXPECT_TRUE(near(pixel(shot, kButtonX, kButtonY), kNewGameButton));
    EXPECT_TRUE(near(pixel(shot, 20, 940), kTitleBackground));
    render::SurfacePtr rgb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGB24, 0));
    ASSERT_TRUE(rgb);
    const auto* p = static_cast<const Uint8*>(rgb->pixels) + kButtonY * rgb->pitch + kButtonX * 3;
    EXPECT_TRUE(near({p[0], p[1], p[2]}, kNewGameButton));
}

TEST_F(DesktopAppTest, AScreenshotNeverOverwritesAnother) {
    const std::string first = app->saveScreenshot(), second = app->saveScreenshot();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first) && fs::exists(second));
}

}  // namespace
}  // namespace vorn::frontends
