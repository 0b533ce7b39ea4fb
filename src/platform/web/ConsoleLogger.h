#pragma once

#include <string_view>

#include "engine/Log.h"

namespace vorn::platform {

// Log lines on the browser's console, each at its level (console.info, warn, error).
class ConsoleLogger : public engine::Logger {
public:
    void log(engine::LogLevel level, std::string_view text) override;
};

}  // namespace vorn::platform
