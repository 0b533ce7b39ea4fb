// Where the game's content is when no option names it: the places every command looks, in order.
#pragma once

#include <functional>
#include <string>

namespace vorn::app {

// What the search reads of the process: its option, its environment and where it runs from.
struct ContentSearchInputs {
    std::string option;            // --content, or empty
    std::string environment;       // VORN_CONTENT, or empty
    std::string executableFolder;  // the folder of the running executable, absolute
    std::string xdgDataHome;       // XDG_DATA_HOME as set, or empty
    std::string xdgDataDirs;       // XDG_DATA_DIRS as set, or empty
    std::string home;              // HOME, for XDG_DATA_HOME's default
    std::string buildFolder;       // the build's content folder for an uninstalled binary, or empty
    // Whether a folder holds the game's content. The folder of preferences ($XDG_DATA_HOME/vorn)
    // is a candidate too, so a folder that merely exists is not enough.
    std::function<bool(const std::string& folder)> holdsContent;
};

struct ContentFound {
    std::string folder;  // the content folder; when nothing was found, the installed place
    std::string source;  // where it came from: "--content", "VORN_CONTENT", ... or "nothing found"
    bool found = false;
};

// --content and VORN_CONTENT are taken as given (a wrong one is reported by the command); the
// rest are candidates: <executable folder>/../share/vorn, then $XDG_DATA_HOME/vorn and each of
// $XDG_DATA_DIRS/vorn (with the defaults of the XDG base directory rules), then the build folder.
ContentFound findContent(const ContentSearchInputs& inputs);

// The inputs of this process: its environment, /proc/self/exe (or argv0), and the build's
// content folder when the file vorn-build-content lies beside the executable.
ContentSearchInputs processInputs(const std::string& option, const char* argv0);

// Whether FOLDER/scenes is a folder.
bool holdsScenes(const std::string& folder);

}  // namespace vorn::app
