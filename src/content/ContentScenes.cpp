/*
 * Registers scene files with a library by name and loader, so no scene text is read here; a file
 * that cannot be read shows up only when its loader runs.
 */
#include "ContentScenes.h"

#include <filesystem>

#include "platform/Files.h"

namespace vorn::content {

int addContentScenes(engine::SceneLibrary& library, const std::string& contentFolder, engine::Logger& log) {
    const std::string scenes = contentFolder + "/scenes";
    std::error_code ec;
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(scenes, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = entry.path().string();
        // The path is captured by value because the loader may run after this iteration's string
        // is gone.
        library.addFile(entry.path().stem().string(), path, [path](std::string& text, std::string& problem) {
            return platform::readTextFile(path, text, problem);
        });
        ++count;
    }
    if (ec) log.log(engine::LogLevel::Error, "cannot read the scene folder " + scenes + ": " + ec.message());
    else if (count == 0) log.log(engine::LogLevel::Error, "the scene folder " + scenes + " holds no scene (*.json)");
    return count;
}

}  // namespace vorn::content
