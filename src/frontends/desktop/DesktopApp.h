#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "DesktopDevice.h"
#include "PresentedScreen.h"
#include "TextureCache.h"
#include "Window.h"
#include "engine/Engine.h"
#include "frontends/host/GameHost.h"
#include "platform/Picture.h"

namespace vorn::render {
class FontSet;
class Painter;
}  // namespace vorn::render

namespace vorn::frontends {

class MixerAudio;

struct DesktopOptions {
    HostOptions game;  // content, data folder, language, platform, first scene, classes, ads, log to stderr
    WindowOptions window;
    std::size_t textureBudget = 0;  // 0: TextureCache::budgetFor the machine's memory
};

// The game in a window, with sound: the game host with the window's device and sound, the
// window's drawing, input, pause while the window is in the background, and screenshots. One
// engine for the app's life.
class DesktopApp {
public:
    // Needs SDL's video started (SdlVideo). Throws DesktopError saying what failed.
    explicit DesktopApp(const DesktopOptions& options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Plays until the window is closed or the game quits.
    void run();

    // One frame of `dt` seconds: the engine's frame drawn into the window and shown, unless the
    // window shows that screen already; then the pictures beside the screen asked for.
    void frame(double dt);
    void handle(const SDL_Event& event);
    // The game's screen as shown in the window.
    platform::Picture capture();
    // Saves a PNG of the window's screen in the data folder; gives its path, empty on failure.
    std::string saveScreenshot();

    engine::Engine& engine() { return _host.engine(); }
    TextureCache& textures() { return *_textures; }
    Window& window() { return *_window; }
    bool paused() const { return _paused; }
    // Frames presented in the window so far.
    std::uint64_t presents() const { return _presents; }
    bool running() const { return _running && !_device->quitRequested(); }
    const std::string& dataFolder() const { return _host.dataFolder(); }

private:
    void layout();
    void layout(engine::Engine& e);
    // The engine's drawing step: draws the list unless the window already shows it.
    void drawFrame(const engine::DisplayList& list);
    void draw(const engine::DisplayList& list);
    void present(const engine::DisplayList& list);
    WindowStamp windowStamp() const;
    void press(engine::Key key);
    void tapAt(engine::Vec2 windowPoint);
    void updatePause();
    void prefetchAround();

    DesktopOptions _options;
    GameHost _host;
    engine::Logger& _log;
    std::unique_ptr<Window> _window;
    std::unique_ptr<render::FontSet> _fonts;
    std::unique_ptr<render::Painter> _painter;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<MixerAudio> _audio;
    std::unique_ptr<DesktopDevice> _device;

    Viewport _viewport;
    PresentedScreen _presented;
    std::uint64_t _presents = 0;
    bool _drawn = false;  // the back buffer holds the current screen, not yet shown
    bool _running = true;
    bool _focused = true, _minimised = false, _paused = false;
    bool _resumed = false;  // the next frame's time starts now, not when the pause began
    std::size_t _shownPictures = 0;
};

// SDL's video for the life of the window; throws DesktopError saying what is missing (no display).
class SdlVideo {
public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

// `vorn` without a command: checks the content, opens the window, plays. Prints what went wrong
// and gives the exit code.
int runDesktop(const DesktopOptions& options);

}  // namespace vorn::frontends
