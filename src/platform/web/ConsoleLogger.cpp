/*
 * Passes each log line to a JavaScript function that picks the console method from a number: 2 for
 * error, 1 for warning, 0 for anything else.
 */
#include "ConsoleLogger.h"

#include <string>

#include <emscripten.h>

namespace {
// clang-format off
EM_JS(void, vorn_console, (int level, const char* text), {
    const line = "vorn: " + UTF8ToString(text);
    if (level === 2) console.error(line);
    else if (level === 1) console.warn(line);
    else console.info(line);
});
// clang-format on
}  // namespace

namespace vorn::platform {

void ConsoleLogger::log(engine::LogLevel level, std::string_view text) {
    // The copy adds the terminating null that UTF8ToString stops at.
    const std::string line(text);
    vorn_console(level == engine::LogLevel::Error ? 2 : level == engine::LogLevel::Warning ? 1 : 0, line.c_str());
}

}  // namespace vorn::platform
