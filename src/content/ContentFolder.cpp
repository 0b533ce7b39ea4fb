/*
 * Builds an index of a content folder in memory, which the lookups then answer without touching
 * the disk again. open scans scenes, pictures, art manifests and sounds in turn; names from PNG
 * files and from manifests end in one set, so hasPicture does not tell them apart. Trouble inside
 * the folder is collected in the problem list, while only a root that is not a folder makes open
 * fail. Results are added to the members without clearing them, so open expects a fresh object.
 */
#include "content/ContentFolder.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "content/PictureManifest.h"
#include "platform/Files.h"

namespace vorn::content {

namespace fs = std::filesystem;

namespace {

// The files in `folder` whose names end in `extension`, sorted.
std::vector<fs::path> filesIn(const fs::path& folder, const char* extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range, so missing
    // pictures, art or sounds folders simply add nothing.
    for (auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    // Directory order is unspecified; sorting fixes the order of scenes and problems, and which
    // manifest counts as first for a repeated name.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool ContentFolder::open(const std::string& path, const std::vector<std::string>& generatedSounds, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        error = "no content folder at " + path;
        return false;
    }
    _path = path;
    const fs::path root(path);

    const fs::path scenes = root / "scenes";
    if (!fs::is_directory(scenes, ec)) {
        _problems.push_back(scenes.string() + ": no scenes folder");
    } else {
        for (const fs::path& file : filesIn(scenes, ".json")) _scenes.push_back({file.stem().string(), file.string()});
        if (_scenes.empty()) _problems.push_back(scenes.string() + ": no scene files (*.json)");
    }

    for (const fs::path& file : filesIn(root / "pictures", ".png")) _pictures.insert(file.stem().string());
    readManifests((root / "art").string());
    for (const fs::path& file : filesIn(root / "sounds", ".wav")) _sounds.insert(file.stem().string());
    _sounds.insert(generatedSounds.begin(), generatedSounds.end());
    return true;
}

bool ContentFolder::hasScene(std::string_view name) const {
    return std::any_of(_scenes.begin(), _scenes.end(), [&](const SceneFile& f) { return f.name == name; });
}

// Read as the picture generator reads them, so that a manifest it refuses is reported here too.
void ContentFolder::readManifests(const std::string& folder) {
    std::vector<PictureSpec> all;
    for (const fs::path& file : filesIn(folder, ".json")) {
        std::string text, problem;
        if (!platform::readTextFile(file.string(), text, problem)) {
            _problems.push_back(problem);
            continue;
        }
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            _problems.push_back(file.string() + ": /: not valid JSON");
            continue;
        }
        std::vector<std::string> errors;
        for (PictureSpec& picture : readManifest(doc, file.string(), errors)) {
            _pictures.insert(picture.name);
            if (!picture.marks.empty()) _marks[picture.name] = Marks{picture.width, picture.height, picture.marks};
            // Moved last, since the lines above still read the name and the marks.
            all.push_back(std::move(picture));
        }
        _problems.insert(_problems.end(), errors.begin(), errors.end());
    }
    // Runs after the loop because two manifests may share a name.
    checkNamesOnce(all, _problems);
}

}  // namespace vorn::content
