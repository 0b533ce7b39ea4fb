/*
 * Finds pictures that will be refused for their size by reading the PNG header of each picture a
 * scene's images and dial locks name. check walks the objects and reports, while problem supplies
 * the verdict for one name. The verdicts are kept by name for the life of the object, so one
 * instance should serve all scenes.
 */
#include "lint/PictureSizes.h"

#include "engine/ui/Image.h"
#include "game/puzzles/DialLock.h"
#include "platform/PngHeader.h"

namespace vorn::lint {

const std::string& PictureSizes::problem(const std::string& name) {
    if (auto it = _problems.find(name); it != _problems.end()) return it->second;
    // The entry is made before the file is read, so an unreadable file is remembered as an empty
    // verdict and not tried again. References into a std::map stay valid as it grows.
    std::string& out = _problems[name];
    platform::PictureSize size;
    std::string unread;
    if (platform::readPngFileSize(_content.path() + "/pictures/" + name + ".png", size, unread))
        out = platform::pictureSizeProblem(size);
    return out;
}

void PictureSizes::check(const LintScene& scene, ProblemList& problems) {
    const auto report = [&](const engine::GameObject& o, const std::string& field, const std::string& name) {
        if (name.empty()) return;
        if (const std::string& p = problem(name); !p.empty())
            scene.report(problems, o, field + ": picture \"" + name + "\" is " + p + "; it is refused and drawn as the placeholder");
    };
    for (const engine::GameObject* o : scene.objects()) {
        for (const engine::Image* image : componentsOf<engine::Image>(*o)) report(*o, "Image.picture", image->picture);
        for (const game::DialLock* lock : componentsOf<game::DialLock>(*o))
            for (std::size_t i = 0; i < lock->boxPicture.size(); ++i)
                report(*o, std::string(lock->className()) + ".boxPicture[" + std::to_string(i) + "]", lock->boxPicture[i]);
    }
}

}  // namespace vorn::lint
