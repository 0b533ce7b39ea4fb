/*
 * Names the log levels and writes messages to stderr, as in "[warning] text".
 */
#include "Log.h"

#include <cstdio>

namespace vorn::engine {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void StderrLogger::log(LogLevel level, std::string_view text) {
    // A string_view need not end in a null, so each length is passed as the int that "%.*s"
    // expects.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(logLevelName(level).size()),
                 logLevelName(level).data(), static_cast<int>(text.size()), text.data());
}

}  // namespace vorn::engine
