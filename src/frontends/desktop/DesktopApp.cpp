#include "DesktopApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "DesktopError.h"
#include "KeyMap.h"
#include "LeakCheck.h"
#include "MixerAudio.h"
#include "frontends/host/Neighbours.h"
#include "render/FontSet.h"
#include "render/Painter.h"
#include "platform/Files.h"
#include "platform/PngHeader.h"

namespace vorn::frontends {

namespace {

// A frame longer than this (a stall, a debugger) advances the game by this much only, so timed
// steps are not skipped past.
constexpr double kLongestFrame = 0.1;
constexpr int kPausedWaitMs = 250;

const char* kNoDisplayHint = "Without a display, play scripts run the game headless: vorn script FILE... (docs/play-scripts.md)";

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

SdlVideo::SdlVideo() {
    // A click that brings the window forward is also a tap, as a touch on a phone is.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the environment's, or set by the caller
    const std::string driver = asked ? asked : "";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        // Without a display SDL falls back to drivers that draw into memory: a window nobody sees.
        // They serve only when asked for by name (tests).
        const std::string chosen = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (!driver.empty() || (chosen != "offscreen" && chosen != "dummy")) return;
        SDL_Quit();
        throw DesktopError("there is no display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set or "
                           "cannot be reached, and SDL found only its \"" + chosen + "\" driver.\n" + kNoDisplayHint);
    }
    const std::string why = SDL_GetError();
    if (driver.empty() && envOr("DISPLAY").empty() && envOr("WAYLAND_DISPLAY").empty())
        throw DesktopError("there is no display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set (SDL: " + why +
                           ").\n" + kNoDisplayHint);
    throw DesktopError("SDL cannot start its video" + (driver.empty() ? std::string() : " with the driver \"" + driver + "\"") +
                       ": " + why + ".\n" + kNoDisplayHint);
}

SdlVideo::~SdlVideo() {
    keepLibrariesForLeakCheck();
    SDL_Quit();
}

DesktopApp::DesktopApp(const DesktopOptions& options) : _options(options), _host(options.game), _log(_host.log()) {
    const HostOptions& game = _options.game;
    _window = std::make_unique<Window>(_options.window, _log);
    _fonts = std::make_unique<render::FontSet>(render::FontFiles{}, game.language, _log);
    _painter = std::make_unique<render::Painter>(*_fonts);
    const std::size_t budget = _options.textureBudget ? _options.textureBudget
                                                      : TextureCache::budgetFor(static_cast<std::uint64_t>(std::max(0, SDL_GetSystemRAM())));
    _textures = std::make_unique<TextureCache>(game.contentFolder + "/pictures", budget, _log);
    _textures->attach(_window->renderer());
    _audio = std::make_unique<MixerAudio>(game.contentFolder + "/sounds", _log);
    _device = std::make_unique<DesktopDevice>(game.language, game.platform, _host.cacheFolder(), _log);
    _device->capture = [this] { return capture(); };
    _host.attach({_device.get(), _audio.get(), [this](const std::string& folder) { _device->openFolder(folder); }});
    _host.start(game.firstScene, [this](engine::Engine& e) {
        e.setRenderer([this](const engine::DisplayList& list) { drawFrame(list); });
        layout(e);
    });
}

DesktopApp::~DesktopApp() {
    _host.stop();  // the engine's scripts' last calls reach the sound and the device below
    _audio.reset();
    _textures->attach(nullptr);  // textures go before their renderer
    _textures.reset();
    _painter->forgetTextures();
    _painter.reset();
    _fonts.reset();
    _window.reset();
}

void DesktopApp::run() {
    const double interval = _window->refreshInterval();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (running()) {
        SDL_Event event;
        if (_paused && SDL_WaitEventTimeout(&event, kPausedWaitMs)) handle(event);
        while (SDL_PollEvent(&event)) handle(event);
        if (!running()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (_paused || _resumed) last = now;  // the time in the background is no game time
        _resumed = false;
        if (_paused) continue;
        frame(std::min(static_cast<double>(now - last) / ticks, kLongestFrame));
        last = now;
        // Presenting waits for the display's vertical sync only where there is one, and a frame
        // that shows nothing new presents nothing: keep to the display's rate either way.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
    }
}

void DesktopApp::frame(double dt) {
    layout();
    engine().frame(dt);
    if (!_drawn) drawFrame(engine().displayList());  // a paused engine draws nothing itself
    if (_drawn) present(engine().displayList());
    prefetchAround();
    _textures->pump();
}

void DesktopApp::layout() { layout(engine()); }

void DesktopApp::layout(engine::Engine& e) {
    _viewport = _window->viewport();
    if (_textures) _textures->setScale(static_cast<float>(_viewport.w) / static_cast<float>(platform::kReferenceWidth));
    if (e.screenWidth() != _viewport.w || e.screenHeight() != _viewport.h) e.setScreenSize(_viewport.w, _viewport.h);
}

void DesktopApp::drawFrame(const engine::DisplayList& list) {
    if (!_presented.shows(list, windowStamp())) draw(list);
}

void DesktopApp::draw(const engine::DisplayList& list) {
    // The pictures of the screen being drawn are this frame's: the cache keeps them. A frame that
    // draws nothing leaves them the frame on show.
    _textures->beginFrame();
    _window->beginDraw(_viewport);
    _painter->paint(_window->renderer(), *_textures, list);
    _drawn = true;
}

void DesktopApp::present(const engine::DisplayList& list) {
    _window->present();
    _presented.presented(list, windowStamp());
    ++_presents;
    _drawn = false;
}

WindowStamp DesktopApp::windowStamp() const {
    WindowStamp stamp;
    _window->drawableSize(stamp.drawableWidth, stamp.drawableHeight);
    stamp.viewport = _viewport;
    return stamp;
}

platform::Picture DesktopApp::capture() {
    // After a present the back buffer's content is undefined: draw the screen again first.
    if (!_drawn) draw(engine().displayList());
    return _window->readPixels(_viewport);
}

std::string DesktopApp::saveScreenshot() {
    const platform::Picture picture = capture();
    if (picture.rgb.empty()) return {};
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string path = dataFolder() + "/screenshot-" + stamp + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = dataFolder() + "/screenshot-" + stamp + "-" + std::to_string(n) + ".png";
    std::string error;
    if (!platform::writeFileAtomic(path, platform::encodePng(picture), error)) {
        _log.log(engine::LogLevel::Error, "cannot save the screenshot: " + error);
        return {};
    }
    _log.log(engine::LogLevel::Info, "screenshot saved to " + path);
    std::printf("vorn: screenshot saved to %s\n", path.c_str());
    std::fflush(stdout);
    return path;
}

void DesktopApp::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: _running = false; break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: _presented.forget(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: _minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: _minimised = false; break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // What the window showed may be gone: the next frame draws again.
                    _presented.forget();
                    // A paused game draws no frames: show its last screen at the new size.
                    if (_paused) {
                        layout();
                        const engine::DisplayList list = engine().buildDisplayList();
                        draw(list);
                        present(list);
                    }
                    break;
                default: break;
            }
            updatePause();
            break;
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers; SDL's mouse copies of them would tap twice.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                tapAt({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(_window->sdl(), &w, &h);
            tapAt({event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)});
            break;
        }
        case SDL_KEYDOWN:
            if (!event.key.repeat)
                if (auto key = keyFor(event.key.keysym.sym)) press(*key);
            break;
        default: break;
    }
}

