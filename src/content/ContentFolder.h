#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DisplayList.h"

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
    // The golden marks a manifest draws on a picture round what can be tapped, in its pixels,
    // with the picture's size; none for a picture without marks or without a manifest.
    struct Marks {
        int width = 0, height = 0;
        std::vector<engine::ScreenBox> boxes;
    };
    const Marks* marksOf(std::string_view picture) const {
        const auto it = _marks.find(picture);
        return it == _marks.end() ? nullptr : &it->second;
    }
    // What could not be read: a missing scene folder, a manifest with problems.
    const std::vector<std::string>& problems() const { return _problems; }

private:
    void readManifests(const std::string& folder);

    std::string _path;
    std::vector<SceneFile> _scenes;
    std::set<std::string> _pictures;
    std::set<std::string> _sounds;
    std::map<std::string, Marks, std::less<>> _marks;
    std::vector<std::string> _problems;
};

}  // namespace vorn::content
