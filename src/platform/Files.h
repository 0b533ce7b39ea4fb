#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::platform {

// $XDG_DATA_HOME/vorn (or ~/.local/share/vorn) and $XDG_CACHE_HOME/vorn (or ~/.cache/vorn).
std::string defaultDataFolder();
std::string defaultCacheFolder();

// Creates the folder and its parents; false with the reason in `error` when it cannot.
bool makeFolders(const std::string& path, std::string& error);

// Writes the whole file through a temporary file and a rename, so a reader never sees half of it.
bool writeFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

bool readTextFile(const std::string& path, std::string& text, std::string& error);

// A new empty folder under the system's temporary folder; empty on failure.
std::string makeTemporaryFolder(const std::string& prefix);
// Removes a folder and everything in it (used for temporary folders only).
void removeTree(const std::string& path);

// Starts the system browser (xdg-open) on an http(s) address, without a shell. False if refused.
bool openInSystemBrowser(const std::string& url, std::string& error);

}  // namespace vorn::platform
