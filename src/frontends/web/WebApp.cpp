#include "WebApp.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

#include "frontends/host/Neighbours.h"
#include "platform/Files.h"

namespace vorn::frontends {

namespace {

constexpr double kLongestFrame = 0.1;

// clang-format off
// The page fetches and decodes these pictures ahead of their first sight (names one a line).
EM_JS(void, vorn_prefetch_pictures, (const char* names), {
    const prefetch = Module.web && Module.web.prefetch;
    if (prefetch) prefetch(UTF8ToString(names).split("\n"));
});
// clang-format on

}  // namespace

WebApp::WebApp(HostOptions options) : _options(std::move(options)), _host(_options) {
    _host.onLog([this](engine::LogLevel level, std::string_view text) { _console.log(level, text); });
    _device = std::make_unique<WebDevice>(_options.language, _options.platform, _host.cacheFolder(), _host.log());
    _share = std::make_unique<WebShareSheet>(_host.log());
    _device->cacheFolder();  // made now, as the app's cache folder is there from the start
    // The browser's own sheet instead of the host's panel, which names a folder the player cannot open.
    _host.attach({_device.get(), &_audio, {}, _share.get()});
    readFonts();
}

// The glyph advances the build took from the web fonts: without them texts show nothing, and
// the log says why.
void WebApp::readFonts() {
    const std::string file = _options.contentFolder + "/fonts/advances.json";
    std::string json, problem;
    if (!platform::readTextFile(file, json, problem) || !_advances.read(json, problem)) {
        _host.log().log(engine::LogLevel::Error, file + ": " + problem);
        return;
    }
    _display.setFonts(_advances, _options.language);
}

int WebApp::face(int which) const {
    const text::FacePair faces = text::facesForLanguage(_options.language);
    return static_cast<int>(which == 0 ? faces.first : faces.second);
}

std::string WebApp::fontFile(int which) const {
    const text::FacePair faces = text::facesForLanguage(_options.language);
    const std::string& file = _advances.fontFile(which == 0 ? faces.first : faces.second);
    return file.empty() ? file : "fonts/" + file;
}

WebApp::~WebApp() { _host.stop(); }

void WebApp::start(int width, int height) {
    _device->clearQuit();
    _paused = false;
    _host.start(_options.firstScene, [this, width, height](engine::Engine& e) {
        e.setScreenSize(std::max(1, width), std::max(1, height));
        e.setRenderer([this](const engine::DisplayList& list) { _display.encode(list); });
    });
}

bool WebApp::frame(double dt) {
    if (!_host.started() || ended()) return false;
    if (_paused) return true;
    _host.engine().frame(std::clamp(std::isfinite(dt) ? dt : 0.0, 0.0, kLongestFrame));
    prefetchAround();
    if (ended()) {
        _host.commit();
        _audio.setPaused(true);
        return false;
    }
    return true;
}

// When the screen shows other pictures, the views beside it are fetched before they are turned to.
void WebApp::prefetchAround() {
    const std::size_t shown = pictureFingerprint(_host.engine().displayList());
    if (shown == _shownPictures) return;
    _shownPictures = shown;
    std::string names;
    for (const std::string& picture : picturesNearScreen(_host.engine())) names += (names.empty() ? "" : "\n") + picture;
    if (!names.empty()) vorn_prefetch_pictures(names.c_str());
}

void WebApp::tap(float x, float y) {
    if (_host.started() && !_paused && std::isfinite(x) && std::isfinite(y)) _host.engine().tap({x, y});
}

void WebApp::back() {
    if (_host.started() && !_paused) _host.engine().pressKey(engine::Key::Back);
}

void WebApp::setPaused(bool paused) {
    if (!_host.started() || paused == _paused) return;
    _paused = paused;
    _host.engine().setPaused(paused);
    _audio.setPaused(paused);
    if (paused) _host.commit();
    _host.log().log(engine::LogLevel::Info, paused ? "paused: the page is hidden" : "resumed");
}

void WebApp::resize(int width, int height) {
    if (!_host.started()) return;
    width = std::max(1, width), height = std::max(1, height);
    engine::Engine& e = _host.engine();
    if (e.screenWidth() != width || e.screenHeight() != height) e.setScreenSize(width, height);
}

}  // namespace vorn::frontends
