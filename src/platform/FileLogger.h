#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace vorn::platform {

// Log lines "YYYY-MM-DD HH:MM:SS level text" (local time) appended to vorn.log in a folder, and
// optionally copied to stderr. Control characters in the text are escaped, so every message is one
// line. When the file would pass the size limit it becomes vorn.log.1 (replacing the older one) and
// a new vorn.log starts. Safe to call from several threads.
class FileLogger : public engine::Logger {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    explicit FileLogger(const std::string& folder, bool alsoToStderr = false, std::uintmax_t maxBytes = kDefaultMaxBytes);
    ~FileLogger() override;

    FileLogger(const FileLogger&) = delete;
    FileLogger& operator=(const FileLogger&) = delete;

    void log(engine::LogLevel level, std::string_view text) override;

    const std::string& path() const { return _path; }

private:
    void openFile(bool truncate);
    void rotate();

    std::string _path;
    bool _alsoToStderr;
    std::uintmax_t _maxBytes;
    std::mutex _mutex;
    int _fd = -1;
    std::uintmax_t _size = 0;
    bool _writeFailed = false;
};

}  // namespace vorn::platform
