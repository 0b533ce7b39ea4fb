#pragma once

#include <string>

#include <SDL.h>

#include "Letterbox.h"
#include "engine/Log.h"
#include "platform/Picture.h"

namespace vorn::frontends {

struct WindowOptions {
    std::string title = "vorn";
    int width = kCanvasWidth / 2, height = kCanvasHeight / 2;
    bool software = false;  // SDL's software renderer instead of the default (accelerated) one
    bool vsync = true;
    bool fitDisplay = true;  // shrink the first size to fit a smaller display
};

// The resizable window and its renderer. Drawing happens in pixels of the drawable area, which on
// high-DPI screens is larger than the window's size in points; the game's screen is the letterbox
// of the canvas in it. Needs SDL's video started. Throws DesktopError saying what failed.
class Window {
public:
    Window(const WindowOptions& options, engine::Logger& log);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    // "opengl", "software", ...
    std::string rendererName() const;

    // The drawable area's size in pixels and the game's screen in it.
    void drawableSize(int& w, int& h) const;
    Viewport viewport() const;
    // A window point (mouse and touch events) in drawable pixels.
    engine::Vec2 toPixels(engine::Vec2 windowPoint) const;

    bool fullscreen() const;
    void toggleFullscreen();

    // Clears the whole window black and makes `viewport` the drawing area.
    void beginDraw(const Viewport& viewport);
    void present();
    // The viewport's pixels as drawn since the last present.
    platform::Picture readPixels(const Viewport& viewport);
    // The display's refresh interval in seconds (1/60 when it does not say).
    double refreshInterval() const;

private:
    engine::Logger& _log;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

}  // namespace vorn::frontends
