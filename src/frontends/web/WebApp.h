#pragma once

#include <memory>

#include "DisplayBuffer.h"
#include "WebAudio.h"
#include "WebDevice.h"
#include "WebShareSheet.h"
#include "frontends/host/GameHost.h"
#include "platform/web/ConsoleLogger.h"
#include "text/AdvanceTable.h"

namespace vorn::frontends {

// The game in the page: the game host with the browser's device, share sheet and Web Audio, the display
// list handed to the page as a flat buffer after each frame, taps, the back action, and pause
// while the page is hidden. The page drives it: one frame per animation frame.
class WebApp {
public:
    explicit WebApp(HostOptions options);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Starts the game (again) on a screen of `width` × `height` device pixels.
    void start(int width, int height);
    void stop() { _host.stop(); }
    // One frame of `dt` seconds (at most 0.1, so a stall skips no timed step); false once the
    // game has quit, when the page shows that it has ended.
    bool frame(double dt);
    void tap(float x, float y);
    void back();
    void setPaused(bool paused);
    void resize(int width, int height);
    bool ended() const { return _device->quitRequested(); }

    const DisplayBuffer& display() const { return _display; }
    GameHost& host() { return _host; }
    // The web font of the language's first (0) or second (1) face, relative to the site; empty
    // without one. The page loads both before the first frame.
    std::string fontFile(int which) const;
    int face(int which) const;

private:
    void readFonts();
    void prefetchAround();

    HostOptions _options;
    GameHost _host;
    platform::ConsoleLogger _console;
    std::unique_ptr<WebDevice> _device;
    WebAudio _audio;
    std::unique_ptr<WebShareSheet> _share;
    text::AdvanceTable _advances;
    DisplayBuffer _display;
    bool _paused = false;
    std::size_t _shownPictures = 0;
};

}  // namespace vorn::frontends
