#pragma once

#include <string>
#include <string_view>

namespace vorn::engine {

enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);

// Where log lines go. The platform layer provides the real one; the engine's default writes to stderr.
class Logger {
public:
    virtual ~Logger() = default;
    virtual void log(LogLevel level, std::string_view text) = 0;
};

class StderrLogger : public Logger {
public:
    void log(LogLevel level, std::string_view text) override;
};

}  // namespace vorn::engine