void DesktopApp::press(engine::Key key) {
    if (key == engine::Key::Fullscreen) _window->toggleFullscreen();
    if (key == engine::Key::Screenshot) saveScreenshot();
    if (!_paused) engine().pressKey(key);
}

void DesktopApp::tapAt(engine::Vec2 windowPoint) {
    if (_paused) return;  // input meant for a window in the background is not the game's
    if (auto point = toGameScreen(_viewport, _window->toPixels(windowPoint))) engine().tap(*point);
}

void DesktopApp::updatePause() {
    const bool paused = _minimised || !_focused;
    if (paused == _paused) return;
    _paused = paused;
    engine().setPaused(paused);
    _audio->setPaused(paused);
    if (paused) _host.commit();
    else _resumed = true;
    _log.log(engine::LogLevel::Info, paused ? "paused: the window is in the background" : "resumed");
}

void DesktopApp::prefetchAround() {
    const std::size_t shown = pictureFingerprint(engine().displayList());
    if (shown == _shownPictures) return;
    _shownPictures = shown;
    _textures->prefetch(picturesNearScreen(engine()));
}

int runDesktop(const DesktopOptions& options) {
    const std::string scenes = options.game.contentFolder + "/scenes";
    std::error_code ec;
    if (!std::filesystem::is_directory(scenes, ec)) {
        std::fprintf(stderr,
                     "vorn: there is no game content in %s (no scenes/ folder).\n"
                     "Give a content folder with --content DIR or VORN_CONTENT=DIR; tests/fixtures/content holds a small one.\n",
                     options.game.contentFolder.c_str());
        return 1;
    }
    try {
        SdlVideo video;
        DesktopApp app(options);
        app.run();
        return 0;
    } catch (const DesktopError& e) {
        std::fprintf(stderr, "vorn: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorn: the window stopped: %s\n", e.what());
    }
    return 1;
}

}  // namespace vorn::frontends
