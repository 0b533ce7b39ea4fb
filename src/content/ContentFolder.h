#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::content {

// What a content folder holds, as the frontends read it: scenes/NAME.json, and the assets the
// scenes name. A picture is pictures/NAME.png or a picture that a manifest art/*.json has the
// build draw (docs/content.md); a sound is sounds/NAME.wav or one the build generates.
class ContentFolder {
public:
    struct SceneFile {
        std::string name;  // the file name without .json
        std::string path;
    };

    // False, with the reason, when `path` is not a folder. `generatedSounds` are the names of
    // the sounds the build makes.
    bool open(const std::string& path, const std::vector<std::string>& generatedSounds, std::string& error);

    const std::string& path() const { return _path; }
    const std::vector<SceneFile>& scenes() const { return _scenes; }
    bool hasScene(std::string_view name) const;
    bool hasPicture(std::string_view name) const { return _pictures.count(std::string(name)) > 0; }
    bool hasSound(std::string_view name) const { return _sounds.count(std::string(name)) > 0; }
    // What could not be read: a missing scene folder, a manifest with problems.
    const std::vector<std::string>& problems() const { return _problems; }

private:
    void readManifests(const std::string& folder);

    std::string _path;
    std::vector<SceneFile> _scenes;
    std::set<std::string> _pictures;
    std::set<std::string> _sounds;
    std::vector<std::string> _problems;
};

}  // namespace vorn::content
