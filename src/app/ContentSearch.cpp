#include "app/ContentSearch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace vorn::app {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::string& folder, const char* rest) {
    return (fs::path(folder) / rest).lexically_normal().string();
}

// The XDG base directory rules: an unset or empty variable takes its default, and relative
// entries are invalid and skipped.
std::vector<std::string> xdgDataFolders(const ContentSearchInputs& in) {
    std::vector<std::string> folders;
    if (!in.xdgDataHome.empty() && in.xdgDataHome[0] == '/')
        folders.push_back(in.xdgDataHome);
    else if (in.xdgDataHome.empty() && !in.home.empty() && in.home[0] == '/')
        folders.push_back(joined(in.home, ".local/share"));
    const std::string dirs = in.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : in.xdgDataDirs;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string entry = dirs.substr(start, end - start);
        if (!entry.empty() && entry[0] == '/') folders.push_back(entry);
        start = end + 1;
    }
    return folders;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

ContentFound findContent(const ContentSearchInputs& in) {
    if (!in.option.empty()) return {in.option, "--content", true};
    if (!in.environment.empty()) return {in.environment, "VORN_CONTENT", true};

    struct Candidate {
        std::string folder;
        std::string source;
    };
    std::vector<Candidate> candidates;
    const std::string installed = in.executableFolder.empty() ? std::string() : joined(in.executableFolder, "../share/vorn");
    if (!installed.empty()) candidates.push_back({installed, "<the executable's folder>/../share/vorn"});
    for (const std::string& data : xdgDataFolders(in)) candidates.push_back({joined(data, "vorn"), "the XDG data folders"});
    if (!in.buildFolder.empty()) candidates.push_back({in.buildFolder, "the build folder"});

    for (const Candidate& c : candidates)
        if (in.holdsContent && in.holdsContent(c.folder)) return {c.folder, c.source, true};
    // The commands say which folder has no content: the build's while uninstalled, else the
    // place an install puts it.
    return {!in.buildFolder.empty() ? in.buildFolder : installed, "nothing found", false};
}

bool holdsScenes(const std::string& folder) {
    std::error_code error;
    return fs::is_directory(fs::path(folder) / "scenes", error);
}

ContentSearchInputs processInputs(const std::string& option, const char* argv0) {
    ContentSearchInputs in;
    in.option = option;
    in.environment = environment("VORN_CONTENT");
    in.xdgDataHome = environment("XDG_DATA_HOME");
    in.xdgDataDirs = environment("XDG_DATA_DIRS");
    in.home = environment("HOME");
    in.holdsContent = holdsScenes;

    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error && argv0 && *argv0) executable = fs::absolute(argv0, error);
    if (!executable.empty()) in.executableFolder = executable.parent_path().string();

    // Only the build writes this file beside its executable; an install has none, so an installed
    // binary names no folder of the machine it was built on.
    if (!in.executableFolder.empty()) {
        std::ifstream marker(fs::path(in.executableFolder) / "vorn-build-content");
        std::string line;
        if (marker && std::getline(marker, line) && !line.empty()) in.buildFolder = line;
    }
    return in;
}

}  // namespace vorn::app
