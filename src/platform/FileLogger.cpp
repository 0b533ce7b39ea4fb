#include "FileLogger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Files.h"

namespace vorn::platform {

namespace {

// Whole lines with one write() each, so lines of two processes or a crash never interleave halves.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The logger cannot log its own trouble; stderr is the one place left.
void complain(const std::string& text) { writeAll(STDERR_FILENO, "vorn: " + text + "\n"); }

void appendEscaped(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {  // also keeps terminal escape sequences out of stderr
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xf];
                } else {
                    out += ch;
                }
        }
    }
}

std::string formatLine(engine::LogLevel level, std::string_view text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = stamp;
    line += ' ';
    line += engine::logLevelName(level);
    line += ' ';
    appendEscaped(line, text);
    line += '\n';
    return line;
}

}  // namespace

FileLogger::FileLogger(const std::string& folder, bool alsoToStderr, std::uintmax_t maxBytes)
    : _path(folder + "/vorn.log"), _alsoToStderr(alsoToStderr), _maxBytes(maxBytes) {
    std::string error;
    if (!makeFolders(folder, error)) complain(error);
    openFile(false);
}

FileLogger::~FileLogger() {
    if (_fd >= 0) ::close(_fd);
}

void FileLogger::openFile(bool truncate) {
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
    if (_fd < 0) {
        complain("cannot write the log file " + _path + ": " + std::strerror(errno) + "; logging to stderr only");
        return;
    }
    struct stat st {};
    _size = ::fstat(_fd, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

void FileLogger::rotate() {
    ::close(_fd);
    _fd = -1;
    const std::string old = _path + ".1";
    if (::rename(_path.c_str(), old.c_str()) == 0) {
        openFile(false);
        return;
    }
    // Staying bounded matters more than keeping the old lines.
    complain("cannot rename " + _path + " to " + old + ": " + std::strerror(errno) + "; starting it again");
    openFile(true);
}

void FileLogger::log(engine::LogLevel level, std::string_view text) {
    const std::string line = formatLine(level, text);
    std::lock_guard<std::mutex> lock(_mutex);
    if (_fd >= 0 && _size > 0 && _size + line.size() > _maxBytes) rotate();
    // Without a file, stderr keeps the message from vanishing.
    if (_alsoToStderr || _fd < 0) writeAll(STDERR_FILENO, line);
    if (_fd < 0) return;
    if (writeAll(_fd, line)) {
        _size += line.size();
        _writeFailed = false;
    } else if (!_writeFailed) {  // a full disk would otherwise repeat this for every line
        _writeFailed = true;
        complain("cannot write the log file " + _path + ": " + std::strerror(errno));
    }
}

}  // namespace vorn::platform
