#include "DesktopDevice.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/Files.h"

extern char** environ;

namespace vorn::frontends {

bool DesktopDevice::openUrl(const std::string& url) {
    std::string error;
    if (platform::openInSystemBrowser(url, error)) return true;
    log().log(engine::LogLevel::Warning, error);
    return false;
}

void DesktopDevice::openFolder(const std::string& folder) {
    // The path is one argument of xdg-open: no shell ever parses it.
    std::vector<char> program{'x', 'd', 'g', '-', 'o', 'p', 'e', 'n', '\0'};
    std::vector<char> arg(folder.begin(), folder.end());
    arg.push_back('\0');
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (const int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); rc != 0) {
        log().log(engine::LogLevel::Warning, "cannot show the folder " + folder + ": cannot start xdg-open: " + std::strerror(rc));
        return;
    }
    // Reaped in the background so the game never waits for the file manager and leaves no zombie.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace vorn::frontends
