/*
 * Opens an SDL window with its renderer and turns window measures into drawable pixels.
 * Construction picks the size, the window, then the renderer, and throws if either of the last two
 * cannot be made, so the other methods can rely on both handles. A frame starts with beginDraw,
 * which clears and sets the drawing area, and ends with present; readPixels belongs between them.
 */
#include "Window.h"

#include <algorithm>

#include "DesktopError.h"

namespace vorn::frontends {

namespace {

// The first size takes at most this share of the display's usable height.
constexpr double kDisplayShare = 0.9;

// Shrinks the size in proportion and never enlarges it, because 1.0 is among the candidates. With
// a usable area of 1920x1000, a 540x960 window gets min(1, 3.2, 0.9375) and becomes 506x900. If
// the display's bounds cannot be read, the size stays as it was.
void fitToDisplay(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const double scale = std::min({1.0, kDisplayShare * usable.w / w, kDisplayShare * usable.h / h});
    w = std::max(1, static_cast<int>(w * scale));
    h = std::max(1, static_cast<int>(h * scale));
}

}  // namespace

Window::Window(const WindowOptions& options, engine::Logger& log) : _log(log) {
    // At least 1 each, since fitToDisplay divides by them.
    int w = std::max(1, options.width), h = std::max(1, options.height);
    if (options.fitDisplay) fitToDisplay(w, h);
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) throw DesktopError(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(_window, kCanvasWidth / 12, kCanvasHeight / 12);

    if (!options.software) {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!_renderer)
            _log.log(engine::LogLevel::Warning,
                     std::string("no accelerated renderer for the window, drawing in software: ") + SDL_GetError());
    }
    // Reached when software was asked for and also when the accelerated renderer failed; vsync is
    // not requested here.
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        // The message is copied first, as destroying the window may replace SDL's error text. The
        // window is destroyed by hand because a constructor that throws does not run the
        // destructor.
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(_window);
        throw DesktopError("cannot make a renderer for the window: " + why);
    }
    // SDL's default for fills and lines ignores alpha; this makes translucent ones mix with what
    // is below.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _log.log(engine::LogLevel::Info, "window " + std::to_string(w) + "x" + std::to_string(h) + ", renderer " + rendererName());
}

Window::~Window() {
    // The renderer goes before the window it draws into.
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
}

std::string Window::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(_renderer, &info) == 0 && info.name ? info.name : "unknown";
}

void Window::drawableSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) SDL_GetWindowSize(_window, &w, &h);
}

Viewport Window::viewport() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return letterbox(w, h);
}

engine::Vec2 Window::toPixels(engine::Vec2 point) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    drawableSize(pw, ph);
    return pointsToPixels(point, ww, wh, pw, ph);
}

// The desktop fullscreen flag contains this bit, so the test covers the mode toggleFullscreen
// sets.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::toggleFullscreen() {
    // The desktop's own resolution: no mode switch, the letterbox does the fitting.
    if (SDL_SetWindowFullscreen(_window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        _log.log(engine::LogLevel::Warning, std::string("cannot switch fullscreen: ") + SDL_GetError());
}

void Window::beginDraw(const Viewport& v) {
    SDL_RenderSetViewport(_renderer, nullptr);
    // A clip rectangle stays set between frames and would cut this one.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    const SDL_Rect r{v.x, v.y, v.w, v.h};
    SDL_RenderSetViewport(_renderer, &r);
}

void Window::present() { SDL_RenderPresent(_renderer); }

platform::Picture Window::readPixels(const Viewport& v) {
    // Three bytes a pixel in packed rows, matching the pitch of v.w * 3 given to the read. The
    // widening to size_t comes before the multiplication, so large sizes do not overflow int.
    platform::Picture p{v.w, v.h, std::vector<std::uint8_t>(static_cast<std::size_t>(v.w) * static_cast<std::size_t>(v.h) * 3), {}};
    // Read in the whole target's coordinates, whatever the viewport, then put the viewport back.
    SDL_Rect current;
    SDL_RenderGetViewport(_renderer, &current);
    SDL_RenderSetViewport(_renderer, nullptr);
    const SDL_Rect r{v.x, v.y, v.w, v.h};
    const int rc = SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGB24, p.rgb.data(), v.w * 3);
    SDL_RenderSetViewport(_renderer, &current);
    if (rc != 0) {
        _log.log(engine::LogLevel::Error, std::string("cannot read the window's pixels: ") + SDL_GetError());
        // An empty picture tells the caller that the read failed.
        return {};
    }
    return p;
}

double Window::refreshInterval() const {
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(_window);
    // SDL reports a rate of 0 when it is unknown, which must not reach the division.
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

}  // namespace vorn::frontends
