#include "WebShareSheet.h"

#include <cstdio>

#include <emscripten.h>

namespace {
// clang-format off
// 1 when the page took the canvas to share (it reports how the share ends on the console).
EM_JS(int, vorn_share_canvas, (const char* name, const char* subject, const char* text), {
    const share = Module.web && Module.web.share;
    return share ? (share(UTF8ToString(name), UTF8ToString(subject), UTF8ToString(text)) ? 1 : 0) : 0;
});
// clang-format on
}  // namespace

namespace vorn::frontends {

void WebShareSheet::share(const std::string& filePath, const std::string& subject, const std::string& text) {
    RecordingShareSheet::share(filePath, subject, text);
    const std::string name = filePath.substr(filePath.find_last_of('/') + 1);
    if (!vorn_share_canvas(name.c_str(), subject.c_str(), text.c_str())) {
        _log.log(engine::LogLevel::Warning, "no page to share \"" + name + "\" from; it stays in " + filePath);
        return;
    }
    std::remove(filePath.c_str());
}

}  // namespace vorn::frontends
