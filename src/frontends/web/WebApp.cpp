#include "WebApp.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

#include "platform/Files.h"

namespace vorn::frontends {

namespace {

constexpr double kLongestFrame = 0.1;

// clang-format off
// The page's canvas measures with the fonts it draws with; -1 without a page.
EM_JS(float, vorn_measure_text, (const char* text, int pixels), {
    const m = Module.web && Module.web.measureText;
    return m ? m(UTF8ToString(text), pixels) : -1;
});
// clang-format on

// Without the page's canvas (node): a width near DejaVu Sans's, wide characters a full em.
float estimateWidth(std::string_view utf8, int pixels) {
    float em = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xc0) == 0x80) continue;
        em += c >= 0xe0 ? 1.0f : 0.6f;
    }
    return em * static_cast<float>(pixels);
}

float measure(std::string_view utf8, int pixels) {
    const std::string text(utf8);
    const float w = vorn_measure_text(text.c_str(), pixels);
    return w >= 0 ? w : estimateWidth(utf8, pixels);
}

bool cjkFirst(const std::string& language) {
    return language == "ja" || language == "ko" || language.rfind("zh", 0) == 0;
}

}  // namespace

WebApp::WebApp(HostOptions options) : _options(std::move(options)), _host(_options), _display(measure) {
    _host.onLog([this](engine::LogLevel level, std::string_view text) { _console.log(level, text); });
    _device = std::make_unique<WebDevice>(_options.language, _options.platform, _host.cacheFolder(), _host.log());
    std::string error;
    if (!platform::makeFolders(_host.cacheFolder(), error)) _host.log().log(engine::LogLevel::Warning, error);
    _host.attach({_device.get(), &_audio, [this](const std::string& folder) {
                      _host.log().log(engine::LogLevel::Info, "shared files are kept in " + folder);
                  }});
    _display.setCjkFirst(cjkFirst(_options.language));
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
    if (ended()) {
        _host.commit();
        _audio.setPaused(true);
        return false;
    }
    return true;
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
