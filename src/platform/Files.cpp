/*
 * Wraps the file system and process calls behind finding and making folders, reading and replacing
 * whole files, and starting the browser. Functions that take `error` fill it with a complete
 * message and return false on failure, which leaves the logging to the caller. They share no state
 * beyond the process's environment variables.
 */
#include "Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Device.h"

// POSIX leaves this declaration to the program; the browser's process is started with this
// environment.
extern char** environ;

namespace vorn::platform {

namespace fs = std::filesystem;

namespace {
std::string xdgFolder(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    // Only an absolute path counts: /data gives /data/vorn, while a relative or empty value falls
    // through to the home folder, or to /tmp without one.
    if (v && *v == '/') return std::string(v) + "/vorn";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/" + fallback + "/vorn";
}
}  // namespace

std::string defaultDataFolder() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string defaultCacheFolder() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

bool makeFolders(const std::string& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        error = "cannot create folder " + path + ": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

bool writeFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    // Beside the target, so the rename stays within one file system; the process id keeps two
    // processes off each other's temporary file.
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take only part: if 4 of 10 bytes go out, the next round offers the
        // remaining 6 from offset 4.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The name changes hands only once the new bytes are synced; until then a failure leaves the
    // old file as it was.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool readTextFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

std::string makeTemporaryFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return {};
    return buf.data();
}

void removeTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

bool openInSystemBrowser(const std::string& url, std::string& error) {
    if (const std::string problem = browsableUrlProblem(url); !problem.empty()) {
        error = "refused to open \"" + url + "\": " + problem;
        return false;
    }
    // The address is one argument of xdg-open: no shell ever parses it.
    std::vector<char> program{'x', 'd', 'g', '-', 'o', 'p', 'e', 'n', '\0'};
    std::vector<char> arg(url.begin(), url.end());
    arg.push_back('\0');
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(rc). Success means only that
    // the process was started, not that a page opened.
    const int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = std::string("cannot start xdg-open: ") + std::strerror(rc);
        return false;
    }
    // Reaped in the background so the game never waits for the browser and leaves no zombie.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace vorn::platform
